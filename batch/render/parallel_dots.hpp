#pragma once

#include <atomic>
#include <cstddef>

#include "render/colour_cache.hpp"
#include "render/page_file.hpp"
#include "render/page_layout.hpp"
#include "tables/row_progress.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// The most characters one point's dot lines take.
inline constexpr std::size_t dot_lines_size = std::size_t(colour_cache::prefix_size) + dot_size;

/// A point of the map, row and column from 1; row 0: none.
struct map_position {
  int row = 0;
  int col = 0;
};

/// The dots of rows first to last (from 1) of the map, as the page holds them, at out;
/// returns the position after the last. colours must be filled (fill_table). When
/// overflow is given, it gets the first point whose dot holds asterisks, if any.
char* format_dot_rows(char* out, int first, int last, const page_layout& layout,
                      const point_map& map, const colour_cache& colours, map_position* overflow);

/// Writes the dots of the whole map into page, the same bytes as one thread writes: rows
/// are formatted in pieces by workers (`threads` of them, two at most), each piece written
/// by its worker at its place in the file. Returns the first point whose dot holds
/// asterisks (row 0: none).
map_position draw_dots_in_parallel(page_file& page, const page_layout& layout, const point_map& map,
                                   colour_cache& colours, int threads);

/// What a page drawn while its map is read shares with the reading.
struct page_while_read {
  row_progress rows;                ///< told by the reader
  std::atomic<bool> cancel{false};  ///< set by the caller to give the page up
  bool abandoned = false;           ///< the dots stopped short (the reading did not end whole)
};

/// draw_dots_in_parallel for a map being read: the map has nrows rows of ncols points,
/// each row formatted once progress says it is stored, the colours (colours fresh, not
/// filled) made as the grains come. Stops early, with abandoned set, when the reading
/// stops short or cancel is set.
map_position draw_dots_while_read(page_file& page, const page_layout& layout, const point_map& map,
                                  colour_cache& colours, int nrows, int ncols, int threads,
                                  page_while_read& progress);

}  // namespace tjmap
