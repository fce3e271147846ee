// Speed of the misorientation searches, as ratios of paired runs made in one go:
// the unpruned searches (tests/orientation/search_reference.hpp) over the library's
// disg and disgfz, and disg over disorientation, on the same random cubic pairs.
// Each round times every routine once over all pairs, in turns; the figures are the
// medians over the rounds of the per-round ratios.
//
//   search_speed [pairs] [rounds]     (default 20000 pairs, 15 rounds)
#include <orientation/orientation.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "orientation/search_reference.hpp"

namespace {

using namespace orientation;
using clock_type = std::chrono::steady_clock;

struct pair_of {
  euler3 e1, e2;
};

std::vector<float> sinks;  // results land here so that no call is optimised away

template <class F>
double seconds(const std::vector<pair_of>& pairs, F&& f) {
  float sum = 0.0f;
  const auto start = clock_type::now();
  for (const auto& p : pairs) sum += f(p);
  const auto stop = clock_type::now();
  sinks.push_back(sum);
  return std::chrono::duration<double>(stop - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int npairs = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> turn(0.0f, const1 + const1), half(0.0f, const1);
  std::vector<pair_of> pairs(npairs);
  for (auto& p : pairs) {
    p.e1 = {turn(rng), half(rng), turn(rng)};
    p.e2 = {turn(rng), half(rng), turn(rng)};
  }
  symoptab t;
  int count = 0;
  get_symop(class_cubic, t, count);
  // The unpruned searches are slow: they run on every tenth pair, and their times
  // are scaled by ten.
  std::vector<pair_of> some;
  for (int n = 0; n < npairs; n += 10) some.push_back(pairs[n]);
  const double scale = double(pairs.size()) / double(some.size());

  gmatrix g;
  vec3 axis;
  float angle;
  int status;
  const auto old_disg = [&](const pair_of& p) {
    reference::disg(t, count, p.e1, p.e2, g, axis, angle);
    return angle;
  };
  const auto new_disg = [&](const pair_of& p) {
    disg(t, count, p.e1, p.e2, g, axis, angle);
    return angle;
  };
  const auto old_disgfz = [&](const pair_of& p) {
    reference::disgfz(t, count, p.e1, p.e2, g, axis, angle);
    return angle;
  };
  const auto new_disgfz = [&](const pair_of& p) {
    disgfz(t, count, p.e1, p.e2, g, axis, angle);
    return angle;
  };
  const auto new_disorientation = [&](const pair_of& p) {
    disorientation(3, p.e1, p.e2, g, axis, angle, status);
    return angle;
  };

  std::vector<double> r_disg, r_disgfz, r_dis_new, r_dis_old;
  std::vector<double> t_old, t_new, t_dis;
  for (int r = 0; r < rounds; ++r) {
    const double a = seconds(some, old_disg) * scale;
    const double b = seconds(pairs, new_disg);
    const double c = seconds(some, old_disgfz) * scale;
    const double d = seconds(pairs, new_disgfz);
    const double e = seconds(pairs, new_disorientation);
    r_disg.push_back(a / b);
    r_disgfz.push_back(c / d);
    r_dis_new.push_back(b / e);
    r_dis_old.push_back(a / e);
    t_old.push_back(a / npairs * 1e6);
    t_new.push_back(b / npairs * 1e6);
    t_dis.push_back(e / npairs * 1e6);
  }
  std::printf("random cubic pairs: %d, rounds: %d (medians)\n", npairs, rounds);
  std::printf("unpruned disg / disg                  %7.1f\n", median(r_disg));
  std::printf("unpruned disgfz / disgfz              %7.1f\n", median(r_disgfz));
  std::printf("unpruned disg / disorientation        %7.1f\n", median(r_dis_old));
  std::printf("disg / disorientation                 %7.1f\n", median(r_dis_new));
  std::printf(
      "(per pair, this machine: unpruned disg %.2f us, disg %.2f us, "
      "disorientation %.3f us)\n",
      median(t_old), median(t_new), median(t_dis));
  return sinks.empty() ? 1 : 0;
}
