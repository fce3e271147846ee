#pragma once
// The misorientation searches as first written: every pair (i, j) through the full
// product, the arc cosine and the record test. Kept as the reference that the pruned
// searches of the library must match bit for bit, and as the baseline of the benchmark.

#include <orientation/orientation.hpp>

#include <math.h>

namespace orientation::reference {

struct candidate {
  float omega;
  vec3 axis;
};

inline candidate angle_and_axis(const gmatrix& m) {
  constexpr int g11 = 0, g21 = 1, g31 = 2, g12 = 3, g22 = 4, g32 = 5, g13 = 6, g23 = 7, g33 = 8;
  const float c = (((m[g11] + m[g22]) + m[g33]) - 1.0f) * 0.5f;
  const float w = acos2(c);
  const float d = sinf(w) + sinf(w);
  return {w, {(m[g23] - m[g32]) / d, (m[g31] - m[g13]) / d, (m[g12] - m[g21]) / d}};
}

inline void turned(const symoptab& table, int n, const gmatrix& g, gmatrix& out) {
  gmatrix s;
  symop(table, n, s);
  mtom(s, g, out);
}

inline void times_transpose(const gmatrix& x, const gmatrix& y, gmatrix& out) {
  gmatrix yt;
  trans(y, yt);
  mtom(x, yt, out);
}

inline void disg(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
                 vec3& axis, float& angle) {
  gmatrix g1, g2;
  etog(e1, g1);
  etog(e2, g2);
  angle = 3.1415f;
  if (count < 1) return;
  gmatrix a, b, m;
  for (int i = 1; i <= count; ++i) {
    turned(table, i, g1, a);
    for (int j = 1; j <= count; ++j) {
      turned(table, j, g2, b);
      times_transpose(a, b, m);
      const candidate k = angle_and_axis(m);
      if (k.omega < angle) {
        angle = k.omega;
        axis = k.axis;
        g = m;
      }
    }
  }
}

inline void disgfz(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
                   vec3& axis, float& angle) {
  gmatrix g1, g2;
  etog(e1, g1);
  etog(e2, g2);
  angle = 0.5f * const1;
  if (count < 1) return;
  const auto record_if_better = [&](const gmatrix& m) {
    const candidate k = angle_and_axis(m);
    if (k.axis[0] > 0.0f && k.axis[1] > 0.0f && k.axis[2] > 0.0f && k.omega < angle) {
      angle = k.omega;
      axis = k.axis;
      g = m;
    }
  };
  gmatrix a, b, m;
  for (int i = 1; i <= count; ++i) {
    turned(table, i, g1, a);
    for (int j = 1; j <= count; ++j) {
      turned(table, j, g2, b);
      times_transpose(a, b, m);
      record_if_better(m);
      times_transpose(b, a, m);
      record_if_better(m);
    }
  }
}

}  // namespace orientation::reference
