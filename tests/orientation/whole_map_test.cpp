// The whole-map routines against references in double written from the definitions:
// quaternions against etog's matrices, disorientation angles and axes against every
// S_i G1 G2^T S_j^T and its transpose, means against the averaging rule carried out in
// double, and the guards: bad arguments write nothing, nothing is written past n, the
// inputs stay as they were, and threads calling at once get what one thread gets.
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "class_reference.hpp"
#include "double_matrix.hpp"

namespace {

using namespace orientation;
using orientation::test::angle_of;
using orientation::test::dmat;
using orientation::test::exact_operators;
using orientation::test::product;
using orientation::test::read_form;
using orientation::test::reference_etog;
using orientation::test::transpose;
using orientation::test::triangle;
using orientation::test::truth;

// Turns degrees into radians; the case tables give angles in degrees, while the routines take and
// return radians.
constexpr double degree = M_PI / 180;

// The matrix of v -> q v q^-1 for a quaternion normalised in double.
dmat matrix_of(const quat& q) {
  // Dividing by the length in double removes the rounding left in a float quaternion's length.
  // Each matrix term is a product of two components, so q and -q give the same matrix.
  const double n = std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] +
                             double(q[3]) * q[3]);
  const double w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

// The largest absolute difference between matching elements, so one limit covers the whole matrix.
double max_gap(const dmat& a, const dmat& b) {
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) worst = std::max(worst, std::fabs(a.m[i][j] - b.m[i][j]));
  return worst;
}

// Four independent normal values scaled to length 1 point in a uniformly random direction, which
// makes the rotations uniform too. The first component is negative about half the time, so both
// signs of a rotation occur.
quat random_quat(std::mt19937& rng) {
  std::normal_distribution<float> n(0.0f, 1.0f);
  quat q = {n(rng), n(rng), n(rng), n(rng)};
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (float& v : q) v /= len;
  return q;
}

// q turned by w about the crystal axis a: the quaternion of read_form(a, w) * R(q).
quat turned(const quat& q, std::array<double, 3> a, double w) {
  // The axis is scaled here, so it may have any length but zero. A turn of 90 degrees about (0, 0,
  // 2) gives t = (0.7071, 0, 0, -0.7071).
  const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  // read_form(r, w) is the matrix of the quaternion (cos w/2, -r sin w/2).
  const double c = std::cos(w / 2), s = -std::sin(w / 2) / len;
  const double t[4] = {c, s * a[0], s * a[1], s * a[2]};
  return {float(t[0] * q[0] - t[1] * q[1] - t[2] * q[2] - t[3] * q[3]),
          float(t[0] * q[1] + t[1] * q[0] + t[2] * q[3] - t[3] * q[2]),
          float(t[0] * q[2] + t[2] * q[0] + t[3] * q[1] - t[1] * q[3]),
          float(t[0] * q[3] + t[3] * q[0] + t[1] * q[2] - t[2] * q[1])};
}

truth brute_force(int code, const quat& q1, const quat& q2) {
  // The matrices come from the same float quaternions that the routine receives. Rounding in the
  // inputs is thus common to both sides, and the difference is the error of the routine itself.
  return orientation::test::brute_force(code, product(matrix_of(q1), transpose(matrix_of(q2))));
}

