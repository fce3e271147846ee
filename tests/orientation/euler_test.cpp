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

constexpr float two_pi = const1 + const1;

TEST(Const1, IsSinglePrecisionPi) { EXPECT_EQ(bits(const1), 0x40490FDBu); }

TEST(Acos2, ClampsOutsideTheUnitIntervalAndIsContinuousAtItsEnds) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct item {
    float x, expected;
  };
  const item cases[] = {
      {1.0000001f, 0.0f},  {-1.0000001f, 3.1415927f}, {1.0f, 0.0f},
      {-1.0f, 3.1415927f}, {0.0f, 1.5707964f},        {inf, 0.0f},
      {-inf, 3.1415927f},  {0.5f, acosf(0.5f)},
  };
  for (const auto& c : cases) EXPECT_EQ(acos2(c.x), c.expected) << "x = " << c.x;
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
    dtorad3({a, a, a}, r);
    EXPECT_EQ(r[0], a * to_rad) << a;
    radtod3({a, a, a}, d);
    EXPECT_EQ(d[2], a * to_deg) << a;
  }
}

TEST(DegreesRadians, ConvertInPlace) {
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
  mtov(g, {0.0f, 0.0f, 1.0f}, w);
  const float s = sinf(e[1]);
  EXPECT_EQ(w, (vec3{sinf(e[2]) * s, cosf(e[2]) * s, cosf(e[1])}));
}

TEST(Gtoe, Branches) {
  using orientation::test::from_rows;
  // A matrix whose -g(3,2)/q comes out just above 1 in single precision, so that
  // acos2 clamps it to 0; g(3,1) then decides whether phi1 is reflected to 2pi.
  const float t = 0.6f;
  const float q = sqrtf(1.0f - t * t);
  const float g32 = -std::nextafter(q, 2.0f);
  ASSERT_GT(-g32 / q, 1.0f);
  const auto clamped = [&](float g31) {
    return from_rows({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.8f}, {g31, g32, t});
  };
  const gmatrix about_z = from_rows({cosf(5.0f), sinf(5.0f), 0.0f}, {-sinf(5.0f), cosf(5.0f), 0.0f},
                                    {0.0f, 0.0f, 1.0f});
  gmatrix negzero = orientation::test::identity;
  at(negzero, 1, 2) = -0.0f;

  struct item {
    const char* what;
    gmatrix g;
    euler3 expected;
  };
  const item cases[] = {
      {"identity", orientation::test::identity, {0.0f, 0.0f, 0.0f}},
      {"Phi = 0, g(1,2) < 0", about_z, {two_pi - acos2(cosf(5.0f)), 0.0f, 0.0f}},
      {"Phi = 0, g(1,2) = -0 reflects nothing", negzero, {0.0f, 0.0f, 0.0f}},
      {"clamped to 0", clamped(0.0f), {0.0f, acos2(t), acos2(0.8f / q)}},
      {"clamped, g(3,1) = -0", clamped(-0.0f), {0.0f, acos2(t), acos2(0.8f / q)}},
      {"clamped, g(3,1) < 0", clamped(-1e-9f), {two_pi, acos2(t), acos2(0.8f / q)}},
  };
  for (const auto& c : cases) {
    euler3 e;
    gtoe(c.g, e);
    EXPECT_EQ(e, c.expected) << c.what;
  }
}

TEST(Gtoe, PhiZeroReturnsTheWholeTurnInPhi1) {
  gmatrix g;
  etog({1.0f, 0.0f, 0.5f}, g);
  euler3 e;
  gtoe(g, e);
  EXPECT_NEAR(e[0], 1.5f, 1e-6f);
  EXPECT_EQ(e[1], 0.0f);
  EXPECT_EQ(e[2], 0.0f);
}

TEST(Gtoe, PhiPiReturnsATripleThatMapsBackToTheMatrix) {
  const euler3 triples[] = {
      {0.7f, const1, 0.0f}, {4.0f, const1, 0.0f}, {2.0f, const1, 0.5f}, {0.3f, const1, 5.0f}};
  for (const auto& in : triples) {
    gmatrix g;
    etog(in, g);
    ASSERT_LE(at(g, 3, 3), -1.0f);
    euler3 e;
    gtoe(g, e);
    EXPECT_EQ(e[1], const1);
    EXPECT_EQ(e[2], 0.0f);
    EXPECT_GE(e[0], 0.0f);
    EXPECT_LE(e[0], two_pi);
    gmatrix back;
    etog(e, back);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(back[k], g[k], 1e-6f) << in[0] << " " << in[2];
  }
}

// Difference of two angles on the circle, so that 0 and 2pi count as equal.
float circular_gap(float a, float b) {
  const float d = std::fabs(a - b);
  return std::fmin(d, two_pi - d);
}

TEST(Gtoe, RoundTripOverAGridOfAngles) {
  // acos2 loses precision near its ends (arguments near +-1), which bounds how
  // closely the angles come back; a wrong branch or reflection misses by far more.
  for (int a = 0; a < 12; ++a)
    for (int b = 1; b < 10; ++b)
      for (int c = 0; c < 12; ++c) {
        const euler3 in = {a * (two_pi / 12.0f), b * (const1 / 10.0f),
                           c * (two_pi / 12.0f) + 0.01f};
        gmatrix g;
        etog(in, g);
        euler3 out;
        gtoe(g, out);
        EXPECT_LT(circular_gap(out[0], in[0]), 1e-3f) << a << " " << b << " " << c;
        EXPECT_NEAR(out[1], in[1], 1e-5f) << a << " " << b << " " << c;
        EXPECT_LT(circular_gap(out[2], in[2]), 1e-3f) << a << " " << b << " " << c;
        for (float v : out) {
          EXPECT_GE(v, 0.0f);
          EXPECT_LE(v, two_pi);
        }
      }
}

}  // namespace
