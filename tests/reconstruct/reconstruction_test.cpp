// The grain reconstruction on maps whose answer is known by construction: tiny grids drawn
// as text for the junctions, the segments and the ties of dissolving; Voronoi
// tessellations with noise, misindexed points, unindexed patches and two phases for the
// grains and their means; and every result the same on any number of threads.
#include "reconstruct/reconstruction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "synthetic_map.hpp"

namespace {

using namespace tjmap;
using synthetic::from_text;

// Angles are passed and returned in radians; multiplying by this lets the tests state them in
// degrees.
constexpr float degree = float(M_PI) / 180;

// Fixes the joining threshold at 10 degrees for all tests that come through here, so a case varies
// only the smallest grain size kept and the number of threads.
reconstruction run(const map_points& points, long min_points = 5, int threads = 1) {
  return reconstruct(points, {10 * degree, min_points, threads});
}

/// The grains drawn as text again: each cell as the character of its grain's own points
/// (the one whose orientation is the grain's mean), '.' for none.
std::vector<std::string> grains_as_text(const reconstruction& r,
                                        const std::vector<std::string>& text) {
  // The text given supplies only the row lengths; each of its characters stands for one point,
  // dots included, so i stays in step with grain_of.
  std::vector<std::string> out;
  long i = 0;
  for (const auto& row : text) {
    out.emplace_back();
    for (std::size_t c = 0; c < row.size(); ++c, ++i) {
      // Grain numbers start at 1 and index grains at g - 1, with 0 for a point in no grain. A
      // point taken in by dissolving shows the character of the grain that took it, because the
      // mean comes from that grain's own points.
      const int g = r.grain_of[i];
      out.back() += g == 0 ? '.' : synthetic::character_of(r.grains[g - 1].mean);
    }
  }
  return out;
}

// --- Dissolving: every tie, one case a line ------------------------------------------

std::vector<std::string> rows(const std::string& row, int n) { return {std::size_t(n), row}; }
// Stacks blocks of rows, so that a large map can be written as a sum of rows() calls.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One map before and after dissolving. A grain is small when it has fewer than min_points points,
// so one of exactly min_points is left alone.
struct dissolving_case {
  const char* name;
  std::vector<std::string> map;
  long min_points;
  std::vector<std::string> grains;  // the map after dissolving
  long ndissolved;
};

TEST(Dissolving, TakesTheSmallestFirstAndBreaksEveryTie) {
  // In the first case x has three pairs with A and one with B, so it joins A although A has 6
  // points and B has 9. In the second the pairs are two each and B wins with 6 points against 5.
  // In the third both have 7 points, and A wins because its first point comes earlier. In the
  // last, x goes first with 1 point and brings B to 70; A also has 70 and the earlier first point,
  // so A dissolves into B.
  const std::vector<dissolving_case> cases = {
      {"most pairs win over a larger grain",
       {"AAAB", "AxBB", "AABB", "BBBB"},
       2,
       {"AAAB", "AABB", "AABB", "BBBB"},
       1},
      {"equal pairs: the larger grain", {"AAAA", "AxBB", "BBBB"}, 2, {"AAAA", "ABBB", "BBBB"}, 1},
      {"equal pairs and size: the first point",
       {"AAAAA", "AxBBB", "ABBBB"},
       2,
       {"AAAAA", "AABBB", "ABBBB"},
       1},
      {"equal sizes: the first point goes first, into a small grain",
       {".....", ".xzAA", "..BAA", "..BBB"},
       2,
       {".....", ".zzAA", "..BAA", "..BBB"},
       1},
      {"a merged grain counts what it took in and may stop being small",
       {"AAAAA", "AyyAA", "AxyAA", "BBBBB"},
       4,
       {"AAAAA", "AyyAA", "AyyAA", "BBBBB"},
       1},
      {"a merged grain still small goes on merging",
       {"AAAAA", "AyyAA", "AxyAA", "BBBBB"},
       5,
       {"AAAAA", "AAAAA", "AAAAA", "BBBBB"},
       2},
      {"a small grain without a neighbouring grain stays",
       {"AAAAA", "A...A", "A.x.A", "A...A", "AAAAA"},
       5,
       {"AAAAA", "A...A", "A.x.A", "A...A", "AAAAA"},
       0},
      {"min-points 1 keeps every grain", {"AAAA", "AxBB", "BBBB"}, 1, {"AAAA", "AxBB", "BBBB"}, 0},
      {"min-points above the map: merges until no grain has a neighbour",
       {"AAAA", "AxBB", "BBBB"},
       1000000000,
       {"BBBB", "BBBB", "BBBB"},
       2},
      {"large small grains: equal sizes, the first point goes first",
       rows("AAAAAAAAAAAAAA", 5) + rows("BBBBBBBBBBBBBB", 2) + rows("BBBBBBxBBBBBBB", 1) +
           rows("BBBBBBBBBBBBBB", 2),
       1000, rows("BBBBBBBBBBBBBB", 10), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const reconstruction r = run(from_text(false, c.map), c.min_points);
    EXPECT_EQ(grains_as_text(r, c.map), c.grains);
    // Counts the grains that were dissolved, not the points that changed hands: the case with
    // min-points 5 gives 2, for x and then for the grain of y that took it in.
    EXPECT_EQ(r.ndissolved, c.ndissolved);
    // Numbered by first point, every point counted once.
    long total = 0;
    for (std::size_t g = 0; g < r.grains.size(); ++g) {
      if (g > 0) {
        EXPECT_LT(r.grains[g - 1].first_point, r.grains[g].first_point);
      }
      // Ties a grain's number to its position in the list: the first point of grains[g] must carry
      // the number g + 1.
      EXPECT_EQ(r.grain_of[r.grains[g].first_point], int(g + 1));
      total += r.grains[g].npoints;
    }
    // The grain sizes and the unindexed points must add up to the whole map, so a merge that lost
    // or doubled points would show here.
    EXPECT_EQ(total + r.nunindexed, long(r.grain_of.size()));
  }
}

TEST(Dissolving, TakenInPointsCountInSizeAndCentroidButNotInTheMean) {
  // z's grain of one point takes x in: two points, one of them its own.
  const map_points m = from_text(false, {".....", ".xzAA", "..BAA", "..BBB"});
  // Rows are 5 wide, so x is point 6 at (1, 1) and z is point 7 at (2, 1). Both are small, and x
  // goes first, with z as its only neighbouring grain.
  const reconstruction r = run(m, 2);
  const grain_record& zz = r.grains[r.grain_of[6] - 1];
  EXPECT_EQ(zz.first_point, 6);  // x's point: the first of all its points
  EXPECT_EQ(zz.npoints, 2);
  EXPECT_EQ(zz.nown, 1);
  // The centroid is that of both points, (1 + 2) / 2 = 1.5, whereas a centroid of own points alone
  // would be 2.
  EXPECT_DOUBLE_EQ(zz.x, 1.5);
  EXPECT_DOUBLE_EQ(zz.y, 1.0);
  // Point 7 is z's own, so the mean must be its orientation, with no pull from x.
  EXPECT_LT(synthetic::disorientation(zz.mean, m.q[7]), 1e-5f);
  // The spread covers own points only; with just one it is compared with exactly zero, while
  // counting x would make it large.
  EXPECT_EQ(zz.spread, 0.0f);
}

TEST(Dissolving, MergesAcrossPhasesAndKeepsThePhaseOfTheOwnPoints) {
  // One orientation everywhere; the point of phase 1 is a grain of its own.
  map_points m = synthetic::make_grid(false, {5, 5, 5});
  m.phase_class = {synthetic::cubic, orientation::class_hexagonal};
  // Point 7 is the middle of the 5 x 3 grid. Its orientation equals its neighbours', so only the
  // phase can keep it apart.
  m.phase[7] = 1;
  const reconstruction dissolved = run(m, 5);
  ASSERT_EQ(dissolved.grains.size(), 1u);
  EXPECT_EQ(dissolved.grains[0].phase, 0);
  // The grain covers all 15 points, but the one taken in from the other phase is not its own,
  // which leaves 14.
  EXPECT_EQ(dissolved.grains[0].nown, 14);
  const reconstruction kept = run(m, 1);
  ASSERT_EQ(kept.grains.size(), 2u);
  // Grains are numbered by first point: 0 for the surrounding grain, 7 for this one.
  EXPECT_EQ(kept.grain_of[7], 2);
  EXPECT_EQ(kept.grains[1].phase, 1);
}

// --- Junctions and segments on hand-made grids ------------------------------------------

struct boundary_case {
  const char* name;
  bool hexagonal;
  std::vector<std::string> map;
  // Both lists are in the order the reconstruction must give, since the test compares them index
  // by index.
  std::vector<junction_record> junctions;
  std::vector<segment_record> segments;
};

TEST(Segments, JunctionsAndSegmentsOfHandMadeGrids) {
  // A hexagonal junction lies at the mean of its three cell centres. With two cells in the row at
  // h and one at 2h its height is (h + h + 2h) / 3 = 4h / 3, and with one at 0 and two at h it is
  // 2h / 3.
  const double h = double(std::sqrt(3.0f) / 2);  // the hexagonal rows' distance
  const double side = 1 / std::sqrt(3.0);        // a hexagon's side
  // A segment lists its two grains, the third grain at each end, its length, then its two end
  // points. In the first case the block B meets A along two sides above and one at the left and
  // right, so length 4, and C is the third grain at both ends. The boundaries of A with C run from
  // a junction to the outline and give no segment. In the loop case both ends are the same
  // junction, and the length is the 8 sides around the 2 x 2 block.
  const std::vector<boundary_case> cases = {
      {"a block on a boundary: two triple points, two segments",
       false,
       {"AAAAAA", "AABBAA", "CCBBCC", "CCCCCC"},
       {{1.5, 1.5, {1, 2, 3}}, {3.5, 1.5, {1, 2, 3}}},
       {{1, 2, 3, 3, 4, 1.5, 1.5, 3.5, 1.5}, {2, 3, 1, 1, 4, 1.5, 1.5, 3.5, 1.5}}},
      {"an unindexed cell makes a corner not interior and ends the chains there",
       false,
       {"AAAAAA", "AABBAA", "C.BBCC", "CCCCCC"},
       {{3.5, 1.5, {1, 2, 3}}},
       {}},
      {"a grain enclosed in another: no junction, no segment",
       false,
       {"AAAA", "ABBA", "ABBA", "AAAA"},
       {},
       {}},
      {"a loop from a junction back to itself",
       false,
       {"AAAA", "ABBA", "ABBA", "AAAC"},
       {{2.5, 2.5, {1, 2, 3}}},
       {{1, 2, 3, 3, 8, 2.5, 2.5, 2.5, 2.5}}},
      {"hexagonal grid: a grain of two cells between two others",
       true,
       {"AAAAA", "ABBA", "CCCCC"},
       {{1, 4 * h / 3, {1, 2, 3}}, {3, 4 * h / 3, {1, 2, 3}}},
       {{1, 2, 3, 3, 6 * side, 1, 4 * h / 3, 3, 4 * h / 3},
        {2, 3, 1, 1, 4 * side, 1, 4 * h / 3, 3, 4 * h / 3}}},
      {"the same upside down: junctions with one cell above and two below",
       true,
       {"CCCCC", "ABBA", "AAAAA"},
       {{1, 2 * h / 3, {1, 2, 3}}, {3, 2 * h / 3, {1, 2, 3}}},
       {{1, 3, 2, 2, 4 * side, 1, 2 * h / 3, 3, 2 * h / 3},
        {2, 3, 1, 1, 6 * side, 1, 2 * h / 3, 3, 2 * h / 3}}},
      {"hexagonal grid: three grains meeting at a point, chains to the edges",
       true,
       {"AAB", "ACB", "CCC"},
       {{1.5, h / 3, {1, 2, 3}}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A minimum size of 1 turns dissolving off, so the grains are exactly the blocks drawn,
    // numbered in the order their first cells are read.
    const reconstruction r = run(from_text(c.hexagonal, c.map), 1);
    // The sizes are asserted before the loop, which indexes the result by the expected count.
    ASSERT_EQ(r.junctions.size(), c.junctions.size());
    for (std::size_t k = 0; k < c.junctions.size(); ++k) {
      EXPECT_NEAR(r.junctions[k].x, c.junctions[k].x, 1e-6);
      EXPECT_NEAR(r.junctions[k].y, c.junctions[k].y, 1e-6);
      EXPECT_EQ(r.junctions[k].grains, c.junctions[k].grains);
    }
    ASSERT_EQ(r.segments.size(), c.segments.size());
    for (std::size_t k = 0; k < c.segments.size(); ++k) {
      const segment_record &s = r.segments[k], &e = c.segments[k];
      // The four grain numbers are compared as one list, so a failure prints them together.
      EXPECT_EQ(std::vector<int>({s.grain1, s.grain2, s.end1grain, s.end2grain}),
                std::vector<int>({e.grain1, e.grain2, e.end1grain, e.end2grain}));
      EXPECT_NEAR(s.length, e.length, 1e-6);
      EXPECT_NEAR(s.x1, e.x1, 1e-6);
      EXPECT_NEAR(s.y1, e.y1, 1e-6);
      EXPECT_NEAR(s.x2, e.x2, 1e-6);
      EXPECT_NEAR(s.y2, e.y2, 1e-6);
    }
  }
}

// --- Boundaries: the pairs of grains that share sides, and the sides' total length -------

struct boundaries_case {
  const char* name;
  bool hexagonal;
  std::vector<std::string> map;
  // Sorted by grain1 and then grain2, with grain1 the smaller number.
  std::vector<boundary_record> boundaries;
};

TEST(Boundaries, PairsAndLengthsOfHandMadeGrids) {
  const double side = 1 / std::sqrt(3.0);  // a hexagon's side
  // A boundary is the total over all sides two grains share, whether or not they form one chain.
  // In the first case A and C meet at columns 0, 1, 4 and 5, which gives 4 in two separate pieces.
  // In the second, the two A cells touch only diagonally and stay grains 1 and 4 with no entry
  // between them.
  const std::vector<boundaries_case> cases = {
      {"a block on a boundary; the sides at the outline count whole",
       false,
       {"AAAAAA", "AABBAA", "CCBBCC", "CCCCCC"},
       {{1, 2, 4}, {1, 3, 4}, {2, 3, 4}}},
      {"grains touching only at a corner share no boundary; unindexed cells are no grain",
       false,
       {"AB.", "BAB"},
       {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}, {4, 5, 1}}},
      {"one row: the sides reach the outline at both ends",
       false,
       {"AABBB"},
       {{1, 2, 1}}},
      {"hexagonal grid: a grain of two cells between two others",
       true,
       {"AAAAA", "ABBA", "CCCCC"},
       {{1, 2, 6 * side}, {1, 3, 4 * side}, {2, 3, 4 * side}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With nothing dissolved, even grains of one cell keep their boundaries.
    const reconstruction r = run(from_text(c.hexagonal, c.map), 1);
    ASSERT_EQ(r.boundaries.size(), c.boundaries.size());
    for (std::size_t k = 0; k < c.boundaries.size(); ++k) {
      EXPECT_EQ(r.boundaries[k].grain1, c.boundaries[k].grain1) << k;
      EXPECT_EQ(r.boundaries[k].grain2, c.boundaries[k].grain2) << k;
      EXPECT_NEAR(r.boundaries[k].length, c.boundaries[k].length, 1e-6) << k;
    }
  }
}

TEST(Boundaries, EverySharedSideOfATessellationCountsOnce) {
  // Every side of a square grid of step 1 is 1 long, of a hexagonal one 1 / sqrt(3): the
  // pairs' lengths are their neighbour pairs of different grains counted by brute force.
  for (bool hexagonal : {false, true}) {
    SCOPED_TRACE(hexagonal ? "hexagonal" : "square");
    synthetic::tessellation t = synthetic::voronoi(hexagonal, 41, 37, 12, 1 * degree, 3);
    // Two unindexed points inside the map must contribute no sides, as their grain number is 0.
    t.points.indexed[200] = t.points.indexed[201] = 0;
    const reconstruction r = run(t.points, 1);
    const map_points& m = t.points;
    // Keyed by the smaller and then the larger grain number; the map's own sorting gives the order
    // in which the boundaries are expected.
    std::map<std::pair<int, int>, int> count;
    for (long i = 0; i < m.npoints(); ++i)
      for (long j = i + 1; j < m.npoints(); ++j) {
        const double dx = m.x[j] - m.x[i], dy = m.y[j] - m.y[i];
        const int gi = r.grain_of[i], gj = r.grain_of[j];
        // Neighbours in both grids are one step apart, so their squared distance is 1. The next
        // nearest cells are at squared distance 2 in the square grid and 3 in the hexagonal, well
        // outside the tolerance, which only absorbs rounding of the coordinates.
        if (std::abs(dx * dx + dy * dy - 1) < 1e-4 && gi != gj && gi != 0 && gj != 0)
          ++count[{std::min(gi, gj), std::max(gi, gj)}];
      }
    ASSERT_EQ(r.boundaries.size(), count.size());
    std::size_t k = 0;
    for (const auto& [pair, n] : count) {
      // k advances together with the sorted map, so this checks the order of the boundaries as
      // well as their content.
      const boundary_record& b = r.boundaries[k++];
      EXPECT_EQ(std::make_pair(b.grain1, b.grain2), pair);
      // The tolerance grows with the number of sides added up.
      EXPECT_NEAR(b.length, n * (hexagonal ? 1 / std::sqrt(3.0) : 1.0), 1e-5 * n);
    }
  }
}

// --- Grains and means of tessellations ---------------------------------------------------

/// A tessellation with noise, a misindexed point in the middle of some grains and an
/// unindexed patch of 3 x 3 points inside one, where all neighbours share the grain.
synthetic::tessellation noisy_tessellation(bool hexagonal, std::vector<long>& misindexed) {
  synthetic::tessellation t = synthetic::voronoi(hexagonal, 48, 48, 9, 1 * degree, 11);
  const map_points& m = t.points;
  auto inside = [&](long i, int radius) {  // every point within radius rows and steps
    // Finds the row from the height: y divided by the distance between the first two rows, rounded
    // by adding a half before the cast.
    const long r = long(m.y[i] / (m.y[m.row_start[1]] - m.y[0]) + 0.5);
    // Points too near the top or bottom are refused, since part of the window would lie outside
    // the map.
    if (r < radius || r + radius >= m.nrows()) return false;
    for (long j = 0; j < m.npoints(); ++j)
      if (std::abs(m.x[j] - m.x[i]) <= radius + 0.01f &&
          std::abs(m.y[j] - m.y[i]) <= radius + 0.01f && t.seed_of[j] != t.seed_of[i])
        return false;
    return true;
  };
  // At most one disturbance goes into each seed's region, so a region has either the patch or a
  // single misindexed point, and the tests can count on that.
  std::vector<bool> used(t.seed_mean.size());
  for (long i = 100; i < m.npoints(); i += 37) {
    // A radius of 2 leaves a ring of points of the same seed around the patch, which reaches only
    // one step out, so the patch cannot cut its grain off from another.
    if (used[t.seed_of[i]] || !inside(i, 2)) continue;
    used[t.seed_of[i]] = true;
    if (misindexed.empty()) {  // the first becomes a patch, the others misindexed points
      for (long j = 0; j < m.npoints(); ++j)
        if (std::abs(m.x[j] - m.x[i]) <= 1.01f && std::abs(m.y[j] - m.y[i]) <= 1.01f)
          t.points.indexed[j] = 0;
      // The -1 holds the place of the patch: it makes the list non-empty, so that later points
      // become misindexed ones, and it must be skipped when reading point numbers. The caller has
      // to pass in an empty list.
      misindexed.push_back(-1);
    } else {
      // The list's size grows with each entry, so every misindexed point gets a different
      // orientation index, from 41 upwards.
      t.points.q[i] = synthetic::distinct_orientation(int(misindexed.size()) + 40);
      misindexed.push_back(i);
    }
  }
  return t;
}

TEST(Grains, TessellationsComeBackWithTheirMeans) {
  for (bool hexagonal : {false, true}) {
    SCOPED_TRACE(hexagonal ? "hexagonal" : "square");
    std::vector<long> misindexed;
    const synthetic::tessellation t = noisy_tessellation(hexagonal, misindexed);
    const map_points& m = t.points;
    // Requires the patch and at least two misindexed points, so that the checks below have
    // something to work on.
    ASSERT_GE(misindexed.size(), 3u);
    const reconstruction r = run(m);
    // Each misindexed point starts as a grain of one and must be dissolved; the patch's
    // placeholder is taken off the count.
    EXPECT_EQ(r.ndissolved, long(misindexed.size()) - 1);
    ASSERT_EQ(r.grains.size(), t.seed_mean.size());
    std::map<int, int> grain_of_seed;
    long unindexed = 0;
    for (long i = 0; i < m.npoints(); ++i) {
      if (!m.indexed[i]) {
        EXPECT_EQ(r.grain_of[i], 0);
        ++unindexed;
        continue;
      }
      // emplace stores the grain of a seed's first indexed point and leaves it unchanged
      // afterwards, so every later point of that seed is compared with the first, misindexed ones
      // included.
      auto [it, fresh] = grain_of_seed.emplace(t.seed_of[i], r.grain_of[i]);
      EXPECT_EQ(it->second, r.grain_of[i]) << "point " << i;
    }
    EXPECT_EQ(r.nunindexed, unindexed);
    for (const auto& [seed, g] : grain_of_seed) {
      const grain_record& grain = r.grains[g - 1];
      double sx = 0, sy = 0;
      long n = 0;
      // Sums over all indexed points of the seed, so a misindexed point that was taken in counts
      // towards size and centroid.
      for (long i = 0; i < m.npoints(); ++i)
        if (m.indexed[i] && t.seed_of[i] == seed) sx += m.x[i], sy += m.y[i], ++n;
      EXPECT_EQ(grain.npoints, n);
      EXPECT_NEAR(grain.x, sx / n, 1e-9);
      EXPECT_NEAR(grain.y, sy / n, 1e-9);
      // Averaging over many points must bring the mean much nearer to the seed's orientation than
      // the noise of 1 degree on single points.
      EXPECT_LT(synthetic::disorientation(grain.mean, t.seed_mean[seed]), 0.3f * degree);
      // The spread is bounded on both sides: above zero because the noise must show in it, and
      // below 1 degree because a misindexed point must not enter it.
      EXPECT_GT(grain.spread, 0.1f * degree);
      EXPECT_LT(grain.spread, 1 * degree);
    }
    for (long i : misindexed)
      if (i >= 0) {
        const grain_record& grain = r.grains[r.grain_of[i] - 1];
        // With one misindexed point to a grain, exactly one of its points is not its own.
        EXPECT_EQ(grain.nown, grain.npoints - 1);
      }
  }
}

TEST(Grains, OrientationsAcrossTheEdgeOfTheFundamentalZoneJoin) {
  // phi2 about 45 degrees, to either side of the edge of the zone, and a quarter turn
  // further for every other point: under cubic and tetragonal symmetry all one grain.
  map_points m = synthetic::make_grid(false, {12, 12, 12, 12, 12, 12});
  synthetic::random_stream random(3);
  for (long i = 0; i < m.npoints(); ++i) {
    // The noise moves phi2 by up to 0.025 radians, about 1.4 degrees, to either side of 45. Rows
    // are 12 long, so the parity of i is that of the column, and every pair along a row differs by
    // a quarter turn as well.
    const float phi2 = float(M_PI / 4 + (random.uniform() - 0.5) * 0.05 + (i % 2) * M_PI / 2);
    m.q[i] = synthetic::quat_of(0.4f, 0.6f, phi2);
  }
  for (int code : {synthetic::cubic, orientation::class_tetragonal}) {
    SCOPED_TRACE(code);
    m.phase_class = {code};
    const reconstruction r = run(m);
    ASSERT_EQ(r.grains.size(), 1u);
    // Averaging the quaternions as they stand would mix two sets a quarter turn apart. The mean
    // has to come from equivalents brought close together first, and then it lies near 45 degrees.
    EXPECT_LT(synthetic::disorientation(r.grains[0].mean,
                                        synthetic::quat_of(0.4f, 0.6f, float(M_PI / 4)), code),
              0.5f * degree);
    EXPECT_LT(r.grains[0].spread, 1 * degree);
  }
}

TEST(Grains, EveryLaueClassJoinsItsOwnEquivalents) {
  // The left half of the map one orientation, the right half the same turned by the
  // crystal's two-fold about y: one grain where that turn is a symmetry of the class
  // (monoclinic with b unique, orthorhombic, cubic), two where it is not (triclinic, the
  // three-fold and four-fold about z alone).
  map_points m = synthetic::make_grid(false, {10, 10, 10, 10, 10, 10});
  const orientation::quat q = synthetic::quat_of(0.4f, 0.7f, 1.1f);
  // (0, 0, 1, 0) * q: the crystal frame turned half a turn about its y axis.
  const orientation::quat turned{-q[2], q[3], q[0], -q[1]};
  // Each half is 5 columns by 6 rows, 30 points, well above the minimum size of 5, so two grains
  // cannot become one by dissolving.
  for (long i = 0; i < m.npoints(); ++i) m.q[i] = m.x[i] < 5 ? q : turned;
  const struct {
    int code;
    std::size_t grains;
  } cases[] = {{orientation::class_monoclinic, 1},    {orientation::class_orthorhombic, 1},
               {orientation::class_cubic, 1},         {orientation::class_cubic_low, 1},
               {orientation::class_triclinic, 2},     {orientation::class_trigonal_low, 2},
               {orientation::class_tetragonal_low, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    m.phase_class = {c.code};
    const reconstruction r = run(m);
    ASSERT_EQ(r.grains.size(), c.grains);
    // Grain 1 starts at point 0 in the left half. Where the halves join, the right half must be
    // folded back onto q, or the mean and the spread would be far off.
    EXPECT_LT(synthetic::disorientation(r.grains[0].mean, q, c.code), 1e-3f);
    EXPECT_LT(r.grains[0].spread, 1e-3f);
  }
}

TEST(Grains, PhasesAreNeverJoined) {
  map_points m = synthetic::make_grid(true, {8, 7, 8, 7, 8, 7});
  // Both phases have the same symmetry class, so neither the class nor the orientation can
  // separate them; only the phase number does.
  m.phase_class = {synthetic::cubic, synthetic::cubic};
  // The comparison gives 0 or 1, which serves directly as the phase number.
  for (long i = 0; i < m.npoints(); ++i) m.phase[i] = m.x[i] > 3.6f;
  const reconstruction r = run(m);
  ASSERT_EQ(r.grains.size(), 2u);
  EXPECT_EQ(r.grains[0].phase, 0);
  EXPECT_EQ(r.grains[1].phase, 1);
  // A junction needs three grains, and the map has two.
  EXPECT_EQ(r.junctions.size(), 0u);
}

TEST(Grains, AnEmptyMapAndASinglePoint) {
  const reconstruction none = run(map_points{});
  EXPECT_TRUE(none.grain_of.empty() && none.grains.empty() && none.segments.empty());
  // One point is below the minimum size of 5, yet it stays a grain because it has no neighbour to
  // go to. Four threads also means more threads than points.
  const reconstruction one = run(from_text(true, {"A"}), 5, 4);
  ASSERT_EQ(one.grains.size(), 1u);
  EXPECT_EQ(one.grains[0].npoints, 1);
  EXPECT_EQ(one.grain_of, std::vector<int>{1});
}

// --- Threads -----------------------------------------------------------------------------

void expect_identical(const reconstruction& a, const reconstruction& b) {
  // Floating-point members are compared with ==, not within a tolerance, so a sum taken in a
  // different order on another number of threads can fail the test.
  EXPECT_EQ(a.grain_of, b.grain_of);
  EXPECT_EQ(a.nunindexed, b.nunindexed);
  EXPECT_EQ(a.ndissolved, b.ndissolved);
  // Each list's size is asserted first, because the loop after it indexes both results by the size
  // of a.
  ASSERT_EQ(a.grains.size(), b.grains.size());
  for (std::size_t g = 0; g < a.grains.size(); ++g) {
    const grain_record &p = a.grains[g], &q = b.grains[g];
    EXPECT_TRUE(p.first_point == q.first_point && p.npoints == q.npoints && p.nown == q.nown &&
                p.phase == q.phase && p.x == q.x && p.y == q.y && p.mean == q.mean &&
                p.spread == q.spread)
        << "grain " << g + 1;
  }
  ASSERT_EQ(a.junctions.size(), b.junctions.size());
  for (std::size_t k = 0; k < a.junctions.size(); ++k)
    EXPECT_TRUE(a.junctions[k].x == b.junctions[k].x && a.junctions[k].y == b.junctions[k].y &&
                a.junctions[k].grains == b.junctions[k].grains);
  ASSERT_EQ(a.boundaries.size(), b.boundaries.size());
  for (std::size_t k = 0; k < a.boundaries.size(); ++k)
    EXPECT_TRUE(a.boundaries[k].grain1 == b.boundaries[k].grain1 &&
                a.boundaries[k].grain2 == b.boundaries[k].grain2 &&
                a.boundaries[k].length == b.boundaries[k].length)
        << "boundary " << k;
  ASSERT_EQ(a.segments.size(), b.segments.size());
  for (std::size_t k = 0; k < a.segments.size(); ++k) {
    const segment_record &s = a.segments[k], &t = b.segments[k];
    EXPECT_TRUE(s.grain1 == t.grain1 && s.grain2 == t.grain2 && s.end1grain == t.end1grain &&
                s.end2grain == t.end2grain && s.length == t.length && s.x1 == t.x1 &&
                s.y1 == t.y1 && s.x2 == t.x2 && s.y2 == t.y2)
        << "segment " << k;
  }
}

TEST(Threads, EveryResultIsTheSameOnAnyNumberOfThreads) {
  for (bool hexagonal : {false, true}) {
    SCOPED_TRACE(hexagonal ? "hexagonal" : "square");
    // Noise near the threshold: many small grains to dissolve; two phases, a patch.
    synthetic::tessellation t = synthetic::voronoi(hexagonal, 90, 70, 40, 14 * degree, 5);
    map_points& m = t.points;
    m.phase_class = {synthetic::cubic, orientation::class_hexagonal};
    for (long i = 0; i < m.npoints(); ++i) {
      // Every fifth seed gets the second phase, so grains of both symmetry classes lie side by
      // side and small ones may be merged across phases.
      m.phase[i] = t.seed_of[i] % 5 == 0;
      // The patch around (30, 20) cuts through boundaries by position alone, without regard to the
      // seeds.
      if (std::abs(m.x[i] - 30) < 4 && std::abs(m.y[i] - 20) < 3) m.indexed[i] = 0;
    }
    const reconstruction one = run(m, 5, 1);
    // These two checks guard the test itself: without many dissolved grains and many segments,
    // equal results on several threads would say little.
    EXPECT_GT(one.ndissolved, 100);
    EXPECT_GT(one.segments.size(), 20u);
    for (int threads : {2, 3, 8, 13}) {
      SCOPED_TRACE(threads);
      expect_identical(one, run(m, 5, threads));
    }
    // A result reused from another map comes out as a fresh one.
    reconstruction reused = run(synthetic::voronoi(!hexagonal, 30, 20, 6, 1 * degree, 1).points);
    // The settings match those of the single-thread result apart from the 4 threads, so the reused
    // result must equal it exactly.
    reconstruct(m, {10 * degree, 5, 4}, reused);
    expect_identical(one, reused);
  }
}

}  // namespace
