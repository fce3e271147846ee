#pragma once
// The grain table (CSV) of a map's reconstruction: one row per grain.

#include <string>
#include <vector>

#include "maps/map_layout.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The grain table: grain,phase,points,area,x,y,phi1,Phi,phi2,spread, one row per grain
/// (its number as r numbers it, its angles those of that number in angle_texts).
std::string grain_table_text(const reconstruction& r, const map_layout& layout,
                             const std::vector<char>& angle_texts);

}  // namespace tjmap