// Checks disorientations on a batch of pairs against the brute force; returns the worst
// angle error.
double check_batch(int code, const std::vector<quat>& a, const std::vector<quat>& b,
                   const std::string& what) {
  const int n = int(a.size());
  // Start values of -1 cannot be mistaken for an angle, and the status must likewise be changed to
  // 0 by the call.
  std::vector<float> angle(n, -1.0f);
  std::vector<vec3> axis(n);
  int status = -1;
  disorientations(code, n, a.data(), b.data(), angle.data(), axis.data(), status);
  EXPECT_EQ(status, 0);
  std::vector<float> angle_only(n, -1.0f);
  disorientations(code, n, a.data(), b.data(), angle_only.data(), nullptr, status);
  EXPECT_EQ(angle_only, angle) << what << ": the angle depends on whether the axis is wanted";
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    const std::string at = what + " pair " + std::to_string(i);
    const truth t = brute_force(code, a[i], b[i]);
    worst = std::max(worst, std::fabs(angle[i] - t.angle));
    EXPECT_LE(std::fabs(angle[i] - t.angle), 1e-6) << at << ": " << angle[i] << " vs " << t.angle;
    const double r[3] = {axis[i][0], axis[i][1], axis[i][2]};
    EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), 1.0, 1e-6) << at;
    // Each normal points into the triangle, so an axis inside gives no negative product. The
    // allowance of 1e-6 admits axes that lie on an edge and are rounded just outside it.
    for (const auto& nrm : triangle(code))
      EXPECT_GE(nrm[0] * r[0] + nrm[1] * r[1] + nrm[2] * r[2], -1e-6)
          << at << ": axis " << r[0] << " " << r[1] << " " << r[2] << " outside the triangle";
    // The axis with the angle is one of the equivalents that reach the smallest angle.
    if (t.angle > 1e-4) {
      // Several equivalents can reach the smallest angle with different axes, so the matrix
      // rebuilt from the returned axis has to match one of them, not a particular one. Below 1e-4
      // radians each such matrix is nearly the identity and hardly shows its axis, hence the
      // condition.
      const dmat g = read_form(r, t.angle);
      double nearest = 1e9;
      for (const auto& m : t.reaching) nearest = std::min(nearest, max_gap(m, g));
      EXPECT_LE(nearest, 1e-5) << at << ": the axis is no equivalent of the misorientation";
    }
  }
  return worst;
}

TEST(Quaternions, EtoqHasEtogsMatrixAndQtoeGivesItBack) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831f), half(0.0f, 3.1415f);
  // The fixed cases put Phi at exactly 0 and at const1, where phi1 and phi2 turn about the same
  // line, and phi1 close to a full turn. Random angles would hardly ever land there.
  std::vector<euler3> es = {
      {0, 0, 0}, {1.0f, 0, 0.5f}, {0.3f, const1, 0}, {2.0f, const1, 1.5f}, {6.2831f, 1.0f, 0}};
  for (int n = 0; n < 2000; ++n) es.push_back({turn(rng), half(rng), turn(rng)});
  for (const euler3& e : es) {
    quat q;
    etoq(e, q);
    // etoq returns the sign with a non-negative first component; the loop below therefore has to
    // make the opposite sign itself.
    EXPECT_GE(q[0], 0.0f);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-6f);
    gmatrix g;
    etog(e, g);
    dmat gd;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) gd.m[i][j] = g[i + 3 * j];
    EXPECT_LE(max_gap(matrix_of(q), gd), 1e-6) << e[0] << " " << e[1] << " " << e[2];

    for (const quat& p : {q, quat{-q[0], -q[1], -q[2], -q[3]}}) {
      euler3 back;
      qtoe(p, back);
      EXPECT_TRUE(back[0] >= 0 && back[0] <= 2 * const1 && back[1] >= 0 && back[1] <= const1 &&
                  back[2] >= 0 && back[2] <= 2 * const1);
      // Matrices are compared instead of angles because the angles need not come back as they went
      // in. At Phi = 0 only phi1 + phi2 is determined, so (1, 0, 0.5) comes back as (1.5, 0, 0) up
      // to rounding.
      EXPECT_LE(max_gap(reference_etog(back), matrix_of(q)), 2e-6);
    }
  }
}

