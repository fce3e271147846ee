#pragma once

#include <string>

#include "render/page_file.hpp"
#include "render/page_layout.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// Draws the segments of the current map over the dots on the open page. Ungrouped:
/// every segment green. Grouped: a line width of 1.0, whole groups of six segments in
/// red, green, blue, red, green, blue (an incomplete last group is not drawn), then the
/// three-entry legend above the map. Returns the first number written as asterisks
/// (overflow_text), empty when every number fitted.
std::string draw_segments(page_file& page, const page_layout& layout,
                          const segment_table& segments);

}  // namespace tjmap
