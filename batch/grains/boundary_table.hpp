#pragma once
// The boundary table (CSV) of a map's reconstruction: one row per pair of grains that
// share a boundary, with its character.

#include <string>
#include <vector>

#include "grains/boundary_character.hpp"
#include "maps/map_layout.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The boundary table: the header row
/// grain1,grain2,phase1,phase2,length,angle,axis1,axis2,axis3,sigma,deviation,special,
/// then one row per boundary of r in its order (boundaries: their characters): length
/// with six decimals, angle and deviation four, the axis six; angle to deviation empty
/// for a phase boundary, deviation empty for sigma 0.
std::string boundary_table_text(const reconstruction& r,
                                const std::vector<boundary_character>& boundaries,
                                const map_layout& layout);

}  // namespace tjmap
