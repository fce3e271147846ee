// The mean orientation of a grain under its crystal symmetry.
//
// A plain average of quaternions is meaningless across symmetry: two measurements of one
// grain may be written as equivalents far apart (on either side of the fundamental zone's
// edge). So each orientation is first turned to its equivalent s q closest to a reference
// (the largest |s q . ref|, which is |s . (ref conj(q))|), with the sign that agrees with
// the reference, and those are averaged; the average then serves as the reference of a
// second, final pass. Four orientations are turned at a time; the sums are carried into
// double every 256 groups, so that a grain of millions of points loses nothing to rounding.
#include <orientation/orientation.hpp>

#include <math.h>

#include "pair_kernels.hpp"

namespace orientation {

using namespace detail;

namespace {

/// q in every lane.
quat_lanes everywhere(const quaternion& q) {
  return {splat(q.w), splat(q.x), splat(q.y), splat(q.z)};
}

/// The normalised (weighted) sum of the equivalents of q closest to ref, w >= 0 or, when
/// the sum vanishes, ref itself.
quaternion mean_about(int code, const crystal_class& k, int n, const quat* q, const float* weight,
                      const quaternion& ref) {
  const quat_lanes r = everywhere(ref);
  // Sums of up to 256 groups in the lanes, then carried into double.
  quat_lanes part{};
  int in_part = 0;
  double sum[4] = {};
  const auto carry = [&] {
    const lanes* c[4] = {&part.w, &part.x, &part.y, &part.z};
    for (int i = 0; i < 4; ++i)
      sum[i] +=
          (double((*c[i])[0]) + double((*c[i])[1])) + (double((*c[i])[2]) + double((*c[i])[3]));
    part = quat_lanes{};
    in_part = 0;
  };
  in_groups(n, q, q, [&](int first, int count, const quat_lanes& p, const quat_lanes&) {
    const quat_lanes e = times(r, conj(p));
    quat_lanes t = times(code == class_cubic ? closest_cubic(e) : closest_of(code, k, e), p);
    const lanes agree = ((t.w * r.w) + (t.x * r.x)) + ((t.y * r.y) + (t.z * r.z));
    lanes f = agree < 0.0f ? splat(-1.0f) : splat(1.0f);
    for (int j = count; j < width; ++j) f[j] = 0.0f;  // the padding of a short group
    if (weight)
      for (int j = 0; j < count; ++j) f[j] *= weight[first + j];
    part = {part.w + f * t.w, part.x + f * t.x, part.y + f * t.y, part.z + f * t.z};
    if (++in_part == 256) carry();
  });
  carry();
  double s[4];
  for (int c = 0; c < 4; ++c) s[c] = sum[c];
  const double len = sqrt(((s[0] * s[0]) + (s[1] * s[1])) + ((s[2] * s[2]) + (s[3] * s[3])));
  if (!(len > 0)) return ref;
  quaternion m = {float(s[0] / len), float(s[1] / len), float(s[2] / len), float(s[3] / len)};
  if (m.w < 0.0f) m = {-m.w, -m.x, -m.y, -m.z};
  return m;
}

/// The (weighted) mean disorientation of q to m.
float spread_about(int code, const crystal_class& k, int n, const quat* q, const float* weight,
                   const quaternion& m) {
  const quat_lanes r = everywhere(m);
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
  if (!known_class(code) || n <= 0) {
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
    m = mean_about(code, k, n, q, weight, mean_about(code, k, n, q, weight, m));
    if (spread) s = spread_about(code, k, n, q, weight, m);
  }
  mean = {m.w, m.x, m.y, m.z};
  if (spread) *spread = s;
  status = 0;
}

}  // namespace orientation
