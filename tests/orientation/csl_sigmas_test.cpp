// csl_sigmas against the classification carried out in double over every pair of cubic
// operators (csl_reference.hpp), on random boundaries, on boundaries at each CSL
// misorientation seen from random frames and symmetric equivalents, just inside and just
// outside each criterion, at the low-angle limit, with the search cut by max_sigma; and its
// guards: bad arguments write nothing, nothing past n, a pair's result whatever its place
// in the array, threads get what one thread gets.
#include <orientation/orientation.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "csl_reference.hpp"

namespace {

using namespace orientation;
using namespace orientation::test;

constexpr double degree = M_PI / 180;
constexpr int criteria[] = {csl_brandon, csl_palumbo_aust};

// The deviation is single precision: a few 1e-6 degrees off the value in double.
constexpr double deviation_tolerance = 5e-5;

quat to_float(const dquat& q) { return {float(q[0]), float(q[1]), float(q[2]), float(q[3])}; }
dquat to_double(const quat& q) { return {q[0], q[1], q[2], q[3]}; }

dquat random_rotation(std::mt19937& rng) {
  std::normal_distribution<double> n(0, 1);
  return unit({n(rng), n(rng), n(rng), n(rng)});
}

std::array<double, 3> random_axis(std::mt19937& rng) {
  std::normal_distribution<double> n(0, 1);
  return {n(rng), n(rng), n(rng)};
}

const std::vector<dquat>& cubic_quats() {
  static const std::vector<dquat> ops = [] {
    std::vector<dquat> q;
    for (const dmat& s : exact_operators(3)) q.push_back(quat_of(s));
    return q;
  }();
  return ops;
}

dquat random_operator(std::mt19937& rng) {
  return cubic_quats()[std::uniform_int_distribution<int>(0, 23)(rng)];
}

/// A pair of orientations whose misorientation q1 q2^-1 is x, seen from a random frame
/// (q1 random), each orientation then written as a random symmetric equivalent and sign.
struct pair {
  quat q1, q2;
};
pair pair_with(const dquat& x, std::mt19937& rng) {
  const dquat q1 = random_rotation(rng);
  const dquat q2 = qmul(qconj(x), q1);
  const double s1 = rng() % 2 ? 1 : -1, s2 = rng() % 2 ? 1 : -1;
  dquat e1 = qmul(random_operator(rng), q1), e2 = qmul(random_operator(rng), q2);
  for (double& v : e1) v *= s1;
  for (double& v : e2) v *= s2;
  return {to_float(e1), to_float(e2)};
}

dmat misorientation(const pair& p) {
  return product(matrix_of(to_double(p.q1)), transpose(matrix_of(to_double(p.q2))));
}

struct outcome {
  std::vector<int> sigma;
  std::vector<float> deviation;
};
outcome run(int criterion, int max_sigma, const std::vector<pair>& pairs) {
  std::vector<quat> a, b;
  for (const pair& p : pairs) a.push_back(p.q1), b.push_back(p.q2);
  const int n = int(pairs.size());
  outcome o{std::vector<int>(n, -7), std::vector<float>(n, -7.0f)};
  int status = -1;
  csl_sigmas(criterion, max_sigma, n, a.data(), b.data(), o.sigma.data(), o.deviation.data(),
             status);
  EXPECT_EQ(status, 0);
  return o;
}

/// Checks every pair against the reference; pairs whose deciding angles come within 1e-3
/// degrees of a limit are left out (single precision may fall either side). Returns how
/// many pairs were of each sigma.
std::vector<int> check(int criterion, int max_sigma, const std::vector<pair>& pairs,
                       const std::vector<boundary_angles>& truth, const std::string& what) {
  const outcome o = run(criterion, max_sigma, pairs);
  std::vector<int> seen(30, 0);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const classification c = classify(truth[i], criterion, max_sigma);
    if (c.margin < 1e-3) continue;
    const std::string at = what + " pair " + std::to_string(i) + " criterion " +
                           std::to_string(criterion) + " max " + std::to_string(max_sigma);
    EXPECT_EQ(o.sigma[i], c.sigma)
        << at << " (deviation " << o.deviation[i] << " vs " << c.deviation << ")";
    if (c.sigma == 0)
      EXPECT_TRUE(std::isnan(o.deviation[i])) << at;
    else
      EXPECT_NEAR(o.deviation[i], c.deviation, deviation_tolerance) << at;
    ++seen[std::clamp(c.sigma, 0, 29)];
  }
  return seen;
}

