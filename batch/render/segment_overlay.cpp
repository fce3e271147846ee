/*
 * Draws the segments in one of two styles, chosen by layout.grouped_segments. For each segment,
 * segment_path converts the ends to page positions and writes the path, then the drawing loop sets
 * the colour and strokes it. One first_overflow string is handed through all the steps and filled
 * at most once, so it keeps the earliest overflow in page order.
 */
#include "render/segment_overlay.hpp"

#include <algorithm>

#include "render/field_overflow.hpp"
#include "render/fixed_field.hpp"
#include "render/postscript_lines.hpp"

namespace tjmap {
namespace {

/// The first of the four position fields of a segment path that does not fit.
std::string segment_overflow(page_point from, page_point to, int s) {
  const std::string what = " end of segment line " + std::to_string(s + 1);
  // The tests follow the order in which the fields are written, so the one named is the first with
  // asterisks. The last field needs no test, as the caller has already seen an overflow.
  if (!fits_field<segment_field>(from.x)) return overflow_text("x", from.x, "the first" + what);
  if (!fits_field<segment_field>(from.y)) return overflow_text("y", from.y, "the first" + what);
  if (!fits_field<segment_field>(to.x)) return overflow_text("x", to.x, "the second" + what);
  return overflow_text("y", to.y, "the second" + what);
}

/// Writes the start and end lines of segment line s (0-based); notes the first field
/// that does not fit in first_overflow.
void segment_path(page_file& page, const page_layout& layout, const segment_table& segments, int s,
                  std::string& first_overflow) {
  const auto& row = segments.rows[std::size_t(s)];
  // Columns 6 and 7 hold x and y of the first end in map units, 8 and 9 those of the second.
  const page_point from = layout.to_page(row[6], row[7]), to = layout.to_page(row[8], row[9]);
  bool overflowed = false;
  write_segment_path(page, from, to, overflowed);
  if (overflowed && first_overflow.empty()) first_overflow = segment_overflow(from, to, s);
}

std::string legend_overflow(page_point place) {
  static constexpr const char* entries[3] = {"first", "second", "third"};
  // The three entries share their x, so it is tested once and reported for the legend as a whole.
  if (!fits_field<segment_field>(place.x)) return overflow_text("x", place.x, "the legend");
  for (int e = 0; e < 3; ++e) {
    const page_point at = legend_entry(place, e);
    if (!fits_field<segment_field>(at.y))
      return overflow_text("y", at.y, std::string("the legend entry '") + entries[e] + "'");
  }
  return {};
}

void draw_all_green(page_file& page, const page_layout& layout, const segment_table& segments,
                    std::string& first_overflow) {
  // Segments beyond max_segments are left out, whatever nsegments says.
  const int nsegments = std::min(segments.nsegments, max_segments);
  for (int s = 0; s < nsegments; ++s) {
    segment_path(page, layout, segments, s, first_overflow);
    // Gray and green both set the current colour; the green comes later, so it is what the stroke
    // uses.
    write_gray(page);
    write_segment_colour(page, segment_colour::green);
    write_stroke(page);
  }
}

void draw_grouped(page_file& page, const page_layout& layout, const segment_table& segments,
                  std::string& first_overflow) {
  static constexpr segment_colour colour_of_position[6] = {
      segment_colour::red, segment_colour::green, segment_colour::blue,
      segment_colour::red, segment_colour::green, segment_colour::blue};
  write_grouped_width(page);
  // Integer division drops an incomplete group: 20 segments within the limit give 3 groups, so 18
  // are drawn.
  const int ngroups = std::min(segments.nsegments, max_segments) / 6;
  for (int s = 0; s < 6 * ngroups; ++s) {
    segment_path(page, layout, segments, s, first_overflow);
    // Segment 15, counted from 0, has position 3 in its group and is red.
    write_segment_colour(page, colour_of_position[s % 6]);
    write_stroke(page);
  }
  bool overflowed = false;
  // The legend is written even when there is no whole group, and its overflow is reported only
  // when the segments had none.
  write_legend(page, layout.legend, overflowed);
  if (overflowed && first_overflow.empty()) first_overflow = legend_overflow(layout.legend);
}

}  // namespace

std::string draw_segments(page_file& page, const page_layout& layout,
                          const segment_table& segments) {
  std::string first_overflow;
  if (layout.grouped_segments)
    draw_grouped(page, layout, segments, first_overflow);
  else
    draw_all_green(page, layout, segments, first_overflow);
  return first_overflow;
}

}  // namespace tjmap
