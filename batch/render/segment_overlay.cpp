#include "render/segment_overlay.hpp"

#include <algorithm>

#include "render/postscript_lines.hpp"

namespace tjmap {
namespace {

/// Writes the start and end lines of segment line s (0-based).
void segment_path(page_file& page, const page_layout& layout, const segment_table& segments,
                  int s) {
  const auto& row = segments.rows[std::size_t(s)];
  write_segment_path(page, layout.to_page(row[6], row[7]), layout.to_page(row[8], row[9]));
}

void draw_all_green(page_file& page, const page_layout& layout, const segment_table& segments) {
  const int nsegments = std::min(segments.nsegments, max_segments);
  for (int s = 0; s < nsegments; ++s) {
    segment_path(page, layout, segments, s);
    write_gray(page);
    write_segment_colour(page, segment_colour::green);
    write_stroke(page);
  }
}

void draw_grouped(page_file& page, const page_layout& layout, const segment_table& segments) {
  static constexpr segment_colour colour_of_position[6] = {
      segment_colour::red, segment_colour::green, segment_colour::blue,
      segment_colour::red, segment_colour::green, segment_colour::blue};
  write_grouped_width(page);
  const int ngroups = std::min(segments.nsegments, max_segments) / 6;
  for (int s = 0; s < 6 * ngroups; ++s) {
    segment_path(page, layout, segments, s);
    write_segment_colour(page, colour_of_position[s % 6]);
    write_stroke(page);
  }
  write_legend(page, layout.legend);
}

}  // namespace

void draw_segments(page_file& page, const page_layout& layout, const segment_table& segments) {
  if (layout.grouped_segments)
    draw_grouped(page, layout, segments);
  else
    draw_all_green(page, layout, segments);
}

}  // namespace tjmap
