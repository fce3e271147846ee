// Conversions between an axis-angle pair and an orientation matrix.
#include <orientation/orientation.hpp>

#include <math.h>

#include "matrix_index.hpp"

namespace orientation {

using namespace detail;

namespace {

// Near a half turn, below this doubled sine the antisymmetric part no longer gives a
// usable axis: one unit of rounding in the trace moves the angle there by about 3e-4,
// so the quotients of the general formula lose their length and direction. Over the
// last 0.3 degrees before a half turn the diagonal gives the better axis.
constexpr float smallest_divisor = 1.0e-2f;

// Axis of a (nearly) half turn, read from the diagonal: g(i,i) = c + r_i^2 (1 - c) with
// c the cosine of the angle, so |r_i| = sqrt((g(i,i) - c) / (1 - c)); at a half turn
// (c = -1) that is sqrt((g(i,i) + 1) / 2). Reading it with the cosine found rather than
// -1 keeps a component that is 0 at 0 just short of a half turn. Relative signs come from the
// symmetric sums g(i,k) + g(k,i) = 4 r_i r_k against the largest component k. r and -r describe the
// same half turn; the sign is chosen to agree with the antisymmetric part v, which
// still carries the sense of a rotation just short of a half turn (so the axis does
// not flip where the general formula takes over), and for an exact half turn (v = 0)
// so that the largest component is positive.
void half_turn_axis(const gmatrix& g, float cosine, vec3& r) {
  const float c = cosine < -1.0f ? -1.0f : cosine;  // a rounded trace may pass -1
  const int diag[3] = {g11, g22, g33};
  float mag[3];
  for (int i = 0; i < 3; ++i) {
    const float sq = (g[diag[i]] - c) / (1.0f - c);
    mag[i] = sq > 0.0f ? sqrtf(sq) : 0.0f;  // a diagonal a little below -1 gives 0
  }
  int k = 0;
  if (mag[1] > mag[k]) k = 1;
  if (mag[2] > mag[k]) k = 2;
  vec3 axis;
  for (int i = 0; i < 3; ++i) {
    const float sum = g[i + 3 * k] + g[k + 3 * i];
    axis[i] = (i != k && sum < 0.0f) ? -mag[i] : mag[i];
  }
  const vec3 v = {g[g23] - g[g32], g[g31] - g[g13], g[g12] - g[g21]};
  const float along = ((axis[0] * v[0]) + (axis[1] * v[1])) + (axis[2] * v[2]);
  const float sign = along < 0.0f ? -1.0f : 1.0f;
  // Rescale to unit length: the diagonal of a rounded matrix, or of one short of a
  // half turn, does not sum to exactly one. A matrix with no such axis (every
  // diagonal at -1 or below) gets the third axis.
  const float len = powf(((axis[0] * axis[0]) + (axis[1] * axis[1])) + (axis[2] * axis[2]), 0.5f);
  if (len == 0.0f) {
    r = {0.0f, 0.0f, 1.0f};
    return;
  }
  const float f = sign / len;
  r = {axis[0] * f, axis[1] * f, axis[2] * f};
}

}  // namespace

void aatog(const vec3& r, float omega, gmatrix& g) {
  const float r1 = r[0], r2 = r[1], r3 = r[2];
  const float c = cosf(omega), s = sinf(omega);
  const float t = 1.0f - c;
  // The transpose of the form gtoaa reads: the sine terms carry the opposite sign.
  g[g11] = ((r1 * r1) * t) + c;
  g[g21] = ((r1 * r2) * t) + (r3 * s);
  g[g31] = ((r1 * r3) * t) - (r2 * s);
  g[g12] = ((r1 * r2) * t) - (r3 * s);
  g[g22] = ((r2 * r2) * t) + c;
  g[g32] = ((r2 * r3) * t) + (r1 * s);
  g[g13] = ((r1 * r3) * t) + (r2 * s);
  g[g23] = ((r2 * r3) * t) - (r1 * s);
  g[g33] = ((r3 * r3) * t) + c;
}

void gtoaa(const gmatrix& g, vec3& r, float& omega) {
  const float x = (((g[g11] + g[g22]) + g[g33]) - 1.0f) * 0.5f;
  const float w = acos2(x);
  omega = w;
  if (w == 0.0f) {
    // No rotation: every axis is as good as any other.
    r = {0.0f, 0.0f, 1.0f};
    return;
  }
  const float d = sinf(w) + sinf(w);
  if (w > 1.5707964f && d < smallest_divisor) {  // near a half turn, not near zero
    half_turn_axis(g, x, r);
    return;
  }
  r = {(g[g23] - g[g32]) / d, (g[g31] - g[g13]) / d, (g[g12] - g[g21]) / d};
}

}  // namespace orientation
