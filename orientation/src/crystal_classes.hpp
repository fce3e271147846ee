// The crystal classes as the disorientation, whole-map and mean routines see them, and the
// quaternion arithmetic they rest on: unit quaternions q = (w, x, y, z) whose matrix
//   R(q) = [1 - 2(y2 + z2), 2(xy - wz), 2(xz + wy); ...]
// is the library's gmatrix, R(q1 q2) = R(q1) R(q2) (products, conjugates, the quaternion
// of Euler angles, its matrix); the operators of all class_count classes as quaternions
// and as matrices; the table of classes by code, each of the first five with its standard
// triangle; and the two steps that use a class: the operator closest to a rotation, and
// the image of an axis inside the triangle.
#pragma once

#include <orientation/orientation.hpp>

#include <math.h>

#include <array>
#include <cstddef>

#include "matrix_index.hpp"

namespace orientation::detail {

struct quaternion {
  float w, x, y, z;
};

// a * b (Hamilton product), of single quaternions or of lanes of them. Each component
// pairs its products so that q * conj(q) comes out with a vector part of exactly zero.
template <class Q>
Q times(const Q& a, const Q& b) {
  return {((a.w * b.w) - (a.x * b.x)) - ((a.y * b.y) + (a.z * b.z)),
          ((a.w * b.x) + (a.x * b.w)) + ((a.y * b.z) - (a.z * b.y)),
          ((a.w * b.y) + (a.y * b.w)) + ((a.z * b.x) - (a.x * b.z)),
          ((a.w * b.z) + (a.z * b.w)) + ((a.x * b.y) - (a.y * b.x))};
}

constexpr quaternion conj(const quaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }

// w of a * conj(b), the cosine of half the angle between the two rotations.
inline float dot(const quaternion& a, const quaternion& b) {
  return ((a.w * b.w) + (a.x * b.x)) + ((a.y * b.y) + (a.z * b.z));
}

// The quaternion of etog(e) = Z(phi2) X(Phi) Z(phi1), from the half angles:
// (C cos s, -S cos d, -S sin d, -C sin s) with s = (phi1 + phi2) / 2, d = (phi1 - phi2) / 2,
// C = cos(Phi / 2), S = sin(Phi / 2); the sums and differences as products of the halves.
inline quaternion of_euler(const euler3& e) {
  const float c1 = cosf(0.5f * e[0]), s1 = sinf(0.5f * e[0]);
  const float c = cosf(0.5f * e[1]), s = sinf(0.5f * e[1]);
  const float c2 = cosf(0.5f * e[2]), s2 = sinf(0.5f * e[2]);
  return {c * ((c1 * c2) - (s1 * s2)), -(s * ((c1 * c2) + (s1 * s2))),
          -(s * ((s1 * c2) - (c1 * s2))), -(c * ((s1 * c2) + (c1 * s2)))};
}

constexpr void matrix_of(const quaternion& q, gmatrix& g) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  g[g11] = 1.0f - 2.0f * ((y * y) + (z * z));
  g[g12] = 2.0f * ((x * y) - (w * z));
  g[g13] = 2.0f * ((x * z) + (w * y));
  g[g21] = 2.0f * ((x * y) + (w * z));
  g[g22] = 1.0f - 2.0f * ((x * x) + (z * z));
  g[g23] = 2.0f * ((y * z) - (w * x));
  g[g31] = 2.0f * ((x * z) - (w * y));
  g[g32] = 2.0f * ((y * z) + (w * x));
  g[g33] = 1.0f - 2.0f * ((x * x) + (y * y));
}

inline constexpr float r2 = 0.70710677f;  // sqrt(2) / 2
inline constexpr float r3 = 0.8660254f;   // sqrt(3) / 2

