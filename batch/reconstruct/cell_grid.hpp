#pragma once
// What the reconstruction needs of a grid of cells. A grid numbers its cells row by row:
// row r holds the cells [row_begin(r), row_end(r)), and each cell of a row shares a face
// with the next one. Every other pair of face neighbours lies in two rows, and a grid
// gives them as links from a row to earlier rows: the link {e, s} of row r pairs cell c
// of row e with cell c + s of row r, for every c where both exist. A square or hexagonal
// grid links a row to the row before it; a stack of sections would also link it to the
// same row of the section before.
//
// The joining walks the pairs in a fixed order, row by row: first the row's own pairs,
// each cell with the next, then the pairs of each link in the order the grid gives the
// links, c ascending; the earlier cell of a pair always comes first.
#include <algorithm>
#include <concepts>

namespace tjmap {

/// Cell c of row `row` (an earlier row) faces cell c + shift of the row that links to it.
struct row_link {
  long row = 0;
  long shift = 0;
};

template <class G>
concept cell_grid = requires(const G& grid, long r, long i, void (*on_link)(row_link),
                             void (*on_cell)(long, long)) {
  { grid.nrows() } -> std::convertible_to<long>;
  { grid.row_begin(r) } -> std::convertible_to<long>;
  { grid.row_end(r) } -> std::convertible_to<long>;
  /// The row that holds cell i.
  { grid.row_of(i) } -> std::convertible_to<long>;
  /// Calls on_link(link) for every link of row r to an earlier row, in a fixed order.
  grid.for_each_link_back(r, on_link);
  /// Calls on_cell(j, row of j) for every face neighbour j of cell i of row r.
  grid.for_each_neighbour(r, i, on_cell);
};

/// The pairs of a link of row r: cells first + k of link.row and second + k of row r, for
/// k from 0 to count - 1.
struct linked_pairs {
  long first = 0, second = 0, count = 0;
};

template <cell_grid Grid>
linked_pairs pairs_of_link(const Grid& grid, long r, const row_link& link) {
  const long earlier = grid.row_begin(link.row), later = grid.row_begin(r);
  const long len = grid.row_end(link.row) - earlier, later_len = grid.row_end(r) - later;
  const long c0 = std::max(0L, -link.shift), c1 = std::min(len, later_len - link.shift);
  return {earlier + c0, later + c0 + link.shift, std::max(0L, c1 - c0)};
}

/// Calls f(i, j) for the pairs of a link of row r: i in link.row, j in row r, i ascending.
template <cell_grid Grid, class F>
void for_each_linked_pair(const Grid& grid, long r, const row_link& link, F&& f) {
  const linked_pairs p = pairs_of_link(grid, r, link);
  for (long k = 0; k < p.count; ++k) f(p.first + k, p.second + k);
}

}  // namespace tjmap
