#include "reconstruct/grain_boundaries.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "reconstruct/hexagonal_grid.hpp"
#include "reconstruct/square_grid.hpp"
#include "threads/parallel_parts.hpp"

namespace tjmap {

namespace {

// The rows are summed in blocks of a fixed size, whatever the threads: each pair's sum is
// its sides' lengths in the order of the walk within a block, then the blocks in order.
constexpr long rows_per_block = 32;

/// The sides of a block's pairs, then their sums, per pair.
using side_list = std::vector<boundary_record>;

auto pair_key(const boundary_record& s) { return std::tie(s.grain1, s.grain2); }

/// Sorts the sides by pair, keeping their order within a pair, and sums each pair's.
void sum_by_pair(side_list& sides, side_list& sums) {
  std::stable_sort(sides.begin(), sides.end(),
                   [](const auto& a, const auto& b) { return pair_key(a) < pair_key(b); });
  sums.clear();
  for (const boundary_record& s : sides) {
    if (sums.empty() || pair_key(sums.back()) != pair_key(s))
      sums.push_back(s);
    else
      sums.back().length += s.length;
  }
}

template <plane_grid Grid>
class side_measure {
 public:
  side_measure(const Grid& grid, const int* grain_of) : vertices_(grid, grain_of) {}

  /// The length of the side between the face neighbours a and b, whose ends are among
  /// the vertices between rows v and v + 1 at positions m0 to m1.
  double length(long a, long b, long v, long m0, long m1) const {
    ends e;
    for (long m = m0; m <= m1 && e.inside < 2; ++m) take_end({v, m}, a, b, e);
    return finish(a, b, e);
  }

  /// The same for a side whose ends are at position m between rows v0 and v0 + 1 and
  /// between v0 + 1 and v0 + 2.
  double length_across(long a, long b, long v0, long m) const {
    ends e;
    take_end({v0, m}, a, b, e);
    take_end({v0 + 1, m}, a, b, e);
    return finish(a, b, e);
  }

 private:
  struct ends {
    double x[2], y[2];
    int inside = 0;
  };

  /// Takes the vertex as an end when a and b are around it, and all its cells are there.
  void take_end(grid_vertex at, long a, long b, ends& e) const {
    vertex_cells c;
    vertices_.grid().cells_around(at, c);
    bool has_a = false, has_b = false, all = true;
    for (int k = 0; k < c.ncells; ++k) {
      has_a = has_a || c.cell[k] == a;
      has_b = has_b || c.cell[k] == b;
      all = all && c.cell[k] >= 0;
    }
    if (!(has_a && has_b && all)) return;
    vertices_.position(c, e.x[e.inside], e.y[e.inside]);
    ++e.inside;
  }

  double finish(long a, long b, const ends& e) const {
    const Grid& grid = vertices_.grid();
    if (e.inside == 2)
      return std::sqrt((e.x[1] - e.x[0]) * (e.x[1] - e.x[0]) + (e.y[1] - e.y[0]) * (e.y[1] - e.y[0]));
    if (e.inside == 1) {
      const double mx = (grid.x(a) + grid.x(b)) / 2, my = (grid.y(a) + grid.y(b)) / 2;
      return 2 * std::sqrt((e.x[0] - mx) * (e.x[0] - mx) + (e.y[0] - my) * (e.y[0] - my));
    }
    const double dx = grid.x(b) - grid.x(a), dy = grid.y(b) - grid.y(a);
    return std::sqrt(dx * dx + dy * dy);
  }

  grid_vertices<Grid> vertices_;
};

}  // namespace

template <plane_grid Grid>
std::vector<boundary_record> find_boundaries(const Grid& grid, const int* grain_of, int threads) {
  const side_measure<Grid> measure(grid, grain_of);
  const long nrows = grid.nrows();
  const long nblocks = (nrows + rows_per_block - 1) / rows_per_block;
  std::vector<side_list> block_sums(std::size_t(std::max(nblocks, 0L)));
  std::vector<side_list> sides(std::size_t(std::max(threads, 1)));
  run_chunks(threads, nblocks, 1, [&](int worker, long b0, long b1) {
    side_list& mine = sides[std::size_t(worker)];
    for (long b = b0; b < b1; ++b) {
      mine.clear();
      auto add = [&](long a, long c, double length) {
        const int ga = grain_of[a], gc = grain_of[c];
        mine.push_back({std::min(ga, gc), std::max(ga, gc), length});
      };
      auto differ = [&](long a, long c) {
        return grain_of[a] != grain_of[c] && grain_of[a] != 0 && grain_of[c] != 0;
      };
      for (long r = b * rows_per_block; r < std::min(nrows, (b + 1) * rows_per_block); ++r) {
        // In the order of the joining: the row's own pairs, then its links back.
        for (long i = grid.row_begin(r); i + 1 < grid.row_end(r); ++i) {
          if (!differ(i, i + 1)) continue;
          const long m = grid.position(r, i) + 1;
          add(i, i + 1, measure.length_across(i, i + 1, r - 1, m));
        }
        grid.for_each_link_back(r, [&](row_link link) {
          for_each_linked_pair(grid, r, link, [&](long i, long j) {
            if (!differ(i, j)) return;
            const long pi = grid.position(link.row, i), pj = grid.position(r, j);
            add(i, j, measure.length(i, j, link.row, std::min(pi, pj) - 1, std::max(pi, pj) + 1));
          });
        });
      }
      sum_by_pair(mine, block_sums[std::size_t(b)]);
    }
  });
  side_list all, boundaries;
  std::size_t n = 0;
  for (const side_list& s : block_sums) n += s.size();
  all.reserve(n);
  for (side_list& s : block_sums) {
    all.insert(all.end(), s.begin(), s.end());
    side_list().swap(s);
  }
  sum_by_pair(all, boundaries);
  return boundaries;
}

template std::vector<boundary_record> find_boundaries(const square_grid&, const int*, int);
template std::vector<boundary_record> find_boundaries(const hexagonal_grid&, const int*, int);

}  // namespace tjmap
