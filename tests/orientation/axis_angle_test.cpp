#include <orientation/orientation.hpp>

#include <gtest/gtest.h>
#include <math.h>

#include <cmath>
#include <vector>

#include "matrix_access.hpp"

namespace {

using namespace orientation;
using orientation::test::at;

vec3 unit(vec3 v) {
  normalize(v, v);
  return v;
}

float dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

TEST(Aatog, IsTheTransposeOfTheEulerRotationAboutTheThirdAxis) {
  for (float w : {0.3f, 1.0f, 2.5f}) {
    gmatrix g, e, et;
    aatog({0.0f, 0.0f, 1.0f}, w, g);
    EXPECT_EQ(at(g, 2, 1), sinf(w));
    EXPECT_EQ(at(g, 1, 2), -sinf(w));
    etog({w, 0.0f, 0.0f}, e);
    trans(e, et);
    EXPECT_EQ(g, et) << w;
  }
}

TEST(Aatog, TurnsAVectorCounterClockwiseSeenFromTheAxisTip) {
  gmatrix g;
  aatog({0.0f, 0.0f, 1.0f}, 1.5707964f, g);
  vec3 y;
  mtov(g, {1.0f, 0.0f, 0.0f}, y);  // x turns towards y
  EXPECT_NEAR(y[0], 0.0f, 1e-7f);
  EXPECT_EQ(y[1], 1.0f);
  EXPECT_EQ(y[2], 0.0f);
}

TEST(Gtoaa, ReadsEulerRotationsWithThePositiveAxis) {
  for (float w : {0.2f, 0.5f, 1.5f, 3.0f}) {
    gmatrix g;
    etog({w, 0.0f, 0.0f}, g);
    vec3 r;
    float omega;
    gtoaa(g, r, omega);
    EXPECT_NEAR(omega, w, 2e-6f) << w;
    EXPECT_NEAR(r[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r[1], 0.0f, 1e-6f);
    EXPECT_NEAR(r[2], 1.0f, 1e-5f) << w;
  }
}

TEST(Gtoaa, OfAatogGivesTheNegatedAxis) {
  struct turns {
    const char* what;
    std::vector<vec3> axes;
    std::vector<float> angles;
    float angle_tolerance, axis_tolerance;
  };
  const turns groups[] = {
      {"general formula",
       {unit({1, 2, 3}), unit({-0.3f, 0.9f, -0.1f}), {0, 1, 0}},
       {0.4f, 1.2f, 2.8f},
       1e-5f,
       1e-5f},
      // Between the general formula and an exact half turn the diagonal carries
      // cos w + r_i^2 (1 - cos w): read with the cosine of the angle found, an axis
      // component that is 0 comes out 0, not about (pi - w) / 2.
      {"axis from the diagonal",
       {{0, 0, 1}, {1, 0, 0}, unit({0.2f, 0.5f, 0.8f})},
       {3.1375f, 3.139f, 3.141f},
       1e-3f,
       2e-4f},
  };
  for (const auto& group : groups)
    for (const auto& a : group.axes)
      for (float w : group.angles) {
        gmatrix g;
        aatog(a, w, g);
        vec3 r;
        float omega;
        gtoaa(g, r, omega);
        EXPECT_NEAR(omega, w, group.angle_tolerance) << group.what << " " << w;
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(r[k], -a[k], group.axis_tolerance) << group.what << " " << w << " " << k;
      }
}

TEST(Gtoaa, FollowsTheFormulaInSinglePrecision) {
  gmatrix g;
  etog({0.7f, 1.9f, 4.1f}, g);
  const float x = (((at(g, 1, 1) + at(g, 2, 2)) + at(g, 3, 3)) - 1.0f) * 0.5f;
  const float w = acos2(x);
  const float d = sinf(w) + sinf(w);
  vec3 r;
  float omega;
  gtoaa(g, r, omega);
  EXPECT_EQ(omega, w);
  EXPECT_EQ(r, (vec3{(at(g, 2, 3) - at(g, 3, 2)) / d, (at(g, 3, 1) - at(g, 1, 3)) / d,
                     (at(g, 1, 2) - at(g, 2, 1)) / d}));
}

TEST(Gtoaa, NoRotationGivesTheThirdAxis) {
  vec3 r;
  float omega = -1;
  gtoaa(orientation::test::identity, r, omega);
  EXPECT_EQ(omega, 0.0f);
  EXPECT_EQ(r, (vec3{0.0f, 0.0f, 1.0f}));
}

// Near a half turn the axis is a finite unit vector along the true axis, in either
// sense (r and -r give the same half turn).
TEST(Gtoaa, HalfTurnsGiveAUnitAxisAlongTheTrueOne) {
  using orientation::test::from_rows;
  struct item {
    const char* what;
    gmatrix g;
    vec3 axis;
  };
  const float h = 0.8660254f;
  gmatrix built[4];
  const vec3 built_axes[4] = {
      unit({1, 2, 3}), unit({-1, 0.5f, 0.2f}), {1, 0, 0}, unit({0.3f, -0.2f, -0.9f})};
  for (int k = 0; k < 4; ++k) aatog(built_axes[k], const1, built[k]);
  gmatrix almost;  // 0.1 degree short of a half turn
  aatog(built_axes[0], 3.14f, almost);
  const item cases[] = {
      {"2-fold about [1 1 0]", from_rows({0, 1, 0}, {1, 0, 0}, {0, 0, -1}), unit({1, 1, 0})},
      {"2-fold about [1 -1 0]", from_rows({0, -1, 0}, {-1, 0, 0}, {0, 0, -1}), unit({1, -1, 0})},
      {"2-fold about [0 1 -1]", from_rows({-1, 0, 0}, {0, 0, -1}, {0, -1, 0}), unit({0, 1, -1})},
      {"2-fold about [0 0 1]", from_rows({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 1}},
      {"hexagonal 2-fold at 120 degrees",
       from_rows({-0.5f, -h, 0}, {-h, 0.5f, 0}, {0, 0, -1}),
       {-0.5f, h, 0}},
      {"aatog half turn 1", built[0], built_axes[0]},
      {"aatog half turn 2", built[1], built_axes[1]},
      {"aatog half turn 3", built[2], built_axes[2]},
      {"aatog half turn 4", built[3], built_axes[3]},
      {"just short of a half turn", almost, built_axes[0]},
  };
  for (const auto& c : cases) {
    vec3 r;
    float omega;
    gtoaa(c.g, r, omega);
    EXPECT_GT(omega, 3.13f) << c.what;
    for (float v : r) EXPECT_TRUE(std::isfinite(v)) << c.what;
    float len;
    vlen(r, len);
    EXPECT_NEAR(len, 1.0f, 1e-6f) << c.what;
    EXPECT_NEAR(std::fabs(dot(r, c.axis)), 1.0f, 1e-5f) << c.what;
  }
}

TEST(Gtoaa, AxisKeepsItsSenseAcrossTheHalfTurnRegion) {
  // Approaching a half turn, the sense of the axis read from the diagonal agrees with
  // the general formula's: gtoaa(aatog(r, w)) stays -r all the way.
  const vec3 a = unit({0.2f, 0.5f, 0.8f});  // -a has no positive component
  for (float w : {3.0f, 3.12f, 3.135f, 3.138f, 3.14f, 3.141f}) {
    gmatrix g;
    aatog(a, w, g);
    vec3 r;
    float omega;
    gtoaa(g, r, omega);
    EXPECT_LT(dot(r, a), -0.99f) << w;
  }
}

}  // namespace
