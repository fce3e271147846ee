#include "reconstruct/grain_joining.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "reconstruct/grid_cells.hpp"
#include "reconstruct/parallel_parts.hpp"

namespace tjmap {

namespace {

constexpr int batch_pairs = 512;  // neighbour pairs tested in one call

/// Neighbour pairs of one class waiting for their disorientation test.
struct pair_batch {
  std::array<orientation::quat, batch_pairs> q1, q2;
  std::array<int, batch_pairs> a, b;
  std::array<unsigned char, batch_pairs> below;
  int n = 0;
};

/// The pairs of neighbouring points of one band of rows, tested in batches per class;
/// every pair found joined goes to a sink.
class pair_tester {
 public:
  pair_tester(const map_points& points, float threshold) : points_(points), threshold_(threshold) {}

  /// Queues the pair (a, b) when both points may belong to a grain and have one phase.
  template <class Sink>
  void add(int a, int b, Sink& sink) {
    const auto* indexed = points_.indexed.data();
    if (!indexed[b]) return;
    const int phase = points_.phase[a];
    if (points_.phase[b] != phase) return;
    const int code = points_.phase_class[phase];
    if (code < 1 || code > orientation::class_count) return;  // an unknown class joins nothing
    pair_batch& batch = batches_[code - 1];
    batch.q1[batch.n] = points_.q[a];
    batch.q2[batch.n] = points_.q[b];
    batch.a[batch.n] = a;
    batch.b[batch.n] = b;
    if (++batch.n == batch_pairs) flush(code, sink);
  }

  /// Tests every queued pair.
  template <class Sink>
  void flush_all(Sink& sink) {
    for (int code = 1; code <= orientation::class_count; ++code) flush(code, sink);
  }

 private:
  template <class Sink>
  void flush(int code, Sink& sink) {
    pair_batch& batch = batches_[code - 1];
    if (batch.n == 0) return;
    int status = 0;
    orientation::disorientations_below(code, batch.n, batch.q1.data(), batch.q2.data(), threshold_,
                                       batch.below.data(), status);
    for (int k = 0; k < batch.n; ++k)
      if (batch.below[k]) sink(batch.a[k], batch.b[k]);
    batch.n = 0;
  }

  const map_points& points_;
  float threshold_;
  std::array<pair_batch, orientation::class_count> batches_;
};

/// Calls f(i, j) for every point i of row r and its neighbour j in row r + 1: on a
/// hexagonal grid first all those at one half step to the left, then to the right.
template <class F>
void for_each_pair_down(const grid_cells& cells, long r, F&& f) {
  const long len = cells.row_end(r) - cells.row_begin(r);
  const long next_len = cells.row_end(r + 1) - cells.row_begin(r + 1);
  static constexpr int hexagonal_sides[] = {-1, 1}, square_side[] = {0};
  const int* sides = cells.hexagonal() ? hexagonal_sides : square_side;
  for (int k = 0; k < (cells.hexagonal() ? 2 : 1); ++k) {
    // Point c of row r lies beside point c + shift of row r + 1.
    const long d = cells.row_offset(r) + sides[k] - cells.row_offset(r + 1);
    if (d & 1) continue;
    const long shift = d / 2;
    const long c0 = std::max(0L, -shift), c1 = std::min(len, next_len - shift);
    for (long c = c0; c < c1; ++c) f(cells.row_begin(r) + c, cells.row_begin(r + 1) + c + shift);
  }
}

/// The pairs of each row with its right neighbours, tested where the points lie, a run
/// at a time, without being copied (for maps whose phases all have one class); the pairs
/// that may not join (a point in no grain, two phases) are passed over after the test.
class row_tester {
 public:
  row_tester(const map_points& points, float threshold, int code)
      : points_(points), threshold_(threshold), code_(code) {}

  /// Tests point i with point i + 1 for i in [begin, end - 1).
  template <class Sink>
  void within_row(long begin, long end, Sink& sink) {
    const auto* indexed = points_.indexed.data();
    const auto* phase = points_.phase.data();
    for (long k = begin; k + 1 < end; k += batch_pairs) {
      const int m = int(std::min<long>(batch_pairs, end - 1 - k));
      int status = 0;
      orientation::disorientations_below(code_, m, points_.q.data() + k, points_.q.data() + k + 1,
                                         threshold_, below_.data(), status);
      for (int j = 0; j < m; ++j) {
        const long i = k + j;
        if (below_[j] && indexed[i] && indexed[i + 1] && phase[i] == phase[i + 1])
          sink(int(i), int(i + 1));
      }
    }
  }

