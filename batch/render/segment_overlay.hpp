#pragma once

#include "input/map_data.hpp"
#include "main/run_params.hpp"
#include "render/page_file.hpp"

namespace tjmap {

/// Draws the segments of the current map over the dots on the open page. segmode 0:
/// every segment green. Any other segmode: a line width of 1.0, whole groups of six
/// segments in red, green, blue, red, green, blue (an incomplete last group is not
/// drawn), then the three-entry legend above the map at x = xoffset + 10.
void draw_segments(page_file& page, const run_params& params, const segment_table& segments);

}  // namespace tjmap