TEST(Quaternions, QtoeGivesGtoesFormsAtPhiZeroAndPi) {
  struct item {
    quat q;
    euler3 e;  // gtoe's form: (phi1, 0, 0) or (phi1, pi, 0)
  };
  // A quaternion holds half the angle, so 0.4 here stands for a turn of 0.8.
  const float c = std::cos(0.4f), s = std::sin(0.4f);
  const item cases[] = {
      {{1, 0, 0, 0}, {0, 0, 0}},
      {{c, 0, 0, -s}, {0.8f, 0, 0}},        // Phi = 0, phi1 + phi2 = 0.8
      {{-c, 0, 0, s}, {0.8f, 0, 0}},        // the same, the other sign
      {{0, -c, -s, 0}, {0.8f, const1, 0}},  // Phi = pi, phi1 - phi2 = 0.8
      {{0, c, s, 0}, {0.8f, const1, 0}},
  };
  for (const auto& [q, e] : cases) {
    euler3 out;
    qtoe(q, out);
    EXPECT_NEAR(out[0], e[0], 2e-6f) << q[0] << " " << q[1] << " " << q[2] << " " << q[3];
    // Phi and phi2 must be the exact values of the special form; phi1 alone is computed from the
    // components and gets a tolerance.
    EXPECT_EQ(out[1], e[1]);
    EXPECT_EQ(out[2], 0.0f);
  }
}

TEST(Disorientations, RandomPairsOfEveryClassAgainstTheBruteForce) {
  std::mt19937 rng(11);
  for (int code = 1; code <= 11; ++code) {
    std::vector<quat> a, b;
    for (int n = 0; n < 600; ++n) {
      a.push_back(random_quat(rng));
      b.push_back(random_quat(rng));
      // Negating a quaternion leaves its rotation unchanged, so every third pair checks that the
      // sign of the product of the two quaternions has no effect on the result.
      if (n % 3 == 0) b.back() = {-b.back()[0], -b.back()[1], -b.back()[2], -b.back()[3]};
    }
    check_batch(code, a, b, "class " + std::to_string(code));
  }
}

TEST(Disorientations, SmallAnglesAndAxesOnTheTrianglesEdges) {
  // Many of these axes lie on borders of the triangles, where rounding can push the result to
  // either side. (1.7320508, 1, 0) and (1, 1.7320508, 0) are 30 and 60 degrees from the first
  // axis; the last one is a general direction.
  const std::array<double, 3> axes[] = {
      {0, 0, 1}, {1, 0, 0}, {0, 1, 0},         {1, 1, 0},         {1, 0, 1},      {1, 1, 1},
      {0, 1, 1}, {3, 1, 0}, {1, 1.7320508, 0}, {1.7320508, 1, 0}, {0.2, 0.3, 0.9}};
  // The smallest angle, 0.0005 degrees, is 8.7e-6 radians. The cosine of its half differs from 1
  // by about 1e-11, which a float near 1 cannot hold, so an arc cosine in float would return 0 and
  // miss the limit of 1e-6.
  const double angles[] = {0.0005, 0.01, 0.5, 5, 30, 45, 55};
  std::mt19937 rng(5);
  for (int code = 1; code <= 11; ++code) {
    std::vector<quat> a, b;
    for (int start = 0; start < 3; ++start) {
      const quat q = random_quat(rng);
      for (const auto& ax : axes)
        for (double w : angles) {
          a.push_back(q);
          // The turned quaternion is rounded to float, so w is only the intended angle.
          // check_batch works out the expected one from the rounded values.
          b.push_back(turned(q, ax, w * degree));
        }
    }
    EXPECT_LT(check_batch(code, a, b, "class " + std::to_string(code) + " near"), 1e-6);
  }
}

