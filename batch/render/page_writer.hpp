#pragma once

#include <string>

#include "io/file_io.hpp"
#include "render/page_layout.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// Creates or replaces the page file psfile and writes the map's PostScript page: a
/// coloured dot for every point of the map's shape whose grain is not at phi1 = Phi = 0,
/// the segment overlay, "showpage". Throws io_error naming the file when it cannot be
/// written. A large page is formatted on `threads` threads, with the same bytes.
void write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                const grain_table& grains, const segment_table& segments, int threads = 1);

/// The same page written to fd, open for writing, under the name path.
void write_page(const std::string& path, owned_fd fd, const page_layout& layout,
                const point_map& map, const grain_table& grains, const segment_table& segments);

}  // namespace tjmap