std::vector<boundary_angles> truth_of(const std::vector<pair>& pairs) {
  std::vector<boundary_angles> t;
  for (const pair& p : pairs) t.push_back(angles_of(misorientation(p)));
  return t;
}

TEST(CslRows, FollowTheRuleAndAreEveryCslUpToSigma29) {
  const auto sigma_name = [](const csl_row& r) { return std::stoi(r.name); };
  for (const csl_row& r : csl_rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rule_sigma(r), sigma_name(r));
    const double len = std::sqrt(double(r.h * r.h + r.k * r.k + r.l * r.l));
    const double theta = 2 * std::atan(r.n * len / r.m) / degree;
    EXPECT_NEAR(theta, r.theta, 0.005);
    // The turn is its own disorientation: no equivalent is shorter.
    EXPECT_NEAR(brute_force(3, matrix_of(csl_quat(r))).angle / degree, theta, 1e-9);
  }
  // Every rotation the rule gives up to Sigma 29 (m >= 0, n >= 1, [h k l] in lowest terms)
  // is one of the rows, at deviation 0 from it, and every row is met.
  std::vector<int> met(ncsl, 0);
  for (int h = 0; h <= 5; ++h)
    for (int k = 0; k <= h; ++k)
      for (int l = 0; l <= k; ++l) {
        if (h == 0 || std::gcd(std::gcd(h, k), l) != 1) continue;
        for (int n = 1; n <= 5; ++n)
          for (int m = 0; m <= 11; ++m) {
            if (std::gcd(m, n) != 1 || m * m + n * n * (h * h + k * k + l * l) > 4 * 29) continue;
            const int sigma = rule_sigma(h, k, l, m, n);
            if (sigma == 1 || sigma > 29) continue;
            const dmat d = matrix_of({double(m), double(n * h), double(n * k), double(n * l)});
            int found = -1;
            for (int i = 0; i < ncsl; ++i)
              if (rule_sigma(csl_rows[i]) == sigma &&
                  csl_deviation(d, matrix_of(csl_quat(csl_rows[i]))) < 1e-6)
                found = i;
            EXPECT_GE(found, 0) << "[" << h << k << l << "] m " << m << " n " << n;
            if (found >= 0) ++met[found];
          }
      }
  for (int i = 0; i < ncsl; ++i) EXPECT_GT(met[i], 0) << csl_rows[i].name;
}

TEST(CslSigmas, RandomBoundariesAndBoundariesNearEachCslAgainstTheReference) {
  std::mt19937 rng(31);
  std::vector<pair> pairs;
  // Random boundaries (mostly of no Sigma), then ones turned from a random CSL by up to 10
  // degrees about a random axis (every outcome, the a and b of one Sigma side by side).
  for (int i = 0; i < 600; ++i) pairs.push_back(pair_with(random_rotation(rng), rng));
  std::uniform_real_distribution<double> amount(0, 10 * degree);
  for (int i = 0; i < 1400; ++i) {
    const dquat r = csl_quat(csl_rows[i % ncsl]);
    pairs.push_back(pair_with(qmul(about(random_axis(rng), amount(rng)), r), rng));
  }
  const auto truth = truth_of(pairs);
  for (int criterion : criteria) {
    const std::vector<int> seen = check(criterion, 29, pairs, truth, "random");
    // The mixture reaches every outcome: none, low angle and each Sigma.
    for (int s : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29})
      EXPECT_GT(seen[s], 0) << "criterion " << criterion << " never gave sigma " << s;
  }
}

