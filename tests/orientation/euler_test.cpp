/*
 * Checks the conversions between Euler angles and orientation matrices, together with the arc
 * cosine and the degree-radian conversion. Simple cases come first, with exact expected values,
 * since angles of 0 bring in no rounding of their own. etog is then compared with a product worked
 * out in double, and gtoe is tested last, mostly on matrices that etog built. A fault in etog can
 * therefore show up in the gtoe tests too, so read the etog results first.
 */
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>
#include <math.h>

#include <cmath>
#include <limits>

#include "matrix_access.hpp"

namespace {

using namespace orientation;
using orientation::test::at;
using orientation::test::bits;

// Doubling a float is exact, so this carries the same relative error as const1 and lies slightly
// above the true 2 pi.
constexpr float two_pi = const1 + const1;

// This float is about 8.7e-8 larger than pi, which is why its sine comes out slightly negative in
// the Phi = pi tests below.
TEST(Const1, IsSinglePrecisionPi) { EXPECT_EQ(bits(const1), 0x40490FDBu); }

TEST(Acos2, ClampsOutsideTheUnitIntervalAndIsContinuousAtItsEnds) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct item {
    float x, expected;
  };
  // 1.0000001f is the next float above 1, the sort of overshoot a rounded trace or dot product
  // produces; a plain acosf would return NaN there.
  const item cases[] = {
      {1.0000001f, 0.0f},  {-1.0000001f, 3.1415927f}, {1.0f, 0.0f},
      {-1.0f, 3.1415927f}, {0.0f, 1.5707964f},        {inf, 0.0f},
      {-inf, 3.1415927f},  {0.5f, acosf(0.5f)},
  };
  for (const auto& c : cases) EXPECT_EQ(acos2(c.x), c.expected) << "x = " << c.x;
  // NaN equals nothing, itself included, so it cannot go in the table. It must come through the
  // clamp and not turn into 0 or pi.
  EXPECT_TRUE(std::isnan(acos2(std::numeric_limits<float>::quiet_NaN())));
}

TEST(DegreesRadians, ConvertsWithTheFactorFormedFirst) {
  euler3 r;
  dtorad3({180.0f, 90.0f, 45.0f}, r);
  EXPECT_EQ(r, (euler3{3.1415927f, 1.5707964f, 0.78539819f}));
  euler3 d;
  radtod3(r, d);
  EXPECT_EQ(d, (euler3{180.0f, 90.0f, 45.0f}));

  // d * (pi / 180), not (d * pi) / 180: the two differ in the last bit for some angles.
  const float to_rad = const1 / 180.0f, to_deg = 180.0f / const1;
  EXPECT_EQ(bits(to_rad), bits(0.017453292f));
  EXPECT_EQ(bits(to_deg), bits(57.295776f));
  for (float a : {1.0f, 37.3f, 123.456f, 271.9f, 359.99f, -45.5f}) {
    // All three inputs are equal, and the loop reads the first component of one conversion and the
    // last of the other.
    dtorad3({a, a, a}, r);
    EXPECT_EQ(r[0], a * to_rad) << a;
    radtod3({a, a, a}, d);
    EXPECT_EQ(d[2], a * to_deg) << a;
  }
}

TEST(DegreesRadians, ConvertInPlace) {
  // Input and output are the same array here, so a component must be read before it is
  // overwritten.
  euler3 e = {180.0f, 90.0f, 45.0f};
  dtorad3(e, e);
  EXPECT_EQ(e, (euler3{3.1415927f, 1.5707964f, 0.78539819f}));
  radtod3(e, e);
  EXPECT_EQ(e, (euler3{180.0f, 90.0f, 45.0f}));
}

TEST(Etog, ZeroAnglesGiveTheIdentity) {
  gmatrix g;
  etog({0.0f, 0.0f, 0.0f}, g);
  EXPECT_EQ(g, orientation::test::identity);
}