TEST(Disorientations, TheLargestDisorientationOfEachClass) {
  // Cubic 62.80 deg about [1, sqrt2 - 1, 1]-type axes; the other classes of 1 to 5 at the
  // corners of their fundamental zones; the groups 1, 2, 4, 3, 6 near a half turn about
  // an axis no operator shortens, 23 a quarter turn about [010].
  struct item {
    int code;
    std::array<double, 3> axis;
    double angle;  // degrees
  };
  const item cases[] = {
      {3, {1, std::sqrt(2.0) - 1, 1}, 62.7994296},
      {5, {1, 1, 1}, 120.0},
      {1, {1, std::sqrt(2.0) - 1, std::sqrt(2.0) - 1 + 0.0}, 98.42},
      {2, {1, 0.2679492, 1}, 93.84},
      {4, {1, 0.5773503, 1}, 104.48},
      {6, {1, 2, 3}, 179.9},
      {7, {1, 0, 0}, 179.9},
      {8, {1, 0, 0}, 179.9},
      {9, {1, 0, 0}, 179.9},
      {10, {1, 0, 0}, 179.9},
      {11, {0, 1, 0}, 90.0},
  };
  std::mt19937 rng(3);
  // The listed angle only builds the pairs. The brute force supplies the expected result, so
  // entries given to two decimals, such as 98.42, need not be the exact maximum.
  for (const auto& [code, axis, angle] : cases) {
    std::vector<quat> a, b;
    for (int n = 0; n < 5; ++n) {
      const quat q = random_quat(rng);
      a.push_back(q);
      b.push_back(turned(q, axis, angle * degree));
    }
    check_batch(code, a, b, "largest of class " + std::to_string(code));
  }
}

TEST(Disorientations, AgreeWithDisorientationOnTheSameEulerAngles) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831f), half(0.0f, 3.1415f);
  for (int code = 1; code <= 11; ++code) {
    std::vector<euler3> e1, e2;
    std::vector<quat> a, b;
    for (int n = 0; n < 3000; ++n) {
      e1.push_back({turn(rng), half(rng), turn(rng)});
      // Odd pairs differ by 0.01 in phi1 alone, which is a turn of 0.01 radians, so their
      // disorientation cannot be larger than that up to rounding. Even pairs are unrelated.
      e2.push_back(n % 2 ? euler3{e1.back()[0] + 0.01f, e1.back()[1], e1.back()[2]}
                         : euler3{turn(rng), half(rng), turn(rng)});
      quat p, q;
      etoq(e1.back(), p);
      etoq(e2.back(), q);
      a.push_back(p);
      b.push_back(q);
    }
    std::vector<float> angle(a.size());
    int status = -1;
    disorientations(code, int(a.size()), a.data(), b.data(), angle.data(), nullptr, status);
    for (std::size_t i = 0; i < a.size(); ++i) {
      gmatrix g;
      vec3 axis;
      float single = 0;
      disorientation(code, e1[i], e2[i], g, axis, single, status);
      // The two routes round differently, one through float quaternions and the other directly
      // from the Euler angles, so they agree within a tolerance and not to the bit.
      EXPECT_NEAR(angle[i], single, 2e-6) << "class " << code << " pair " << i;
    }
  }
}

TEST(Disorientations, IdenticalOrientationsAreAZeroTurnAboutTheThirdAxis) {
  std::mt19937 rng(1);
  for (int code = 1; code <= 11; ++code) {
    const quat q = random_quat(rng);
    // The same array is passed for both inputs, so each quaternion meets itself, once in each
    // sign.
    const quat pair[2] = {q, {-q[0], -q[1], -q[2], -q[3]}};
    float angle[2];
    vec3 axis[2];
    int status = -1;
    disorientations(code, 2, pair, pair, angle, axis, status);
    for (int i = 0; i < 2; ++i) {
      // Zero must be exact. A product of 1 - 6e-8, one float step below 1, would through an arc
      // cosine already give 2 * 3.45e-4 = 6.9e-4 radians.
      EXPECT_EQ(angle[i], 0.0f) << code;
      EXPECT_EQ(axis[i], (vec3{0, 0, 1})) << code;
    }
  }
}

