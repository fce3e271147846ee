#pragma once
// The coincidence-site-lattice misorientations of the cubic lattice up to Sigma 29, built
// here from their rule, and the classification of a boundary carried out in double over
// every pair of cubic operators: the tests' reference for csl_sigmas.

#include <orientation/orientation.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "class_reference.hpp"
#include "double_matrix.hpp"

namespace orientation::test {

/// The turn by theta about [h k l] with tan(theta / 2) = (n / m) sqrt(h^2 + k^2 + l^2).
struct csl_row {
  const char* name;
  int h, k, l, m, n;
  double theta;  // degrees, as the table of CSL misorientations gives it (2 decimals)
};

// clang-format off
inline const csl_row csl_rows[] = {
  {"3", 1, 1, 1, 3, 1, 60.00},   {"5", 1, 0, 0, 3, 1, 36.87},   {"7", 1, 1, 1, 5, 1, 38.21},
  {"9", 1, 1, 0, 4, 1, 38.94},   {"11", 1, 1, 0, 3, 1, 50.48},  {"13a", 1, 0, 0, 5, 1, 22.62},
  {"13b", 1, 1, 1, 7, 1, 27.80}, {"15", 2, 1, 0, 5, 1, 48.19},  {"17a", 1, 0, 0, 4, 1, 28.07},
  {"17b", 2, 2, 1, 5, 1, 61.93}, {"19a", 1, 1, 0, 6, 1, 26.53}, {"19b", 1, 1, 1, 4, 1, 46.83},
  {"21a", 1, 1, 1, 9, 1, 21.79}, {"21b", 2, 1, 1, 6, 1, 44.42}, {"23", 3, 1, 1, 9, 1, 40.46},
  {"25a", 1, 0, 0, 7, 1, 16.26}, {"25b", 3, 3, 1, 9, 1, 51.68}, {"27a", 1, 1, 0, 5, 1, 31.59},
  {"27b", 2, 1, 0, 7, 1, 35.43}, {"29a", 1, 0, 0, 5, 2, 43.60}, {"29b", 2, 2, 1, 7, 1, 46.40},
};
// clang-format on
inline constexpr int ncsl = 21;

/// m^2 + n^2 (h^2 + k^2 + l^2) with every factor 2 taken out.
inline int rule_sigma(int h, int k, int l, int m, int n) {
  int s = m * m + n * n * (h * h + k * k + l * l);
  while (s % 2 == 0) s /= 2;
  return s;
}
inline int rule_sigma(const csl_row& r) { return rule_sigma(r.h, r.k, r.l, r.m, r.n); }

/// A quaternion (w, x, y, z) in double.
using dquat = std::array<double, 4>;

inline dquat qmul(const dquat& a, const dquat& b) {
  return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
          a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
          a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3],
          a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1]};
}

inline dquat qconj(const dquat& q) { return {q[0], -q[1], -q[2], -q[3]}; }

inline dquat unit(dquat q) {
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (double& v : q) v /= n;
  return q;
}

/// The matrix of v -> q v q^-1 (q normalised here).
inline dmat matrix_of(dquat q) {
  q = unit(q);
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

inline dquat csl_quat(const csl_row& r) {
  return unit({double(r.m), double(r.n * r.h), double(r.n * r.k), double(r.n * r.l)});
}

/// A turn by w (radians) about the axis a as a quaternion.
inline dquat about(std::array<double, 3> a, double w) {
  const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double s = std::sin(w / 2) / len;
  return {std::cos(w / 2), s * a[0], s * a[1], s * a[2]};
}

/// The quaternion of a rotation matrix (either sign), from its largest diagonal form.
inline dquat quat_of(const dmat& g) {
  const auto& m = g.m;
  const double t[4] = {1 + m[0][0] + m[1][1] + m[2][2], 1 + m[0][0] - m[1][1] - m[2][2],
                       1 - m[0][0] + m[1][1] - m[2][2], 1 - m[0][0] - m[1][1] + m[2][2]};
  const int big = int(std::max_element(t, t + 4) - t);
  const double f = 0.5 / std::sqrt(t[big]);
  const double wx = m[2][1] - m[1][2], wy = m[0][2] - m[2][0], wz = m[1][0] - m[0][1];
  const double xy = m[0][1] + m[1][0], xz = m[0][2] + m[2][0], yz = m[1][2] + m[2][1];
  switch (big) {
    case 0:
      return {t[0] * f, wx * f, wy * f, wz * f};
    case 1:
      return {wx * f, t[1] * f, xy * f, xz * f};
    case 2:
      return {wy * f, xy * f, t[2] * f, yz * f};
    default:
      return {wz * f, xz * f, yz * f, t[3] * f};
  }
}

constexpr double degrees_per_radian = 180 / M_PI;

/// The smallest angle (degrees) of Si D Sj R^T over all 24 x 24 cubic operator pairs, D and
/// its transpose: the trace finds the closest, its angle is read from the whole matrix.
inline double csl_deviation(const dmat& d, const dmat& r) {
  static const std::vector<dmat> ops = exact_operators(3);
  double best_trace = -10;
  dmat best{};
  for (const dmat& x : {d, transpose(d)})
    for (const dmat& sj : ops) {
      const dmat m = product(product(x, sj), transpose(r));
      for (const dmat& si : ops) {
        double trace = 0;
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) trace += si.m[a][b] * m.m[b][a];
        if (trace > best_trace) best_trace = trace, best = product(si, m);
      }
    }
  return angle_of(best) * degrees_per_radian;
}

/// What a boundary is by the rules: sigma, deviation (degrees, NaN for none), and how near
/// (degrees) the deciding angles came to a limit, so that a case at a knife's edge can be
/// told from a fault.
struct classification {
  int sigma;
  double deviation;
  double margin;
};

/// The disorientation angle of d and its deviation from every row's rotation, in degrees.
struct boundary_angles {
  double angle;
  std::array<double, ncsl> deviation;
};

inline boundary_angles angles_of(const dmat& d) {
  boundary_angles b{brute_force(3, d).angle * degrees_per_radian, {}};
  for (int i = 0; i < ncsl; ++i)
    b.deviation[i] = csl_deviation(d, matrix_of(csl_quat(csl_rows[i])));
  return b;
}

/// criterion 1: 15 / Sigma^(1/2); 2: 15 / Sigma^(5/6).
inline classification classify(const boundary_angles& b, int criterion, int max_sigma) {
  double margin = std::fabs(b.angle - 15);
  if (b.angle <= 15) return {1, b.angle, margin};
  for (int i = 0; i < ncsl;) {
    const int sigma = rule_sigma(csl_rows[i]);
    if (sigma > max_sigma) break;
    double dev = 1e9;
    for (; i < ncsl && rule_sigma(csl_rows[i]) == sigma; ++i) dev = std::min(dev, b.deviation[i]);
    const double limit = 15 / std::pow(double(sigma), criterion == 1 ? 0.5 : 5.0 / 6.0);
    margin = std::min(margin, std::fabs(dev - limit));
    if (dev <= limit) return {sigma, dev, margin};
  }
  return {0, NAN, margin};
}

}  // namespace orientation::test
