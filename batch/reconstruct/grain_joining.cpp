#include "reconstruct/grain_joining.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/neighbour_similarity.hpp"
#include "threads/parallel_parts.hpp"
#include "reconstruct/square_grid.hpp"
#include "reconstruct/voxel_grid.hpp"

namespace tjmap {

namespace {

/// The forest of one band of rows while it is joined: links go to the smaller root.
struct band_forest {
  int* parent;
  int root(int x) const {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  void operator()(int a, int b) const {
    a = root(a);
    b = root(b);
    if (a < b)
      parent[b] = a;
    else if (b < a)
      parent[a] = b;
  }
};

/// Joins the points of rows [r0, r1) among themselves, into a forest of the band's own
/// points, flattened, with the sizes at its roots; the joined pairs with rows before the
/// band go to border.
template <cell_grid Grid>
void join_band(const Grid& grid, const map_points& points, float threshold, long r0, long r1,
               grain_forest& forest, std::vector<std::pair<int, int>>& border) {
  int* parent = forest.parent;
  int* size = forest.size.get();
  const long begin = grid.row_begin(r0), end = grid.row_begin(r1);
  for (long i = begin; i < end; ++i) parent[i] = points.indexed[i] ? int(i) : -1;

  band_forest unite{parent};
  neighbour_similarity similar(points, threshold);
  std::vector<std::pair<int, int>> later;
  // A row's pairs within it come first, in index order (the pairs of a run of one phase
  // are of one class), while every point of the row is still a root of its own: each
  // point joined to its left neighbour goes straight under the root of that one's run.
  auto join_right = [parent](int i, int j) { parent[j] = parent[i]; };
  auto keep = [&border](int a, int b) { border.emplace_back(a, b); };
  for (long r = r0; r < r1; ++r) {
    similar.test_run(grid.row_begin(r), grid.row_end(r), join_right);
    similar.flush(join_right);
    // The pairs with earlier rows of the band, whose runs of joined points are joined
    // already: only pairs between points not joined yet are tested, at first one of each
    // run of pairs between the same two grains, then those of the rest still not joined.
    // Points of a run share their parent, and so their root: it is looked up once per run
    // (a root found before a batch's unions may be a former root; it then only costs a
    // test).
    int last_a = -1, last_b = -1;
    int parent_i = -2, root_i = -1, parent_j = -2, root_j = -1;
    auto root_of = [&](int x, int& known_parent, int& known_root) {
      if (parent[x] != known_parent) {
        known_parent = parent[x];
        known_root = unite.root(x);
      }
      return known_root;
    };
    later.clear();
    grid.for_each_link_back(r, [&](const row_link& link) {
      if (link.row < r0) return;
      for_each_linked_pair(grid, r, link, [&](long i, long j) {
        if (!similar.may_join(i) || !similar.may_join(j)) return;
        const int a = root_of(int(i), parent_i, root_i), b = root_of(int(j), parent_j, root_j);
        if (a == b) return;
        if (a == last_a && b == last_b) {
          later.emplace_back(int(i), int(j));
          return;
        }
        last_a = a;
        last_b = b;
        similar.test(int(i), int(j), unite);
      });
    });
    similar.flush(unite);
    parent_i = parent_j = -2;
    for (auto [i, j] : later)
      if (root_of(i, parent_i, root_i) != root_of(j, parent_j, root_j)) similar.test(i, j, unite);
    similar.flush(unite);
    // The pairs with rows of the bands before, joined when the bands are stitched.
    grid.for_each_link_back(r, [&](const row_link& link) {
      if (link.row >= r0) return;
      for_each_linked_pair(grid, r, link, [&](long i, long j) {
        if (similar.may_join(i) && similar.may_join(j)) similar.test(int(i), int(j), keep);
      });
    });
    similar.flush(keep);
  }

  // Every parent has a smaller index, so in index order a point's parent already points
  // at its root.
  for (long i = begin; i < end; ++i) size[i] = 0;
  for (long i = begin; i < end; ++i) {
    if (parent[i] < 0) continue;
    parent[i] = parent[parent[i]];
    ++size[parent[i]];
  }
}

}  // namespace

template <cell_grid Grid>
grain_forest join_points(const Grid& grid, const map_points& points, float threshold, int threads,
                         int* parent) {
  grain_forest forest;
  forest.parent = parent;
  forest.size.reset(new int[points.npoints()]);
  std::vector<std::vector<std::pair<int, int>>> borders(std::max(threads, 1));
  const int nbands = run_parts(threads, grid.nrows(), [&](int k, long r0, long r1) {
    join_band(grid, points, threshold, r0, r1, forest, borders[k]);
  });
  for (int k = 1; k < nbands; ++k)
    for (auto [a, b] : borders[k]) {
      const int ra = forest.root(a), rb = forest.root(b);
      if (ra != rb) forest.link(ra, rb);
    }
  flatten(forest, points.npoints(), threads);
  return forest;
}

template grain_forest join_points(const square_grid&, const map_points&, float, int, int*);
template grain_forest join_points(const hexagonal_grid&, const map_points&, float, int, int*);
template grain_forest join_points(const voxel_grid&, const map_points&, float, int, int*);

}  // namespace tjmap
