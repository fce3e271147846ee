// gtoe against a double-precision reference written from the definitions: the matrix
// Z(phi2) X(Phi) Z(phi1) of the angles it returns must be the matrix it was given, to a
// few single-precision ulps, at every Phi from 0 to pi; where the triple is determined
// (sin Phi not small) the angles themselves must come back. An angle near 2pi carries
// an ulp of 4.8e-7, and two of them move a matrix element by up to 1e-6: the bounds
// below are three ulps of the matrix and two of the angles.
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "double_matrix.hpp"

namespace {

using namespace orientation;

constexpr float two_pi = const1 + const1;

using orientation::test::dmat;
using orientation::test::gap;
using orientation::test::reference_etog;

// Largest element difference between the matrix of e and the matrix m.
double matrix_gap(const euler3& e, const gmatrix& m) { return gap(reference_etog(e), m); }
double matrix_gap(const euler3& e, const dmat& m) {
  const dmat r = reference_etog(e);
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) worst = std::max(worst, std::fabs(r.m[i][j] - m.m[i][j]));
  return worst;
}

std::string text(double x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

double circular_gap(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 2 * M_PI - d);
}

void expect_in_range(const euler3& e) {
  EXPECT_GE(e[0], 0.0f);
  EXPECT_LE(e[0], two_pi);
  EXPECT_GE(e[1], 0.0f);
  EXPECT_LE(e[1], const1);
  EXPECT_GE(e[2], 0.0f);
  EXPECT_LE(e[2], two_pi);
}

// Phi drawn uniformly, and log-uniformly within 1e-8 .. 1 of 0 and of pi.
float draw_phi(std::mt19937& rng, int kind) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float near = std::pow(10.0f, -8.0f * unit(rng));
  switch (kind) {
    case 0:
      return const1 * unit(rng);
    case 1:
      return near;
    default:
      return std::max(0.0f, float(M_PI - near));
  }
}

TEST(GtoeAccuracy, RoundTripOfEtogAtEveryPhi) {
  std::mt19937 rng(14);
  std::uniform_real_distribution<float> turn(0.0f, two_pi);
  double worst_matrix = 0, worst_angle = 0, worst_phi = 0;
  for (int n = 0; n < 300000; ++n) {
    const euler3 in = {turn(rng), draw_phi(rng, n % 3), turn(rng)};
    gmatrix g;
    etog(in, g);
    euler3 out;
    gtoe(g, out);
    expect_in_range(out);
    const double off = matrix_gap(out, g);
    worst_matrix = std::max(worst_matrix, off);
    ASSERT_LT(off, 1.5e-6) << in[0] << " " << in[1] << " " << in[2];
    // Phi itself is determined everywhere; phi1 and phi2 where sin Phi is not small.
    worst_phi = std::max(
        worst_phi, std::fabs(double(out[1]) - double(in[1])) / std::max(double(in[1]), 1e-30));
    if (std::sin(in[1]) > 1e-3) {
      const double a = std::max(circular_gap(out[0], in[0]), circular_gap(out[2], in[2]));
      worst_angle = std::max(worst_angle, a);
      ASSERT_LT(a, 1e-6) << in[0] << " " << in[1] << " " << in[2];
    }
  }
  // Phi to a few ulps of itself, also at 1e-8; near pi within one ulp of pi.
  EXPECT_LT(worst_phi, 4e-7);
  RecordProperty("worst_matrix_gap", text(worst_matrix));
  RecordProperty("worst_angle_gap", text(worst_angle));
}

TEST(GtoeAccuracy, SmallPhiIsNotLost) {
  // sin Phi from the third row and column, not from 1 - g33^2 (which is 0 or one ulp).
  for (float phi : {2.5e-4f, 1e-3f, 1e-5f, 3e-7f}) {
    gmatrix g;
    etog({0.0f, phi, 0.0f}, g);
    euler3 e;
    gtoe(g, e);
    EXPECT_NEAR(e[1], phi, phi * 1e-6f) << phi;
    EXPECT_LT(matrix_gap(e, g), 2e-7) << phi;
  }
}

// Rotations that did not come from etog: a unit quaternion in double, its matrix rounded
// to single precision, so that the third row and column carry rounding of their own.
dmat matrix_of_quaternion(double w, double x, double y, double z) {
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  w /= n, x /= n, y /= n, z /= n;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

TEST(GtoeAccuracy, RoundedMatricesNearPhiZeroAndPi) {
  std::mt19937 rng(41);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double worst = 0;
  for (int n = 0; n < 200000; ++n) {
    double w = normal(rng), x = normal(rng), y = normal(rng), z = normal(rng);
    // Phi is the angle between the third axes: near 0 when x, y are small against
    // w, z; near pi when w, z are small against x, y.
    const double shrink = std::pow(10.0, -8.0 * unit(rng));
    if (n % 3 == 1) x *= shrink, y *= shrink;
    if (n % 3 == 2) w *= shrink, z *= shrink;
    const dmat exact = matrix_of_quaternion(w, x, y, z);
    gmatrix g;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) g[i + 3 * j] = float(exact.m[i][j]);
    euler3 e;
    gtoe(g, e);
    expect_in_range(e);
    const double off = matrix_gap(e, exact);
    worst = std::max(worst, off);
    ASSERT_LT(off, 1.5e-6) << n;
  }
  RecordProperty("worst_matrix_gap", text(worst));
}

}  // namespace
