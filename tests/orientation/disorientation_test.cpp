// disorientation against a brute force in double written from the definitions: every
// S_i G1 G2^T S_j^T and its transpose, G = Z(phi2) X(Phi) Z(phi1), the operators of the
// class exact (sqrt(3)/2 for the hexagonal and trigonal ones), the angle of each from
// atan2(|skew part|, (trace - 1) / 2). The routine must reach the smallest angle within
// 1e-5 rad, return the matrix of one candidate that reaches it, and an axis in the
// standard triangle that, with the angle, gives that matrix back.
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "class_reference.hpp"
#include "double_matrix.hpp"
#include "matrix_access.hpp"

namespace {

using namespace orientation;

using orientation::test::angle_of;
using orientation::test::dmat;
using orientation::test::exact_operators;
using orientation::test::gap;
using orientation::test::product;
using orientation::test::read_form;
using orientation::test::reference_etog;
using orientation::test::transpose;
using orientation::test::triangle;
using orientation::test::truth;

truth brute_force(int code, const euler3& e1, const euler3& e2) {
  return orientation::test::brute_force(code,
                                        product(reference_etog(e1), transpose(reference_etog(e2))));
}

// Checks one pair; returns the angle error, so that callers can also bound it tighter.
double check(int code, const euler3& e1, const euler3& e2, const std::string& what) {
  gmatrix g;
  vec3 axis;
  float angle = -1.0f;
  int status = -1;
  disorientation(code, e1, e2, g, axis, angle, status);
  EXPECT_EQ(status, 0) << what;
  const truth t = brute_force(code, e1, e2);
  const double error = std::fabs(double(angle) - t.angle);
  EXPECT_LE(error, 1e-5) << what << ": " << angle << " against " << t.angle;

  const double r[3] = {axis[0], axis[1], axis[2]};
  EXPECT_FALSE(std::isnan(r[0]) || std::isnan(r[1]) || std::isnan(r[2])) << what;
  EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), 1.0, 1e-6) << what;
  for (const auto& n : triangle(code))
    EXPECT_GE(n[0] * r[0] + n[1] * r[1] + n[2] * r[2], -1e-6)
        << what << ": axis " << r[0] << " " << r[1] << " " << r[2] << " outside the triangle";

  double nearest = 1e9;
  for (const auto& m : t.reaching) nearest = std::min(nearest, gap(m, g));
  EXPECT_LE(nearest, 2e-5) << what << ": g is no smallest-angle candidate";
  EXPECT_LE(gap(read_form(r, angle), g), 2e-5) << what << ": axis and angle do not give g";
  return error;
}

// e1 turned by w about the unit axis a (crystal coordinates), as single-precision angles.
euler3 turned(const euler3& e1, std::array<double, 3> a, double w) {
  const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double r[3] = {a[0] / len, a[1] / len, a[2] / len};
  const dmat g = product(read_form(r, w), reference_etog(e1));
  const double big_phi = std::atan2(std::hypot(g.m[0][2], g.m[1][2]), g.m[2][2]);
  const double phi1 = std::atan2(g.m[2][0], -g.m[2][1]);
  const double phi2 = std::atan2(g.m[0][2], g.m[1][2]);
  return {float(phi1 < 0 ? phi1 + 2 * M_PI : phi1), float(big_phi),
          float(phi2 < 0 ? phi2 + 2 * M_PI : phi2)};
}

constexpr double degree = M_PI / 180;

TEST(Disorientation, RandomPairsForEveryClass) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831f), half(0.0f, 3.1415f);
  for (int code = 1; code <= 11; ++code)
    for (int n = 0; n < 1500; ++n) {
      const euler3 e1 = {turn(rng), half(rng), turn(rng)}, e2 = {turn(rng), half(rng), turn(rng)};
      check(code, e1, e2, "class " + std::to_string(code) + " pair " + std::to_string(n));
    }
}

