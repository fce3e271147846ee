#pragma once
// The five classes written from their definitions for the tests' references in double:
// the operators (sqrt(3)/2 exact), the standard triangles, the angle of a matrix and the
// matrix of an axis-angle pair in the form gtoaa reads.

#include <orientation/orientation.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "double_matrix.hpp"

namespace orientation::test {

// Rotation by w about the unit axis r, in the form gtoaa reads:
// g(i,j) = d_ij cos w + r_i r_j (1 - cos w) + e_ijk r_k sin w.
inline dmat read_form(const double r[3], double w) {
  const double c = std::cos(w), s = std::sin(w);
  dmat g;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g.m[i][j] = (i == j ? c : 0) + r[i] * r[j] * (1 - c);
  g.m[0][1] += r[2] * s, g.m[1][0] -= r[2] * s;
  g.m[1][2] += r[0] * s, g.m[2][1] -= r[0] * s;
  g.m[2][0] += r[1] * s, g.m[0][2] -= r[1] * s;
  return g;
}

inline double angle_of(const dmat& g) {
  const double a = g.m[1][2] - g.m[2][1], b = g.m[2][0] - g.m[0][2], c = g.m[0][1] - g.m[1][0];
  const double tr = g.m[0][0] + g.m[1][1] + g.m[2][2];
  return std::atan2(0.5 * std::sqrt(a * a + b * b + c * c), 0.5 * (tr - 1));
}

/// A turn by 2 pi k / n about z, as an operator (its sense does not matter in a group).
inline dmat about_z(int k, int n) {
  const double a = 2 * M_PI * k / n, c = std::cos(a), s = std::sin(a);
  return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// The operators of a class: for codes 1 to 5 as get_symop gives them, with 0.866 and
// 0.8660254 replaced by sqrt(3)/2 itself; for 6 to 11 (the groups 1, 2 along y, 4, 3, 6
// about z, and 23) from their definitions.
inline std::vector<dmat> exact_operators(int code) {
  if (code >= 6 && code <= 11) {
    const int folds[] = {1, 0, 4, 3, 6, 0};
    std::vector<dmat> ops;
    if (code == 7) {
      ops.push_back({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
      ops.push_back({{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}});
    } else if (code == 11) {
      // The two-folds about the axes and the three-folds about the cube diagonals: the
      // even permutations of the axes with an even number of sign changes.
      const int perms[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
      const int signs[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
      for (const auto& p : perms)
        for (const auto& g : signs) {
          dmat m{};
          for (int i = 0; i < 3; ++i) m.m[i][p[i]] = g[i];
          ops.push_back(m);
        }
    } else {
      for (int k = 0; k < folds[code - 6]; ++k) ops.push_back(about_z(k, folds[code - 6]));
    }
    return ops;
  }
  symoptab t;
  int count = 0;
  get_symop(code, t, count);
  std::vector<dmat> ops(count);
  for (int n = 0; n < count; ++n)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double v = t[9 * n + i + 3 * j];
        if (std::fabs(std::fabs(v) - 0.866) < 1e-3) v = std::copysign(std::sqrt(3.0) / 2, v);
        ops[n].m[i][j] = v;
      }
  return ops;
}

// Inward normals of each class's standard triangle.
inline std::vector<std::array<double, 3>> triangle(int code) {
  const double h = std::sqrt(3.0) / 2, q = std::sqrt(0.5);
  switch (code) {
    case 1:
      return {{0, 0, 1}, {0, 1, 0}, {q, -q, 0}};
    case 2:
      return {{0, 0, 1}, {0, 1, 0}, {0.5, -h, 0}};
    case 3:
      return {{0, 1, 0}, {q, -q, 0}, {-q, 0, q}};
    case 4:
      return {{0, 0, 1}, {0, 1, 0}, {h, -0.5, 0}};
    case 5:
      return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    default:  // no triangle: the axis has axis(3) >= 0
      return {{0, 0, 1}};
  }
}

/// The smallest angle over every S_i D S_j^T and its transpose, and every candidate that
/// reaches it within 1e-6.
struct truth {
  double angle;
  std::vector<dmat> reaching;
};

inline truth brute_force(int code, const dmat& d) {
  const auto ops = exact_operators(code);
  std::vector<std::pair<double, dmat>> all;
  for (const auto& si : ops)
    for (const auto& sj : ops) {
      const dmat m = product(product(si, d), transpose(sj));
      all.push_back({angle_of(m), m});
      all.push_back({angle_of(m), transpose(m)});
    }
  truth t{1e9, {}};
  for (const auto& [w, m] : all) t.angle = std::min(t.angle, w);
  for (const auto& [w, m] : all)
    if (w <= t.angle + 1e-6) t.reaching.push_back(m);
  return t;
}

}  // namespace orientation::test
