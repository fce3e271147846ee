#include "reconstruct/grain_means.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/square_grid.hpp"
#include "reconstruct/voxel_grid.hpp"
#include "threads/parallel_parts.hpp"

namespace tjmap {

namespace {

/// The points of every grain in file order, grain after grain; a point taken in by
/// dissolving is stored as its index complemented (negative).
struct grain_points {
  std::vector<long> start;  // grain n's points from start[n - 1]
  std::unique_ptr<int[]> index;
};

grain_points list_grain_points(const map_points& points, const std::uint8_t* taken_in,
                               const reconstruction& result, int threads) {
  grain_points list;
  const long ngrains = long(result.grains.size());
  list.start.resize(ngrains + 1);
  list.start[0] = 0;
  for (long g = 0; g < ngrains; ++g) list.start[g + 1] = list.start[g] + result.grains[g].npoints;
  list.index.reset(new int[list.start[ngrains]]);
  const int* grain_of = result.grain_of.data();
  const long n = points.npoints();
  int* index = list.index.get();
  auto store = [&](long begin, long end, long* next) {
    for (long i = begin; i < end; ++i) {
      const int g = grain_of[i];
      if (g == 0) continue;
      index[next[g - 1]++] = (taken_in && taken_in[i]) ? ~int(i) : int(i);
    }
  };
  // In parallel, each part of the points needs a place to start for every grain: the
  // points of the grain in the parts before it. That table is small unless the grains are
  // many; then the points are stored in one pass.
  const long nparts = std::min<long>(std::max(threads, 1), n);
  if (nparts < 2 || ngrains * nparts > n / 4) {
    std::vector<long> next(list.start.begin(), list.start.end() - 1);
    store(0, n, next.data());
    return list;
  }
  std::vector<long> next(std::size_t(ngrains * nparts), 0);  // part k's at k * ngrains
  run_parts(threads, n, [&](int k, long begin, long end) {
    long* count = next.data() + k * ngrains;
    for (long i = begin; i < end; ++i)
      if (grain_of[i] != 0) ++count[grain_of[i] - 1];
  });
  run_parts(threads, ngrains, [&](int, long g0, long g1) {
    for (long g = g0; g < g1; ++g) {
      long place = list.start[g];
      for (long k = 0; k < nparts; ++k) {
        const long count = next[k * ngrains + g];
        next[k * ngrains + g] = place;
        place += count;
      }
    }
  });
  run_parts(threads, n,
            [&](int k, long begin, long end) { store(begin, end, next.data() + k * ngrains); });
  return list;
}

}  // namespace

template <cell_grid Grid>
void describe_grains(const Grid& grid, const map_points& points, const std::uint8_t* taken_in,
                     reconstruction& result, int threads) {
  const grain_points list = list_grain_points(points, taken_in, result, threads);
  std::vector<std::vector<orientation::quat>> own(std::max(threads, 1));
  run_chunks(threads, long(result.grains.size()), 64, [&](int worker, long g0, long g1) {
    std::vector<orientation::quat>& q = own[worker];
    for (long g = g0; g < g1; ++g) {
      grain_record& grain = result.grains[g];
      double sx = 0, sy = 0;
      if (long(q.size()) < grain.npoints) q.resize(grain.npoints);
      int first_own = -1;
      long nown = 0;
      for (long k = list.start[g]; k < list.start[g + 1]; ++k) {
        const int coded = list.index[k];
        const int i = coded < 0 ? ~coded : coded;
        sx += double(grid.x(i));
        sy += double(grid.y(i));
        if (coded < 0) continue;
        if (first_own < 0) first_own = i;
        q[nown++] = points.q[i];
      }
      grain.x = sx / double(grain.npoints);
      grain.y = sy / double(grain.npoints);
      grain.nown = nown;
      // A grain always keeps the points it was made of: only whole grains are taken in.
      grain.phase = points.phase[first_own];
      int status = 0;
      orientation::mean_orientation(points.phase_class[grain.phase], int(nown), q.data(), nullptr,
                                    grain.mean, &grain.spread, status);
    }
  });
}

template void describe_grains(const square_grid&, const map_points&, const std::uint8_t*,
                              reconstruction&, int);
template void describe_grains(const hexagonal_grid&, const map_points&, const std::uint8_t*,
                              reconstruction&, int);
template void describe_grains(const voxel_grid&, const map_points&, const std::uint8_t*,
                              reconstruction&, int);

}  // namespace tjmap
