// The reconstruction of a volume: the voxel grid's walk of face pairs, grains against a
// brute force of face-connected alike voxels, the dissolving ties of the plane in three
// dimensions, one section as the plane map it is, tessellations with their means, and
// every result the same on any number of threads.
#include "reconstruct/volume.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "synthetic_volume.hpp"

namespace {

using namespace tjmap;
using synthetic::from_sections;
using synthetic::volume;

constexpr float degree = float(M_PI) / 180;

reconstruction run(const volume& v, long min_points = 5, int threads = 1) {
  reconstruction r;
  reconstruct_volume(v.grid(), v.voxels, {10 * degree, min_points, threads}, r);
  return r;
}

/// The face neighbours of every voxel, straight from the coordinates.
std::set<std::pair<long, long>> face_pairs(const volume& v) {
  std::set<std::pair<long, long>> pairs;
  for (long k = 0; k < v.sections; ++k)
    for (long j = 0; j < v.rows; ++j)
      for (long i = 0; i < v.columns; ++i) {
        const long a = v.index(i, j, k);
        if (i + 1 < v.columns) pairs.emplace(a, v.index(i + 1, j, k));
        if (j + 1 < v.rows) pairs.emplace(a, v.index(i, j + 1, k));
        if (k + 1 < v.sections) pairs.emplace(a, v.index(i, j, k + 1));
      }
  return pairs;
}

TEST(VoxelGrid, WalksEveryFacePairOnceInItsOrder) {
  // 2 x 2 x 2: a row's own pair, then the row before in the section, then the section
  // before.
  const volume tiny = synthetic::make_volume(2, 2, 2);
  const voxel_grid grid = tiny.grid();
  std::vector<std::pair<long, long>> walked;
  for (long r = 0; r < grid.nrows(); ++r) {
    for (long i = grid.row_begin(r); i + 1 < grid.row_end(r); ++i) walked.emplace_back(i, i + 1);
    grid.for_each_link_back(r, [&](const row_link& link) {
      for_each_linked_pair(grid, r, link, [&](long i, long j) { walked.emplace_back(i, j); });
    });
  }
  // clang-format off
  EXPECT_EQ(walked, (std::vector<std::pair<long, long>>{{0, 1},
                                                        {2, 3}, {0, 2}, {1, 3},
                                                        {4, 5}, {0, 4}, {1, 5},
                                                        {6, 7}, {4, 6}, {5, 7}, {2, 6}, {3, 7}}));
  // clang-format on
  for (const auto& [columns, rows, sections] :
       {std::array<long, 3>{3, 2, 4}, {1, 5, 3}, {4, 1, 1}, {2, 3, 1}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) + " x " +
                 std::to_string(sections));
    const volume v = synthetic::make_volume(columns, rows, sections);
    const voxel_grid g = v.grid();
    std::set<std::pair<long, long>> seen;
    for (long r = 0; r < g.nrows(); ++r) {
      for (long i = g.row_begin(r); i + 1 < g.row_end(r); ++i)
        EXPECT_TRUE(seen.emplace(i, i + 1).second);
      g.for_each_link_back(r, [&](const row_link& link) {
        for_each_linked_pair(g, r, link, [&](long i, long j) {
          EXPECT_LT(i, j);
          EXPECT_TRUE(seen.emplace(i, j).second) << i << " " << j << " twice";
        });
      });
    }
    const auto faces = face_pairs(v);
    EXPECT_EQ(seen, faces);
    std::set<std::pair<long, long>> neighbours;
    for (long r = 0; r < g.nrows(); ++r)
      for (long i = g.row_begin(r); i < g.row_end(r); ++i) {
        EXPECT_EQ(g.row_of(i), r);
        g.for_each_neighbour(r, i, [&](long j, long rj) {
          EXPECT_EQ(g.row_of(j), rj);
          neighbours.emplace(std::min(i, j), std::max(i, j));
        });
      }
    EXPECT_EQ(neighbours, faces);
  }
}