// With the other two angles 0, their factors are identities and add no rounding, so exact equality
// with sinf and cosf is fair.
TEST(Etog, EachAngleIsAPassiveRotationWithTheSineAboveTheDiagonal) {
  const float a = 0.4f;
  gmatrix g;
  etog({a, 0.0f, 0.0f}, g);  // Z(a): rows (c, s, 0), (-s, c, 0), (0, 0, 1)
  EXPECT_EQ(at(g, 1, 2), sinf(a));
  EXPECT_EQ(at(g, 2, 1), -sinf(a));
  EXPECT_EQ(at(g, 1, 1), cosf(a));
  etog({0.0f, a, 0.0f}, g);  // X(a): rows (1, 0, 0), (0, c, s), (0, -s, c)
  EXPECT_EQ(at(g, 2, 3), sinf(a));
  EXPECT_EQ(at(g, 3, 2), -sinf(a));
  EXPECT_EQ(at(g, 3, 3), cosf(a));
  etog({0.0f, 0.0f, a}, g);  // the last factor is again about the third axis
  EXPECT_EQ(at(g, 1, 2), sinf(a));
  EXPECT_EQ(at(g, 2, 1), -sinf(a));
}

// g = Z(phi2) X(Phi) Z(phi1), worked out in double as an independent reference.
TEST(Etog, IsTheProductOfTheThreeRotationsInBungeOrder) {
  const auto z = [](double t, double m[3][3]) {
    const double c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
  };
  const auto x = [](double t, double m[3][3]) {
    const double c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
  };
  // c is cleared and summed while a and b are still being read, so it must not be the same array
  // as either; hence the separate t below.
  const auto mul = [](const double a[3][3], const double b[3][3], double c[3][3]) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        c[i][j] = 0;
        for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
      }
  };
  const euler3 triples[] = {{0.3f, 1.1f, 2.0f}, {4.0f, 2.5f, 5.9f}, {6.0f, 0.2f, 0.7f}};
  for (const auto& e : triples) {
    double z1[3][3], xx[3][3], z2[3][3], t[3][3], ref[3][3];
    z(e[0], z1);
    x(e[1], xx);
    z(e[2], z2);
    // Z(phi1) acts on a vector first, so it stands rightmost and Z(phi2) is multiplied on from the
    // left last.
    mul(xx, z1, t);
    mul(z2, t, ref);
    gmatrix g;
    etog(e, g);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(at(g, i, j), ref[i - 1][j - 1], 1e-6) << i << j;
  }
}

TEST(Etog, ThirdColumnIsTheCrystalDirectionOfTheSampleNormal) {
  const euler3 e = {0.9f, 1.3f, 2.2f};
  gmatrix g;
  etog(e, g);
  vec3 w;
  // Multiplying by (0, 0, 1) picks out the third column, and phi1 does not appear in it.
  mtov(g, {0.0f, 0.0f, 1.0f}, w);
  const float s = sinf(e[1]);
  EXPECT_EQ(w, (vec3{sinf(e[2]) * s, cosf(e[2]) * s, cosf(e[1])}));
}

TEST(Gtoe, Branches) {
  using orientation::test::from_rows;
  // sin 5 is negative. The arc cosine of cos 5 alone would give 1.283; the sign of g(1,2) selects
  // 2 pi - 1.283 = 5.
  const gmatrix about_z = from_rows({cosf(5.0f), sinf(5.0f), 0.0f}, {-sinf(5.0f), cosf(5.0f), 0.0f},
                                    {0.0f, 0.0f, 1.0f});
  gmatrix negzero = orientation::test::identity;
  // A test of the sign bit instead of < 0 would turn phi1 from 0 into 2 pi here.
  at(negzero, 1, 2) = -0.0f;
  // Phi = pi exactly: rows (c, s, 0), (s, -c, 0), (0, 0, -1) are etog(a, pi, 0) without
  // the rounding of sin pi.
  const float a = 0.7f;
  const gmatrix half_turn =
      from_rows({cosf(a), sinf(a), 0.0f}, {sinf(a), -cosf(a), 0.0f}, {0.0f, 0.0f, -1.0f});
  // The same matrix with a replaced by -a: the cosines stay and the sines change sign, so phi1 is
  // expected at 2 pi - 0.7 = 5.583.
  const gmatrix half_turn_reflected =
      from_rows({cosf(a), -sinf(a), 0.0f}, {-sinf(a), -cosf(a), 0.0f}, {0.0f, 0.0f, -1.0f});

  struct item {
    const char* what;
    gmatrix g;
    euler3 expected;
  };
  const item cases[] = {
      {"identity", orientation::test::identity, {0.0f, 0.0f, 0.0f}},
      {"Phi = 0, g(1,2) < 0", about_z, {5.0f, 0.0f, 0.0f}},
      {"Phi = 0, g(1,2) = -0 reflects nothing", negzero, {0.0f, 0.0f, 0.0f}},
      {"Phi = pi", half_turn, {a, const1, 0.0f}},
      {"Phi = pi, g(1,2) < 0", half_turn_reflected, {two_pi - a, const1, 0.0f}},
  };
  for (const auto& c : cases) {
    euler3 e;
    gtoe(c.g, e);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e[k], c.expected[k], 1e-6f) << c.what << " " << k;
      // -0 compares equal to 0, so the tolerance check above cannot catch it.
      EXPECT_FALSE(std::signbit(e[k])) << c.what << " " << k;  // no -0
    }
    EXPECT_EQ(e[1], c.expected[1]) << c.what;  // exactly 0 or pi
    EXPECT_EQ(e[2], 0.0f) << c.what;
  }
}

