#pragma once
// The PostScript the pages are made of: every line a page holds is written here, at fixed
// sizes derived from the number fields.

#include <cstring>
#include <string_view>

#include "render/fixed_field.hpp"
#include "render/ipf_colour.hpp"
#include "render/page_file.hpp"
#include "render/page_layout.hpp"

namespace tjmap {

namespace postscript {
inline constexpr std::string_view colour_tail = " setrgbcolor\n";
inline constexpr std::string_view dot_prefix_head = "1 setlinecap\n1 setlinewidth\n";
inline constexpr std::string_view dot_head = "newpath ";
inline constexpr std::string_view dot_tail = " moveto 0 0 rlineto stroke\n";
}  // namespace postscript

/// Length of a colour line, line feed included: three weight fields and " setrgbcolor".
inline constexpr int colour_line_size =
    3 * colour_field.width + int(postscript::colour_tail.size());

/// Length of the lines before a grain's dot: "1 setlinecap", "1 setlinewidth" and the
/// colour line, each with its line feed.
inline constexpr int dot_prefix_size = int(postscript::dot_prefix_head.size()) + colour_line_size;

/// Length of a dot line, line feed included.
inline constexpr int dot_size =
    int(postscript::dot_head.size()) + 2 * position_field.width + int(postscript::dot_tail.size());

// Every writer of numbers below sets overflowed when a number is written as asterisks
// (see put_fixed) and leaves it alone otherwise.

/// Writes the colour line of w at out ("  1.000  0.047  0.000 setrgbcolor" and a line
/// feed) and returns the position after it. Weights that are not all finite give black,
/// so the page stays valid PostScript.
char* put_colour_line(char* out, const rgb_weights& w, bool& overflowed);
inline char* put_colour_line(char* out, const rgb_weights& w) {
  bool overflowed = false;
  return put_colour_line(out, w, overflowed);
}

/// Writes the dot prefix of a grain coloured w (dot_prefix_size characters) at out and
/// returns the position after it.
char* put_dot_prefix(char* out, const rgb_weights& w, bool& overflowed);

/// Writes the dot line at page position p (dot_size characters) at out and returns the
/// position after it.
inline char* put_dot(char* out, page_point p, bool& overflowed) {
  std::memcpy(out, postscript::dot_head.data(), postscript::dot_head.size());
  out += postscript::dot_head.size();
  out = put_fixed<position_field>(out, p.x, overflowed);
  out = put_fixed<position_field>(out, p.y, overflowed);
  std::memcpy(out, postscript::dot_tail.data(), postscript::dot_tail.size());
  return out + postscript::dot_tail.size();
}

/// The colours of segment lines and legend entries.
enum class segment_colour { red, green, blue };

/// The two lines of a segment's path, from one end to the other.
void write_segment_path(page_file& page, page_point from, page_point to, bool& overflowed);
/// The colour line of a segment or legend entry.
void write_segment_colour(page_file& page, segment_colour colour);
/// "stroke".
void write_stroke(page_file& page);
/// "0 setgray", before the colour of an ungrouped segment.
void write_gray(page_file& page);
/// The line width of grouped segments.
void write_grouped_width(page_file& page);
/// The legend of grouped segments: first, second and third in red, green and blue, the
/// third 2 points above place, the others 15 points apart above it.
void write_legend(page_file& page, page_point place, bool& overflowed);
/// The positions of the legend's three entries, first to third, as write_legend puts them.
page_point legend_entry(page_point place, int entry);
/// "showpage" and the page's first line.
void write_page_start(page_file& page);
void write_page_end(page_file& page);

}  // namespace tjmap
