#pragma once
// The counts a map's character line tells, and a series' totals: triple junctions by J,
// junctions of four grains, J3 junctions against the sigma rule, and the boundary length
// of Sigma 3 and of special boundaries.

#include <string>
#include <vector>

#include "grains/boundary_character.hpp"
#include "grains/csl_rule.hpp"
#include "grains/junction_character.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

struct character_tally {
  long triples = 0;             ///< junctions of three grains
  long j[4] = {0, 0, 0, 0};     ///< of them, those of J0 to J3
  long quads = 0;               ///< junctions of four grains
  long against_rule = 0;        ///< J3 junctions whose Sigmas' product is no perfect square
  double length = 0;            ///< of every boundary, phase boundaries included
  double sigma3_length = 0;     ///< of the boundaries of Sigma 3
  double special_length = 0;    ///< of the special boundaries

  void add(const character_tally& other);
};

/// The tally of one map's boundaries and junctions (summed in their order).
character_tally tally_character(const reconstruction& r,
                                const std::vector<boundary_character>& boundaries,
                                const std::vector<junction_character>& junctions);

/// "N triple junctions: J0 N0 (F0), J1 ..., J3 N3 (F3); Q junctions of four grains; B J3
/// against the sigma rule; length fractions Sigma 3 L3, special LS (CRITERION, Sigma 1 to
/// MAX)", fractions with four decimals (0 where there is nothing to divide).
std::string character_summary(const character_tally& tally, const csl_rule& rule);

}  // namespace tjmap
