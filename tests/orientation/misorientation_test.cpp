#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "matrix_access.hpp"

namespace {

using namespace orientation;
using orientation::test::at;
using orientation::test::bits;
using orientation::test::from_rows;
using orientation::test::identity;

constexpr float disg_bound = 3.1415f;
constexpr float disgfz_bound = 0.5f * const1;

// Output arguments filled with a marker, to see whether a search wrote them.
struct outputs {
  gmatrix g;
  vec3 axis;
  float angle = -1.0f;
  outputs() {
    g.fill(42.0f);
    axis.fill(42.0f);
  }
  bool untouched() const {
    for (float v : g)
      if (v != 42.0f) return false;
    for (float v : axis)
      if (v != 42.0f) return false;
    return true;
  }
};

using search = void (*)(const symoptab&, int, const euler3&, const euler3&, gmatrix&, vec3&,
                        float&);

outputs run(search f, const symoptab& t, int count, const euler3& e1, const euler3& e2) {
  outputs o;
  f(t, count, e1, e2, o.g, o.axis, o.angle);
  return o;
}

symoptab table_of(std::initializer_list<gmatrix> ops) {
  symoptab t{};
  int n = 0;
  for (const auto& op : ops) {
    for (int k = 0; k < 9; ++k) t[9 * n + k] = op[k];
    ++n;
  }
  return t;
}

vec3 unit(vec3 v) {
  normalize(v, v);
  return v;
}

// Euler angles of the matrix aatog builds, whose gtoaa axis is -a.
euler3 euler_of_turn(const vec3& a, float w) {
  gmatrix g;
  aatog(a, w, g);
  euler3 e;
  gtoe(g, e);
  return e;
}

TEST(Misorientation, StartingBounds) {
  EXPECT_EQ(bits(disg_bound), 0x40490E56u);
  EXPECT_EQ(disgfz_bound, 1.5707964f);
}

TEST(Misorientation, NoSearchBelowACountOfOne) {
  symoptab t;
  int count;
  get_symop(3, t, count);
  for (int n : {0, -3}) {
    const outputs a = run(disg, t, n, {0.1f, 0.2f, 0.3f}, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(a.angle, disg_bound);
    EXPECT_TRUE(a.untouched());
    const outputs b = run(disgfz, t, n, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.35f});
    EXPECT_EQ(b.angle, disgfz_bound);
    EXPECT_TRUE(b.untouched());
  }
}

TEST(Disg, FindsTheSmallestAngleOverTheSymmetry) {
  symoptab t;
  int count;
  get_symop(3, t, count);
  // e2 is e1 turned by 0.3 about a general axis, then by a cubic operator.
  const euler3 e1 = {0.4f, 0.9f, 2.0f};
  gmatrix g1, turn, turned, s, g2;
  etog(e1, g1);
  aatog(unit({1, 2, 3}), 0.3f, turn);
  mtom(turn, g1, turned);
  symop(t, 14, s);
  mtom(s, turned, g2);
  euler3 e2;
  gtoe(g2, e2);
  const outputs o = run(disg, t, count, e1, e2);
  EXPECT_NEAR(o.angle, 0.3f, 2e-3f);
  float len;
  vlen(o.axis, len);
  EXPECT_NEAR(len, 1.0f, 1e-2f);
  vec3 r;
  float w;
  gtoaa(o.g, r, w);  // g, axis and angle belong to the same candidate
  EXPECT_EQ(w, o.angle);
  EXPECT_EQ(r, o.axis);
}

TEST(Disg, SymmetryEquivalentOrientationsAreNotMisoriented) {
  const euler3 starts[] = {{0.4f, 0.9f, 2.0f}, {5.0f, 2.2f, 0.6f}};
  for (int code = 1; code <= 5; ++code) {
    symoptab t;
    int count;
    get_symop(code, t, count);
    for (const auto& e1 : starts)
      for (int n = 2; n <= count; ++n) {
        gmatrix g1, s, g2;
        etog(e1, g1);
        symop(t, n, s);
        mtom(s, g1, g2);
        euler3 e2;
        gtoe(g2, e2);
        const std::string where =
            "class " + std::to_string(code) + " operator " + std::to_string(n);
        EXPECT_GT(run(disg, t, 1, e1, e2).angle, 0.5f) << where;  // apart without symmetry
        // Trigonal operators with 0.866 are orthogonal only to 4.4e-5, which leaves an
        // angle of about sqrt(2 * 2.2e-5) = 6.6e-3.
        EXPECT_LT(run(disg, t, count, e1, e2).angle, code == 4 ? 1e-2f : 2e-3f) << where;
      }
  }
}

TEST(Disg, HalfTurnIsBelowNoBound) {
  const symoptab t = table_of({identity});
  // Diagonal (-1, -1, 1): c = -1 exactly, an angle of 3.1415927, not below 3.1415.
  const outputs half = run(disg, t, 1, {0.0f, 0.0f, 0.0f}, {const1, 0.0f, 0.0f});
  EXPECT_EQ(half.angle, disg_bound);
  EXPECT_TRUE(half.untouched());
  const outputs almost = run(disg, t, 1, {0.0f, 0.0f, 0.0f}, {3.1f, 0.0f, 0.0f});
  EXPECT_NEAR(almost.angle, 3.1f, 1e-5f);
  EXPECT_FALSE(almost.untouched());
}

TEST(Disg, FirstVisitedPairWinsATie) {
  // With G1 = I and S2 the half turn about x, the pairs (1,2) and (2,1) give G2^T S2
  // and S2 G2^T: the same diagonal to the bit, so the same angle, but different
  // matrices. (1,2) comes first with i in the outer loop.
  const gmatrix s2 = from_rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
  const symoptab t = table_of({identity, s2});
  const euler3 e2 = {0.2f, const1 - 0.3f, 0.0f};
  gmatrix g2, b, m12, g2t, m21;
  etog(e2, g2);
  mtom(s2, g2, b);
  trans(b, m12);
  trans(g2, g2t);
  mtom(s2, g2t, m21);
  ASSERT_NE(m12, m21);
  const outputs o = run(disg, t, 2, {0.0f, 0.0f, 0.0f}, e2);
  EXPECT_EQ(o.g, m12);
  vec3 r;
  float w;
  gtoaa(m21, r, w);
  EXPECT_EQ(o.angle, w);  // the tie is exact
}

TEST(Disg, ZeroOperatorsAreSearchedLikeAnyOther) {
  symoptab t;
  int count = 0;
  get_symop(9, t, count);  // an unknown class: every slot a zero matrix
  const outputs o = run(disg, t, 1, {0.1f, 0.2f, 0.3f}, {0.5f, 0.6f, 0.7f});
  EXPECT_EQ(o.angle, 2.0943952f);  // M = 0: c = -0.5
  EXPECT_EQ(o.axis, (vec3{0, 0, 0}));
  EXPECT_EQ(o.g, gmatrix{});
  const outputs z = run(disgfz, t, 1, {0.1f, 0.2f, 0.3f}, {0.5f, 0.6f, 0.7f});
  EXPECT_EQ(z.angle, disgfz_bound);
  EXPECT_TRUE(z.untouched());
}

TEST(Disg, IdenticalOrientationsGiveZero) {
  symoptab t;
  int count;
  get_symop(3, t, count);
  const euler3 e = {0.3f, 0.7f, 1.1f};
  EXPECT_LT(run(disg, t, count, e, e).angle, 1e-3f);
  // The first visit's matrix G G^T is exactly symmetric: no positive axis.
  const outputs z = run(disgfz, t, 1, e, e);
  EXPECT_EQ(z.angle, disgfz_bound);
  EXPECT_TRUE(z.untouched());
}

TEST(Disgfz, RecordsTheReverseCandidateWhenTheForwardAxisIsNegative) {
  const symoptab t = table_of({identity});
  const vec3 a = unit({1, 2, 3});
  const euler3 e1 = euler_of_turn(a, 0.5f);  // G1's axis is -a, so the forward one is too
  const euler3 e2 = {0.0f, 0.0f, 0.0f};
  gmatrix g1, forward;
  etog(e1, g1);
  mtom(g1, identity, forward);  // S1 G1 (S1 G2)^T with S1 = G2 = I
  gmatrix reverse;
  trans(forward, reverse);

  const outputs o = run(disgfz, t, 1, e1, e2);
  EXPECT_EQ(o.g, reverse);
  EXPECT_NEAR(o.angle, 0.5f, 1e-5f);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.axis[k], a[k], 1e-4f) << k;

