#pragma once

#include <string>

#include "io/file_io.hpp"
#include "render/page_layout.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// What a written page holds that its caller tells the user.
struct page_report {
  /// The first number written as asterisks, "x = 1e+30 of the dot of point (2, 5)"; such
  /// a page does not render. Empty when every number fitted its field.
  std::string first_overflow;
};

/// Writes the map's PostScript page and puts it in place of psfile, whole or not at all:
/// a coloured dot for every point of the map's shape whose grain is not at
/// phi1 = Phi = 0, the segment overlay, "showpage". Throws io_error naming the file when
/// it cannot be written; an earlier page of that name is then left as it was. A large
/// page is formatted on `threads` threads, with the same bytes.
page_report write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                       const grain_table& grains, const segment_table& segments, int threads = 1);

/// The same page written to fd, open for writing, under the name path (no rename).
page_report write_page(const std::string& path, owned_fd fd, const page_layout& layout,
                       const point_map& map, const grain_table& grains,
                       const segment_table& segments, int threads = 1);

}  // namespace tjmap
