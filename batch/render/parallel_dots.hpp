#pragma once

#include <cstddef>

#include "render/colour_cache.hpp"
#include "render/page_file.hpp"
#include "render/page_layout.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// The most characters one point's dot lines take.
inline constexpr std::size_t dot_lines_size = std::size_t(colour_cache::prefix_size) + dot_size;

/// The dots of rows first to last (from 1) of the map, as draw_dots writes them, at out;
/// returns the position after the last. colours must be filled for the map's grains.
char* format_dot_rows(char* out, int first, int last, const page_layout& layout,
                      const point_map& map, const colour_cache& colours);

/// Writes the dots of the whole map into page, the same bytes as one thread writes: rows
/// are formatted in pieces on `threads` threads into a bounded number of buffers, and
/// the pieces written in order by the calling thread.
void draw_dots_in_parallel(page_file& page, const page_layout& layout, const point_map& map,
                           const grain_table& grains, int threads);

}  // namespace tjmap
