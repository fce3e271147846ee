#pragma once
// Which Euler angles a map can hold: finite numbers no larger than the largest value of
// either unit, the unindexed marker 4 pi of radians and 720 of degrees (with the marker's
// own tolerance). A point with another is damaged: it belongs to no grain, and its angles
// take no part in the choice of the units.

#include <cmath>

namespace tjmap {

/// The largest size of an angle in either unit, the marker 720 and its tolerance.
inline constexpr float largest_angle = 720.001f;

/// True when each of the three angles is a finite number of at most largest_angle in size.
inline bool possible_angles(const float* e) {
  return std::fabs(e[0]) <= largest_angle && std::fabs(e[1]) <= largest_angle &&
         std::fabs(e[2]) <= largest_angle;
}

}  // namespace tjmap