TEST(Disorientations, BelowAThresholdIsTheAngleBelowIt) {
  std::mt19937 rng(21);
  for (int code = 1; code <= 11; ++code) {
    std::vector<quat> a, b;
    for (int n = 0; n < 4000; ++n) {
      const quat q = random_quat(rng);
      a.push_back(q);
      // Every fourth pair is random; the others are turned by 0.1 to 19.9 degrees, so the
      // thresholds of 2 and 10 degrees divide them.
      b.push_back(n % 4 ? turned(q, {0.3, 0.5, 0.8}, (n % 200) * 0.1 * degree) : random_quat(rng));
    }
    const int n = int(a.size());
    std::vector<float> angle(n);
    int status = -1;
    disorientations(code, n, a.data(), b.data(), angle.data(), nullptr, status);
    // The ends and the tie are covered: nothing is below 0, each angle is below 3.2 since that
    // exceeds pi, and angle[7] equals a computed angle, so pair 7 itself must not count as below.
    for (float threshold : {0.0f, float(2 * degree), float(10 * degree), angle[7], 3.2f}) {
      // The fill value 7 is neither answer, so an element left unwritten fails the comparison.
      std::vector<unsigned char> below(n, 7);
      disorientations_below(code, n, a.data(), b.data(), threshold, below.data(), status);
      EXPECT_EQ(status, 0);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(below[i], angle[i] < threshold ? 1 : 0) << code << " " << i;
    }
  }
}

// The averaging rule carried out in double with the exact operators: each orientation
// turned to its equivalent closest to the reference, signs agreeing, summed; twice.
quat reference_mean(int code, const std::vector<quat>& q, const std::vector<float>& weight) {
  const auto ops = exact_operators(code);
  // The first orientation is the first reference, so the mean comes out among the equivalents near
  // q[0].
  dmat ref = matrix_of(q[0]);
  std::array<double, 4> m{};
  for (int pass = 0; pass < 2; ++pass) {
    std::array<double, 4> sum{};
    std::array<double, 4> refq{};
    // The reference as a quaternion of the sign of the previous pass's mean (or q[0]).
    if (pass == 0)
      refq = {q[0][0], q[0][1], q[0][2], q[0][3]};
    else
      refq = m;
    for (std::size_t i = 0; i < q.size(); ++i) {
      const dmat g = matrix_of(q[i]);
      double best = -1;
      dmat chosen{};
      for (const auto& s : ops) {
        const dmat t = product(s, g);
        const dmat d = product(t, transpose(ref));
        // The trace of a rotation is 1 + 2 cos(angle), so the largest c belongs to the smallest
        // angle to the reference. The margin of 1e-12 keeps the earlier operator when two are
        // equal up to rounding.
        const double c = (d.m[0][0] + d.m[1][1] + d.m[2][2] - 1) / 2;
        if (c > best + 1e-12) best = c, chosen = t;
      }
      // The quaternion of chosen, with the sign agreeing with the reference.
      const double w =
          std::sqrt(std::max(0.0, 1 + chosen.m[0][0] + chosen.m[1][1] + chosen.m[2][2])) / 2;
      std::array<double, 4> t;
      if (w > 0.1)
        t = {w, (chosen.m[2][1] - chosen.m[1][2]) / (4 * w),
             (chosen.m[0][2] - chosen.m[2][0]) / (4 * w),
             (chosen.m[1][0] - chosen.m[0][1]) / (4 * w)};
      else {
        // Near a half turn: from the largest diagonal element.
        const double x =
            std::sqrt(std::max(0.0, 1 + chosen.m[0][0] - chosen.m[1][1] - chosen.m[2][2])) / 2;
        const double y =
            std::sqrt(std::max(0.0, 1 - chosen.m[0][0] + chosen.m[1][1] - chosen.m[2][2])) / 2;
        const double z =
            std::sqrt(std::max(0.0, 1 - chosen.m[0][0] - chosen.m[1][1] + chosen.m[2][2])) / 2;
        // The squares of w, x, y and z add to 1. With w at most 0.1 the largest of the other three
        // is at least sqrt(0.99 / 3) = 0.57, which keeps the divisor near 2.3 or above, where
        // dividing by 4 * w could divide by almost nothing.
        if (x >= y && x >= z)
          t = {(chosen.m[2][1] - chosen.m[1][2]) / (4 * x), x,
               (chosen.m[0][1] + chosen.m[1][0]) / (4 * x),
               (chosen.m[0][2] + chosen.m[2][0]) / (4 * x)};
        else if (y >= z)
          t = {(chosen.m[0][2] - chosen.m[2][0]) / (4 * y),
               (chosen.m[0][1] + chosen.m[1][0]) / (4 * y), y,
               (chosen.m[1][2] + chosen.m[2][1]) / (4 * y)};
        else
          t = {(chosen.m[1][0] - chosen.m[0][1]) / (4 * z),
               (chosen.m[0][2] + chosen.m[2][0]) / (4 * z),
               (chosen.m[1][2] + chosen.m[2][1]) / (4 * z), z};
      }
      // t and -t are the same rotation, but summed with mixed signs they would cancel. A negative
      // product with the reference flips the term; an empty weight list counts each orientation
      // once.
      const double agree = t[0] * refq[0] + t[1] * refq[1] + t[2] * refq[2] + t[3] * refq[3];
      const double f = (agree < 0 ? -1 : 1) * (weight.empty() ? 1.0 : weight[i]);
      for (int k = 0; k < 4; ++k) sum[k] += f * t[k];
    }
    const double len =
        std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2] + sum[3] * sum[3]);
    for (int k = 0; k < 4; ++k) m[k] = sum[k] / len;
    // The second pass picks equivalents closest to this mean instead of to q[0], which may itself
    // lie at the edge of the scatter.
    ref = matrix_of({float(m[0]), float(m[1]), float(m[2]), float(m[3])});
  }
  if (m[0] < 0)
    for (double& v : m) v = -v;
  return {float(m[0]), float(m[1]), float(m[2]), float(m[3])};
}

