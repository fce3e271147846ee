/*
 * Turns a flat forest of parent links into consecutive grain numbers, in passes over the points
 * that are split into parts. Roots are counted per part, the running sums give each part its first
 * record, and parents are then replaced by numbers in place.
 */
#include "reconstruct/grain_numbering.hpp"

#include <algorithm>
#include <vector>

#include "threads/parallel_parts.hpp"

namespace tjmap {

void number_grains(const map_points& points, grain_forest& forest, reconstruction& result,
                   int threads) {
  const long n = points.npoints();
  int* parent = forest.parent;
  int* size = forest.size.get();
  const int nparts = int(std::max(1L, std::min<long>(std::max(threads, 1), n)));
  // Counts sit one place up, so counts 3 and 2 sum to 0, 3, 5: part 1 starts at record 3.
  std::vector<long> roots(nparts + 1, 0), unindexed(nparts, 0);
  run_parts(threads, n, [&](int k, long begin, long end) {
    for (long i = begin; i < end; ++i) {
      if (parent[i] == i) ++roots[k + 1];
      if (parent[i] < 0) ++unindexed[k];
    }
  });
  for (int k = 0; k < nparts; ++k) {
    roots[k + 1] += roots[k];
    result.nunindexed += unindexed[k];
  }
  result.grains.assign(roots[nparts], grain_record{});
  // The size at a root becomes its number, once its record holds the size.
  run_parts(threads, n, [&](int k, long begin, long end) {
    long g = roots[k];
    for (long i = begin; i < end; ++i) {
      if (parent[i] != i) continue;
      grain_record& grain = result.grains[g++];
      grain.first_point = i;
      grain.npoints = size[i];
      size[i] = int(g);
    }
  });
  // Needs its own pass, since a point's root may lie in another part.
  run_parts(threads, n, [&](int, long begin, long end) {
    for (long i = begin; i < end; ++i) parent[i] = parent[i] < 0 ? 0 : size[parent[i]];
  });
}

}  // namespace tjmap
