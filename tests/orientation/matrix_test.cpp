/*
 * Checks the matrix product, the matrix-vector product and the transpose on inputs whose results
 * can be worked out by hand and compared exactly. Matrices are stored column by column, so the
 * expected ones are written through from_rows and single elements are read through the 1-based at.
 * The factors are chosen asymmetric where a swapped argument or a transposed matrix has to show.
 */
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "matrix_access.hpp"

namespace {

using namespace orientation;
using orientation::test::at;
using orientation::test::bits;
using orientation::test::identity;

TEST(Mtom, IdentityOnEitherSideReturnsTheOtherFactor) {
  // Multiplying by 1 and adding zeros is exact in float, so the general matrix from etog must come
  // back without a tolerance.
  gmatrix a, c;
  etog({0.3f, 1.2f, 2.9f}, a);
  mtom(identity, a, c);
  EXPECT_EQ(c, a);
  mtom(a, identity, c);
  EXPECT_EQ(c, a);
}

TEST(Mtom, FirstArgumentIsOnTheLeft) {
  // Rows (1 2 3), (4 5 6), (7 8 10) times rows (0 1 0), (0 0 1), (1 0 0): a times a
  // permutation moves a's columns, which the reverse order would not.
  const gmatrix a = orientation::test::from_rows({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
  const gmatrix p = orientation::test::from_rows({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  gmatrix ap, pa;
  mtom(a, p, ap);
  mtom(p, a, pa);
  EXPECT_EQ(ap, orientation::test::from_rows({3, 1, 2}, {6, 4, 5}, {10, 7, 8}));
  EXPECT_EQ(pa, orientation::test::from_rows({4, 5, 6}, {7, 8, 10}, {1, 2, 3}));
}

TEST(MatrixProducts, SumsStartFromPositiveZero) {
  // Every product here is -0; a sum started at +0 gives +0, one started at the first
  // product would keep -0.
  gmatrix zero{};
  gmatrix minus_ones;
  minus_ones.fill(-1.0f);
  gmatrix c;
  mtom(zero, minus_ones, c);
  for (float v : c) EXPECT_FALSE(std::signbit(v));
  vec3 w;
  mtov(zero, {-1.0f, -1.0f, -1.0f}, w);
  for (float v : w) EXPECT_FALSE(std::signbit(v));
}

TEST(Mtov, MultipliesByTheMatrixNotItsTranspose) {
  const gmatrix a = orientation::test::from_rows({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
  vec3 w;
  // The first unit vector picks out column 1, (1, 4, 7); the transpose would give row 1, (1, 2,
  // 3).
  mtov(a, {1.0f, 0.0f, 0.0f}, w);
  EXPECT_EQ(w, (vec3{1, 4, 7}));
  mtov(a, {1.0f, -1.0f, 2.0f}, w);
  EXPECT_EQ(w, (vec3{5, 11, 19}));
}

TEST(Trans, SwapsRowsAndColumnsBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const gmatrix a = {1.5f, -0.0f, nan, 2.0f, 3.0f, -7.25f, 1e-40f, 4.0f, 5.0f};
  gmatrix b, back;
  trans(a, b);
  EXPECT_EQ(at(b, 1, 2), at(a, 2, 1));
  EXPECT_EQ(at(b, 3, 1), at(a, 1, 3));
  trans(b, back);
  // Bits are compared because NaN is unequal to itself and -0 equals +0 under ==.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(bits(back[k]), bits(a[k])) << k;
}

}  // namespace
