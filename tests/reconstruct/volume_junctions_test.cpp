// Triple lines, four-grain edges and quadruple points of a volume: hand-made volumes whose
// lines are known (a line through every section, one split by a voxel of no grain, a loop
// around a grain on a boundary, eight grains at a point, one section), and random volumes
// against a brute force straight from the definitions, on any number of threads.
#include "reconstruct/volume_junctions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

#include "synthetic_map.hpp"

namespace {

using namespace tjmap;

/// A volume's grains, voxel (i, j, k) at (k * rows + j) * columns + i.
struct labels {
  long nx, ny, nz;
  std::vector<int> grain;
  std::vector<double> x, y;  // the grid's positions (unused here but by the grid)

  // Every grain starts as 0, which counts as no grain, so a volume has no lines until fill or at
  // sets its voxels. The positions cover one section only.
  labels(long columns, long rows, long sections)
      : nx(columns),
        ny(rows),
        nz(sections),
        grain(std::size_t(columns * rows * sections)),
        x(std::size_t(columns * rows)),
        y(std::size_t(columns * rows)) {}
  int& at(long i, long j, long k) { return grain[std::size_t((k * ny + j) * nx + i)]; }
  // Outside the box the answer is -1. brute_force treats it like grain 0 (both are <= 0), so an
  // edge on the outer surface of the box drops out without a bounds check of its own.
  int get(long i, long j, long k) const {
    if (i < 0 || j < 0 || k < 0 || i >= nx || j >= ny || k >= nz) return -1;
    return grain[std::size_t((k * ny + j) * nx + i)];
  }
  voxel_grid grid() const { return voxel_grid(nx, ny, nz, x.data(), y.data()); }
  // Vertices are voxel corners, one more than the voxels along each axis, so the strides are 1, nx
  // + 1 and (nx + 1) * (ny + 1). With 4 x 4 voxels a section, vertex (2, 2, 0) is 12 and (2, 2, 5)
  // is (5 * 5 + 2) * 5 + 2 = 137.
  long vertex(long a, long b, long c) const { return (c * (ny + 1) + b) * (nx + 1) + a; }
  template <class F>
  void fill(F&& f) {
    // The order, i fastest, matters to a filler that draws random numbers: each call takes the
    // next one, so another order would give another volume.
    for (long k = 0; k < nz; ++k)
      for (long j = 0; j < ny; ++j)
        for (long i = 0; i < nx; ++i) at(i, j, k) = f(i, j, k);
  }
};

// --- The brute force -----------------------------------------------------------------

using edge = std::pair<long, long>;  // its two vertices, the smaller first
using triple = std::array<int, 3>;

/// A line as a set: its grains, its edges, its ends (none for a loop).
struct line_set {
  triple grains;
  std::vector<edge> edges;  // sorted
  // A line that leaves a vertex and comes back to it, but does not close there, holds that vertex
  // twice; that is what tells it from a loop with the same edges.
  std::vector<long> ends;   // sorted
  auto key() const { return std::tie(grains, edges, ends); }
  bool operator<(const line_set& o) const { return key() < o.key(); }
  bool operator==(const line_set& o) const { return key() == o.key(); }
};

struct brute_result {
  std::vector<line_set> lines;  // sorted
  long four_grain_edges = 0;
  std::map<long, std::vector<int>> points;
};

/// Every edge of the grid with the grains of its four voxels, as the definitions say.
brute_result brute_force(const labels& l) {
  brute_result out;
  std::map<edge, triple> triples;
  // The bounds are inclusive to reach every vertex. A step past the last vertex, such as a = nx
  // along axis 0, has voxels outside the box and is dropped before its far vertex is numbered.
  for (long c = 0; c <= l.nz; ++c)
    for (long b = 0; b <= l.ny; ++b)
      for (long a = 0; a <= l.nx; ++a)
        for (int axis = 0; axis < 3; ++axis) {
          // The four voxels around the edge from (a, b, c) one step along axis.
          std::vector<int> g;
          // s and t pick the lower or upper voxel on the two axes across the edge. For axis 2 at
          // (2, 2, 0) they are (1, 1, 0), (1, 2, 0), (2, 1, 0) and (2, 2, 0).
          for (int s = 0; s < 2; ++s)
            for (int t = 0; t < 2; ++t) {
              if (axis == 0) g.push_back(l.get(a, b - 1 + s, c - 1 + t));
              if (axis == 1) g.push_back(l.get(a - 1 + s, b, c - 1 + t));
              if (axis == 2) g.push_back(l.get(a - 1 + s, b - 1 + t, c));
            }
          if (std::count_if(g.begin(), g.end(), [](int v) { return v <= 0; })) continue;
          const std::set<int> distinct(g.begin(), g.end());
          const long u = l.vertex(a, b, c);
          // One step along an axis adds a positive stride, so u < w, the order that edge promises.
          const long w = l.vertex(a + (axis == 0), b + (axis == 1), c + (axis == 2));
          if (distinct.size() == 4) ++out.four_grain_edges;
          if (distinct.size() == 3) {
            // A set runs in ascending order, so equal triples compare equal whichever voxel held
            // which grain.
            auto it = distinct.begin();
            triples[{u, w}] = {*it, *std::next(it), *std::next(it, 2)};
          }
        }
  // Per triple, the vertices' degrees; edges joined at vertices of degree 2.
  std::map<std::pair<triple, long>, int> degree;
  for (const auto& [e, t] : triples) {
    // Counted per triple and not per vertex alone: lines of other grains through the same vertex
    // must not end this one. Where two loops of one triple touch, the vertex has degree 4 and both
    // end there.
    ++degree[{t, e.first}];
    ++degree[{t, e.second}];
  }
  std::vector<edge> edges;
  for (const auto& kv : triples) edges.push_back(kv.first);
  std::vector<std::size_t> parent(edges.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Union-find: follows parents to the representative edge of the line, pointing nodes at their
  // grandparents on the way to shorten later walks.
  auto root = [&](std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::map<std::pair<triple, long>, std::vector<std::size_t>> at_vertex;
  for (std::size_t k = 0; k < edges.size(); ++k)
    for (long v : {edges[k].first, edges[k].second}) at_vertex[{triples[edges[k]], v}].push_back(k);
  // Degree 2 means the list holds exactly two edges, so both entries exist and belong to one line.
  // At any other degree nothing is joined and the lines end. The last join of a loop finds both
  // roots equal and changes nothing.
  for (const auto& [tv, list] : at_vertex)
    if (degree[tv] == 2) parent[root(list[0])] = root(list[1]);
  std::map<std::size_t, line_set> lines;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    line_set& line = lines[root(k)];
    const triple t = triples[edges[k]];
    line.grains = t;
    line.edges.push_back(edges[k]);
    // Runs once per edge, so a line with both ends at one branching vertex records it twice, while
    // a loop, whose vertices all have degree 2, records none.
    for (long v : {edges[k].first, edges[k].second})
      if (degree[{t, v}] != 2) line.ends.push_back(v);
  }
  for (auto& [r, line] : lines) {
    std::sort(line.edges.begin(), line.edges.end());
    std::sort(line.ends.begin(), line.ends.end());
    out.lines.push_back(line);
  }
  // The lines come out of the map by root, an order that depends on how the joins went; sorting
  // makes the result comparable with as_sets.
  std::sort(out.lines.begin(), out.lines.end());
  // Only inner vertices have eight voxels around them, so a volume of one section has no points at
  // all.
  for (long c = 1; c < l.nz; ++c)
    for (long b = 1; b < l.ny; ++b)
      for (long a = 1; a < l.nx; ++a) {
        std::set<int> around;
        bool all = true;
        for (int k = 0; k < 8; ++k) {
          // The bits of k choose the voxel: bit 0 for i, bit 1 for j, bit 2 for the section. k = 5
          // gives (a, b - 1, c).
          const int g = l.get(a - 1 + (k & 1), b - 1 + (k >> 1 & 1), c - 1 + (k >> 2));
          all = all && g > 0;
          around.insert(g);
        }
        // A single voxel of no grain, among the eight, rules the vertex out, even if four grains
        // remain around it.
        if (all && around.size() >= 4)
          out.points[l.vertex(a, b, c)] = std::vector<int>(around.begin(), around.end());
      }
  return out;
}

/// The program's lines as sets, checked on the way: consecutive vertices neighbours, a
/// loop's ends one vertex, and the order (grains, then first vertex).
std::vector<line_set> as_sets(const labels& l, const volume_junctions& j) {
  std::vector<line_set> sets;
  for (std::size_t k = 0; k < j.lines.size(); ++k) {
    const triple_line& line = j.lines[k];
    const long* v = j.vertices.data() + line.first;
    line_set s;
    s.grains = {line.grains[0], line.grains[1], line.grains[2]};
    long along[3] = {0, 0, 0};
    for (long n = 0; n + 1 < line.nvertices; ++n) {
      // The difference of two vertex numbers tells the axis of the step: with 4 x 4 voxels a
      // section it is 1, 5 or 25 for x, y and z.
      const long d = std::abs(v[n + 1] - v[n]);
      EXPECT_TRUE(d == 1 || d == l.nx + 1 || d == (l.nx + 1) * (l.ny + 1)) << "line " << k;
      ++along[d == 1 ? 0 : d == l.nx + 1 ? 1 : 2];
      s.edges.push_back(std::minmax(v[n], v[n + 1]));
    }
    EXPECT_EQ(std::vector<long>(along, along + 3), std::vector<long>(line.along, line.along + 3));
    // Only a closed line is held to equal ends. An open line may also return to its first vertex,
    // so equal ends alone do not make a loop.
    EXPECT_EQ(line.closed, v[0] == v[line.nvertices - 1] && line.closed);
    if (line.closed) {
      // Begun at its smallest vertex, towards the smaller of its neighbours.
      EXPECT_EQ(v[0], *std::min_element(v, v + line.nvertices));
      // A loop can be walked two ways from its smallest vertex; this fixes which one, so that the
      // output is unique.
      EXPECT_LT(v[1], v[line.nvertices - 2]);
    } else {
      s.ends = {std::min(v[0], v[line.nvertices - 1]), std::max(v[0], v[line.nvertices - 1])};
      EXPECT_LE(v[0], v[line.nvertices - 1]);
    }
    if (k > 0) {
      const triple_line& p = j.lines[k - 1];
      // Less or equal, not less: two lines of the same grains may start at the same vertex, as
      // where two loops touch.
      EXPECT_LE(std::make_tuple(p.grains[0], p.grains[1], p.grains[2], j.vertices[p.first]),
                std::make_tuple(line.grains[0], line.grains[1], line.grains[2], v[0]));
    }
    std::sort(s.edges.begin(), s.edges.end());
    sets.push_back(s);
  }
  std::sort(sets.begin(), sets.end());
  return sets;
}

// Compares lines, four-grain edges and points with the brute force. The grains of a point must
// come in ascending order, since the brute force takes them from a set.
void expect_as_brute_force(const labels& l, const volume_junctions& j) {
  const brute_result b = brute_force(l);
  EXPECT_EQ(as_sets(l, j), b.lines);
  EXPECT_EQ(j.four_grain_edges, b.four_grain_edges);
  std::map<long, std::vector<int>> points;
  for (const quadruple_point& p : j.points)
    points[p.vertex] = std::vector<int>(p.grains, p.grains + p.ngrains);
  EXPECT_EQ(points, b.points);
  long edges = 0;
  for (const triple_line& line : j.lines) edges += line.edges();
  EXPECT_EQ(j.triple_edges, edges);
}

// --- Hand-made volumes -----------------------------------------------------------------

TEST(VolumeJunctions, HandMadeVolumes) {
  struct expected_line {
    triple grains;
    std::array<long, 3> from, to;  // vertices (a, b, c)
    std::array<long, 3> along;
  };
  struct hand_case {
    const char* name;
    long nx, ny, nz;
    std::function<int(long, long, long)> grain;
    std::vector<expected_line> lines;
    long four_grain_edges;
    std::size_t points;
  };
  // The three grains meet where i = 2 and j = 2, so the line is the column of edges at (2, 2), one
  // per section.
  auto three_columns = [](long i, long j, long) { return i < 2 ? 1 : j < 2 ? 2 : 3; };
  const std::vector<hand_case> cases = {
      {"three grains meeting along z through every section",
       4,
       4,
       5,
       three_columns,
       {{{1, 2, 3}, {2, 2, 0}, {2, 2, 5}, {0, 0, 5}}},
       0,
       0},
      {"the same line cut by a voxel of no grain",
       4,
       4,
       5,
       [&](long i, long j, long k) {
         // The missing voxel touches only the edge from (2, 2, 2) to (2, 2, 3). Without it, the
         // five edges fall into two lines of two.
         return i == 2 && j == 2 && k == 2 ? 0 : three_columns(i, j, k);
       },
       {{{1, 2, 3}, {2, 2, 0}, {2, 2, 2}, {0, 0, 2}}, {{1, 2, 3}, {2, 2, 3}, {2, 2, 5}, {0, 0, 2}}},
       0,
       0},
      {"one section: a line of one edge at every corner of three grains",
       4,
       4,
       1,
       three_columns,
       {{{1, 2, 3}, {2, 2, 0}, {2, 2, 1}, {0, 0, 1}}},
       0,
       0},
      {"eight grains at a point: four-grain edges along the three axes, a quadruple point "
       "of four grains at every inner vertex on them",
       4,
       4,
       4,
       [](long i, long j, long k) { return 1 + (i >= 2) + 2 * (j >= 2) + 4 * (k >= 2); },
       {},
       12,
       7},
      {"a grain on a boundary between two: a loop around it",
       6,
       6,
       6,
       [](long i, long j, long k) {
         // The 2 x 2 x 2 block straddles the plane at vertex height 3. The loop is its outline
         // there: 8 edges, 4 along x and 4 along y, begun at its smallest vertex (2, 2, 3).
         if (i >= 2 && i < 4 && j >= 2 && j < 4 && k >= 2 && k < 4) return 2;
         return k < 3 ? 1 : 3;
       },
       {{{1, 2, 3}, {2, 2, 3}, {2, 2, 3}, {4, 4, 0}}},
       0,
       0},
      {"two such blocks of one grain touching at an edge: two lines from the vertex where "
       "their loops meet back to it",
       7,
       7,
       6,
       [](long i, long j, long k) {
         // The outlines of the blocks share the vertex (3, 3, 3), where four edges of the one
         // triple meet, so each outline becomes an open line of 8 edges from that vertex to
         // itself.
         if (k >= 2 && k < 4 &&
             ((i >= 1 && i < 3 && j >= 1 && j < 3) || (i >= 3 && i < 5 && j >= 3 && j < 5)))
           return 2;
         return k < 3 ? 1 : 3;
       },
       {{{1, 2, 3}, {3, 3, 3}, {3, 3, 3}, {4, 4, 0}}, {{1, 2, 3}, {3, 3, 3}, {3, 3, 3}, {4, 4, 0}}},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    labels l(c.nx, c.ny, c.nz);
    l.fill(c.grain);
    const volume_junctions j = find_volume_junctions(l.grid(), l.grain.data(), 1);
    // An assertion that stops the test, because the loop below indexes the found lines by the
    // expected ones.
    ASSERT_EQ(j.lines.size(), c.lines.size());
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      const triple_line& line = j.lines[k];
      const expected_line& e = c.lines[k];
      // The outer parentheses keep the commas inside the braces from being read as separators of
      // the macro's arguments.
      EXPECT_EQ((triple{line.grains[0], line.grains[1], line.grains[2]}), e.grains);
      EXPECT_EQ(j.vertices[line.first], l.vertex(e.from[0], e.from[1], e.from[2]));
      EXPECT_EQ(j.vertices[line.first + line.nvertices - 1], l.vertex(e.to[0], e.to[1], e.to[2]));
      EXPECT_EQ((std::array<long, 3>{line.along[0], line.along[1], line.along[2]}), e.along);
      // Equal ends mean a loop only in the case with a single line; the two touching blocks give
      // lines that return to their start but are not closed.
      EXPECT_EQ(line.closed, e.from == e.to && c.lines.size() == 1);
    }
    // For the eight grains, each of the three axes through (2, 2, 2) has 4 edges, 12 in all. Each
    // has 3 inner vertices, and the shared centre counts once: 3 * 3 - 2 = 7 points.
    EXPECT_EQ(j.four_grain_edges, c.four_grain_edges);
    ASSERT_EQ(j.points.size(), c.points);
    for (const quadruple_point& p : j.points)
      EXPECT_EQ(p.ngrains, p.vertex == l.vertex(2, 2, 2) ? 8 : 4);
    expect_as_brute_force(l, j);
  }
}

// --- Random volumes ----------------------------------------------------------------------

TEST(VolumeJunctions, RandomVolumesAsTheBruteForceOnAnyNumberOfThreads) {
  // The fixed seed gives the same 80 volumes on every run, so the counts checked at the end do not
  // vary.
  synthetic::random_stream random(23);
  long loops = 0, back_to_their_vertex = 0, ends_of_three = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    const bool boxes = round % 2 == 1;
    // Even rounds have sides of 3 to 7 voxels, odd ones 6 to 10, which keeps nx - 3 and ny - 3
    // positive for placing the boxes. One section is among the heights drawn.
    const long nx = (boxes ? 6 : 3) + long(random.next() % 5),
               ny = (boxes ? 6 : 3) + long(random.next() % 5), nz = 1 + long(random.next() % 6);
    labels l(nx, ny, nz);
    const int ngrains = 3 + int(random.next() % 4);
    if (!boxes) {
      // Few grains in blocks, with noise and voxels of no grain: lines of every shape.
      l.fill([&](long i, long j, long k) {
        // One draw serves both choices: multiples of 23 become no grain, other multiples of 5 a
        // random grain from r / 5, and the rest the grain of their 2 x 2 x 2 block. With 4 grains,
        // voxel (2, 4, 2) has 1 + 4 + 3 = 8, hence grain 1.
        const std::uint64_t r = random.next();
        if (r % 23 == 0) return 0;
        if (r % 5 == 0) return 1 + int(r / 5 % std::uint64_t(ngrains));
        return 1 + int((i / 2 + 2 * (j / 2) + 3 * (k / 2)) % ngrains);
      });
    } else {
      // Boxes of grains on the boundary of two others, apart or crossing: loops, and lines
      // that end where loops meet.
      const long plane = 1 + long(random.next() % std::uint64_t(nz));
      // If plane equals nz, grain 1 fills the whole box and there is no boundary for the boxes to
      // sit on.
      l.fill([&](long, long, long k) { return k < plane ? 1 : 2; });
      for (int box = 0; box < 3; ++box) {
        // Starting at 1 leaves a layer of the background on the low sides. The start is at most nx
        // - 3 and the width at most 3, so a box can reach the far side but not pass it.
        const long i0 = 1 + long(random.next() % std::uint64_t(nx - 3)),
                   j0 = 1 + long(random.next() % std::uint64_t(ny - 3));
        const long i1 = i0 + 1 + long(random.next() % 3), j1 = j0 + 1 + long(random.next() % 3);
        const int g = 3 + int(random.next() % 2);
        // The box takes the layer on each side of the boundary, where both exist. A later box
        // overwrites an earlier one, so boxes of different grains can cut each other's loops.
        for (long k = std::max(0L, plane - 1); k < std::min(nz, plane + 1); ++k)
          for (long j = j0; j < std::min(ny, j1); ++j)
            for (long i = i0; i < std::min(nx, i1); ++i) l.at(i, j, k) = g;
      }
    }
    // The result on one thread is checked against the brute force; the other thread counts then
    // need only match it.
    const volume_junctions one = find_volume_junctions(l.grid(), l.grain.data(), 1);
    expect_as_brute_force(l, one);
    std::map<long, int> ends;
    for (const triple_line& line : one.lines) {
      const long first = one.vertices[line.first],
                 last = one.vertices[line.first + line.nvertices - 1];
      loops += line.closed;
      back_to_their_vertex += !line.closed && first == last;
      // A line that returns to its vertex adds two ends there.
      if (!line.closed) ++ends[first], ++ends[last];
    }
    for (const auto& [v, n] : ends) ends_of_three += n >= 3;
    for (int threads : {2, 3, 7}) {
      const volume_junctions many = find_volume_junctions(l.grid(), l.grain.data(), threads);
      // Equality of the whole array, not of sets: the order of the lines and the way each is
      // walked must not depend on the number of threads.
      EXPECT_EQ(many.vertices, one.vertices) << threads;
      ASSERT_EQ(many.lines.size(), one.lines.size()) << threads;
      // The direction is compared with ==, without a tolerance, so it too must come out the same
      // on any number of threads.
      for (std::size_t k = 0; k < one.lines.size(); ++k)
        EXPECT_TRUE(
            std::equal(one.lines[k].grains, one.lines[k].grains + 3, many.lines[k].grains) &&
            one.lines[k].first == many.lines[k].first &&
            one.lines[k].direction == many.lines[k].direction)
            << threads << " line " << k;
      ASSERT_EQ(many.points.size(), one.points.size());
      for (std::size_t k = 0; k < one.points.size(); ++k)
        EXPECT_EQ(many.points[k].vertex, one.points[k].vertex);
    }
  }
  // The rounds met every shape of line.
  EXPECT_GT(loops, 5);
  // These lower bounds fail the test if a change to the random volumes leaves the rarer shapes all
  // but unmet, when the comparisons above would still pass.
  EXPECT_GT(back_to_their_vertex, 2);
  EXPECT_GT(ends_of_three, 20);
}

}  // namespace
