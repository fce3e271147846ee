// The grids under the reconstruction: each grid's walk of neighbour pairs against its
// neighbours and in its order, its vertices against its sides, its junction candidates
// against every vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/square_grid.hpp"
#include "synthetic_map.hpp"

namespace {

using namespace tjmap;
using pair_list = std::vector<std::pair<long, long>>;

/// The pairs in the order the joining walks them: each row's own, then its links'.
template <cell_grid Grid>
pair_list walk(const Grid& grid) {
  // The result is an ordered list, so the tiny-grid test can compare sequence as well as content,
  // while the checks inside hold for whatever grid is walked.
  pair_list pairs;
  for (long r = 0; r < grid.nrows(); ++r) {
    // The bound i + 1 < row_end keeps the last cell of a row from being paired with the first of
    // the next, which follows it in numbering but is no neighbour.
    for (long i = grid.row_begin(r); i + 1 < grid.row_end(r); ++i) pairs.emplace_back(i, i + 1);
    // Links lead only to earlier rows, so a pair between two rows turns up once, when the later
    // row is walked.
    grid.for_each_link_back(r, [&](const row_link& link) {
      EXPECT_LT(link.row, r);
      for_each_linked_pair(grid, r, link, [&](long i, long j) { pairs.emplace_back(i, j); });
    });
  }
  return pairs;
}

/// A grid's rows, their lengths and half-step offsets (empty: those of make_grid).
struct grid_shape {
  const char* name;
  bool hexagonal;
  std::vector<int> lengths, offsets;
};

map_points points_of(const grid_shape& shape) {
  map_points m = synthetic::make_grid(shape.hexagonal, shape.lengths);
  // An empty list means that the offsets make_grid chose stay as they are.
  if (!shape.offsets.empty()) m.row_offset = shape.offsets;
  return m;
}

// Turns the run-time flag into a static grid type. The two grids are unrelated types here, so f
// has to be generic, and the grid is a temporary that f must not keep a reference to.
template <class F>
void for_each_grid(const map_points& m, F&& f) {
  if (m.hexagonal)
    f(hexagonal_grid(m));
  else
    f(square_grid(m));
}

// Rows of unequal length leave cells with no partner in the next row, and an offset of 2 half
// steps starts a row one whole step in.
const std::vector<grid_shape> shapes = {
    {"square, ragged rows", false, {4, 2, 5, 1, 3}, {}},
    {"hexagonal, first row not shifted", true, {5, 4, 5, 4}, {}},
    {"hexagonal, first row shifted, ragged", true, {3, 5, 2, 4, 4}, {1, 0, 1, 2, 1}},
};

TEST(GridPairs, TinyGridsWalkTheirPairsInTheirOrder) {
  // Square:        0 1 2      Hexagonal:    0   1   2     Hexagonal:      0   1
  //                3 4                        3   4                     2   3   4
  //                5 6 7                    5   6   7                     5   6
  // The pairs, a line per row of the grid.
  // clang-format off
  const struct {
    grid_shape shape;
    // In the hexagonal cases a row has two links, the upper right neighbours first: with rows of
    // 3, 2 and 3, cell 3 lies between 0 and 1, so (1, 3) and (2, 4) come before (0, 3) and (1, 4).
    pair_list pairs;
  } cases[] = {
      {{"square", false, {3, 2, 3}, {}},
       {{0, 1}, {1, 2},
        {3, 4}, {0, 3}, {1, 4},
        {5, 6}, {6, 7}, {3, 5}, {4, 6}}},
      {{"hexagonal", true, {3, 2, 3}, {}},
       {{0, 1}, {1, 2},
        {3, 4}, {1, 3}, {2, 4}, {0, 3}, {1, 4},
        {5, 6}, {6, 7}, {3, 5}, {4, 6}, {3, 6}, {4, 7}}},
      {{"hexagonal, first row shifted", true, {2, 3, 2}, {1, 0, 1}},
       {{0, 1},
        {2, 3}, {3, 4}, {0, 2}, {1, 3}, {0, 3}, {1, 4},
        {5, 6}, {3, 5}, {4, 6}, {2, 5}, {3, 6}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape.name);
    for_each_grid(points_of(c.shape), [&](const auto& grid) { EXPECT_EQ(walk(grid), c.pairs); });
  }
}

TEST(GridPairs, TheWalkMeetsEveryNeighbourPairOnceEarlierCellFirst) {
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    for_each_grid(points_of(shape), [&](const auto& grid) {
      // Holds ordered pairs: two neighbours i and j must appear as (i, j) and as (j, i), each
      // found from its own cell.
      std::set<std::pair<long, long>> neighbours;
      for (long r = 0; r < grid.nrows(); ++r)
        for (long i = grid.row_begin(r); i < grid.row_end(r); ++i) {
          EXPECT_EQ(grid.row_of(i), r);
          grid.for_each_neighbour(r, i, [&](long j, long rj) {
            EXPECT_EQ(grid.row_of(j), rj);
            EXPECT_TRUE(neighbours.emplace(i, j).second) << i << " " << j << " twice";
          });
        }
      std::set<std::pair<long, long>> walked;
      for (auto [i, j] : walk(grid)) {
        EXPECT_LT(i, j);
        EXPECT_TRUE(walked.emplace(i, j).second) << i << " " << j << " twice";
        EXPECT_TRUE(neighbours.count({i, j}) && neighbours.count({j, i})) << i << " " << j;
      }
      // Each walked pair accounts for two distinct entries of neighbours, so equal totals prove
      // that the walk left none out.
      EXPECT_EQ(2 * walked.size(), neighbours.size());
    });
  }
}

/// Every vertex that may have a cell of the grid around it.
template <plane_grid Grid>
std::vector<grid_vertex> vertices_of(const Grid& grid) {
  // Ragged rows end at different positions, so the furthest one sets the range for all of them.
  long last = 0;
  for (long r = 0; r < grid.nrows(); ++r)
    last = std::max(last, grid.position(r, grid.row_end(r) - 1));
  std::vector<grid_vertex> all;
  // Vertex row v lies between cell rows v and v + 1. Starting at -1 and ending at the last row
  // takes in the vertices on the outline, where sides between cells of the first or last row end.
  for (long v = -1; v < grid.nrows(); ++v)
    for (long m = -2; m <= last + 2; ++m) all.push_back({v, m});
  return all;
}

TEST(GridVertices, EverySideDividesTwoNeighboursAndLeadsToAVertexThatSeesItBack) {
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    for_each_grid(points_of(shape), [&](const auto& grid) {
      // Counting ends, not sides, shows a side that only one of its two vertices reports.
      std::map<std::pair<long, long>, int> ends;  // per pair of neighbours: sides seen
      for (grid_vertex at : vertices_of(grid)) {
        vertex_cells c, there;
        grid.cells_around(at, c);
        for (int d = 0; d < 4; ++d) {
          const vertex_cells::side& s = c.sides[d];
          // A negative a means that no side leaves in this direction; a negative cell means that
          // one flank lies outside the grid, so the side divides no pair.
          if (s.a < 0 || c.cell[s.a] < 0 || c.cell[s.b] < 0) continue;
          const long i = std::min(c.cell[s.a], c.cell[s.b]), j = std::max(c.cell[s.a], c.cell[s.b]);
          ++ends[{i, j}];
          // The step (dv, dm) leads to the far end of the side, which must report the same side in
          // the opposite direction.
          grid.cells_around({at.v + s.dv, at.m + s.dm}, there);
          const vertex_cells::side& back = there.sides[opposite(d)];
          ASSERT_GE(back.a, 0) << "vertex " << at.v << " " << at.m << " side " << d;
          // The far vertex may name the two cells in the other order, hence the comparison of
          // sorted pairs.
          EXPECT_EQ(std::minmax(there.cell[back.a], there.cell[back.b]), std::minmax(i, j));
        }
      }
      std::map<std::pair<long, long>, int> expected;
      for (auto [i, j] : walk(grid)) expected[{i, j}] = 2;  // a side has two ends
      // Comparing whole maps also rejects sides between cells that are not neighbours, such as two
      // squares touching at a corner.
      EXPECT_EQ(ends, expected);
    });
  }
}

