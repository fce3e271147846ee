/*
 * Runs the character steps of one map in order of need: boundaries first, then the junctions that
 * look them up, then both tables and the tally from the two results.
 */
#include "grains/map_character.hpp"

#include "grains/boundary_character.hpp"
#include "grains/boundary_table.hpp"
#include "grains/junction_character.hpp"
#include "grains/junction_table.hpp"

namespace tjmap {

map_character characterize_map(const reconstruction& r, const std::vector<int>& phase_class,
                               const map_layout& layout, const csl_rule& rule, int threads) {
  // Only this step is given the threads; its result must follow the order of r.boundaries, by
  // which the junctions index it.
  const std::vector<boundary_character> boundaries =
      characterize_boundaries(r, phase_class, rule, threads);
  const std::vector<junction_character> junctions = characterize_junctions(r, boundaries);
  map_character c;
  c.boundary_table = boundary_table_text(r, boundaries, layout);
  c.junction_table = junction_table_text(r, junctions);
  c.tally = tally_character(r, boundaries, junctions);
  return c;
}

}  // namespace tjmap