TEST(CslSigmas, ExactCslMisorientationsFromAnyFrameAndEquivalent) {
  std::mt19937 rng(8);
  for (const csl_row& r : csl_rows) {
    std::vector<pair> pairs;
    for (int i = 0; i < 12; ++i) {
      const dquat x = csl_quat(r);
      pairs.push_back(pair_with(i % 2 ? qconj(x) : x, rng));
    }
    for (int criterion : criteria) {
      const outcome o = run(criterion, 29, pairs);
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(o.sigma[i], rule_sigma(r)) << r.name << " pair " << i;
        EXPECT_LE(o.deviation[i], deviation_tolerance) << r.name << " pair " << i;
        EXPECT_GE(o.deviation[i], 0.0f) << r.name << " pair " << i;
      }
    }
  }
}

TEST(CslSigmas, JustInsideAndJustOutsideEachCriterion) {
  std::mt19937 rng(19);
  for (int criterion : criteria)
    for (const csl_row& r : csl_rows) {
      const int sigma = rule_sigma(r);
      const double limit = 15 / std::pow(double(sigma), criterion == 1 ? 0.5 : 5.0 / 6.0);
      // Turned about an axis across the CSL axis, so that the angle only grows and the
      // boundary stays clear of the low-angle limit; the nearest CSL point stays this one.
      const std::array<double, 3> ax = {double(r.h), double(r.k), double(r.l)};
      for (double step : {-0.05, 0.05}) {
        std::vector<pair> pairs;
        for (int i = 0; i < 6; ++i) {
          std::array<double, 3> a = random_axis(rng);
          const double along = (a[0] * ax[0] + a[1] * ax[1] + a[2] * ax[2]) /
                               (ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
          for (int c = 0; c < 3; ++c) a[c] -= along * ax[c];
          pairs.push_back(pair_with(qmul(about(a, (limit + step) * degree), csl_quat(r)), rng));
        }
        const auto truth = truth_of(pairs);
        const outcome o = run(criterion, 29, pairs);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
          const std::string at = std::string(r.name) + " criterion " + std::to_string(criterion) +
                                 (step < 0 ? " inside" : " outside") + " pair " + std::to_string(i);
          const classification c = classify(truth[i], criterion, 29);
          EXPECT_EQ(o.sigma[i], c.sigma) << at;
          if (step < 0) {
            EXPECT_EQ(o.sigma[i], sigma) << at;
            EXPECT_NEAR(o.deviation[i], limit + step, deviation_tolerance) << at;
          } else {
            EXPECT_NE(o.sigma[i], sigma) << at;
            if (c.sigma > 0) {
              EXPECT_NEAR(o.deviation[i], c.deviation, deviation_tolerance) << at;
            }
          }
        }
      }
    }
}

