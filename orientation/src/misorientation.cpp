// Search for the symmetry-equivalent misorientation with the smallest angle.
#include <orientation/orientation.hpp>

#include <math.h>

#include <array>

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

// The products S_n * G of operators 1..count with one orientation matrix, formed once,
// and their elements element by element across n, for the cosine values below.
struct turned_set {
  std::array<gmatrix, 24> m;
  float across[9][24];
  turned_set(const symoptab& table, int count, const gmatrix& g) {
    for (int n = 0; n < count; ++n) {
      turned(table, n + 1, g, m[n]);
      for (int k = 0; k < 9; ++k) across[k][n] = m[n][k];
    }
  }
};

// The cosine values c[j] of the candidates x * y_j^T for j = 1..count, from their diagonals
// alone, with the very operations of mtom and the angle formula: element (k,k) of
// x * y^T is ((0 + x(k,1) y(k,1)) + x(k,2) y(k,2)) + x(k,3) y(k,3), and
// c = (((d1 + d2) + d3) - 1) * 0.5.
void cosines(const gmatrix& x, const turned_set& y, int count, float c[24]) {
  const float(&b)[9][24] = y.across;
  for (int j = 0; j < count; ++j) {
    const float d1 = ((0.0f + x[g11] * b[g11][j]) + x[g12] * b[g12][j]) + x[g13] * b[g13][j];
    const float d2 = ((0.0f + x[g21] * b[g21][j]) + x[g22] * b[g22][j]) + x[g23] * b[g23][j];
    const float d3 = ((0.0f + x[g31] * b[g31][j]) + x[g32] * b[g32][j]) + x[g33] * b[g33][j];
    c[j] = (((d1 + d2) + d3) - 1.0f) * 0.5f;
  }
}

}  // namespace

// Both searches visit the pairs (i, j) in the specified order but form, for each, only
// the cosine value c of its candidate. The arc cosine is monotonic, so a candidate whose
// c is not above the c of the recorded one (or of the starting bound: -1 for 3.1415,
// 0 for pi/2) has an angle no smaller than the recorded angle and cannot pass the strict
// test; only the others go through the full product, the arc cosine and the test, with
// the same operations as before. A not-a-number c is never above: its angle would fail
// the test as well. The results are the same to the bit.

void disg(const symoptab& table, int count, const euler3& e1, const euler3& e2, gmatrix& g,
          vec3& axis, float& angle) {
  gmatrix g1, g2;
  etog(e1, g1);
  etog(e2, g2);
  // Slightly below pi, so a misorientation of exactly 180 degrees is never recorded.
  angle = 3.1415f;
  if (count < 1) return;
  const turned_set a(table, count, g1), b(table, count, g2);
  float best_c = -1.0f;  // acos2 of anything up to -1 is pi, not below 3.1415
  gmatrix m;
  float cs[24];
  for (int i = 0; i < count; ++i) {
    cosines(a.m[i], b, count, cs);
    for (int j = 0; j < count; ++j) {
      const float c = cs[j];
      if (!(c > best_c)) continue;
      times_transpose(a.m[i], b.m[j], m);
      // The reverse product b * a^T has the same angle, so it could never pass the
      // strict test after this one: disg forms the forward candidate only.
      const candidate k = angle_and_axis(m);
      if (k.omega < angle) {
        angle = k.omega;
        axis = k.axis;
        g = m;
        best_c = c;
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
  const turned_set a(table, count, g1), b(table, count, g2);
  float best_c = 0.0f;  // acos2 of anything up to 0 is at least pi/2
  const auto record_if_better = [&](const gmatrix& m, float c) {
    const candidate k = angle_and_axis(m);
    if (k.axis[0] > 0.0f && k.axis[1] > 0.0f && k.axis[2] > 0.0f && k.omega < angle) {
      angle = k.omega;
      axis = k.axis;
      g = m;
      best_c = c;
    }
  };
  gmatrix m;
  float cs[24];
  for (int i = 0; i < count; ++i) {
    cosines(a.m[i], b, count, cs);
    for (int j = 0; j < count; ++j) {
      // The reverse candidate b * a^T has the same diagonal, hence the same c.
      const float c = cs[j];
      if (!(c > best_c)) continue;
      times_transpose(a.m[i], b.m[j], m);  // forward: a * b^T
      record_if_better(m, c);
      if (!(c > best_c)) continue;         // the forward one was recorded with this c
      times_transpose(b.m[j], a.m[i], m);  // reverse: b * a^T, the inverse misorientation
      record_if_better(m, c);
    }
  }
}

}  // namespace orientation
