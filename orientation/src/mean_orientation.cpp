// The mean orientation of a grain under its crystal symmetry.
//
// A plain average of quaternions is meaningless across symmetry: two measurements of one
// grain may be written as equivalents far apart (on either side of the fundamental zone's
// edge). So each orientation is first turned to its equivalent s q closest to a reference
// (the largest |s q . ref|, which is |s . (ref conj(q))|), with the sign that agrees with
// the reference, and those are averaged; the average then serves as the reference of a
// second, final pass. Four orientations are turned at a time; the sums are kept in double
// so that a grain of millions of points loses nothing to rounding.
#include <orientation/orientation.hpp>

#include <math.h>

#include "pair_kernels.hpp"

namespace orientation {

using namespace detail;

namespace {

inline quat_lanes splat(const quaternion& q) {
  return {detail::splat(q.w), detail::splat(q.x), detail::splat(q.y), detail::splat(q.z)};
}

/// The normalised (weighted) sum of the equivalents of q closest to ref, w >= 0 or, when
/// the sum vanishes, ref itself.
quaternion mean_about(const crystal_class& k, int n, const quat* q, const float* weight,
                      const quaternion& ref) {
  const quat_lanes r = splat(ref);
  double sum[4][width] = {};
  in_groups(n, q, q, [&](int first, int count, const quat_lanes& p, const quat_lanes&) {
    quat_lanes t = times(closest_operators(k, times(r, conj(p))), p);
    const lanes agree = ((t.w * r.w) + (t.x * r.x)) + ((t.y * r.y) + (t.z * r.z));
    const lane_mask flip = agree < 0.0f;
    t = {flip ? -t.w : t.w, flip ? -t.x : t.x, flip ? -t.y : t.y, flip ? -t.z : t.z};
    for (int j = 0; j < count; ++j) {
      const double f = weight ? double(weight[first + j]) : 1.0;
      sum[0][j] += f * t.w[j];
      sum[1][j] += f * t.x[j];
      sum[2][j] += f * t.y[j];
      sum[3][j] += f * t.z[j];
    }
  });
  double s[4];
  for (int c = 0; c < 4; ++c) s[c] = (sum[c][0] + sum[c][1]) + (sum[c][2] + sum[c][3]);
  const double len = sqrt(((s[0] * s[0]) + (s[1] * s[1])) + ((s[2] * s[2]) + (s[3] * s[3])));
  if (!(len > 0)) return ref;
  quaternion m = {float(s[0] / len), float(s[1] / len), float(s[2] / len), float(s[3] / len)};
  if (m.w < 0.0f) m = {-m.w, -m.x, -m.y, -m.z};
  return m;
}

/// The (weighted) mean disorientation of q to m.
float spread_about(int code, const crystal_class& k, int n, const quat* q, const float* weight,
                   const quaternion& m) {
  const quat_lanes r = splat(m);
  double sum = 0, total = 0;
  in_groups(n, q, q, [&](int first, int count, const quat_lanes& p, const quat_lanes&) {
    const lanes a = pair_angles(code, k, r, p);
    for (int j = 0; j < count; ++j) {
      const double f = weight ? double(weight[first + j]) : 1.0;
      sum += f * a[j];
      total += f;
    }
  });
  return float(sum / total);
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
  quaternion m = {q[0][0], q[0][1], q[0][2], q[0][3]};
  if (m.w < 0.0f) m = {-m.w, -m.x, -m.y, -m.z};
  float s = 0.0f;
  if (n > 1) {
    m = mean_about(k, n, q, weight, mean_about(k, n, q, weight, m));
    if (spread) s = spread_about(code, k, n, q, weight, m);
  }
  mean = {m.w, m.x, m.y, m.z};
  if (spread) *spread = s;
  status = 0;
}

}  // namespace orientation
