// Speed of the whole-map routines, as rates and as ratios of paired runs made in one go:
// disorientations over arrays of quaternion pairs against disorientation called in a
// loop on the same pairs (from their Euler angles), per class, angles alone and with
// axes, and mean_orientation over cubic grains of 1000. Each round times every case once,
// in turns; the figures are medians over the rounds, and the best round is shown beside.
//
//   whole_map_speed [pairs] [rounds]     (default 1000000 pairs, 9 rounds)
#include <orientation/orientation.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "rounds.hpp"

namespace {

using namespace orientation;
using namespace bench;

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> turn(0.0f, const1 + const1), half(0.0f, const1);
  std::normal_distribution<float> noise(0.0f, 0.02f);
  // Neighbouring points of a map: most pairs a few degrees apart, one in eight random.
  std::vector<euler3> e1(n), e2(n);
  std::vector<quat> q1(n), q2(n);
  for (int i = 0; i < n; ++i) {
    e1[i] = {turn(rng), half(rng), turn(rng)};
    e2[i] = i % 8 ? euler3{e1[i][0] + noise(rng), e1[i][1] + noise(rng), e1[i][2] + noise(rng)}
                  : euler3{turn(rng), half(rng), turn(rng)};
    etoq(e1[i], q1[i]);
    etoq(e2[i], q2[i]);
  }
  std::vector<float> angle(n);
  std::vector<vec3> axis(n);
  // The one-pair loop is slow: it runs on every tenth pair, its rate scaled to match.
  const int loop_n = n / 10;

  std::printf(
      "pairs: %d (the one-pair loop on %d), rounds: %d; millions per second, "
      "median (best)\n",
      n, loop_n, rounds);
  std::printf("class  loop  angles  ratio      with axes  ratio\n");
  for (int code = class_tetragonal; code <= class_orthorhombic; ++code) {
    std::vector<double> loop_rate, fast_rate, axis_rate, fast_ratio, axis_ratio;
    for (int r = 0; r < rounds; ++r) {
      int status = 0;
      const double t_loop = seconds([&] {
        gmatrix g;
        vec3 a;
        float w = 0, sum = 0;
        for (int i = 0; i < loop_n; ++i) {
          disorientation(code, e1[i], e2[i], g, a, w, status);
          sum += w;
        }
        sink = sum;
      });
      const double t_fast = seconds([&] {
        disorientations(code, n, q1.data(), q2.data(), angle.data(), nullptr, status);
        sink = angle[n / 2];
      });
      const double t_axis = seconds([&] {
        disorientations(code, n, q1.data(), q2.data(), angle.data(), axis.data(), status);
        sink = axis[n / 2][0];
      });
      loop_rate.push_back(loop_n / t_loop / 1e6);
      fast_rate.push_back(n / t_fast / 1e6);
      axis_rate.push_back(n / t_axis / 1e6);
      fast_ratio.push_back(fast_rate.back() / loop_rate.back());
      axis_ratio.push_back(axis_rate.back() / loop_rate.back());
    }
    std::printf("%5d %5.2f %7.1f (%5.1f) %5.0f  %7.1f (%5.1f) %5.0f\n", code, median(loop_rate),
                median(fast_rate), best(fast_rate), median(fast_ratio), median(axis_rate),
                best(axis_rate), median(axis_ratio));
  }

  // Cubic grains of 1000 orientations each, within a few degrees of their own centre and
  // each written as a random equivalent.
  const int grain = 1000;
  const int grains = std::max(1, n / grain);
  std::vector<quat> members(std::size_t(grains) * grain);
  symoptab ops;
  int count = 0;
  get_symop(class_cubic, ops, count);
  std::uniform_int_distribution<int> pick(1, count);
  for (int g = 0; g < grains; ++g) {
    const euler3 centre = {turn(rng), half(rng), turn(rng)};
    for (int i = 0; i < grain; ++i) {
      const euler3 e = {centre[0] + noise(rng), centre[1] + noise(rng), centre[2] + noise(rng)};
      gmatrix m, s, t;
      etog(e, m);
      symop(ops, pick(rng), s);
      mtom(s, m, t);
      euler3 f;
      gtoe(t, f);
      etoq(f, members[std::size_t(g) * grain + i]);
    }
  }
  std::vector<double> mean_rate;
  for (int r = 0; r < rounds; ++r) {
    const double t = seconds([&] {
      quat mean;
      float spread = 0, sum = 0;
      int status = 0;
      for (int g = 0; g < grains; ++g) {
        mean_orientation(class_cubic, grain, members.data() + std::size_t(g) * grain, nullptr,
                         mean, &spread, status);
        sum += spread;
      }
      sink = sum;
    });
    mean_rate.push_back(double(grains) * grain / t / 1e6);
  }
  std::printf(
      "mean_orientation, cubic grains of %d with spread: %.1f (%.1f) million "
      "orientations per second\n",
      grain, median(mean_rate), best(mean_rate));
  return 0;
}
