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

/// Length of a colour line, line feed included: three weight fields and " setrgbcolor".
inline constexpr int colour_line_size = 34;

/// Writes the colour line of w at out ("  1.000  0.047  0.000 setrgbcolor" and a line
/// feed) and returns the position after it. Weights that are not all finite give black,
/// so the page stays valid PostScript.
char* put_colour_line(char* out, const rgb_weights& w);

}  // namespace tjmap
