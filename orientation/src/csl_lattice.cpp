// The CSL table of csl_lattice.hpp, worked out in double from the rule of each rotation
// while the library is compiled: nothing to set up when it runs, for C and Fortran callers
// as for C++ ones.
#include "csl_lattice.hpp"

namespace orientation::detail {

namespace {

struct dquat {
  double w, x, y, z;
};

constexpr dquat operator*(const dquat& a, const dquat& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

constexpr double dot(const dquat& a, const dquat& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr double abs(double v) { return v < 0 ? -v : v; }

/// Newton's iteration from above, which falls until it stops falling.
constexpr double square_root(double v) {
  if (!(v > 0)) return 0;
  double r = v > 1 ? v : 1;
  for (;;) {
    const double next = 0.5 * (r + v / r);
    if (!(next < r)) return r;
    r = next;
  }
}

/// The sine of a small angle (below 0.1 here), by its series.
constexpr double small_sine(double a) {
  double term = a, sum = 0;
  for (int k = 1; k < 16; k += 2) {
    sum += term;
    term *= -a * a / ((k + 1) * (k + 2));
  }
  return sum;
}

constexpr dquat unit(const dquat& q) {
  const double len = square_root(dot(q, q));
  return {q.w / len, q.x / len, q.y / len, q.z / len};
}

/// The 24 turns of the cubic group, one sign of each: the unit quaternions along an axis
/// of R^4 (1 and the half turns about x, y, z), (e_i +- e_j) / sqrt 2 (the quarter turns and
/// the half turns about the <110>) and (1, +-1, +-1, +-1) / 2 (the thirds about the <111>).
struct cubic_group {
  dquat ops[24] = {};
  constexpr cubic_group() {
    int n = 0;
    const double h = square_root(0.5);
    double c[4] = {};
    const auto add = [&] { ops[n++] = {c[0], c[1], c[2], c[3]}; };
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 4; ++k) c[k] = k == i ? 1 : 0;
      add();
    }
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        for (int sign = 1; sign >= -1; sign -= 2) {
          for (int k = 0; k < 4; ++k) c[k] = k == i ? h : k == j ? sign * h : 0;
          add();
        }
    for (int s = 0; s < 8; ++s) {
      c[0] = 0.5;
      for (int k = 1; k < 4; ++k) c[k] = (s >> (k - 1)) & 1 ? -0.5 : 0.5;
      add();
    }
  }
};

/// Unit normals of the half-spaces that cut out the fundamental zone: w >= 0, x >= y,
/// y >= z, z >= 0, and w >= w(S P), w >= -w(S P) for each operator S, where
/// w(S P) = s_w w - s_x x - s_y y - s_z z.
struct zone_faces {
  dquat normals[4 + 2 * 24] = {};
  int count = 0;
  constexpr explicit zone_faces(const cubic_group& group) {
    add({1, 0, 0, 0});
    add({0, 1, -1, 0});
    add({0, 0, 1, -1});
    add({0, 0, 0, 1});
    for (const dquat& s : group.ops) {
      add({1 - s.w, s.x, s.y, s.z});
      add({1 + s.w, -s.x, -s.y, -s.z});
    }
  }
  constexpr void add(const dquat& n) {
    if (dot(n, n) > 1e-12) normals[count++] = unit(n);  // the identity's w >= w(S P) is empty
  }
  constexpr bool within(const dquat& x, double reach) const {
    for (int i = 0; i < count; ++i)
      if (dot(normals[i], x) < -reach) return false;
    return true;
  }
};

constexpr double pi = 3.14159265358979323846;
// Float rounding puts a disorientation at most a few 1e-7 outside the zone; this margin is
// far above that and costs nothing.
constexpr double reach_margin = 1e-5;

constexpr csl_table build() {
  const cubic_group group;
  const zone_faces zone(group);
  csl_table table{};
  dquat kept[csl_table::max_points] = {};
  for (const csl_rotation& r : csl_rotations) {
    const int sigma = sigma_of(r);
    if (table.ngroups == 0 || table.groups[table.ngroups - 1].sigma != sigma)
      table.groups[table.ngroups++] = {sigma, table.npoints, 0};
    csl_sigma_group& g = table.groups[table.ngroups - 1];
    // Brandon's limit, 15 / Sigma^(1/2) degrees, the larger: its points serve both criteria.
    const double limit = 15 / square_root(sigma) * pi / 180;
    const double reach = small_sine(limit / 2) + reach_margin;
    const dquat rot = unit({double(r.m), double(r.n * r.h), double(r.n * r.k), double(r.n * r.l)});
    const dquat forms[2] = {rot, {rot.w, -rot.x, -rot.y, -rot.z}};
    for (const dquat& a : forms)
      for (const dquat& t : group.ops) {
        // Of the left equivalents s y of y = a t, one within reach of every face has w at
        // least the largest |w| of them less 2 reach (a face w >= +-w(S P), normalised, has
        // a normal of length up to 2), and so w > 0: the others are passed over unformed.
        const dquat y = a * t;
        double w[24] = {}, top = 0;
        for (int i = 0; i < 24; ++i) {
          const dquat& s = group.ops[i];
          w[i] = abs(s.w * y.w - s.x * y.x - s.y * y.y - s.z * y.z);
          top = w[i] > top ? w[i] : top;
        }
        for (int i = 0; i < 24; ++i) {
          if (w[i] < top - 2 * reach) continue;
          dquat p = group.ops[i] * y;
          if (p.w < 0) p = {-p.w, -p.x, -p.y, -p.z};
          if (!zone.within(p, reach)) continue;
          bool seen = false;
          for (int k = g.first; k < table.npoints; ++k)
            seen = seen || (abs(kept[k].w - p.w) < 1e-9 && abs(kept[k].x - p.x) < 1e-9 &&
                            abs(kept[k].y - p.y) < 1e-9 && abs(kept[k].z - p.z) < 1e-9);
          if (seen) continue;
          if (table.npoints == csl_table::max_points) return {};  // fails the check below
          kept[table.npoints] = p;
          table.points[table.npoints++] = {float(p.w), float(p.x), float(p.y), float(p.z)};
          ++g.count;
        }
      }
  }
  return table;
}

// 14 Sigmas, 25 points: a change of the rule or of the zone that makes them others is seen
// here first.
constexpr csl_table built = build();
static_assert(built.ngroups == 14 && built.npoints == 25);

}  // namespace

constinit const csl_table cubic_csl = built;

}  // namespace orientation::detail
