// Speed of the reconstruction of a volume alone, in memory: a Voronoi tessellation of a box
// of 500 x 500 x 200 voxels (5000 grains by default), every voxel turned by up to one
// degree (--noise), one voxel in 2000 misindexed and one in 5000 unindexed. The grains
// (reconstruct_volume), each section's tally of them and the triple lines and quadruple
// points (find_volume_junctions) run in turns on one thread and on every CPU of the
// affinity mask (taskset limits it); the medians, the voxels per second, whether every
// result was the same as the first on one thread, and the peak memory it adds are printed.
//
//   volume_speed [--size 500] [--sections 200] [--grains 5000] [--rounds 3] [--noise 1]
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
#include "nearest_seed_3d.hpp"
#include "random_orientation.hpp"
#include "random_stream.hpp"
#include "reconstruct/volume.hpp"
#include "reconstruct/volume_junctions.hpp"
#include "reconstruct/volume_sections.hpp"
#include "rounds.hpp"

namespace {

using tjbench::random_stream;
using tjbench::space_point;

using tjbench::random_orientation;
using tjbench::turned;

// The coordinates x and y hold one section only, columns * rows entries with the column running
// fastest, while voxels covers the whole box. grid() hands over pointers into these two vectors,
// so they must stay alive and unresized while a grid made from them is in use.
struct volume {
  long columns, rows, sections;
  tjmap::map_points voxels;
  std::vector<double> x, y;
  tjmap::voxel_grid grid() const {
    return tjmap::voxel_grid(columns, rows, sections, x.data(), y.data());
  }
};

volume make_volume(long size, long sections, int ngrains, double noise) {
  volume v{size, size, sections, {}, {}, {}};
  // There is one phase, with code 3, which is class_cubic in orientation.hpp; every voxel is given
  // phase 0 below.
  v.voxels.phase_class = {3};
  // The fixed seed makes the volume repeatable: the same options give the same draws, as long as
  // the order of the draws below is kept.
  random_stream rng(1);
  // These are the last indices along each axis, not the lengths: 499, 499, 199 for the default
  // box.
  const std::int64_t box[3] = {size - 1, size - 1, sections - 1};
  std::vector<space_point> seeds;
  std::vector<orientation::quat> mean;
  for (int s = 0; s < ngrains; ++s) {
    // Braces evaluate their elements from left to right, so the three draws come in a fixed order:
    // column, row, section.
    seeds.push_back({std::int64_t(rng.below(std::uint64_t(size))),
                     std::int64_t(rng.below(std::uint64_t(size))),
                     std::int64_t(rng.below(std::uint64_t(sections)))});
    mean.push_back(random_orientation(rng));
  }
  const tjbench::nearest_seed_3d nearest(seeds, box);
  const std::size_t n = std::size_t(size * size * sections);
  v.voxels.q.resize(n);
  v.voxels.phase.assign(n, 0);
  v.voxels.indexed.resize(n);
  // i follows the loops as c + size * (j + size * k). With size 500, column 2 of row 1 in section
  // 0 is voxel 502.
  std::size_t i = 0;
  for (long k = 0; k < sections; ++k)
    for (long j = 0; j < size; ++j)
      for (long c = 0; c < size; ++c, ++i) {
        // One roll decides both defects, so they never fall on the same voxel: 0 to 4 gives a
        // random orientation (5 in 10000, one in 2000), 5 and 6 mark the voxel unindexed (one in
        // 5000). An unindexed voxel still gets the turned orientation of its grain.
        const std::uint64_t roll = rng.below(10000);
        v.voxels.q[i] =
            roll < 5 ? random_orientation(rng)
                     : turned(mean[std::size_t(nearest.find({c, j, k}))], noise * M_PI / 180, rng);
        v.voxels.indexed[i] = roll >= 5 && roll < 7 ? 0 : 1;
      }
  for (long j = 0; j < size; ++j)
    for (long c = 0; c < size; ++c) {
      v.x.push_back(0.5 * double(c));
      v.y.push_back(0.5 * double(j));
    }
  return v;
}

// Returns the number after key on the first line that starts with it, or -1 when there is none.
// atol skips the blanks and stops at the unit, so "VmRSS:   2048 kB" gives 2048.
long status_kib(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}

struct result {
  tjmap::reconstruction grains;
  std::vector<tjmap::section_tally> tallies;
  tjmap::volume_junctions junctions;
};

/// Every field of two results the same, bit for bit.
bool identical(const result& a, const result& b) {
  // Comparing bytes is stricter than == for floating-point values: 0 and -0 differ, while a NaN
  // equals its own bit pattern. It sees only the object itself, so it must not be given a vector
  // or anything else that points to its data.
  auto bits = [](const auto& u, const auto& v) { return std::memcmp(&u, &v, sizeof u) == 0; };
  const auto &ga = a.grains.grains, &gb = b.grains.grains;
  // The sizes have to agree before the loops below, which index b with the counts of a.
  if (a.grains.grain_of != b.grains.grain_of || a.grains.ndissolved != b.grains.ndissolved ||
      ga.size() != gb.size() || a.tallies.size() != b.tallies.size() ||
      a.junctions.vertices != b.junctions.vertices ||
      a.junctions.lines.size() != b.junctions.lines.size() ||
      a.junctions.points.size() != b.junctions.points.size() ||
      a.junctions.four_grain_edges != b.junctions.four_grain_edges)
    return false;
  for (std::size_t g = 0; g < ga.size(); ++g)
    if (ga[g].first_point != gb[g].first_point || ga[g].npoints != gb[g].npoints ||
        ga[g].nown != gb[g].nown || ga[g].phase != gb[g].phase || !bits(ga[g].x, gb[g].x) ||
        !bits(ga[g].y, gb[g].y) || !bits(ga[g].mean, gb[g].mean) ||
        !bits(ga[g].spread, gb[g].spread))
      return false;
  for (std::size_t k = 0; k < a.tallies.size(); ++k) {
    const auto &ta = a.tallies[k].grains, &tb = b.tallies[k].grains;
    if (ta.size() != tb.size()) return false;
    for (std::size_t g = 0; g < ta.size(); ++g)
      if (ta[g].grain != tb[g].grain || ta[g].npoints != tb[g].npoints ||
          ta[g].first_point != tb[g].first_point || !bits(ta[g].x, tb[g].x) ||
          !bits(ta[g].y, tb[g].y))
        return false;
  }
  // Lines and points are matched by position, so the same junctions listed in another order count
  // as a difference.
  for (std::size_t l = 0; l < a.junctions.lines.size(); ++l) {
    const auto &la = a.junctions.lines[l], &lb = b.junctions.lines[l];
    if (!bits(la.grains, lb.grains) || !bits(la.along, lb.along) || la.first != lb.first ||
        la.nvertices != lb.nvertices || la.direction != lb.direction || la.closed != lb.closed)
      return false;
  }
  for (std::size_t p = 0; p < a.junctions.points.size(); ++p) {
    const auto &pa = a.junctions.points[p], &pb = b.junctions.points[p];
    if (pa.vertex != pb.vertex || pa.ngrains != pb.ngrains || !bits(pa.grains, pb.grains))
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long size = 500, sections = 200;
  int ngrains = 5000, rounds = 3;
  double noise = 1;
  // Options are read in pairs, so a last word without a value is ignored, and an unknown option is
  // skipped together with its value.
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string opt = argv[k];
    if (opt == "--size")
      size = std::atol(argv[k + 1]);
    else if (opt == "--sections")
      sections = std::atol(argv[k + 1]);
    else if (opt == "--grains")
      ngrains = std::atoi(argv[k + 1]);
    else if (opt == "--rounds")
      rounds = std::atoi(argv[k + 1]);
    else if (opt == "--noise")
      noise = std::atof(argv[k + 1]);
  }
  const volume v = make_volume(size, sections, ngrains, noise);
  const double nvoxels = double(v.voxels.npoints());
  const int cpus = tjmap::usable_cpus();
  std::printf("%ld x %ld x %ld voxels, %d seeds; threads 1 and %d\n", size, size, sections, ngrains,
              cpus);
  std::vector<double> one, all;
  long peak_kib = 0;
  result first;
  bool same = true;
  for (int round = 0; round < rounds; ++round)
    for (int threads : {1, cpus}) {
      // The temporary stream is flushed and closed at the end of this statement, so the reset is
      // done before the memory is read on the next line.
      std::ofstream("/proc/self/clear_refs") << "5";  // the peak resident size starts anew
      const long before = status_kib("VmRSS:");
      // Created after the baseline reading, so its memory counts as added, and freed at the end of
      // each pass unless it is moved into first.
      result r;
      // The order is fixed: the tallies and the junctions both read the grain_of that
      // reconstruct_volume fills, and the tallies need the number of grains too.
      const double s = bench::seconds([&] {
        tjmap::reconstruct_volume(v.grid(), v.voxels, {10 * float(M_PI) / 180, 5, threads},
                                  r.grains);
        r.tallies = tjmap::tally_sections(v.grid(), r.grains.grain_of.data(),
                                          long(r.grains.grains.size()), threads);
        r.junctions = tjmap::find_volume_junctions(v.grid(), r.grains.grain_of.data(), threads);
      });
      // This keeps the largest growth over all runs, whatever their thread count, not a median.
      peak_kib = std::max(peak_kib, status_kib("VmHWM:") - before);
      (threads == 1 ? one : all).push_back(s);
      if (round == 0 && threads == 1) {
        std::printf(
            "grains %zu, dissolved %ld, no grain %ld, triple lines %zu, four-grain "
            "edges %ld, quadruple points %zu\n",
            r.grains.grains.size(), r.grains.ndissolved, r.grains.nunindexed,
            r.junctions.lines.size(), r.junctions.four_grain_edges, r.junctions.points.size());
        // The move comes after the printing, which still reads r, and spares a second copy of the
        // large arrays.
        first = std::move(r);
      } else {
        // Once false, same stays false, and the remaining comparisons are skipped. They run
        // outside the timed call and after the peak is read, so they affect neither figure of this
        // run.
        same = same && identical(first, r);
      }
    }
  // The median is the element at size / 2 after sorting, so an even number of rounds gives the
  // upper of the two middle times. The rate comes from that time: 50 million voxels in 10 s print
  // as 5.0.
  std::printf("1 thread:   median %.3f s, %.1f million voxels/s\n", bench::median(one),
              nvoxels / bench::median(one) * 1e-6);
  // The speed-up is the ratio of the two medians, not the median of per-round ratios.
  std::printf("%d threads: median %.3f s, %.1f million voxels/s (%.1f times one thread)\n", cpus,
              bench::median(all), nvoxels / bench::median(all) * 1e-6,
              bench::median(one) / bench::median(all));
  std::printf("every result identical to the first on one thread: %s\n", same ? "yes" : "NO");
  // KiB are turned into bytes first: 1000000 KiB over 50 million voxels print as 20.5.
  std::printf("peak memory added (results included): %.1f bytes per voxel\n",
              double(peak_kib) * 1024 / nvoxels);
}
