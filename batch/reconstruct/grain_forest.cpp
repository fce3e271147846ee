#include "reconstruct/grain_forest.hpp"

#include "threads/parallel_parts.hpp"

namespace tjmap {

void flatten(grain_forest& forest, long npoints, int threads) {
  for (int x : forest.linked) {
    const int r = forest.root(x);
    forest.parent[x] = r;
  }
  forest.linked.clear();
  int* parent = forest.parent;
  // Only points below a root or a former root are written; roots and former roots are
  // only read (a former root already points at its root), so the parts do not race.
  run_parts(threads, npoints, [parent](int, long begin, long end) {
    for (long i = begin; i < end; ++i) {
      const int p = parent[i];
      if (p < 0) continue;
      const int pp = parent[p];
      if (pp != p) parent[i] = pp;
    }
  });
}

}  // namespace tjmap
