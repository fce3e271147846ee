// Speed of the grain reconstruction alone, on a map made in memory: a Voronoi
// tessellation of 3000 x 3000 points (9999 grains by default), every point turned by up
// to one degree (--noise), one point in 2000 misindexed and one in 5000 unindexed. reconstruct()
// runs in turns on one thread and on every CPU of the affinity mask (taskset limits
// it); the medians, the points per second and the peak memory it adds are printed.
//
//   reconstruct_speed [--size 3000] [--grains 9999] [--grid 1|0] [--rounds 5] [--noise 1]
//
// --noise is the largest turn of a point in degrees: 30 makes most points a grain of
// their own before dissolving.
#include <orientation/orientation.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "io/usable_cpus.hpp"
#include "nearest_seed.hpp"
#include "random_orientation.hpp"
#include "random_stream.hpp"
#include "reconstruct/reconstruction.hpp"

namespace {

using tjbench::plane_point;
using tjbench::random_stream;

using tjbench::random_orientation;
using tjbench::turned;

/// A square grid of size x size points, step 0.5, or a hexagonal one of size rows of
/// size and size - 1 points by turns.
tjmap::map_points make_map(int size, int ngrains, bool hexagonal, double noise) {
  tjmap::map_points m;
  m.hexagonal = hexagonal;
  m.phase_class = {3};
  const std::int64_t xstep = 50000, ystep = hexagonal ? 43301 : 50000;  // map units x 10^5
  random_stream rng(1);
  std::vector<plane_point> seeds;
  std::vector<orientation::quat> mean;
  for (int s = 0; s < ngrains; ++s) {
    seeds.push_back({std::int64_t(rng.below(std::uint64_t(size) * xstep)),
                     std::int64_t(rng.below(std::uint64_t(size) * ystep))});
    mean.push_back(random_orientation(rng));
  }
  const tjbench::nearest_seed nearest(seeds, std::int64_t(size) * xstep,
                                      std::int64_t(size) * ystep);
  const long npoints = long(size) * size;
  m.q.reserve(npoints);
  m.x.reserve(npoints);
  m.y.reserve(npoints);
  m.row_start.push_back(0);
  for (int r = 0; r < size; ++r) {
    const bool shifted = hexagonal && r % 2 == 1;
    m.row_offset.push_back(shifted ? 1 : 0);
    for (int c = 0; c < size - (shifted ? 1 : 0); ++c) {
      const plane_point p{c * xstep + (shifted ? xstep / 2 : 0), r * ystep};
      m.x.push_back(float(double(p.x) * 1e-5));
      m.y.push_back(float(double(p.y) * 1e-5));
      const std::uint64_t roll = rng.below(10000);
      m.q.push_back(roll < 5 ? random_orientation(rng)
                             : turned(mean[nearest.find(p)], noise * M_PI / 180, rng));
      m.indexed.push_back(roll >= 5 && roll < 7 ? 0 : 1);
    }
    m.row_start.push_back(long(m.q.size()));
  }
  m.phase.assign(m.q.size(), 0);
  return m;
}

long status_kib(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}

/// Every field of two results the same, bit for bit.
bool identical(const tjmap::reconstruction& a, const tjmap::reconstruction& b) {
  auto same = [](const auto& u, const auto& v) {
    return u.size() == v.size() && std::memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0;
  };
  if (a.grain_of != b.grain_of || a.nunindexed != b.nunindexed || a.ndissolved != b.ndissolved ||
      a.grains.size() != b.grains.size() || !same(a.segments, b.segments) ||
      a.junctions.size() != b.junctions.size())
    return false;
  for (std::size_t g = 0; g < a.grains.size(); ++g) {
    const tjmap::grain_record &p = a.grains[g], &q = b.grains[g];
    if (p.first_point != q.first_point || p.npoints != q.npoints || p.nown != q.nown ||
        p.phase != q.phase || std::memcmp(&p.x, &q.x, sizeof p.x) != 0 ||
        std::memcmp(&p.y, &q.y, sizeof p.y) != 0 || !same(p.mean, q.mean) ||
        std::memcmp(&p.spread, &q.spread, sizeof p.spread) != 0)
      return false;
  }
  for (std::size_t k = 0; k < a.junctions.size(); ++k)
    if (std::memcmp(&a.junctions[k].x, &b.junctions[k].x, 2 * sizeof(double)) != 0 ||
        a.junctions[k].grains != b.junctions[k].grains)
      return false;
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int size = 3000, ngrains = 9999, rounds = 5;
  double noise = 1;
  bool hexagonal = false;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string opt = argv[k];
    const int value = std::atoi(argv[k + 1]);
    if (opt == "--size")
      size = value;
    else if (opt == "--grains")
      ngrains = value;
    else if (opt == "--grid")
      hexagonal = value == 0;
    else if (opt == "--rounds")
      rounds = value;
    else if (opt == "--noise")
      noise = std::atof(argv[k + 1]);
  }
  const tjmap::map_points map = make_map(size, ngrains, hexagonal, noise);
  const double npoints = double(map.npoints());
  const int cpus = tjmap::usable_cpus();
  std::printf("%s grid, %.0f points, %d seeds; threads 1 and %d\n",
              hexagonal ? "hexagonal" : "square", npoints, ngrains, cpus);

  std::vector<double> one, all;
  long peak_kib = 0;
  tjmap::reconstruction first;  // of one thread, in the first round
  bool same = true;
  for (int round = 0; round < rounds; ++round)
    for (int threads : {1, cpus}) {
      std::ofstream("/proc/self/clear_refs") << "5";  // the peak resident size starts anew
      const long before = status_kib("VmRSS:");
      const auto t0 = std::chrono::steady_clock::now();
      const tjmap::reconstruction r = tjmap::reconstruct(map, {10 * float(M_PI) / 180, 5, threads});
      const auto t1 = std::chrono::steady_clock::now();
      peak_kib = std::max(peak_kib, status_kib("VmHWM:") - before);
      (threads == 1 ? one : all).push_back(std::chrono::duration<double>(t1 - t0).count());
      if (round == 0 && threads == 1) {
        std::printf("grains %zu, dissolved %ld, unindexed %ld, junctions %zu, segments %zu\n",
                    r.grains.size(), r.ndissolved, r.nunindexed, r.junctions.size(),
                    r.segments.size());
        first = r;
      } else {
        same = same && identical(first, r);
      }
    }
  std::printf("1 thread:   median %.3f s, %.1f million points/s\n", median(one),
              npoints / median(one) * 1e-6);
  std::printf("%d threads: median %.3f s, %.1f million points/s (%.1f times one thread)\n", cpus,
              median(all), npoints / median(all) * 1e-6, median(one) / median(all));
  std::printf("every result identical to the first on one thread: %s\n", same ? "yes" : "NO");
  std::printf("peak memory added by a reconstruction (result included): %.1f bytes per point\n",
              double(peak_kib) * 1024 / npoints);
}
