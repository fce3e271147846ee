// The mean orientation of a grain under its crystal symmetry.
//
// A plain average of quaternions is meaningless across symmetry: two measurements of one
// grain may be written as equivalents far apart (on either side of the fundamental zone's
// edge). So each orientation is first turned to its equivalent s q closest to a reference
// (the largest |s q . ref|, which is |s . (ref conj(q))|), with the sign that agrees with
// the reference, and those are averaged; the average then serves as the reference of a
// second, final pass. The sums are kept in double so that a grain of millions of points
// loses nothing to rounding.
#include <orientation/orientation.hpp>

#include "pair_kernels.hpp"

namespace orientation {

using namespace detail;

namespace {

/// The normalised (weighted) sum of the equivalents of q closest to ref, w >= 0 or, when
/// the sum vanishes, ref itself.
quaternion mean_about(const crystal_class& k, int n, const quat* q, const float* weight,
                      const quaternion& ref) {
  double sw = 0, sx = 0, sy = 0, sz = 0;
  for (int i = 0; i < n; ++i) {
    const quaternion p = quaternion_of(q[i]);
    quaternion t = times(k.ops[closest_operator(k, times(ref, conj(p)))], p);
    if (dot(t, ref) < 0.0f) t = {-t.w, -t.x, -t.y, -t.z};
    const double f = weight ? double(weight[i]) : 1.0;
    sw += f * t.w;
    sx += f * t.x;
    sy += f * t.y;
    sz += f * t.z;
  }
  const double len = sqrt(sw * sw + sx * sx + sy * sy + sz * sz);
  if (!(len > 0)) return ref;
  quaternion m = {float(sw / len), float(sx / len), float(sy / len), float(sz / len)};
  if (m.w < 0.0f) m = {-m.w, -m.x, -m.y, -m.z};
  return m;
}

}  // namespace

void mean_orientation(int code, int n, const quat* q, const float* weight, quat& mean,
                      float* spread, int& status) {
  if (code < 1 || code > 5 || n <= 0) {
    status = 1;
    return;
  }
  if (weight)
    for (int i = 0; i < n; ++i)
      if (!(weight[i] > 0.0f)) {
        status = 1;
        return;
      }
  const crystal_class& k = classes[code - 1];
  quaternion m = quaternion_of(q[0]);
  if (m.w < 0.0f) m = {-m.w, -m.x, -m.y, -m.z};
  float s = 0.0f;
  if (n > 1) {
    m = mean_about(k, n, q, weight, mean_about(k, n, q, weight, m));
    if (spread) {
      double sum = 0, total = 0;
      for (int i = 0; i < n; ++i) {
        const double f = weight ? double(weight[i]) : 1.0;
        sum += f * pair_angle(code, k, m, quaternion_of(q[i]));
        total += f;
      }
      s = float(sum / total);
    }
  }
  mean = {m.w, m.x, m.y, m.z};
  if (spread) *spread = s;
  status = 0;
}

}  // namespace orientation
