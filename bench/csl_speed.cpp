// Speed of csl_sigmas on one CPU, in pairs per second, beside disorientations of the cubic
// class on the same pairs, for three kinds of pairs: random orientations (the boundaries
// of an untextured polycrystal, most of them high-angle and of no Sigma), neighbouring
// points of a map (seven in eight a few degrees apart, one random) and boundaries within
// 10 degrees of a CSL misorientation (each search goes its whole way, and many find one).
// Each round times every case once, in turns; the figures are medians over the rounds,
// and the best round is shown beside.
//
//   csl_speed [pairs] [rounds]     (default 1000000 pairs, 9 rounds)
#include <orientation/orientation.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "rounds.hpp"

namespace {

using namespace orientation;
using namespace bench;

quat unit(float w, float x, float y, float z) {
  const float n = std::sqrt(w * w + x * x + y * y + z * z);
  return {w / n, x / n, y / n, z / n};
}

quat times(const quat& a, const quat& b) {
  return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
          a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
          a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3],
          a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1]};
}

struct pairs {
  const char* name;
  std::vector<quat> q1, q2;
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
  std::mt19937 rng(7);
  std::normal_distribution<float> normal(0.0f, 1.0f), noise(0.0f, 0.02f);
  std::uniform_real_distribution<float> within(0.0f, 10.0f * const1 / 180.0f);
  const auto random_quat = [&] { return unit(normal(rng), normal(rng), normal(rng), normal(rng)); };
  // Some CSL misorientations (m, n h, n k, n l): Sigma 3, 5, 9, 11, 13b, 15, 21b, 29a.
  const quat csl[] = {unit(3, 1, 1, 1), unit(3, 1, 0, 0), unit(4, 1, 1, 0), unit(3, 1, 1, 0),
                      unit(7, 1, 1, 1), unit(5, 2, 1, 0), unit(6, 2, 1, 1), unit(5, 2, 0, 0)};
  pairs kinds[3] = {{"random", {}, {}}, {"map neighbours", {}, {}}, {"near a CSL", {}, {}}};
  for (int i = 0; i < n; ++i) {
    const quat a = random_quat();
    kinds[0].q1.push_back(a);
    kinds[0].q2.push_back(random_quat());
    kinds[1].q1.push_back(a);
    kinds[1].q2.push_back(
        i % 8 ? unit(a[0] + noise(rng), a[1] + noise(rng), a[2] + noise(rng), a[3] + noise(rng))
              : random_quat());
    // q2 = (turn x)^-1 q1: the misorientation q1 q2^-1 is x, a CSL turned a little.
    const float w = within(rng);
    const quat axis = unit(0, normal(rng), normal(rng), normal(rng));
    const quat turn = {std::cos(w / 2), std::sin(w / 2) * axis[1], std::sin(w / 2) * axis[2],
                       std::sin(w / 2) * axis[3]};
    const quat x = times(turn, csl[i % 8]);
    kinds[2].q1.push_back(a);
    kinds[2].q2.push_back(times({x[0], -x[1], -x[2], -x[3]}, a));
  }
  std::vector<int> sigma(n);
  std::vector<float> deviation(n), angle(n);

  std::printf("pairs: %d, rounds: %d; millions of pairs per second, median (best)\n", n, rounds);
  std::printf("%-16s %16s %16s %16s   found (Brandon)\n", "pairs", "disorientations", "csl Brandon",
              "csl Palumbo-Aust");
  for (const pairs& k : kinds) {
    std::vector<double> plain, brandon, palumbo;
    int status = 0;
    for (int r = 0; r < rounds; ++r) {
      plain.push_back(n / 1e6 / seconds([&] {
                        disorientations(3, n, k.q1.data(), k.q2.data(), angle.data(), nullptr,
                                        status);
                        sink = angle[n / 2];
                      }));
      brandon.push_back(n / 1e6 / seconds([&] {
                          csl_sigmas(csl_brandon, 29, n, k.q1.data(), k.q2.data(), sigma.data(),
                                     deviation.data(), status);
                          sink = deviation[n / 2];
                        }));
      palumbo.push_back(n / 1e6 / seconds([&] {
                          csl_sigmas(csl_palumbo_aust, 29, n, k.q1.data(), k.q2.data(),
                                     sigma.data(), deviation.data(), status);
                          sink = deviation[n / 2];
                        }));
    }
    csl_sigmas(csl_brandon, 29, n, k.q1.data(), k.q2.data(), sigma.data(), deviation.data(),
               status);
    const long found = std::count_if(sigma.begin(), sigma.end(), [](int s) { return s > 1; });
    const long low = std::count(sigma.begin(), sigma.end(), 1);
    std::printf(
        "%-16s %7.1f (%6.1f) %7.1f (%6.1f) %7.1f (%6.1f)   %4.1f %% of a Sigma, %4.1f %% low\n",
        k.name, median(plain), best(plain), median(brandon), best(brandon), median(palumbo),
        best(palumbo), 100.0 * found / n, 100.0 * low / n);
  }
  return 0;
}