TEST(Gtoe, PhiZeroReturnsTheWholeTurnInPhi1) {
  gmatrix g;
  // At Phi = 0 both turns are about the same axis and the matrix holds just their sum, 1.0 + 0.5 =
  // 1.5.
  etog({1.0f, 0.0f, 0.5f}, g);
  euler3 e;
  gtoe(g, e);
  EXPECT_NEAR(e[0], 1.5f, 1e-6f);
  EXPECT_EQ(e[1], 0.0f);
  EXPECT_EQ(e[2], 0.0f);
}

TEST(Gtoe, PhiPiFromEtogMapsBackToTheMatrix) {
  // etog at Phi = const1 has sin Phi = -8.7e-8: a matrix a hair beyond the half turn,
  // whose third row and column still say which way. Its angles come back with Phi a
  // hair below pi and phi1, phi2 each turned by pi; etog of them gives g back.
  const euler3 triples[] = {
      {0.7f, const1, 0.0f}, {4.0f, const1, 0.0f}, {2.0f, const1, 0.5f}, {0.3f, const1, 5.0f}};
  for (const auto& in : triples) {
    gmatrix g;
    etog(in, g);
    // Guards the premise of the test: g(3,3) alone reads as an exact half turn, so what tells it
    // apart must come from other elements.
    ASSERT_LE(at(g, 3, 3), -1.0f);
    euler3 e;
    gtoe(g, e);
    EXPECT_NEAR(e[1], const1, 3e-7f);
    EXPECT_LE(e[1], const1);
    for (float v : e) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, two_pi);
    }
    gmatrix back;
    etog(e, back);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(back[k], g[k], 3e-7f) << in[0] << " " << in[2];
  }
}

// Difference of two angles on the circle, so that 0 and 2pi count as equal.
float circular_gap(float a, float b) {
  // For 0.01 and 6.28, d is 6.27 and the gap is about 0.013. Both angles must lie in 0 to two_pi,
  // or the second term could go negative.
  const float d = std::fabs(a - b);
  return std::fmin(d, two_pi - d);
}

TEST(Gtoe, RoundTripOverAGridOfAngles) {
  for (int a = 0; a < 12; ++a)
    for (int b = 1; b < 10; ++b)
      for (int c = 0; c < 12; ++c) {
        // Phi runs from 18 to 162 degrees, clear of 0 and pi, where phi1 and phi2 cannot be
        // separated. phi1 starts at exactly 0, where rounding may return a value near 2 pi, hence
        // the circular comparison.
        const euler3 in = {a * (two_pi / 12.0f), b * (const1 / 10.0f),
                           c * (two_pi / 12.0f) + 0.01f};
        gmatrix g;
        etog(in, g);
        euler3 out;
        gtoe(g, out);
        EXPECT_LT(circular_gap(out[0], in[0]), 1e-6f) << a << " " << b << " " << c;
        EXPECT_NEAR(out[1], in[1], 3e-7f) << a << " " << b << " " << c;
        EXPECT_LT(circular_gap(out[2], in[2]), 1e-6f) << a << " " << b << " " << c;
        for (float v : out) {
          EXPECT_GE(v, 0.0f);
          // The upper bound is inclusive because a tiny negative angle such as -1e-8 plus two_pi
          // rounds to two_pi itself.
          EXPECT_LE(v, two_pi);
        }
      }
}

}  // namespace
