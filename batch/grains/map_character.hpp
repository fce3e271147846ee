#pragma once
// The character of one map's boundaries and junctions: the texts of its boundary table and
// junction table, and the counts of its character line.

#include <string>
#include <vector>

#include "grains/character_summary.hpp"
#include "grains/csl_rule.hpp"
#include "maps/map_layout.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

struct map_character {
  std::string boundary_table;
  std::string junction_table;
  character_tally tally;
};

/// The character of r's boundaries and junctions on `threads` threads; phase_class holds
/// the class code of each phase index, layout the phases' numbers.
map_character characterize_map(const reconstruction& r, const std::vector<int>& phase_class,
                               const map_layout& layout, const csl_rule& rule, int threads);

}  // namespace tjmap
