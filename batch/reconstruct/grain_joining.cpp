#include "reconstruct/grain_joining.hpp"

#include <array>
#include <utility>

#include "reconstruct/grid_cells.hpp"
#include "reconstruct/parallel_parts.hpp"

namespace tjmap {

namespace {

constexpr int nclasses = 5;       // the library's class codes 1 to 5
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
  pair_tester(const map_points& points, float threshold)
      : points_(points), threshold_(threshold) {}

  /// Queues the pair (a, b) when both points may belong to a grain and have one phase.
  template <class Sink>
  void add(int a, int b, Sink& sink) {
    const auto* indexed = points_.indexed.data();
    if (!indexed[b]) return;
    const int phase = points_.phase[a];
    if (points_.phase[b] != phase) return;
    const int code = points_.phase_class[phase];
    if (code < 1 || code > nclasses) return;  // an unknown class joins nothing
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
    for (int code = 1; code <= nclasses; ++code) flush(code, sink);
  }

 private:
  template <class Sink>
  void flush(int code, Sink& sink) {
    pair_batch& batch = batches_[code - 1];
    if (batch.n == 0) return;
    int status = 0;
    orientation::disorientations_below(code, batch.n, batch.q1.data(), batch.q2.data(),
                                       threshold_, batch.below.data(), status);
    for (int k = 0; k < batch.n; ++k)
      if (batch.below[k]) sink(batch.a[k], batch.b[k]);
    batch.n = 0;
  }

  const map_points& points_;
  float threshold_;
  std::array<pair_batch, nclasses> batches_;
};

/// Queues the pairs of point i of row r with its right neighbour (when within_row) and
/// with its neighbours in the next row (when down).
template <class Sink>
void add_pairs(const map_points& points, const grid_cells& cells, long r, long i, bool within_row,
               bool down, pair_tester& tester, Sink& sink) {
  if (!points.indexed[i]) return;
  if (within_row && i + 1 < cells.row_end(r)) tester.add(int(i), int(i + 1), sink);
  if (!down) return;
  const long p = cells.position(r, i);
  if (cells.hexagonal()) {
    if (long j = cells.at(r + 1, p - 1); j >= 0) tester.add(int(i), int(j), sink);
    if (long j = cells.at(r + 1, p + 1); j >= 0) tester.add(int(i), int(j), sink);
  } else if (long j = cells.at(r + 1, p); j >= 0) {
    tester.add(int(i), int(j), sink);
  }
}

/// Joins the points of rows [r0, r1) among themselves, into a forest of the band's own
/// points, flattened, with the sizes at its roots; the joined pairs between the band's
/// last row and the next go to border.
void join_band(const map_points& points, const grid_cells& cells, float threshold, long r0,
               long r1, grain_forest& forest, std::vector<std::pair<int, int>>& border) {
  int* parent = forest.parent;
  int* size = forest.size.get();
  const long begin = cells.row_begin(r0), end = cells.row_begin(r1);
  for (long i = begin; i < end; ++i) parent[i] = points.indexed[i] ? int(i) : -1;

  auto unite = [parent](int a, int b) {
    auto root = [parent](int x) {
      while (parent[x] != x) x = parent[x] = parent[parent[x]];
      return x;
    };
    a = root(a);
    b = root(b);
    if (a < b) parent[b] = a;
    else if (b < a) parent[a] = b;
  };
  pair_tester tester(points, threshold);
  for (long r = r0; r < r1; ++r)
    for (long i = cells.row_begin(r); i < cells.row_end(r); ++i)
      add_pairs(points, cells, r, i, true, r + 1 < r1, tester, unite);
  tester.flush_all(unite);

  if (r1 < cells.nrows()) {
    auto keep = [&border](int a, int b) { border.emplace_back(a, b); };
    for (long i = cells.row_begin(r1 - 1); i < end; ++i)
      add_pairs(points, cells, r1 - 1, i, false, true, tester, keep);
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
