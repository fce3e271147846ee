/*
 * Turns Euler angles into colour weights by taking the sample normal into the crystal frame and
 * blending by its place in the standard triangle.
 */
#include "render/ipf_colour.hpp"

#include <cmath>

namespace tjmap {

rgb_weights ipf_colour(const orientation::euler3& angles) {
  orientation::gmatrix g;
  orientation::etog(angles, g);
  const orientation::vec3 normal{0.0f, 0.0f, 1.0f};
  orientation::vec3 r;
  orientation::mtov(g, normal, r);

  // Fold into the standard triangle: sort the absolute components ascending with three
  // compare-exchange steps (2-3, 1-2, 2-3), each exchanging only on strictly greater.
  float a1 = std::fabs(r[0]), a2 = std::fabs(r[1]), a3 = std::fabs(r[2]);
  auto order = [](float& lo, float& hi) {
    if (lo > hi) {
      const float t = lo;
      lo = hi;
      hi = t;
    }
  };
  order(a2, a3);
  order(a1, a2);
  order(a2, a3);

  const float k = 180.0f / orientation::const1;
  const float alpha = k * ::atan2f(a2, a1);
  const float beta = orientation::acos2(a3) * k;
  float t = beta / 54.73561f;
  if (1.0f < t) t = 1.0f;
  // Sorting left a1 <= a2, so u runs from 0 where they are equal and positive to 1 where a1 is 0.
  const float u = std::fabs(alpha - 45.0f) / 45.0f;

  const float r_base = 1.0f - t;
  const float g_base = u * t;
  const float b_base = (1.0f - u) * t;
  float red = r_base * r_base;
  float green = g_base * g_base;
  float blue = b_base * b_base;

  // For finite angles the three bases add up to 1, so m cannot be zero: t = 0.5 and u = 1 give
  // squares 0.25, 0.25, 0 and weights 1, 1, 0.
  float m = red;
  if (green > m) m = green;
  if (blue > m) m = blue;
  red = red / m;
  green = green / m;
  blue = blue / m;
  return {red, green, blue};
}

}  // namespace tjmap