// A noisy grain around q: n orientations within `noise` degrees, each written as a random
// equivalent (a random operator from the left) and a random sign.
std::vector<quat> noisy_grain(int code, const quat& q, int n, double noise, std::mt19937& rng) {
  const auto exact = exact_operators(code);
  std::uniform_int_distribution<int> pick(0, int(exact.size()) - 1);
  std::normal_distribution<double> axis(0, 1);
  std::uniform_real_distribution<double> amount(0, noise);
  std::vector<quat> out;
  for (int i = 0; i < n; ++i) {
    // Three normal values give an axis in a uniformly random direction, and turned scales it. The
    // amount is uniform from 0 to noise degrees.
    quat p = turned(q, {axis(rng), axis(rng), axis(rng)}, amount(rng) * degree);
    // An operator s as a quaternion: the matrix of s applied from the left.
    const dmat s = exact[pick(rng)];
    // An operator applied from the left gives an equivalent orientation, so the list is scattered
    // over the symmetry while describing one grain.
    const dmat g = product(s, matrix_of(p));
    euler3 e;
    gmatrix gf;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) gf[r + 3 * c] = float(g.m[r][c]);
    gtoe(gf, e);
    etoq(e, p);
    // etoq has just made the first component non-negative, so negating every second quaternion is
    // what brings both signs into the list.
    if (i % 2) p = {-p[0], -p[1], -p[2], -p[3]};
    out.push_back(p);
  }
  return out;
}

// The angle between two rotations from the chord between their quaternions, which keeps
// its accuracy where an arc cosine of their dot product does not.
double quat_angle(const quat& a, const quat& b) {
  double minus = 0, plus = 0;
  for (int k = 0; k < 4; ++k) {
    minus += (double(a[k]) - b[k]) * (double(a[k]) - b[k]);
    plus += (double(a[k]) + b[k]) * (double(a[k]) + b[k]);
  }
  // The smaller sum belongs to the sign on which a and b lie closer. A chord d spans an angle of 2
  // asin(d / 2) between the quaternions, and the rotation angle is twice that: d = 0.01 gives 0.02
  // radians.
  return 4 * std::asin(std::min(1.0, std::sqrt(std::min(minus, plus)) / 2));
}

