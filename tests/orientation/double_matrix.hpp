#pragma once
// 3x3 matrices in double for the tests' independent references: products, transposes
// and the orientation matrix Z(phi2) X(Phi) Z(phi1) written from its definition.

#include <orientation/orientation.hpp>

#include <cmath>

namespace orientation::test {

/// m[i][j] is row i + 1, column j + 1.
struct dmat {
  double m[3][3];
};

inline dmat product(const dmat& a, const dmat& b) {
  dmat c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c.m[i][j] += a.m[i][k] * b.m[k][j];
  return c;
}

inline dmat transpose(const dmat& a) {
  dmat b;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b.m[i][j] = a.m[j][i];
  return b;
}

/// g = Z(phi2) X(Phi) Z(phi1), each factor a passive rotation: Z(a) has the rows
/// (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1); X(a) the rows (1, 0, 0),
/// (0, cos a, sin a), (0, -sin a, cos a).
inline dmat reference_etog(double phi1, double big_phi, double phi2) {
  const double c1 = std::cos(phi1), s1 = std::sin(phi1), c = std::cos(big_phi),
               s = std::sin(big_phi), c2 = std::cos(phi2), s2 = std::sin(phi2);
  const dmat z1 = {{{c1, s1, 0}, {-s1, c1, 0}, {0, 0, 1}}};
  const dmat x = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
  const dmat z2 = {{{c2, s2, 0}, {-s2, c2, 0}, {0, 0, 1}}};
  return product(z2, product(x, z1));
}

inline dmat reference_etog(const euler3& e) { return reference_etog(e[0], e[1], e[2]); }

/// Largest element difference between a and the gmatrix g.
inline double gap(const dmat& a, const gmatrix& g) {
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      worst = std::fmax(worst, std::fabs(a.m[i][j] - double(g[i + 3 * j])));
  return worst;
}

}  // namespace orientation::test
