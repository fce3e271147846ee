#pragma once

#include <string>

#include "input/map_data.hpp"
#include "main/run_params.hpp"

namespace tjmap {

/// Creates or replaces the page file psfile and writes the map's PostScript page: a
/// coloured dot for every point whose grain is not at phi1 = Phi = 0, the segment
/// overlay, "showpage". Throws io_error naming the file when it cannot be written.
void write_page(const std::string& psfile, const run_params& params, const point_map& map,
                const grain_table& grains, const segment_table& segments);

}  // namespace tjmap
