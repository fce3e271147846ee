#include "maps/map_header.hpp"

#include <climits>

#include "input/line_counts.hpp"

namespace tjmap {

map_header read_map_header(const std::string& path) {
  map_header h;
  h.nheader = count_header_lines(path, INT_MAX, [&h](std::string_view line) {
    take_header_line(line, h.grid);
    take_phase_line(line, h.phases);
  });
  h.grid.nheader = h.nheader;
  if (h.phases.empty()) h.phases.push_back({});
  return h;
}

}  // namespace tjmap