// The operators of each class as quaternions, in the order of get_symop's tables, each
// with R(q) equal to the table's matrix (for the trigonal class, to the matrix with
// sqrt(3)/2 in place of 0.866).
// clang-format off
inline constexpr quaternion tetragonal[] = {
  {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1},
  {r2, 0, 0, -r2}, {r2, 0, 0, r2}, {0, r2, r2, 0}, {0, r2, -r2, 0},
};
inline constexpr quaternion hexagonal[] = {
  {1, 0, 0, 0}, {0.5f, 0, 0, -r3}, {0.5f, 0, 0, r3}, {r3, 0, 0, -0.5f},
  {0, 0, 0, 1}, {r3, 0, 0, 0.5f}, {0, 0.5f, -r3, 0}, {0, 1, 0, 0},
  {0, 0.5f, r3, 0}, {0, r3, 0.5f, 0}, {0, 0, 1, 0}, {0, r3, -0.5f, 0},
};
inline constexpr quaternion cubic[] = {
  {1, 0, 0, 0},
  {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, 0.5f},
  {0.5f, 0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f, 0.5f},
  {0.5f, 0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, -0.5f},
  {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0},
  {0, r2, 0, -r2}, {0, r2, 0, r2}, {r2, 0, r2, 0}, {r2, 0, -r2, 0},
  {0, 0, r2, -r2}, {r2, r2, 0, 0}, {r2, -r2, 0, 0}, {0, 0, r2, r2},
  {0, r2, -r2, 0}, {r2, 0, 0, -r2}, {0, r2, r2, 0}, {r2, 0, 0, r2},
};
inline constexpr quaternion trigonal[] = {
  {1, 0, 0, 0}, {0.5f, 0, 0, -r3}, {0.5f, 0, 0, r3},
  {0, r3, 0.5f, 0}, {0, 0, 1, 0}, {0, r3, -0.5f, 0},
};
inline constexpr quaternion orthorhombic[] = {
  {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0},
};
// The proper point groups of the other Laue classes: 1; 2 with its two-fold along y;
// 4, 3 and 6 about z; 23, the cubic group without its four-folds.
inline constexpr quaternion triclinic[] = {{1, 0, 0, 0}};
inline constexpr quaternion monoclinic[] = {{1, 0, 0, 0}, {0, 0, 1, 0}};
inline constexpr quaternion tetragonal_low[] = {
  {1, 0, 0, 0}, {r2, 0, 0, -r2}, {0, 0, 0, 1}, {r2, 0, 0, r2},
};
inline constexpr quaternion trigonal_low[] = {{1, 0, 0, 0}, {0.5f, 0, 0, -r3}, {0.5f, 0, 0, r3}};
inline constexpr quaternion hexagonal_low[] = {
  {1, 0, 0, 0}, {r3, 0, 0, -0.5f}, {0.5f, 0, 0, -r3}, {0, 0, 0, 1}, {0.5f, 0, 0, r3},
  {r3, 0, 0, 0.5f},
};
inline constexpr quaternion cubic_low[] = {
  {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1},
  {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, 0.5f},
  {0.5f, 0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f, 0.5f},
  {0.5f, 0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, -0.5f},
};
// clang-format on

// The operators' matrices R(s), formed once when the library is built, each element
// within 1e-6 of 0, +-1/2 or +-1 set to that value (r2 * r2 rounds to 0.49999997): the
// cubic, tetragonal and orthorhombic operators become exact signed permutations, so that
// an axis on a triangle's edge keeps its zero or its equal components when it is turned.
constexpr float exact_near(float v) {
  for (float e : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f})
    if (v - e < 1e-6f && e - v < 1e-6f) return e;
  return v;
}

template <std::size_t N>
constexpr std::array<gmatrix, N> matrices_of(const quaternion (&ops)[N]) {
  std::array<gmatrix, N> out{};
  for (std::size_t n = 0; n < N; ++n) {
    matrix_of(ops[n], out[n]);
    for (float& v : out[n]) v = exact_near(v);
  }
  return out;
}

inline constexpr auto tetragonal_m = matrices_of(tetragonal);
inline constexpr auto hexagonal_m = matrices_of(hexagonal);
inline constexpr auto cubic_m = matrices_of(cubic);
inline constexpr auto trigonal_m = matrices_of(trigonal);
inline constexpr auto orthorhombic_m = matrices_of(orthorhombic);
inline constexpr auto triclinic_m = matrices_of(triclinic);
inline constexpr auto monoclinic_m = matrices_of(monoclinic);
inline constexpr auto tetragonal_low_m = matrices_of(tetragonal_low);
inline constexpr auto trigonal_low_m = matrices_of(trigonal_low);
inline constexpr auto hexagonal_low_m = matrices_of(hexagonal_low);
inline constexpr auto cubic_low_m = matrices_of(cubic_low);