TEST(CslSigmas, OfTwoSigmasMetTheLowerWins) {
  // Under Brandon's criterion the neighbourhoods of some Sigmas overlap: a boundary on the
  // way from one to the nearest form of the other, within both limits, is of the lower.
  struct item {
    int lower, higher;  // rows
    double part;        // how far along from the lower
  };
  // 5 and 29a, 5 and 17a, 9 and 27a, 13a and 17a, 19a and 27a, 7 and 19b.
  const item cases[] = {{1, 19, 0.8}, {1, 8, 0.67},   {3, 17, 0.64},
                        {5, 8, 0.55}, {10, 17, 0.55}, {2, 11, 0.63}};
  std::mt19937 rng(29);
  for (const auto& [lower, higher, part] : cases) {
    const dquat a = csl_quat(csl_rows[lower]);
    // The form S B T (or of B^-1) of the higher one nearest to a.
    dquat b{}, nearest{};
    double best = -1;
    for (const dquat& s : cubic_quats())
      for (const dquat& t : cubic_quats())
        for (const dquat& f : {csl_quat(csl_rows[higher]), qconj(csl_quat(csl_rows[higher]))}) {
          b = qmul(qmul(s, f), t);
          const double c = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
          if (c > best) best = c, nearest = b;
        }
    if (a[0] * nearest[0] + a[1] * nearest[1] + a[2] * nearest[2] + a[3] * nearest[3] < 0)
      for (double& v : nearest) v = -v;
    // a turned part of the way towards it (a point of the arc between the two).
    const double omega = std::acos(best);
    dquat x;
    for (int c = 0; c < 4; ++c)
      x[c] = (std::sin((1 - part) * omega) * a[c] + std::sin(part * omega) * nearest[c]) /
             std::sin(omega);
    const std::vector<pair> pairs = {pair_with(x, rng), pair_with(qconj(x), rng)};
    const auto truth = truth_of(pairs);
    const std::string what = std::string(csl_rows[lower].name) + " and " + csl_rows[higher].name;
    const int s_low = rule_sigma(csl_rows[lower]), s_high = rule_sigma(csl_rows[higher]);
    // Both limits are met, by the reference.
    ASSERT_LE(truth[0].deviation[lower], 15 / std::sqrt(double(s_low))) << what;
    ASSERT_LE(truth[0].deviation[higher], 15 / std::sqrt(double(s_high))) << what;
    const outcome o = run(csl_brandon, 29, pairs);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(o.sigma[i], s_low) << what;
      EXPECT_NEAR(o.deviation[i], truth[i].deviation[lower], deviation_tolerance) << what;
    }
  }
}

TEST(CslSigmas, LowAngleBoundariesComeFirstWithTheDisorientationAngle) {
  // 14.9 degrees about [100] is 1.36 from Sigma 25a (16.26), inside its 3 degrees, yet of
  // Sigma 1; at 15.1 it is Sigma 25. The deviation of Sigma 1 is disorientations' angle.
  struct item {
    std::array<double, 3> axis;
    double angle;  // degrees
    int sigma;
  };
  const item cases[] = {{{1, 0, 0}, 0, 1},     {{1, 2, 3}, 5, 1},     {{1, 0, 0}, 14.9, 1},
                        {{1, 0, 0}, 15.1, 25}, {{0, 1, 1}, 14.99, 1}, {{3, 1, 2}, 0.001, 1},
                        {{1, 1, 1}, 14.95, 1}};
  std::mt19937 rng(2);
  std::vector<pair> pairs;
  for (const item& c : cases) pairs.push_back(pair_with(about(c.axis, c.angle * degree), rng));
  std::vector<quat> a, b;
  for (const pair& p : pairs) a.push_back(p.q1), b.push_back(p.q2);
  std::vector<float> angle(pairs.size());
  int status = -1;
  disorientations(3, int(pairs.size()), a.data(), b.data(), angle.data(), nullptr, status);
  const outcome o = run(csl_brandon, 29, pairs);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(o.sigma[i], cases[i].sigma) << i;
    if (cases[i].sigma == 1) {
      EXPECT_EQ(o.deviation[i], angle[i] * (180.0f / const1)) << i;
      EXPECT_NEAR(o.deviation[i], cases[i].angle, deviation_tolerance) << i;
    }
  }
  EXPECT_NEAR(o.deviation[3], 16.2602 - 15.1, 1e-4);
}

TEST(CslSigmas, MaxSigmaCutsTheSearch) {
  std::mt19937 rng(23);
  std::vector<pair> pairs;
  std::uniform_real_distribution<double> amount(0, 3 * degree);
  for (int i = 0; i < 21 * 8; ++i)
    pairs.push_back(pair_with(
        qmul(about(random_axis(rng), i % 2 ? amount(rng) : 0), csl_quat(csl_rows[i % ncsl])), rng));
  const auto truth = truth_of(pairs);
  for (int criterion : criteria)
    for (int max_sigma : {3, 4, 8, 13, 14, 24, 28}) {
      const std::vector<int> seen = check(criterion, max_sigma, pairs, truth, "cut");
      for (int s = max_sigma + 1; s < 30; ++s) EXPECT_EQ(seen[s], 0);
      EXPECT_GT(seen[0], 0) << "max_sigma " << max_sigma;
    }
  // A Sigma 27 boundary is found up to 27 and 28, and not below.
  const std::vector<pair> one = {pair_with(csl_quat(csl_rows[17]), rng)};
  for (int max_sigma = 3; max_sigma <= 29; ++max_sigma)
    EXPECT_EQ(run(csl_brandon, max_sigma, one).sigma[0], max_sigma >= 27 ? 27 : 0) << max_sigma;
}

