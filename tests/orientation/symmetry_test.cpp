/*
 * Checks the tables that get_symop fills, reading single operators back through symop. The group
 * laws are tested in double, so that rounding in the check stays far below the tolerances listed
 * for each class. Those laws do not fix the order or the layout of the operators, so other tests
 * compare chosen entries, bit patterns and the slots above the count directly. Each call reuses or
 * declares its own table, and the tests share only the constant class list.
 */
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "double_matrix.hpp"
#include "matrix_access.hpp"

namespace {

using namespace orientation;
using orientation::test::at;
using orientation::test::bits;
using orientation::test::dmat;
using orientation::test::from_rows;
using orientation::test::product;
using orientation::test::transpose;

struct class_info {
  int code, count;
  double tol;  // closure and orthogonality hold to within this
};
// 0.8660254 is the float nearest sqrt(3)/2; class 4 uses 0.866 itself.
const class_info classes[] = {{1, 8, 0.0}, {2, 12, 3e-8}, {3, 24, 0.0}, {4, 6, 5e-5}, {5, 4, 0.0}};

// Widening float to double is exact, so the result holds the table's own values, now indexed from
// 0 as m[row][column].
dmat operator_of(const symoptab& t, int n) {
  gmatrix s;
  symop(t, n, s);
  dmat d;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) d.m[i - 1][j - 1] = at(s, i, j);
  return d;
}

// Returns the largest absolute difference between matching elements, so a limit on it bounds each
// element.
double gap(const dmat& a, const dmat& b) {
  double g = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g = std::fmax(g, std::fabs(a.m[i][j] - b.m[i][j]));
  return g;
}

// Expands along the first row. A rotation gives +1 and a reflection -1, which the orthogonality
// test alone could not tell apart.
double det(const dmat& a) {
  const auto& m = a.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

const dmat eye = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

TEST(GetSymop, EachClassIsAGroupOfDistinctProperRotations) {
  for (const auto& c : classes) {
    SCOPED_TRACE("class " + std::to_string(c.code));
    symoptab t;
    // No class has -1 operators, so a count that was not written fails the assertion below, before
    // the loops rely on it.
    int count = -1;
    get_symop(c.code, t, count);
    ASSERT_EQ(count, c.count);
    std::vector<dmat> ops;
    for (int n = 1; n <= count; ++n) ops.push_back(operator_of(t, n));
    EXPECT_EQ(gap(ops[0], eye), 0.0) << "operator 1 is the identity";
    for (int a = 0; a < count; ++a) {
      EXPECT_LE(std::fabs(det(ops[a]) - 1.0), c.tol) << "operator " << a + 1;
      EXPECT_LE(gap(product(ops[a], transpose(ops[a])), eye), c.tol) << "operator " << a + 1;
      for (int b = 0; b < count; ++b) {
        if (b != a) {
          EXPECT_GT(gap(ops[a], ops[b]), 0.1) << a + 1 << " repeats " << b + 1;
        }
        // A finite set of invertible matrices closed under multiplication also holds their
        // inverses, so no separate test for inverses is needed. Distinct operators differ by more
        // than 0.1, so the nearest one is never in doubt.
        const dmat p = product(ops[a], ops[b]);
        double nearest = 1e9;
        for (const auto& o : ops) nearest = std::fmin(nearest, gap(p, o));
        EXPECT_LE(nearest, c.tol) << a + 1 << " * " << b + 1 << " is not in the set";
      }
    }
  }
}

TEST(GetSymop, TrigonalOperatorsAreOnlyNearlyOrthogonal) {
  symoptab t;
  int count;
  get_symop(4, t, count);
  for (int n : {2, 3, 4, 6}) {
    const dmat s = operator_of(t, n);
    // With 0.866 the determinant is 0.5 * 0.5 + 0.866 * 0.866 = 0.25 + 0.749956 = 0.999956. A
    // table using the closer 0.8660254 would fail here.
    EXPECT_NEAR(det(s), 0.999956, 1e-6) << n;
    EXPECT_GT(gap(product(s, transpose(s)), eye), 4e-5) << n;
  }
}

TEST(GetSymop, IrrationalConstantsAreTheGivenFloats) {
  symoptab t;
  int count;
  gmatrix s;
  get_symop(2, t, count);
  symop(t, 2, s);
  EXPECT_EQ(bits(at(s, 1, 2)), 0x3F5DB3D7u);
  get_symop(4, t, count);
  symop(t, 2, s);
  EXPECT_EQ(bits(at(s, 1, 2)), 0x3F5DB22Du);
}

// Transposing or reordering a whole group leaves it a group, so only fixed entries can pin these
// down. Operators 2 and 3 of class 3 are each other's transposes: a table stored by rows would
// exchange them.
TEST(GetSymop, OperatorsSitInTheirListedOrderAndLayout) {
  const float h = 0.8660254f;
  struct item {
    int code, n;
    gmatrix expected;
  };
  const item cases[] = {
      {3, 3, from_rows({0, 1, 0}, {0, 0, 1}, {1, 0, 0})},
      {3, 2, from_rows({0, 0, 1}, {1, 0, 0}, {0, 1, 0})},
      {3, 24, from_rows({0, -1, 0}, {1, 0, 0}, {0, 0, 1})},
      {1, 5, from_rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1})},
      {2, 7, from_rows({-0.5f, -h, 0}, {-h, 0.5f, 0}, {0, 0, -1})},
      {2, 12, from_rows({0.5f, -h, 0}, {-h, -0.5f, 0}, {0, 0, -1})},
      {4, 4, from_rows({0.5f, 0.866f, 0}, {0.866f, -0.5f, 0}, {0, 0, -1})},
      {5, 3, from_rows({-1, 0, 0}, {0, -1, 0}, {0, 0, 1})},
  };
  for (const auto& c : cases) {
    symoptab t;
    int count;
    get_symop(c.code, t, count);
    gmatrix s;
    symop(t, c.n, s);
    EXPECT_EQ(s, c.expected) << "class " << c.code << " operator " << c.n;
  }
}

