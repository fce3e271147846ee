// The CSL table of csl_lattice.hpp, built in double from the rule of each rotation.
#include "csl_lattice.hpp"

#include <math.h>

#include <initializer_list>

namespace orientation::detail {

namespace {

using dquat = double[4];  // w, x, y, z

void multiply(const dquat a, const dquat b, dquat c) {
  c[0] = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
  c[1] = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
  c[2] = a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3];
  c[3] = a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1];
}

double dot(const dquat a, const dquat b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void normalise(dquat q) {
  const double len = sqrt(dot(q, q));
  for (int i = 0; i < 4; ++i) q[i] /= len;
}

/// The 24 turns of the cubic group, one sign of each: the unit quaternions along an axis
/// of R^4 (1 and the half turns about x, y, z), (e_i +- e_j) / sqrt 2 (the quarter turns and
/// the half turns about the <110>) and (1, +-1, +-1, +-1) / 2 (the thirds about the <111>).
struct cubic_group {
  dquat ops[24];
  cubic_group() {
    int n = 0;
    for (int i = 0; i < 4; ++i) {
      for (int c = 0; c < 4; ++c) ops[n][c] = c == i ? 1 : 0;
      ++n;
    }
    const double h = sqrt(0.5);
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        for (double sign : {1.0, -1.0}) {
          for (int c = 0; c < 4; ++c) ops[n][c] = c == i ? h : c == j ? sign * h : 0;
          ++n;
        }
    for (int s = 0; s < 8; ++s) {
      ops[n][0] = 0.5;
      for (int c = 1; c < 4; ++c) ops[n][c] = (s >> (c - 1)) & 1 ? -0.5 : 0.5;
      ++n;
    }
  }
};

/// Unit normals of the half-spaces that cut out the fundamental zone: w >= 0, x >= y,
/// y >= z, z >= 0, and w >= w(S P), w >= -w(S P) for each operator S, where
/// w(S P) = s_w w - s_x x - s_y y - s_z z.
struct zone_faces {
  dquat normals[4 + 2 * 24];
  int count = 0;
  explicit zone_faces(const cubic_group& group) {
    const double fixed[4][4] = {{1, 0, 0, 0}, {0, 1, -1, 0}, {0, 0, 1, -1}, {0, 0, 0, 1}};
    for (const auto& f : fixed) add(f[0], f[1], f[2], f[3]);
    for (const auto& s : group.ops) {
      add(1 - s[0], s[1], s[2], s[3]);
      add(1 + s[0], -s[1], -s[2], -s[3]);
    }
  }
  void add(double w, double x, double y, double z) {
    dquat n = {w, x, y, z};
    if (dot(n, n) < 1e-12) return;  // the identity's w >= w(S P) says nothing
    normalise(n);
    for (int c = 0; c < 4; ++c) normals[count][c] = n[c];
    ++count;
  }
  bool within(const dquat x, double reach) const {
    for (int i = 0; i < count; ++i)
      if (dot(normals[i], x) < -reach) return false;
    return true;
  }
};

constexpr double pi = 3.14159265358979323846;
// Float rounding of a disorientation puts it at most a few 1e-7 outside the zone and moves
// |P . X| by as much; these margins are far above that and cost nothing.
constexpr double reach_margin = 1e-5, cut_margin = 1e-5;

csl_table build() {
  const cubic_group group;
  const zone_faces zone(group);
  csl_table table;
  double kept[csl_table::max_points][4];
  for (const csl_rotation& r : csl_rotations) {
    const int sigma = sigma_of(r);
    if (table.ngroups == 0 || table.groups[table.ngroups - 1].sigma != sigma) {
      csl_sigma_group& g = table.groups[table.ngroups++];
      g.sigma = sigma;
      g.first = table.npoints;
      g.count = 0;
      const float exponents[2] = {0.5f, 5.0f / 6.0f};
      for (int c = 0; c < 2; ++c) {
        g.threshold[c] = 15.0f / powf(float(sigma), exponents[c]);
        g.cut[c] = float(cos(0.5 * double(g.threshold[c]) * pi / 180) - cut_margin);
      }
    }
    csl_sigma_group& g = table.groups[table.ngroups - 1];
    // The points within the largest threshold (Brandon's) of the zone serve both criteria.
    const double reach = sin(0.5 * double(g.threshold[0]) * pi / 180) + reach_margin;
    dquat rot = {double(r.m), double(r.n * r.h), double(r.n * r.k), double(r.n * r.l)};
    normalise(rot);
    const dquat inverse = {rot[0], -rot[1], -rot[2], -rot[3]};
    const double* const forms[2] = {rot, inverse};
    for (const double* a : forms)
      for (const auto& s : group.ops)
        for (const auto& t : group.ops) {
          dquat sa, x;
          multiply(s, a, sa);
          multiply(sa, t, x);
          for (double sign : {1.0, -1.0}) {
            const dquat p = {sign * x[0], sign * x[1], sign * x[2], sign * x[3]};
            if (!zone.within(p, reach)) continue;
            bool seen = false;
            for (int i = g.first; i < table.npoints && !seen; ++i) {
              double gap = 0;
              for (int c = 0; c < 4; ++c) gap = fmax(gap, fabs(kept[i][c] - p[c]));
              seen = gap < 1e-9;
            }
            if (seen || table.npoints == csl_table::max_points) continue;
            for (int c = 0; c < 4; ++c) kept[table.npoints][c] = p[c];
            table.points[table.npoints++] = {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
            ++g.count;
          }
        }
  }
  return table;
}

}  // namespace

const csl_table& cubic_csl_table() {
  static const csl_table table = build();
  return table;
}

}  // namespace orientation::detail