 private:
  const map_points& points_;
  float threshold_;
  int code_;
  std::array<unsigned char, batch_pairs> below_;
};

/// The class of every phase when they all have one, else 0.
int single_class(const map_points& points) {
  for (int code : points.phase_class)
    if (code != points.phase_class.front()) return 0;
  const int code = points.phase_class.empty() ? 0 : points.phase_class.front();
  return code >= 1 && code <= orientation::class_count ? code : 0;
}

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
/// points, flattened, with the sizes at its roots; the joined pairs between the band's
/// last row and the next go to border.
void join_band(const map_points& points, const grid_cells& cells, float threshold, long r0, long r1,
               grain_forest& forest, std::vector<std::pair<int, int>>& border) {
  int* parent = forest.parent;
  int* size = forest.size.get();
  const long begin = cells.row_begin(r0), end = cells.row_begin(r1);
  for (long i = begin; i < end; ++i) parent[i] = points.indexed[i] ? int(i) : -1;

  band_forest unite{parent};
  const auto* indexed = points.indexed.data();
  const auto* phase = points.phase.data();
  auto may_join = [&](long i, long j) { return indexed[i] && indexed[j] && phase[i] == phase[j]; };
  const int code = single_class(points);
  row_tester rows(points, threshold, code);
  pair_tester tester(points, threshold);
  std::vector<std::pair<int, int>> later;
  // A row's pairs within it come first, in index order (the pairs of a run of one phase
  // are of one class), while every point of the row is still a root of its own: each
  // point joined to its left neighbour goes straight under the root of that one's run.
  auto join_right = [parent](int i, int j) { parent[j] = parent[i]; };
  for (long r = r0; r < r1; ++r) {
    if (code) {
      rows.within_row(cells.row_begin(r), cells.row_end(r), join_right);
    } else {
      for (long i = cells.row_begin(r); i + 1 < cells.row_end(r); ++i)
        if (may_join(i, i + 1)) tester.add(int(i), int(i + 1), join_right);
      tester.flush_all(join_right);
    }
    if (r == r0) continue;
    // The pairs with the row before, whose runs of joined points are joined already: only
    // pairs between points not joined yet are tested, at first one of each run of pairs
    // between the same two grains, then those of the rest still not joined. Points of a
    // run share their parent, and so their root: it is looked up once per run (a root
    // found before a batch's unions may be a former root; it then only costs a test).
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
    for_each_pair_down(cells, r - 1, [&](long i, long j) {
      if (!may_join(i, j)) return;
      const int a = root_of(int(i), parent_i, root_i), b = root_of(int(j), parent_j, root_j);
      if (a == b) return;
      if (a == last_a && b == last_b) {
        later.emplace_back(int(i), int(j));
        return;
      }
      last_a = a;
      last_b = b;
      tester.add(int(i), int(j), unite);
    });
    tester.flush_all(unite);
    parent_i = parent_j = -2;
    for (auto [i, j] : later)
      if (root_of(i, parent_i, root_i) != root_of(j, parent_j, root_j)) tester.add(i, j, unite);
    tester.flush_all(unite);
  }
  if (r1 < cells.nrows()) {
    auto keep = [&border](int a, int b) { border.emplace_back(a, b); };
    for_each_pair_down(cells, r1 - 1, [&](long i, long j) {
      if (may_join(i, j)) tester.add(int(i), int(j), keep);
    });
    tester.flush_all(keep);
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

grain_forest join_points(const map_points& points, float threshold, int threads, int* parent) {
  grain_forest forest;
  forest.parent = parent;
  forest.size.reset(new int[points.npoints()]);
  const grid_cells cells(points);
  std::vector<std::vector<std::pair<int, int>>> borders(std::max(threads, 1));
  const int nbands = run_parts(threads, cells.nrows(), [&](int k, long r0, long r1) {
    join_band(points, cells, threshold, r0, r1, forest, borders[k]);
  });
  for (int k = 0; k + 1 < nbands; ++k)
    for (auto [a, b] : borders[k]) {
      const int ra = forest.root(a), rb = forest.root(b);
      if (ra != rb) forest.link(ra, rb);
    }
  flatten(forest, points.npoints(), threads);
  return forest;
}

}  // namespace tjmap
