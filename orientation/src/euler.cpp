// Euler angles and orientation matrices: the clamped arc cosine, degree/radian
// conversion of Euler triples, and the conversions between Euler angles and matrices.
#include <orientation/orientation.hpp>

#include <math.h>

#include "matrix_index.hpp"
#include "turn.hpp"

namespace orientation {

using namespace detail;

float acos2(float x) {
  // Strict tests: x = 1 and x = -1 reach acosf, which gives 0 and pi there as well.
  // A NaN passes both tests and comes back from acosf unchanged.
  if (x > 1.0f) return 0.0f;
  if (x < -1.0f) return 3.1415927f;
  return acosf(x);
}

void dtorad3(const euler3& d, euler3& r) {
  const float f = const1 / 180.0f;
  const float a = d[0], b = d[1], c = d[2];  // read all before writing: r may be d
  r[0] = a * f;
  r[1] = b * f;
  r[2] = c * f;
}

void radtod3(const euler3& r, euler3& d) {
  const float f = 180.0f / const1;
  const float a = r[0], b = r[1], c = r[2];  // read all before writing: d may be r
  d[0] = a * f;
  d[1] = b * f;
  d[2] = c * f;
}

void etog(const euler3& e, gmatrix& g) {
  const float c1 = cosf(e[0]), s1 = sinf(e[0]);
  const float c = cosf(e[1]), s = sinf(e[1]);
  const float c2 = cosf(e[2]), s2 = sinf(e[2]);
  g[g11] = (c1 * c2) - ((s1 * s2) * c);
  g[g21] = -(c1 * s2) - (c * (s1 * c2));
  g[g31] = s1 * s;
  g[g12] = ((c1 * s2) * c) + (s1 * c2);
  g[g22] = ((c1 * c2) * c) - (s1 * s2);
  g[g32] = -(c1 * s);
  g[g13] = s2 * s;
  g[g23] = c2 * s;
  g[g33] = c;
}

namespace {

// The angle from the direction (cx, sx) to the direction (cy, sy), in [-pi, pi],
// formed without adding angles, so that a small gap keeps its relative accuracy.
float gap_between(float cx, float sx, float cy, float sy) {
  return atan2f(sy * cx - cy * sx, cy * cx + sy * sx);
}

}  // namespace

// With g = Z(phi2) X(Phi) Z(phi1):
//   third row    (-g32, g31) = sin Phi (cos phi1, sin phi1)
//   third column ( g23, g13) = sin Phi (cos phi2, sin phi2)
//   (g11 + g22, g12 - g21)   = (1 + cos Phi) (cos(phi1 + phi2), sin(phi1 + phi2))
//   (g11 - g22, g12 + g21)   = (1 - cos Phi) (cos(phi1 - phi2), sin(phi1 - phi2))
// sin Phi comes from the off-diagonal elements, which keep their accuracy where g33 is
// within a few ulps of +-1, and every angle from a two-argument arc tangent. Where sin
// Phi is small the third row and column give phi1 and phi2 only to an absolute error
// over sin Phi: for Phi below a quarter turn the sum phi1 + phi2 is then set from the
// upper 2x2 block, above it the difference, each by half the gap shared between phi1
// and phi2. For a matrix built by etog the gap is a few ulps; for one that carries
// rounding from elsewhere it keeps etog of the result within a few ulps of g.
void gtoe(const gmatrix& g, euler3& e) {
  const float row = hypotf(g[g31], g[g32]);
  const float column = hypotf(g[g13], g[g23]);
  if (row == 0.0f || column == 0.0f) {
    if (g[g33] < 0.0f) {
      // Phi = pi: only phi1 - phi2 is determined. With phi2 = 0, etog gives
      // g(1,1) = cos phi1 and g(1,2) = sin phi1, so (phi1, pi, 0) maps back to g.
      e[0] = into_turn(atan2f(g[g12] + g[g21], g[g11] - g[g22]));
      e[1] = const1;
    } else {
      // Phi = 0: a rotation about the third axis by phi1 + phi2, all of it in phi1.
      e[0] = into_turn(atan2f(g[g12] - g[g21], g[g11] + g[g22]));
      e[1] = 0.0f;
    }
    e[2] = 0.0f;
    return;
  }
  const float big_phi = atan2f(0.5f * (row + column), g[g33]);
  float phi1 = atan2f(g[g31], -g[g32]);
  float phi2 = atan2f(g[g13], g[g23]);
  const float c1 = -g[g32] / row, s1 = g[g31] / row;
  const float c2 = g[g23] / column, s2 = g[g13] / column;
  if (g[g33] >= 0.0f) {
    const float half_gap = 0.5f * gap_between((c1 * c2) - (s1 * s2), (s1 * c2) + (c1 * s2),
                                              g[g11] + g[g22], g[g12] - g[g21]);
    phi1 = phi1 + half_gap;
    phi2 = phi2 + half_gap;
  } else {
    const float half_gap = 0.5f * gap_between((c1 * c2) + (s1 * s2), (s1 * c2) - (c1 * s2),
                                              g[g11] - g[g22], g[g12] + g[g21]);
    phi1 = phi1 + half_gap;
    phi2 = phi2 - half_gap;
  }
  e[0] = into_turn(phi1);
  e[1] = big_phi;
  e[2] = into_turn(phi2);
}

}  // namespace orientation