/// The grains of the brute force: voxels joined where alike(a, b) over every face,
/// numbered by their first voxels; 0 where not indexed.
template <class Alike>
std::vector<int> face_components(const volume& v, Alike&& alike) {
  const long n = v.voxels.npoints();
  std::vector<long> parent(n);
  std::iota(parent.begin(), parent.end(), 0L);
  auto root = [&](long x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  for (auto [a, b] : face_pairs(v))
    if (v.voxels.indexed[a] && v.voxels.indexed[b] && alike(a, b)) {
      const long ra = root(a), rb = root(b);
      parent[std::max(ra, rb)] = std::min(ra, rb);
    }
  std::map<long, int> number;
  std::vector<int> grain(n, 0);
  for (long i = 0; i < n; ++i)
    if (v.voxels.indexed[i])
      grain[i] = number.emplace(root(i), int(number.size()) + 1).first->second;
  return grain;
}

TEST(VolumeGrains, AreTheFaceConnectedSetsOfAlikeVoxels) {
  // Random characters: neighbours of one character join, and only those.
  synthetic::random_stream random(17);
  for (int round = 0; round < 6; ++round) {
    std::vector<std::vector<std::string>> sections(5, std::vector<std::string>(4, "......"));
    for (auto& s : sections)
      for (auto& row : s)
        for (char& c : row) c = ".ABC"[random.next() % 4];
    const volume v = from_sections(sections);
    const std::vector<int> expected =
        face_components(v, [&](long a, long b) { return v.voxels.q[a] == v.voxels.q[b]; });
    const reconstruction r = run(v, 1, 1 + round);
    EXPECT_EQ(r.grain_of, expected);
    EXPECT_EQ(r.nunindexed, std::count(expected.begin(), expected.end(), 0));
    EXPECT_EQ(long(r.grains.size()), *std::max_element(expected.begin(), expected.end()));
  }
  // Orientations with noise near the threshold and two phases: the library's
  // disorientation under each phase's class against the threshold, pair by pair.
  synthetic::volume_tessellation t = synthetic::voronoi_volume(9, 8, 7, 12, 12 * degree, 3);
  map_points& m = t.v.voxels;
  m.phase_class = {synthetic::cubic, orientation::class_hexagonal};
  for (long i = 0; i < m.npoints(); ++i) {
    m.phase[i] = t.seed_of[i] % 3 == 0;
    m.indexed[i] = i % 29 != 0;
  }
  const std::vector<int> expected = face_components(t.v, [&](long a, long b) {
    return m.phase[a] == m.phase[b] &&
           synthetic::disorientation(m.q[a], m.q[b], m.phase_class[m.phase[a]]) < 10 * degree;
  });
  EXPECT_EQ(run(t.v, 1).grain_of, expected);
}

/// Every field of two grain records the same.
bool same_record(const grain_record& p, const grain_record& q) {
  return p.first_point == q.first_point && p.npoints == q.npoints && p.nown == q.nown &&
         p.phase == q.phase && p.x == q.x && p.y == q.y && p.mean == q.mean &&
         p.spread == q.spread;
}

/// The grains drawn as text again: each voxel as the character of its grain's own voxels
/// (the one whose orientation is the grain's mean), '.' for none.
std::vector<std::vector<std::string>> grains_as_text(
    const reconstruction& r, const std::vector<std::vector<std::string>>& sections) {
  std::vector<std::vector<std::string>> out;
  long i = 0;
  for (const auto& section : sections) {
    out.emplace_back();
    for (const auto& row : section) {
      out.back().emplace_back();
      for (std::size_t c = 0; c < row.size(); ++c, ++i) {
        const int g = r.grain_of[i];
        out.back().back() += g == 0 ? '.' : synthetic::character_of(r.grains[g - 1].mean);
      }
    }
  }
  return out;
}

TEST(VolumeGrains, DissolvingTakesTheSmallestFirstAndBreaksTiesAsInThePlane) {
  using sections = std::vector<std::vector<std::string>>;
  const struct {
    const char* name;
    sections volume;
    long min_points;
    sections grains;
    long ndissolved;
  } cases[] = {
      {"most faces win over a larger grain: x has four faces with A, two with B",
       {{"AAB", "AAB", "BBB"}, {"AAB", "AxB", "BBB"}, {"AAB", "AAB", "BBB"}},
       2,
       {{"AAB", "AAB", "BBB"}, {"AAB", "AAB", "BBB"}, {"AAB", "AAB", "BBB"}},
       1},
      {"equal faces (the sections before and after): the larger grain",
       {{"AAA", "AAA", "AA."}, {"...", ".x.", "..."}, {"BBB", "BBB", "BBB"}},
       2,
       {{"AAA", "AAA", "AA."}, {"...", ".B.", "..."}, {"BBB", "BBB", "BBB"}},
       1},
      {"equal faces and size: the grain of the first voxel",
       {{"AAA", "AAA", "AAA"}, {"...", ".x.", "..."}, {"BBB", "BBB", "BBB"}},
       2,
       {{"AAA", "AAA", "AAA"}, {"...", ".A.", "..."}, {"BBB", "BBB", "BBB"}},
       1},
      {"equal sizes: the first voxel goes first, into a small grain in the next section",
       {{".x..", "...."}, {".zAA", ".BBB"}},
       2,
       {{".z..", "...."}, {".zAA", ".BBB"}},
       1},
      {"a grain in no section but one: a flat grain of one voxel's thickness stays",
       {{"AAAA", "AAAA"}, {"AyyA", "AyyA"}, {"AAAA", "AAAA"}},
       4,
       {{"AAAA", "AAAA"}, {"AyyA", "AyyA"}, {"AAAA", "AAAA"}},
       0},
      {"and goes below its size",
       {{"AAAA", "AAAA"}, {"AyyA", "AyyA"}, {"AAAA", "AAAA"}},
       5,
       {{"AAAA", "AAAA"}, {"AAAA", "AAAA"}, {"AAAA", "AAAA"}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const reconstruction r = run(from_sections(c.volume), c.min_points);
    EXPECT_EQ(grains_as_text(r, c.volume), c.grains);
    EXPECT_EQ(r.ndissolved, c.ndissolved);
  }
}

TEST(VolumeGrains, NumberedInFileOrderAGrainThroughEverySection) {
  // B is a column through every section; C begins in the last section but comes before D
  // there; A, first in the file, is 1.
  const std::vector<std::vector<std::string>> sections = {
      {"AAB", "AAB", "AAA"}, {"AAB", "AAB", "AAA"}, {"CDB", "CDB", "DDD"}};
  const volume v = from_sections(sections);
  const reconstruction r = run(v, 1);
  ASSERT_EQ(r.grains.size(), 4u);
  EXPECT_EQ(grains_as_text(r, sections), sections);
  const long first[] = {0, 2, 18, 19};
  const long size[] = {14, 6, 2, 5};
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(r.grains[g].first_point, first[g]) << g + 1;
    EXPECT_EQ(r.grains[g].npoints, size[g]) << g + 1;
  }
  // The column's centroid is the section's x and y of its voxels.
  EXPECT_DOUBLE_EQ(r.grains[1].x, 2);
  EXPECT_DOUBLE_EQ(r.grains[1].y, 0.5);
}

TEST(VolumeGrains, OneSectionIsThePlaneMapItIs) {
  // Noise near the threshold: many small grains to dissolve; an unindexed patch.
  synthetic::tessellation t = synthetic::voronoi(false, 40, 50, 15, 14 * degree, 9);
  map_points& m = t.points;
  for (long i = 0; i < m.npoints(); ++i)
    if (std::abs(m.x[i] - 20) < 4 && std::abs(m.y[i] - 20) < 3) m.indexed[i] = 0;
  const reconstruction plane = reconstruct(m, {10 * degree, 5, 1});
  volume v = synthetic::make_volume(50, 40, 1);
  v.voxels.q = m.q;
  v.voxels.indexed = m.indexed;
  const reconstruction r = run(v, 5);
  EXPECT_GT(plane.ndissolved, 50);
  EXPECT_EQ(r.grain_of, plane.grain_of);
  EXPECT_EQ(r.ndissolved, plane.ndissolved);
  ASSERT_EQ(r.grains.size(), plane.grains.size());
  for (std::size_t g = 0; g < r.grains.size(); ++g)
    EXPECT_TRUE(same_record(plane.grains[g], r.grains[g])) << "grain " << g + 1;
}

TEST(VolumeGrains, TessellationsComeBackWithTheirMeans) {
  // Two phases; a block of 3 x 3 x 3 voxels in no grain inside one grain, a misindexed
  // voxel inside another, dissolved.
  synthetic::volume_tessellation t = synthetic::voronoi_volume(16, 14, 12, 10, 1 * degree, 3);
  const volume& v = t.v;
  map_points& m = t.v.voxels;
  m.phase_class = {synthetic::cubic, orientation::class_hexagonal};
  for (long i = 0; i < m.npoints(); ++i) m.phase[i] = t.seed_of[i] % 3 == 0;
  // The voxels around (i, j, k) within radius, all in one seed's cell.
  auto inside = [&](long i, long j, long k, long radius) {
    std::vector<long> around;
    for (long c = k - radius; c <= k + radius; ++c)
      for (long b = j - radius; b <= j + radius; ++b)
        for (long a = i - radius; a <= i + radius; ++a) {
          if (a < 0 || b < 0 || c < 0 || a >= v.columns || b >= v.rows || c >= v.sections ||
              t.seed_of[v.index(a, b, c)] != t.seed_of[v.index(i, j, k)])
            return std::vector<long>{};
          around.push_back(v.index(a, b, c));
        }
    return around;
  };
  long misindexed = -1;
  int patch_seed = -1;
  for (long i = 0; i < m.npoints() && misindexed < 0; ++i) {
    const long a = i % v.columns, b = i / v.columns % v.rows, c = i / (v.columns * v.rows);
    if (patch_seed < 0) {
      const std::vector<long> block = inside(a, b, c, 2);
      if (block.empty()) continue;
      for (long j : inside(a, b, c, 1)) m.indexed[j] = 0;
      patch_seed = t.seed_of[i];
    } else if (t.seed_of[i] != patch_seed && !inside(a, b, c, 1).empty()) {
      misindexed = i;
      m.q[i] = synthetic::distinct_orientation(50);
    }
  }
  ASSERT_GE(misindexed, 0);
  // Each seed's cell is face-connected (the seed makes it so), so each is one grain.
  const std::vector<int> cells =
      face_components(v, [&](long a, long b) { return t.seed_of[a] == t.seed_of[b]; });
  ASSERT_EQ(*std::max_element(cells.begin(), cells.end()), 10);
  const reconstruction r = run(t.v);
  EXPECT_EQ(r.ndissolved, 1);
  ASSERT_EQ(r.grains.size(), t.seed_mean.size());
  std::map<int, int> grain_of_seed;
  for (long i = 0; i < m.npoints(); ++i) {
    if (!m.indexed[i]) {
      EXPECT_EQ(r.grain_of[i], 0);
      continue;
    }
    auto [it, fresh] = grain_of_seed.emplace(t.seed_of[i], r.grain_of[i]);
    EXPECT_EQ(it->second, r.grain_of[i]) << "voxel " << i;
  }
  for (const auto& [seed, g] : grain_of_seed) {
    const grain_record& grain = r.grains[g - 1];
    double sx = 0, sy = 0;
    long n = 0;
    for (long i = 0; i < m.npoints(); ++i)
      if (m.indexed[i] && t.seed_of[i] == seed) sx += v.x[i % 224], sy += v.y[i % 224], ++n;
    EXPECT_EQ(grain.npoints, n);
    EXPECT_EQ(grain.nown, n - (t.seed_of[misindexed] == seed));
    EXPECT_NEAR(grain.x, sx / n, 1e-9);
    EXPECT_NEAR(grain.y, sy / n, 1e-9);
    EXPECT_EQ(grain.phase, seed % 3 == 0);
    EXPECT_LT(synthetic::disorientation(grain.mean, t.seed_mean[seed], m.phase_class[grain.phase]),
              0.3f * degree);
    EXPECT_LT(grain.spread, 1 * degree);
  }
}

TEST(VolumeGrains, EveryResultIsTheSameOnAnyNumberOfThreads) {
  // Noise near the threshold: many small grains to dissolve; two phases, a patch of no
  // grain; bands of rows that begin inside sections and at their first rows.
  synthetic::volume_tessellation t = synthetic::voronoi_volume(20, 15, 12, 30, 14 * degree, 5);
  map_points& m = t.v.voxels;
  m.phase_class = {synthetic::cubic, orientation::class_hexagonal};
  for (long k = 0, i = 0; k < 12; ++k)
    for (long j = 0; j < 15; ++j)
      for (long c = 0; c < 20; ++c, ++i) {
        m.phase[i] = t.seed_of[i] % 5 == 0;
        if (std::abs(c - 10) < 3 && std::abs(j - 7) < 3 && k > 4 && k < 8) m.indexed[i] = 0;
      }
  const reconstruction one = run(t.v, 5, 1);
  EXPECT_GT(one.ndissolved, 100);
  for (int threads : {2, 3, 8, 12, 13}) {
    SCOPED_TRACE(threads);
    const reconstruction r = run(t.v, 5, threads);
    EXPECT_EQ(r.grain_of, one.grain_of);
    EXPECT_EQ(r.ndissolved, one.ndissolved);
    ASSERT_EQ(r.grains.size(), one.grains.size());
    for (std::size_t g = 0; g < r.grains.size(); ++g)
      EXPECT_TRUE(same_record(one.grains[g], r.grains[g])) << "grain " << g + 1;
  }
}

}  // namespace
