#pragma once
// Whether two neighbouring cells are alike enough to be one grain: of one phase, and
// their disorientation under the phase's class below the threshold. Pairs are queued per
// class and tested in batches through the library's disorientations_below; flushing
// tests what is queued and hands every pair found alike to a sink, sink(a, b).
#include <orientation/orientation.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

#include "reconstruct/reconstruction.hpp"

namespace tjmap {

class neighbour_similarity {
 public:
  static constexpr int batch_pairs = 512;  // pairs tested in one call

  neighbour_similarity(const map_points& points, float threshold)
      : q_(points.q.data()),
        indexed_(points.indexed.data()),
        phase_(points.phase.data()),
        phase_class_(points.phase_class.data()),
        threshold_(threshold),
        single_class_(single_class(points)) {
    joinable_phase_.fill(0);
    for (std::size_t k = 0; k < std::min<std::size_t>(points.phase_class.size(), 256); ++k)
      joinable_phase_[k] = known(points.phase_class[k]);
  }

  /// Cell i may join a neighbour at all: it may belong to a grain, and its phase's class
  /// is one the library knows.
  bool may_join(long i) const { return indexed_[i] && joinable_phase_[phase_[i]]; }

  /// Queues the pair (a, b) of cells that may join; a pair of two phases is never alike.
  /// A full batch is tested at once, its pairs found alike going to sink.
  template <class Sink>
  void test(int a, int b, Sink& sink) {
    const int phase = phase_[a];
    if (phase_[b] != phase) return;
    const int code = phase_class_[phase];
    pair_batch& batch = batches_[code - 1];
    batch.q1[batch.n] = q_[a];
    batch.q2[batch.n] = q_[b];
    batch.a[batch.n] = a;
    batch.b[batch.n] = b;
    if (++batch.n == batch_pairs) flush(code, sink);
  }

  /// The pairs of consecutive cells (i, i + 1) in [begin, end), as test() would take
  /// them; when every phase has one class they are tested where the cells lie, a run at
  /// a time, without being queued, and go to sink at once, in index order.
  template <class Sink>
  void test_run(long begin, long end, Sink& sink) {
    if (!single_class_) {
      for (long i = begin; i + 1 < end; ++i)
        if (may_join(i) && may_join(i + 1)) test(int(i), int(i + 1), sink);
      return;
    }
    // The pairs that may not join (a cell in no grain, two phases) are passed over after
    // the test.
    for (long k = begin; k + 1 < end; k += batch_pairs) {
      const int m = int(std::min<long>(batch_pairs, end - 1 - k));
      int status = 0;
      orientation::disorientations_below(single_class_, m, q_ + k, q_ + k + 1, threshold_,
                                         below_.data(), status);
      for (int j = 0; j < m; ++j) {
        const long i = k + j;
        if (below_[j] && indexed_[i] && indexed_[i + 1] && phase_[i] == phase_[i + 1])
          sink(int(i), int(i + 1));
      }
    }
  }

  /// Tests every queued pair, class after class, each class's pairs in the order queued.
  template <class Sink>
  void flush(Sink& sink) {
    for (int code = 1; code <= orientation::class_count; ++code) flush(code, sink);
  }

 private:
  /// Pairs of one class waiting for their test.
  struct pair_batch {
    std::array<orientation::quat, batch_pairs> q1, q2;
    std::array<int, batch_pairs> a, b;
    int n = 0;
  };

  static bool known(int code) { return code >= 1 && code <= orientation::class_count; }

  /// The class of every phase when they all have one the library knows, else 0.
  static int single_class(const map_points& points) {
    for (int code : points.phase_class)
      if (code != points.phase_class.front()) return 0;
    const int code = points.phase_class.empty() ? 0 : points.phase_class.front();
    return known(code) ? code : 0;
  }

  template <class Sink>
  void flush(int code, Sink& sink) {
    pair_batch& batch = batches_[code - 1];
    if (batch.n == 0) return;
    int status = 0;
    orientation::disorientations_below(code, batch.n, batch.q1.data(), batch.q2.data(), threshold_,
                                       below_.data(), status);
    for (int k = 0; k < batch.n; ++k)
      if (below_[k]) sink(batch.a[k], batch.b[k]);
    batch.n = 0;
  }

  const orientation::quat* q_;
  const std::uint8_t* indexed_;
  const std::uint8_t* phase_;
  const int* phase_class_;
  float threshold_;
  int single_class_;
  std::array<std::uint8_t, 256> joinable_phase_;
  std::array<pair_batch, orientation::class_count> batches_;
  std::array<unsigned char, batch_pairs> below_;
};

}  // namespace tjmap
