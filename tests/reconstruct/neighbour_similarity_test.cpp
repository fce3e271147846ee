// Which neighbour pairs are alike: pairs queued per class and tested in batches, and runs
// of consecutive cells tested in place, against what the orientations and phases say.
#include "reconstruct/neighbour_similarity.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "synthetic_map.hpp"

namespace {

using namespace tjmap;
using pair_list = std::vector<std::pair<long, long>>;

/// A row of points in runs: orientation pattern[i] of a fixed list (equal: alike, else at
/// least 15 degrees apart) and phase phase[i], each kept from the point before or drawn
/// anew (with odds 1 in change).
struct random_row {
  std::vector<int> pattern;
  std::vector<std::uint8_t> phase;
  random_row(int n, std::uint64_t seed, int norientations, int nphases, int change) {
    synthetic::random_stream random(seed);
    for (int i = 0; i < n; ++i) {
      pattern.push_back(i && random.next() % change ? pattern.back()
                                                    : int(random.next() % norientations));
      phase.push_back(i && random.next() % change ? phase.back()
                                                  : std::uint8_t(random.next() % nphases));
    }
  }
  map_points points(std::vector<int> phase_class) const {
    map_points m = synthetic::make_grid(false, {int(pattern.size())});
    m.phase_class = std::move(phase_class);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      m.q[i] = synthetic::distinct_orientation(pattern[i]);
      m.phase[i] = phase[i];
    }
    return m;
  }
  bool alike(long i, long j) const { return phase[i] == phase[j] && pattern[i] == pattern[j]; }
};

const float threshold = 10 * float(M_PI) / 180;

TEST(NeighbourSimilarity, QueuedPairsComeBackAlikeInTheirOrderPerClass) {
  // Three phases (cubic, orthorhombic, cubic) and one of no known class, in runs; more
  // pairs of each class than a batch holds.
  const int n = 4000;
  const random_row row(n, 2, 3, 4, 6);
  map_points m = row.points({synthetic::cubic, 5, synthetic::cubic, 0});
  m.indexed[17] = 0;
  neighbour_similarity similar(m, threshold);
  pair_list expected, got;
  std::map<int, pair_list> expected_per_class, got_per_class;
  auto sink = [&](int a, int b) {
    got.emplace_back(a, b);
    got_per_class[m.phase_class[m.phase[a]]].emplace_back(a, b);
  };
  for (int i = 0; i + 1 < n; ++i) {
    EXPECT_EQ(similar.may_join(i), i != 17 && row.phase[i] != 3);
    if (!similar.may_join(i) || !similar.may_join(i + 1)) continue;
    similar.test(i, i + 1, sink);
    if (row.alike(i, i + 1)) {
      expected.emplace_back(i, i + 1);
      expected_per_class[m.phase_class[row.phase[i]]].emplace_back(i, i + 1);
    }
  }
  similar.flush(sink);
  EXPECT_EQ(got_per_class, expected_per_class);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  EXPECT_GT(expected_per_class[synthetic::cubic].size(), 2u * neighbour_similarity::batch_pairs);
  EXPECT_GT(expected_per_class[5].size(), std::size_t(neighbour_similarity::batch_pairs));
}

TEST(NeighbourSimilarity, ARunTestedInPlaceGivesWhatTheQueueGives) {
  // Two cubic phases: one class, tested in place; an unused third phase of another class
  // sends the same run through the queue.
  const int n = 1500;
  const random_row row(n, 4, 2, 2, 3);
  pair_list results[2];
  for (int queued : {0, 1}) {
    std::vector<int> classes = {synthetic::cubic, synthetic::cubic};
    if (queued) classes.push_back(5);
    map_points m = row.points(classes);
    for (int i = 3; i < n; i += 41) m.indexed[i] = 0;
    neighbour_similarity similar(m, threshold);
    auto sink = [&](int a, int b) { results[queued].emplace_back(a, b); };
    similar.test_run(1, n - 1, sink);  // the pairs of points 1 to n - 2
    similar.flush(sink);
  }
  EXPECT_EQ(results[0], results[1]);
  pair_list expected;
  for (int i = 1; i + 2 < n; ++i)
    if (i % 41 != 3 && (i + 1) % 41 != 3 && row.alike(i, i + 1)) expected.emplace_back(i, i + 1);
  EXPECT_EQ(results[0], expected);
}

}  // namespace