TEST(MeanOrientation, NoisyGrainsAgainstTheRuleInDouble) {
  std::mt19937 rng(17);
  for (int code = 1; code <= 11; ++code)
    for (int trial = 0; trial < 8; ++trial) {
      quat centre = random_quat(rng);
      // Half of the grains sit on the fundamental zone's edge: one turned a little from an
      // orientation whose equivalents meet there (a half of the largest angle about [001]).
      if (trial % 2)
        centre = turned({1, 0, 0, 0}, {0, 0, 1}, (code == 3 || code == 1 ? 45 : 30) * degree);
      // The lists grow from 200 orientations to 2300 over the eight trials, each within 3 degrees
      // of the centre. Trials 2 and 5 also carry weights from 0.5 to 6.5.
      const std::vector<quat> q = noisy_grain(code, centre, 200 + 300 * trial, 3.0, rng);
      std::vector<float> weight;
      if (trial % 3 == 2)
        for (std::size_t i = 0; i < q.size(); ++i) weight.push_back(0.5f + float(i % 7));
      quat mean;
      float spread = -1;
      int status = -1;
      mean_orientation(code, int(q.size()), q.data(), weight.empty() ? nullptr : weight.data(),
                       mean, &spread, status);
      EXPECT_EQ(status, 0);
      EXPECT_GE(mean[0], 0.0f);
      const std::string what = "class " + std::to_string(code) + " trial " + std::to_string(trial);
      EXPECT_LE(quat_angle(mean, reference_mean(code, q, weight)), 0.01 * degree) << what;
      // The mean is an equivalent of the centre, and the spread about a third of the noise.
      std::vector<float> a(1);
      // The mean may be any equivalent of the centre, so the two are compared through the
      // symmetry, not by their components.
      disorientations(code, 1, &mean, &centre, a.data(), nullptr, status);
      EXPECT_LE(a[0], 0.5 * degree) << what;
      // Turns uniform between 0 and 3 degrees have a mean of 1.5 and a root mean square of 1.73,
      // both well inside these limits.
      EXPECT_GT(spread, 1.0 * degree) << what;
      EXPECT_LT(spread, 3.0 * degree) << what;
    }
}

