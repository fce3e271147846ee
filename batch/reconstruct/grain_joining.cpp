#include "reconstruct/grain_joining.hpp"

#include <algorithm>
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

/// When every phase has one class, the pairs of a row with its right neighbours, or with
/// the neighbours in the next row on one side, are pairs of two runs of consecutive
/// points: they are tested where the points lie, a run at a time, without being copied,
/// and the pairs that may not join (a point in no grain, two phases) are passed over after.
class run_tester {
 public:
  run_tester(const map_points& points, const grid_cells& cells, float threshold, int code)
      : points_(points), cells_(cells), threshold_(threshold), code_(code) {}

  /// Tests point i with point i + 1 for i in [begin, end - 1).
  template <class Sink>
  void within_row(long begin, long end, Sink& sink) {
    test(begin, begin + 1, end - begin - 1, sink);
  }

  /// Tests the points of row r with their neighbours in row r + 1.
  template <class Sink>
  void down(long r, Sink& sink) {
    const long len = cells_.row_end(r) - cells_.row_begin(r);
    const long next_len = cells_.row_end(r + 1) - cells_.row_begin(r + 1);
    static constexpr int hexagonal_sides[] = {-1, 1}, square_side[] = {0};
    const int* sides = cells_.hexagonal() ? hexagonal_sides : square_side;
    for (int k = 0; k < (cells_.hexagonal() ? 2 : 1); ++k) {
      const int side = sides[k];
      // Point c of row r lies beside point c + shift of row r + 1.
      const long d = cells_.row_offset(r) + side - cells_.row_offset(r + 1);
      if (d & 1) continue;
      const long shift = d / 2;
      const long c0 = std::max(0L, -shift), c1 = std::min(len, next_len - shift);
      if (c1 > c0)
        test(cells_.row_begin(r) + c0, cells_.row_begin(r + 1) + c0 + shift, c1 - c0, sink);
    }
  }

 private:
  template <class Sink>
  void test(long a, long b, long n, Sink& sink) {
    const auto* indexed = points_.indexed.data();
    const auto* phase = points_.phase.data();
    for (long k = 0; k < n; k += batch_pairs) {
      const int m = int(std::min<long>(batch_pairs, n - k));
      int status = 0;
      orientation::disorientations_below(code_, m, points_.q.data() + a + k,
                                         points_.q.data() + b + k, threshold_, below_.data(),
                                         status);
      for (int j = 0; j < m; ++j) {
        const long i = a + k + j, o = b + k + j;
        if (below_[j] && indexed[i] && indexed[o] && phase[i] == phase[o])
          sink(int(i), int(o));
      }
    }
  }

  const map_points& points_;
  const grid_cells& cells_;
  float threshold_;
  int code_;
  std::array<unsigned char, batch_pairs> below_;
};

/// The class of every phase when they all have one, else 0.
int single_class(const map_points& points) {
  for (int code : points.phase_class)
    if (code != points.phase_class.front()) return 0;
  const int code = points.phase_class.empty() ? 0 : points.phase_class.front();
  return code >= 1 && code <= nclasses ? code : 0;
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
  auto keep = [&border](int a, int b) { border.emplace_back(a, b); };
  const bool last_band = r1 == cells.nrows();
  if (const int code = single_class(points)) {
    run_tester tester(points, cells, threshold, code);
    for (long r = r0; r < r1; ++r) {
      tester.within_row(cells.row_begin(r), cells.row_end(r), unite);
      if (r + 1 < r1) tester.down(r, unite);
    }
    if (!last_band) tester.down(r1 - 1, keep);
  } else {
    pair_tester tester(points, threshold);
    for (long r = r0; r < r1; ++r)
      for (long i = cells.row_begin(r); i < cells.row_end(r); ++i)
        add_pairs(points, cells, r, i, true, r + 1 < r1, tester, unite);
    tester.flush_all(unite);
    if (!last_band) {
      for (long i = cells.row_begin(r1 - 1); i < end; ++i)
        add_pairs(points, cells, r1 - 1, i, false, true, tester, keep);
      tester.flush_all(keep);
    }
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
