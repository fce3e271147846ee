// Search for the symmetry-equivalent misorientation with the smallest angle.
#include <orientation/orientation.hpp>

#include <math.h>

#include "matrix_index.hpp"

namespace orientation {

using namespace detail;

namespace {

struct candidate {
  float omega;
  vec3 axis;
};

// Angle and axis of a candidate, the same arithmetic as gtoaa but without its
// choices at the ends of the range: an angle of 0 divides by zero, and the
// positivity test of disgfz relies on seeing the quotients as they come.
candidate angle_and_axis(const gmatrix& m) {
  const float c = (((m[g11] + m[g22]) + m[g33]) - 1.0f) * 0.5f;
  const float w = acos2(c);
  const float d = sinf(w) + sinf(w);
  return {w, {(m[g23] - m[g32]) / d, (m[g31] - m[g13]) / d, (m[g12] - m[g21]) / d}};
}

// Product of operator n of the table with the orientation matrix g, from the left.
void turned(const symoptab& table, int n, const gmatrix& g, gmatrix& out) {
  gmatrix s;
  symop(table, n, s);
  mtom(s, g, out);
}

// x * y^T, the transpose taken first as a matrix of its own.
void times_transpose(const gmatrix& x, const gmatrix& y, gmatrix& out) {
  gmatrix yt;
  trans(y, yt);
  mtom(x, yt, out);
}

}  // namespace

void disg(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
          vec3& axis, float& angle) {
  gmatrix g1, g2;
  etog(e1, g1);
  etog(e2, g2);
  // Slightly below pi, so a misorientation of exactly 180 degrees is never recorded.
  angle = 3.1415f;
  if (count < 1) return;
  gmatrix a, b, m;
  for (int i = 1; i <= count; ++i) {
    turned(table, i, g1, a);
    for (int j = 1; j <= count; ++j) {
      turned(table, j, g2, b);
      times_transpose(a, b, m);
      // The reverse product b * a^T has the same angle, so it could never pass the
      // strict test after this one: disg forms the forward candidate only.
      const candidate k = angle_and_axis(m);
      if (k.omega < angle) {
        angle = k.omega;
        axis = k.axis;
        g = m;
      }
    }
  }
}

void disgfz(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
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
      times_transpose(a, b, m);  // forward: a * b^T
      record_if_better(m);
      times_transpose(b, a, m);  // reverse: b * a^T, the inverse misorientation
      record_if_better(m);
    }
  }
}

}  // namespace orientation
