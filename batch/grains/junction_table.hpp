#pragma once
// The junction table (CSV) of a map's reconstruction: one row per triple junction, with
// the character of the boundaries between its grains.

#include <string>
#include <vector>

#include "grains/junction_character.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The junction table: the header row
/// x,y,grains,grain1,grain2,grain3,grain4,sigma12,sigma13,sigma23,J,sigma_rule, then one
/// row per junction of r in its order (junctions: their characters): the corner with six
/// decimals, the number of grains and the grains ascending (grain4 empty for three); for
/// three grains the Sigmas (empty for no Sigma), J, and for J = 3 the sigma rule (1 or 0);
/// the fields after grain4 empty for four grains.
std::string junction_table_text(const reconstruction& r,
                                const std::vector<junction_character>& junctions);

}  // namespace tjmap
