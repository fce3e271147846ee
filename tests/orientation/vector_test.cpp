/*
 * Checks length, normalisation, cross product, angle between vectors and the conversion between
 * unit vectors and polar angles. Exact comparison is used where the arithmetic allows it, and
 * tolerances only where a sine, cosine or round trip brings in rounding. Much of the weight lies
 * on the edge cases: zero vectors, signed zeros, the poles and the ends of the azimuth range.
 */
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>
#include <math.h>

#include <cmath>

#include "matrix_access.hpp"

namespace {

using namespace orientation;
using orientation::test::bits;

TEST(Vlen, IsTheLengthOfTheVector) {
  float len = 0;
  vlen({3.0f, 4.0f, 0.0f}, len);
  EXPECT_EQ(len, 5.0f);
  vlen({-1.0f, 2.0f, -2.0f}, len);
  EXPECT_EQ(len, 3.0f);
}

// The result (2, 0, 0) has length 2, which no normalised vector has, so a caller can recognise it.
// The computed length decides, so a nonzero vector can end there too.
TEST(Normalize, ZeroLengthGivesTwoZeroZero) {
  struct item {
    vec3 v, expected;
  };
  const item cases[] = {
      {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
      {{1e-30f, -1e-30f, 0.0f}, {2.0f, 0.0f, 0.0f}},  // the squares underflow to 0
      {{0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f}},
      {{0.0f, -3.0f, 4.0f}, {0.0f, -0.6f, 0.8f}},
  };
  for (const auto& c : cases) {
    vec3 u;
    normalize(c.v, u);
    EXPECT_EQ(u, c.expected) << c.v[0] << " " << c.v[1] << " " << c.v[2];
  }
}

// Input and output are the same object here, so the length must be taken before any component is
// overwritten.
TEST(Normalize, InPlace) {
  vec3 v = {0.0f, -3.0f, 4.0f};
  normalize(v, v);
  EXPECT_EQ(v, (vec3{0.0f, -0.6f, 0.8f}));
}

// The last case works out as (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3); swapping the
// arguments would change each sign.
TEST(Cross, FirstArgumentOnTheLeft) {
  struct item {
    vec3 a, b, expected;
  };
  const item cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
  };
  for (const auto& c : cases) {
    vec3 r;
    cross(c.a, c.b, r);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(Angtween, AngleBetweenTwoVectorsClampedAtTheEnds) {
  struct item {
    vec3 a, b;
    float expected;
  };
  const item cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 1.5707964f},
      {{1, 2, 2}, {-1, -2, -2}, 3.1415927f},
      {{1, 2, 2}, {2, 4, 4}, 0.0f},
  };
  for (const auto& c : cases) {
    float ang = -1;
    angtween(c.a, c.b, ang);
    EXPECT_EQ(ang, c.expected);
  }
  float ang = 0;
  // A zero vector has no direction, and the result must be NaN rather than an angle taken from
  // normalize's (2, 0, 0).
  angtween({0, 0, 0}, {1, 0, 0}, ang);
  EXPECT_TRUE(std::isnan(ang));
}

TEST(Anglestov, PolarAngleFromTheThirdAxis) {
  vec3 v;
  for (float phi : {0.0f, 1.0f, 3.0f, 5.5f}) {
    // With theta 0 the azimuth drops out. EXPECT_EQ takes -0 and 0 as equal, so the signs of the
    // first two components do not matter.
    anglestov(0.0f, phi, v);
    EXPECT_EQ(v, (vec3{0.0f, 0.0f, 1.0f})) << phi;
  }
  anglestov(1.5707964f, 0.0f, v);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 0.0f);
  EXPECT_EQ(v[2], cosf(1.5707964f));
  EXPECT_NE(v[2], 0.0f);  // about -4.4e-8: the cosine of the float nearest pi/2
  anglestov(1.5707964f, 1.5707964f, v);
  EXPECT_NEAR(v[1], 1.0f, 1e-7f);
}

TEST(Vtoangles, TurnsIntoTheUpperHemisphereAndShiftsTheAzimuth) {
  struct item {
    const char* what;
    vec3 v, turned;
    float theta, phi;
  };
  const item cases[] = {
      {"pole", {0, 0, 1}, {0, 0, 1}, 0.0f, 0.0f},
      {"lower pole", {0, 0, -1}, {-0.0f, -0.0f, 1}, 0.0f, 3.1415927f},
      {"third component -0 is not turned", {0, 1, -0.0f}, {0, 1, -0.0f}, 1.5707964f, 1.5707964f},
      {"not a unit vector: clamped", {0, 0, 2}, {0, 0, 2}, 0.0f, 0.0f},
      {"tiny negative azimuth gives 2pi",
       {1, -1e-9f, 0},
       {1, -1e-9f, 0},
       1.5707964f,
       const1 + const1},
      {"lower hemisphere", {0.6f, 0, -0.8f}, {-0.6f, -0.0f, 0.8f}, acos2(0.8f), 3.1415927f},
  };
  for (const auto& c : cases) {
    // vtoangles turns its argument in place, so it works on a copy of the case.
    vec3 v = c.v;
    std::array<float, 2> p;
    vtoangles(v, p);
    // Compared by bits because turning (0, 0, -1) gives (-0, -0, 1). By atan2's rules that azimuth
    // is -pi, which the shift by 2 pi brings to the expected pi.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bits(v[k]), bits(c.turned[k])) << c.what << " " << k;
    EXPECT_EQ(p[0], c.theta) << c.what;
    EXPECT_EQ(p[1], c.phi) << c.what;
  }
}

TEST(Vtoangles, InvertsAnglestovInTheUpperHemisphere) {
  // The ranges leave out the pole, where the azimuth is undefined, and stop short of the equator
  // and of a full turn, where the same direction can have another pair of angles.
  for (float theta = 0.05f; theta < 1.55f; theta += 0.25f)
    for (float phi = 0.0f; phi < 6.28f; phi += 0.4f) {
      vec3 v;
      anglestov(theta, phi, v);
      std::array<float, 2> p;
      vtoangles(v, p);
      EXPECT_NEAR(p[0], theta, 1e-5f) << theta << " " << phi;
      EXPECT_NEAR(p[1], phi, 2e-5f) << theta << " " << phi;
    }
}

}  // namespace