  const outputs d = run(disg, t, 1, e1, e2);  // disg keeps the forward candidate
  EXPECT_EQ(d.g, forward);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(d.axis[k], -a[k], 1e-4f) << k;
}

TEST(Disgfz, FindsTheFundamentalZoneMisorientation) {
  symoptab t;
  int count;
  get_symop(3, t, count);
  const vec3 a = unit({0.2f, 0.3f, 0.9f});
  gmatrix s, turn, g2;
  symop(t, 20, s);
  aatog(a, 0.6f, turn);
  mtom(s, turn, g2);  // a cubic operator applied to a turn of 0.6 about -a
  euler3 e2;
  gtoe(g2, e2);
  const outputs o = run(disgfz, t, count, {0.0f, 0.0f, 0.0f}, e2);
  EXPECT_NEAR(o.angle, 0.6f, 1e-3f);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.axis[k], a[k], 1e-3f) << k;
}

TEST(Disgfz, AxisMustBeStrictlyPositiveAndTheAngleBelowAQuarterTurn) {
  // G1 = G2 = I, so operator 2 alone makes the candidates P^T, P and their reverses.
  // P's diagonal sums to 1 (c = 0, exactly a quarter turn) and its axis is
  // (0.5, 0.5, 0.5); the nudged one is just below a quarter turn.
  const gmatrix quarter = from_rows({1, 1, 0}, {0, 0, 1}, {1, 0, 0});
  const gmatrix nudged = from_rows({1, 1, 0}, {0, 0, 1}, {1, 0, 1e-4f});
  const gmatrix flat = from_rows({1, 1, 0}, {1, 0, 1}, {1, 0, 1e-4f});  // r3 = 0
  struct item {
    const char* what;
    gmatrix p;
    bool recorded;
  };
  const item cases[] = {
      {"quarter turn", quarter, false},
      {"just below", nudged, true},
      {"zero component", flat, false},
  };
  const euler3 zero = {0.0f, 0.0f, 0.0f};
  for (const auto& c : cases) {
    const outputs o = run(disgfz, table_of({identity, c.p}), 2, zero, zero);
    EXPECT_EQ(o.untouched(), !c.recorded) << c.what;
    if (c.recorded) {
      EXPECT_LT(o.angle, disgfz_bound) << c.what;
      for (float v : o.axis) EXPECT_GT(v, 0.0f) << c.what;
    } else {
      EXPECT_EQ(o.angle, disgfz_bound) << c.what;
    }
  }
}

TEST(Disgfz, NothingRecordedWithoutAnAxisOfOneSign) {
  // A turn about the third axis: the axes (0, 0, -1) and (0, 0, 1) both hold zeros.
  const outputs o = run(disgfz, table_of({identity}), 1, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f});
  EXPECT_EQ(o.angle, disgfz_bound);
  EXPECT_TRUE(o.untouched());
}

}  // namespace