// Slot n starts at element 9 * (n - 1), so from = 5 begins at 36; the table ends at 24 * 9 = 216.
bool slots_are_zero(const symoptab& t, int from) {
  for (int k = 9 * (from - 1); k < 216; ++k)
    if (bits(t[k]) != 0u) return false;  // +0.0 exactly
  return true;
}

TEST(GetSymop, SlotsAboveTheCountAreZeroEvenAfterALargerClass) {
  symoptab t;
  int count;
  get_symop(3, t, count);
  // Class 3 has filled all 24 slots, so slots 5 to 24 are zero only if this call clears them.
  get_symop(5, t, count);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(slots_are_zero(t, 5));
  gmatrix s;
  symop(t, 7, s);
  EXPECT_EQ(s, gmatrix{});
  for (const auto& c : classes) {
    get_symop(c.code, t, count);
    if (c.count < 24) {
      EXPECT_TRUE(slots_are_zero(t, c.count + 1)) << c.code;
    }
    // Zeros inside the operators are +0 as well.
    for (int k = 0; k < 9 * count; ++k) EXPECT_FALSE(std::signbit(t[k]) && t[k] == 0.0f) << k;
  }
}

TEST(GetSymop, UnknownCodeZeroesTheTableAndLeavesTheCount) {
  for (int code : {0, 6, -1}) {
    symoptab t;
    int count;
    get_symop(3, t, count);
    // No class has 7 operators, so finding 7 afterwards shows the count was left alone.
    count = 7;
    get_symop(code, t, count);
    EXPECT_EQ(count, 7) << code;
    EXPECT_TRUE(slots_are_zero(t, 1)) << code;
  }
}

}  // namespace