TEST(Disorientation, IdenticalOrientationsAreAZeroTurnAboutTheThirdAxis) {
  const euler3 es[] = {{0.3f, 0.7f, 1.1f}, {0, 0, 0}, {5.0f, 3.1415927f, 2.0f}};
  for (int code = 1; code <= 11; ++code)
    for (const auto& e : es) {
      gmatrix g;
      vec3 axis;
      float angle = -1.0f;
      int status = -1;
      disorientation(code, e, e, g, axis, angle, status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(angle, 0.0f) << code;
      EXPECT_EQ(axis, (vec3{0, 0, 1})) << code;
      EXPECT_EQ(g, orientation::test::identity) << code;
    }
}

TEST(Disorientation, SmallAnglesAboutGeneralAndEdgeAxes) {
  // 0.001 to 2 degrees, about axes inside the triangle and on its edges and corners;
  // an arc cosine of the trace would lose these below about 0.02 degrees.
  const std::array<double, 3> axes[] = {{0, 0, 1}, {1, 0, 0},       {0, 1, 0}, {1, 1, 0}, {1, 0, 1},
                                        {1, 1, 1}, {0.2, 0.3, 0.9}, {0, 1, 1}, {3, 1, 0}};
  const double angles[] = {0.001, 0.01, 0.1, 0.5, 2.0};
  const euler3 starts[] = {{0.4f, 0.9f, 2.0f}, {5.0f, 2.2f, 0.6f}};
  double worst = 0;
  for (int code = 1; code <= 11; ++code)
    for (const auto& e1 : starts)
      for (const auto& a : axes)
        for (double w : angles) {
          const euler3 e2 = turned(e1, a, w * degree);
          worst = std::max(
              worst, check(code, e1, e2,
                           "class " + std::to_string(code) + " " + std::to_string(w) + " deg"));
        }
  EXPECT_LT(worst, 1e-6);
}

TEST(Disorientation, CoincidenceBoundariesAndHalfTurns) {
  struct item {
    const char* what;
    std::array<double, 3> axis;
    double angle;
  };
  const item cases[] = {
      {"Sigma3 60 <111>", {1, 1, 1}, 60 * degree},
      {"Sigma5 36.87 <100>", {1, 0, 0}, 2 * std::atan(1.0 / 3)},
      {"Sigma5 about [001]", {0, 0, 1}, 2 * std::atan(1.0 / 3)},
      {"Sigma7 38.21 <111>", {1, 1, 1}, 38.2132 * degree},
      {"Sigma9 38.94 <110>", {1, 1, 0}, 2 * std::atan(std::sqrt(2.0) / 4)},
      {"Sigma9 about [011]", {0, 1, 1}, 2 * std::atan(std::sqrt(2.0) / 4)},
      {"45 about [001]", {0, 0, 1}, 45 * degree},
      {"62.8 <1 1 sqrt2-1>", {1, 1, std::sqrt(2.0) - 1}, 62.7994 * degree},
      {"half turn about [001]", {0, 0, 1}, M_PI},
      {"half turn about [100]", {1, 0, 0}, M_PI},
      {"half turn about [110]", {1, 1, 0}, M_PI},
      {"half turn about [123]", {1, 2, 3}, M_PI},
      {"179.9 about [310]", {3, 1, 0}, 179.9 * degree},
      {"90 about [001]", {0, 0, 1}, 90 * degree},
      {"30 about [001]", {0, 0, 1}, 30 * degree},
      {"120 about [111]", {1, 1, 1}, 120 * degree},
  };
  const euler3 starts[] = {{0.4f, 0.9f, 2.0f}, {0, 0, 0}, {1.2f, 0.0f, 0.0f}};
  for (int code = 1; code <= 11; ++code)
    for (const auto& e1 : starts)
      for (const auto& c : cases) {
        const euler3 e2 = turned(e1, c.axis, c.angle);
        const std::string what = std::string(c.what) + " class " + std::to_string(code);
        check(code, e1, e2, what);
        check(code, e2, e1, what + " exchanged");
      }
}

TEST(Disorientation, CubicCoincidenceAxesLandOnTheTriangle) {
  // Sigma5 and Sigma9 of two cubic orientations: the axis comes back as [001] and [101]
  // of the standard triangle, whichever of their equivalent axes the pair was built on.
  const double s5 = 2 * std::atan(1.0 / 3), s9 = 2 * std::atan(std::sqrt(2.0) / 4);
  const euler3 e1 = {0.4f, 0.9f, 2.0f};
  struct item {
    std::array<double, 3> built_on;
    double angle;
    vec3 expected;
  };
  const float q = 0.70710677f;
  const item cases[] = {{{1, 0, 0}, s5, {0, 0, 1}},  {{0, -1, 0}, s5, {0, 0, 1}},
                        {{0, 0, 1}, s5, {0, 0, 1}},  {{1, 1, 0}, s9, {q, 0, q}},
                        {{0, 1, -1}, s9, {q, 0, q}}, {{-1, 0, 1}, s9, {q, 0, q}}};
  for (const auto& c : cases) {
    gmatrix g;
    vec3 axis;
    float angle;
    int status;
    disorientation(3, e1, turned(e1, c.built_on, c.angle), g, axis, angle, status);
    EXPECT_NEAR(angle, c.angle, 1e-5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(axis[k], c.expected[k], 1e-5) << k;
    EXPECT_GE(axis[1], 0.0f);  // the edge component is not a negative rounding residue
  }
}

TEST(Disorientation, UnknownClassTouchesNothing) {
  for (int code : {0, 12, -1}) {
    gmatrix g;
    g.fill(42.0f);
    vec3 axis = {42, 42, 42};
    float angle = 42.0f;
    int status = 0;
    disorientation(code, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, g, axis, angle, status);
    EXPECT_NE(status, 0) << code;
    EXPECT_EQ(angle, 42.0f);
    EXPECT_EQ(axis, (vec3{42, 42, 42}));
    for (float v : g) EXPECT_EQ(v, 42.0f);
  }
}

}  // namespace