TEST(CslSigmas, BadArgumentsWriteNothingAndGoodOnesNothingPastN) {
  std::mt19937 rng(4);
  quat q[4];
  for (int i = 0; i < 4; ++i) q[i] = to_float(random_rotation(rng));
  struct call {
    int criterion, max_sigma, n;
  };
  const call bad[] = {{0, 29, 2}, {3, 29, 2}, {-1, 29, 2}, {1, 2, 2}, {2, 30, 2},
                      {1, 0, 2},  {1, -5, 2}, {1, 29, -1}, {2, 3, -4}};
  for (const auto& [criterion, max_sigma, n] : bad) {
    int sigma[3] = {-7, -7, -7};
    float deviation[3] = {-7, -7, -7};
    int status = 0;
    csl_sigmas(criterion, max_sigma, n, q, q + 2, sigma, deviation, status);
    EXPECT_EQ(status, 1) << criterion << " " << max_sigma << " " << n;
    EXPECT_EQ(sigma[0], -7);
    EXPECT_EQ(deviation[0], -7.0f);
  }
  for (int n : {0, 2}) {
    int sigma[3] = {-7, -7, -7};
    float deviation[3] = {-7, -7, -7};
    int status = -1;
    csl_sigmas(csl_palumbo_aust, 3, n, q, q + 2, sigma, deviation, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sigma[n], -7);
    EXPECT_EQ(deviation[n], -7.0f);
  }
}

TEST(CslSigmas, APairsResultDoesNotDependOnItsPlaceOrOnOtherThreads) {
  std::mt19937 rng(6);
  std::vector<pair> pairs;
  std::uniform_real_distribution<double> amount(0, 9 * degree);
  for (int i = 0; i < 4000; ++i)
    pairs.push_back(
        pair_with(i % 3 ? qmul(about(random_axis(rng), amount(rng)), csl_quat(csl_rows[i % ncsl]))
                        : random_rotation(rng),
                  rng));
  const auto bits = [](const outcome& o) {
    std::vector<std::uint32_t> b;
    for (float d : o.deviation) b.push_back(std::bit_cast<std::uint32_t>(d));
    return b;
  };
  const outcome whole = run(csl_brandon, 29, pairs);
  // One pair at a time (each alone in its group) and the array from an odd start.
  for (std::size_t i = 0; i < pairs.size(); i += 7) {
    const outcome alone = run(csl_brandon, 29, {pairs[i]});
    EXPECT_EQ(alone.sigma[0], whole.sigma[i]) << i;
    EXPECT_EQ(bits(alone)[0], bits(whole)[i]) << i;
  }
  const outcome shifted = run(csl_brandon, 29, std::vector<pair>(pairs.begin() + 3, pairs.end()));
  EXPECT_EQ(shifted.sigma, std::vector<int>(whole.sigma.begin() + 3, whole.sigma.end()));
  const std::vector<std::uint32_t> b = bits(whole);
  EXPECT_EQ(bits(shifted), std::vector<std::uint32_t>(b.begin() + 3, b.end()));

  std::vector<outcome> many(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] { many[t] = run(csl_brandon, 29, pairs); });
  for (auto& t : threads) t.join();
  for (const outcome& o : many) {
    EXPECT_EQ(o.sigma, whole.sigma);
    EXPECT_EQ(bits(o), bits(whole));
  }
}

}  // namespace
