// Euler angles and orientation matrices: the clamped arc cosine, degree/radian
// conversion of Euler triples, and the conversions between Euler angles and matrices.
#include <orientation/orientation.hpp>

#include <math.h>

#include "matrix_index.hpp"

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

void gtoe(const gmatrix& g, euler3& e) {
  const float two_pi = const1 + const1;
  const float t = g[g33];
  const float q = (t * t < 1.0f) ? sqrtf(1.0f - t * t) : 0.0f;  // sin Phi
  float phi1, big_phi, phi2;
  if (q > 0.0f) {
    phi1 = acos2(-g[g32] / q);
    if (g[g31] < 0.0f) phi1 = two_pi - phi1;
    big_phi = acos2(g[g33]);
    phi2 = acos2(g[g23] / q);
    if (g[g13] < 0.0f) phi2 = two_pi - phi2;
  } else if (t <= -1.0f) {
    // Phi = pi: only phi1 - phi2 is determined. With phi2 = 0, etog gives
    // g(1,1) = cos phi1 and g(1,2) = sin phi1, so this triple maps back to g.
    phi1 = acos2(g[g11]);
    if (g[g12] < 0.0f) phi1 = two_pi - phi1;
    big_phi = const1;
    phi2 = 0.0f;
  } else {
    // Phi = 0 (or g(3,3) not a number): a rotation about the third axis by
    // phi1 + phi2, all of it returned in phi1.
    phi1 = acos2(g[g22]);
    if (g[g12] < 0.0f) phi1 = two_pi - phi1;
    big_phi = 0.0f;
    phi2 = 0.0f;
  }
  e[0] = phi1;
  e[1] = big_phi;
  e[2] = phi2;
}

}  // namespace orientation