template <std::size_t N>
constexpr bool signed_permutations(const std::array<gmatrix, N>& ms) {
  for (const auto& m : ms)
    for (float v : m)
      if (v != 0.0f && v != 1.0f && v != -1.0f) return false;
  return true;
}
static_assert(signed_permutations(tetragonal_m) && signed_permutations(cubic_m) &&
              signed_permutations(orthorhombic_m));

// A class: its operators, and its standard triangle as three inward unit normals
// (an axis r lies in the triangle when n . r >= 0 for all three); a class without one
// takes its axes with axis(3) >= 0.
struct crystal_class {
  const quaternion* ops;
  const gmatrix* matrices;
  int count;
  bool triangle;
  vec3 normals[3];
};

/// The class codes: 1 to 5 (class_tetragonal to class_orthorhombic) with a standard
/// triangle, the others without.
inline bool known_class(int code) { return code >= 1 && code <= class_count; }

// By code: classes[code - 1].
// clang-format off
inline constexpr crystal_class classes[class_count] = {
  // class_tetragonal, 422: [001]-[100]-[110]
  {tetragonal, tetragonal_m.data(), 8, true, {{0, 0, 1}, {0, 1, 0}, {r2, -r2, 0}}},
  // class_hexagonal, 622: [001]-[100]-[cos 30, sin 30, 0]
  {hexagonal, hexagonal_m.data(), 12, true, {{0, 0, 1}, {0, 1, 0}, {0.5f, -r3, 0}}},
  // class_cubic, 432: [001]-[101]-[111]
  {cubic, cubic_m.data(), 24, true, {{0, 1, 0}, {r2, -r2, 0}, {-r2, 0, r2}}},
  // class_trigonal, 32: [001]-[100]-[cos 60, sin 60, 0]
  {trigonal, trigonal_m.data(), 6, true, {{0, 0, 1}, {0, 1, 0}, {r3, -0.5f, 0}}},
  // class_orthorhombic, 222: [001]-[100]-[010]
  {orthorhombic, orthorhombic_m.data(), 4, true, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
  // class_triclinic to class_cubic_low: no triangle
  {triclinic, triclinic_m.data(), 1, false, {}},
  {monoclinic, monoclinic_m.data(), 2, false, {}},
  {tetragonal_low, tetragonal_low_m.data(), 4, false, {}},
  {trigonal_low, trigonal_low_m.data(), 3, false, {}},
  {hexagonal_low, hexagonal_low_m.data(), 6, false, {}},
  {cubic_low, cubic_low_m.data(), 12, false, {}},
};
// clang-format on

// How far inside the triangle r lies: the smallest of n . r over its three normals.
inline float margin(const crystal_class& k, const vec3& r) {
  float worst = 0.0f;
  for (int n = 0; n < 3; ++n) {
    const vec3& u = k.normals[n];
    const float d = ((u[0] * r[0]) + (u[1] * r[1])) + (u[2] * r[2]);
    if (n == 0 || d < worst) worst = d;
  }
  return worst;
}

/// The operator of the class with the largest |s . d|, the first at a tie.
inline int closest_operator(const crystal_class& k, const quaternion& d) {
  int best_k = 0;
  float best = -1.0f;
  for (int i = 0; i < k.count; ++i) {
    const float w = fabsf(dot(k.ops[i], d));
    if (w > best) {
      best = w;
      best_k = i;
    }
  }
  return best_k;
}

/// The image of an axis that lies deepest inside the triangle: S_m r, or -S_m r when
/// inverse (the axis of the inverse misorientation), the first one at a tie; for a class
/// without a triangle, r or -r, whichever has axis(3) >= 0.
struct triangle_image {
  int m = 0;
  bool inverse = false;
  vec3 r;
};

inline triangle_image into_triangle(const crystal_class& k, const vec3& r) {
  if (!k.triangle) {
    if (r[2] < 0.0f) return {0, true, {-r[0], -r[1], -r[2]}};
    return {0, false, r};
  }
  triangle_image best{0, false, r};
  float best_margin = margin(k, r);
  for (int m = 0; m < k.count; ++m) {
    vec3 t;
    mtov(k.matrices[m], r, t);
    const vec3 minus_t = {-t[0], -t[1], -t[2]};
    const float a = margin(k, t), b = margin(k, minus_t);
    if (a > best_margin) best_margin = a, best = {m, false, t};
    if (b > best_margin) best_margin = b, best = {m, true, minus_t};
  }
  return best;
}

}  // namespace orientation::detail
