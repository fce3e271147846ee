#pragma once

#include <orientation/orientation.hpp>

namespace tjmap {

/// Colour weights of the cubic inverse pole figure key, each in [0, 1], the largest 1.
struct rgb_weights {
  float red;
  float green;
  float blue;
};

/// The weights for a grain with Euler angles (radians): the crystal direction along the
/// sample normal, folded into the standard triangle; [001] red, [101] green, [111] blue,
/// squared blends between them. Depends on Phi and phi2 only. Angles that are not
/// finite give weights that are not finite.
rgb_weights ipf_colour(const orientation::euler3& angles);

}  // namespace tjmap
