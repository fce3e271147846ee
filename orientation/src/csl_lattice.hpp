// The coincidence-site-lattice (CSL) misorientations of the cubic lattice up to Sigma 29,
// and, for each Sigma, the few points of their symmetry-equivalent forms that lie near the
// cubic fundamental zone: the only ones a disorientation can come close to.
//
// The deviation of a misorientation D from the CSL rotation R is the smallest angle of
// Si D Sj R^-1 (D or its inverse) over the cubic operators Si, Sj: the distance from D to
// the set E of all Si R Sj and Si R^-1 Sj. With D turned to its disorientation P (the
// equivalent of largest |w|, its vector part sorted), which lies in the fundamental zone F,
// the distance is that from P to E, and a point of E within t of P lies within t of F. F is
// cut out of the sphere of unit quaternions by half-spaces through the origin (w >= |w| of
// every S P, x >= y >= z >= 0), so such a point is within t of each half-space: n . X >=
// -sin(t / 2) for each unit normal n. The points of E that pass these tests for the largest
// deviation either criterion allows (Brandon's, the larger) are kept: 25 of the 24 x 24 x 2
// forms of the 21 rotations.
#pragma once

namespace orientation::detail {

/// The turn by theta about [h k l] with tan(theta / 2) = (n / m) sqrt(h^2 + k^2 + l^2): the
/// quaternion (m, n h, n k, n l), normalised.
struct csl_rotation {
  int h, k, l, m, n;
};

/// m^2 + n^2 (h^2 + k^2 + l^2) with every factor 2 taken out.
constexpr int sigma_of(const csl_rotation& r) {
  int s = r.m * r.m + r.n * r.n * (r.h * r.h + r.k * r.k + r.l * r.l);
  while (s % 2 == 0) s /= 2;
  return s;
}

// Every CSL misorientation of Sigma 3 to 29, in rising Sigma (the a before the b of one).
// clang-format off
inline constexpr csl_rotation csl_rotations[] = {
  {1, 1, 1, 3, 1},  // 3   60.00
  {1, 0, 0, 3, 1},  // 5   36.87
  {1, 1, 1, 5, 1},  // 7   38.21
  {1, 1, 0, 4, 1},  // 9   38.94
  {1, 1, 0, 3, 1},  // 11  50.48
  {1, 0, 0, 5, 1},  // 13a 22.62
  {1, 1, 1, 7, 1},  // 13b 27.80
  {2, 1, 0, 5, 1},  // 15  48.19
  {1, 0, 0, 4, 1},  // 17a 28.07
  {2, 2, 1, 5, 1},  // 17b 61.93
  {1, 1, 0, 6, 1},  // 19a 26.53
  {1, 1, 1, 4, 1},  // 19b 46.83
  {1, 1, 1, 9, 1},  // 21a 21.79
  {2, 1, 1, 6, 1},  // 21b 44.42
  {3, 1, 1, 9, 1},  // 23  40.46
  {1, 0, 0, 7, 1},  // 25a 16.26
  {3, 3, 1, 9, 1},  // 25b 51.68
  {1, 1, 0, 5, 1},  // 27a 31.59
  {2, 1, 0, 7, 1},  // 27b 35.43
  {1, 0, 0, 5, 2},  // 29a 43.60
  {2, 2, 1, 7, 1},  // 29b 46.40
};
// clang-format on

constexpr bool in_rising_sigma() {
  int last = 3;
  for (const csl_rotation& r : csl_rotations) {
    if (sigma_of(r) < last || sigma_of(r) > 29) return false;
    last = sigma_of(r);
  }
  return true;
}
static_assert(in_rising_sigma(), "the CSL rotations come in rising Sigma, 3 to 29");

/// A point of E near the fundamental zone, in single precision.
struct csl_point {
  float w, x, y, z;
};

/// The points of every CSL rotation of one Sigma.
struct csl_sigma_group {
  int sigma;
  int first, count;  ///< its points: csl_table::points[first .. first + count)
};

struct csl_table {
  static constexpr int max_groups = 16, max_points = 64;
  csl_sigma_group groups[max_groups];
  int ngroups;
  csl_point points[max_points];
  int npoints;
};

/// The table, worked out in double when the library is compiled.
extern const csl_table cubic_csl;

}  // namespace orientation::detail