TEST(GridVertices, EveryVertexOfThreeLabelsIsACandidate) {
  synthetic::random_stream random(5);
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const map_points m = points_of(shape);
    for (int round = 0; round < 20; ++round) {
      std::vector<int> label(m.npoints());
      // Labels run from 1 to 3, which leaves 0 free to stand for a place outside the grid below.
      for (int& l : label) l = 1 + int(random.next() % 3);
      for_each_grid(m, [&](const auto& grid) {
        std::vector<grid_vertex> candidates, junctions;
        // Only vertex rows with cells on both sides are asked for, since a vertex with a missing
        // cell is not counted as a junction.
        for (long v = 0; v + 1 < grid.nrows(); ++v)
          grid.for_each_vertex_between(v, label.data(), [&](grid_vertex at) {
            EXPECT_EQ(at.v, v);
            // The order in m is promised within one vertex row; m may start again at a lower value
            // in the next.
            if (!candidates.empty() && candidates.back().v == v) {
              EXPECT_LT(candidates.back().m, at.m);
            }
            candidates.push_back(at);
          });
        for (grid_vertex at : vertices_of(grid)) {
          vertex_cells c;
          grid.cells_around(at, c);
          std::set<int> around;
          for (int k = 0; k < c.ncells; ++k) around.insert(c.cell[k] < 0 ? 0 : label[c.cell[k]]);
          if (!around.count(0) && around.size() >= 3) junctions.push_back(at);
        }
        // The check goes one way: candidates may include vertices of fewer labels, but none with
        // three may be missing.
        for (grid_vertex at : junctions)
          EXPECT_NE(std::find(candidates.begin(), candidates.end(), at), candidates.end())
              << "vertex " << at.v << " " << at.m;
      });
    }
  }
}

}  // namespace