TEST(MeanOrientation, OneOrientationIsItselfWithNoSpread) {
  // The components are exact in float and their squares add to exactly 1, so the mean can be
  // compared without a tolerance. This is a third of a turn about a cube diagonal, equivalent to
  // no turn in the cubic class, yet it must come back unreduced, with only its sign changed.
  const quat q = {-0.5f, 0.5f, -0.5f, 0.5f};
  quat mean;
  float spread = -1;
  int status = -1;
  mean_orientation(3, 1, &q, nullptr, mean, &spread, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(mean, (quat{0.5f, -0.5f, 0.5f, -0.5f}));
  EXPECT_EQ(spread, 0.0f);
  mean_orientation(3, 1, &q, nullptr, mean, nullptr, status);  // spread not wanted
  EXPECT_EQ(status, 0);
}

TEST(WholeMapRoutines, BadArgumentsWriteNothingAndGoodOnesNothingPastN) {
  std::mt19937 rng(2);
  quat q[4];
  for (quat& p : q) p = random_quat(rng);
  const std::vector<quat> before(q, q + 4);
  const float guard = 1234.5f;
  struct call {
    int code, n;
  };
  // Codes outside 1 to 11 and a negative n are refused. The last call shows that a bad code is an
  // error even when n is 0 and there is nothing to compute.
  for (const auto& [code, n] : {call{0, 2}, call{12, 2}, call{3, -1}, call{-1, 0}}) {
    float angle[3] = {guard, guard, guard};
    vec3 axis[3];
    for (vec3& a : axis) a = {guard, guard, guard};
    unsigned char below[3] = {9, 9, 9};
    int status = 0;
    disorientations(code, n, q, q + 2, angle, axis, status);
    EXPECT_EQ(status, 1);
    // Reset between the calls, so that the second routine has to report the error itself.
    status = 0;
    disorientations_below(code, n, q, q + 2, 0.1f, below, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(angle[0], guard);
    EXPECT_EQ(axis[0][0], guard);
    EXPECT_EQ(below[0], 9);
  }
  for (int code = 1; code <= 11; ++code) {
    float angle[3] = {guard, guard, guard};
    vec3 axis[3];
    for (vec3& a : axis) a = {guard, guard, guard};
    unsigned char below[3] = {9, 9, 9};
    int status = -1;
    // An n of 0 is valid for the pair routines: the status is 0 and the arrays stay as they were.
    disorientations(code, 0, q, q + 2, angle, axis, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(angle[0], guard);
    // The arrays hold three elements for an n of 2, so index 2 is the guard just past the end.
    disorientations(code, 2, q, q + 2, angle, axis, status);
    disorientations_below(code, 2, q, q + 2, 0.1f, below, status);
    EXPECT_EQ(angle[2], guard);
    EXPECT_EQ(axis[2][0], guard);
    EXPECT_EQ(below[2], 9);
  }
  const quat sentinel = {guard, guard, guard, guard};
  // The bad weight sits in the middle, so looking at the first one is not enough, and the outputs
  // must stay untouched until the whole list has been accepted.
  const float bad_weights[] = {1.0f, 0.0f, 1.0f};
  // A NaN makes any ordering comparison false, so a test for weight <= 0 would not catch it.
  const float nan_weights[] = {1.0f, NAN, 1.0f};
  struct mean_call {
    int code, n;
    const float* weight;
  };
  // Unlike the pair routines, the mean needs at least one orientation, so here an n of 0 is an
  // error.
  for (const auto& [code, n, weight] :
       {mean_call{0, 3, nullptr}, mean_call{3, 0, nullptr}, mean_call{3, -2, nullptr},
        mean_call{3, 3, bad_weights}, mean_call{3, 3, nan_weights}}) {
    quat mean = sentinel;
    float spread = guard;
    int status = 0;
    mean_orientation(code, n, q, weight, mean, &spread, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(mean, sentinel);
    EXPECT_EQ(spread, guard);
  }
  EXPECT_EQ(std::vector<quat>(q, q + 4), before);
}

TEST(WholeMapRoutines, EightThreadsAtOnceGetWhatOneThreadGets) {
  std::mt19937 rng(4);
  std::vector<quat> a, b;
  for (int n = 0; n < 20000; ++n) a.push_back(random_quat(rng)), b.push_back(random_quat(rng));
  const int n = int(a.size());
  struct result {
    std::vector<float> angle;
    std::vector<vec3> axis;
    quat mean;
    float spread;
  };
  // The lambda only reads the shared a and b and returns its own buffers, so calls running at once
  // share no output.
  const auto run = [&](int code) {
    result r{std::vector<float>(n), std::vector<vec3>(n), {}, 0};
    int status = 0;
    disorientations(code, n, a.data(), b.data(), r.angle.data(), r.axis.data(), status);
    mean_orientation(code, 1000, a.data(), nullptr, r.mean, &r.spread, status);
    return r;
  };
  for (int code : {3, 2}) {
    const result one = run(code);
    std::vector<result> many(8);
    std::vector<std::thread> threads;
    // The vector already has its eight elements, so it is not moved while threads write, and each
    // thread fills its own one. t is captured by value because the loop goes on changing it.
    for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { many[t] = run(code); });
    for (auto& t : threads) t.join();
    for (const result& r : many) {
      // Equality is exact: the same input must give the same floats whichever thread computes it.
      EXPECT_EQ(r.angle, one.angle);
      EXPECT_EQ(r.axis, one.axis);
      EXPECT_EQ(r.mean, one.mean);
      EXPECT_EQ(r.spread, one.spread);
    }
  }
}

}  // namespace
