/*
 * Formats the lines of a page, either into a caller's buffer, returning the position after the
 * text, or straight through page_file. Colour lines and dot prefixes keep one length whatever the
 * weights, which lets the place of each dot in the file be computed before it is formatted. The
 * overflow flag is never cleared here, so one flag can gather the result of several calls.
 */
#include "render/postscript_lines.hpp"

#include <cmath>

namespace tjmap {
namespace {

/// Writes the two fields of a page position, then tail and a line feed.
void position_line(page_file& page, page_point p, std::string_view tail, bool& overflowed) {
  char* out = page.reserve(2 * segment_field.width + tail.size() + 1);
  out = put_fixed<segment_field>(out, p.x, overflowed);
  out = put_fixed<segment_field>(out, p.y, overflowed);
  std::memcpy(out, tail.data(), tail.size());
  out += tail.size();
  *out++ = '\n';
  page.commit(out);
}

// Indexed by the value of segment_colour, so the order must match that enum.
constexpr std::string_view colour_lines[3] = {"1 0 0 setrgbcolor", "0 1 0 setrgbcolor",
                                              "0 0 1 setrgbcolor"};

}  // namespace

char* put_colour_line(char* out, const rgb_weights& w, bool& overflowed) {
  // One weight that is not finite turns the whole line black and leaves overflowed alone: NaN, 0.5
  // and 1 give three zeros.
  if (!(std::isfinite(w.red) && std::isfinite(w.green) && std::isfinite(w.blue))) {
    static constexpr std::string_view black = "  0.000  0.000  0.000 setrgbcolor\n";
    // Places in the file are computed from colour_line_size, so the black line must be as long as
    // a formatted one.
    static_assert(black.size() == colour_line_size);
    std::memcpy(out, black.data(), black.size());
    return out + black.size();
  }
  char* p = put_fixed<colour_field>(out, w.red, overflowed);
  p = put_fixed<colour_field>(p, w.green, overflowed);
  p = put_fixed<colour_field>(p, w.blue, overflowed);
  std::memcpy(p, postscript::colour_tail.data(), postscript::colour_tail.size());
  return p + postscript::colour_tail.size();
}

char* put_dot_prefix(char* out, const rgb_weights& w, bool& overflowed) {
  std::memcpy(out, postscript::dot_prefix_head.data(), postscript::dot_prefix_head.size());
  return put_colour_line(out + postscript::dot_prefix_head.size(), w, overflowed);
}

void write_segment_path(page_file& page, page_point from, page_point to, bool& overflowed) {
  position_line(page, from, " newpath moveto", overflowed);
  position_line(page, to, " lineto", overflowed);
}

void write_segment_colour(page_file& page, segment_colour colour) {
  page.line(colour_lines[int(colour)]);
}

void write_stroke(page_file& page) { page.line("stroke"); }
void write_gray(page_file& page) { page.line("0 setgray"); }
void write_grouped_width(page_file& page) { page.line("1.0 setlinewidth "); }

page_point legend_entry(page_point place, int entry) {
  // entry must be 0, 1 or 2. With place.y at 100 the entries stand at 132, 117 and 102.
  static constexpr float above[3] = {32.0f, 17.0f, 2.0f};
  return {place.x, place.y + above[entry]};
}

void write_legend(page_file& page, page_point place, bool& overflowed) {
  page.line("0.1 setlinewidth ");
  // "show" needs a current font, so it is selected before the first entry.
  page.line("/Helvetica 12 selectfont");
  write_segment_colour(page, segment_colour::red);
  position_line(page, legend_entry(place, 0), " moveto", overflowed);
  page.line("(first  ) show");
  write_segment_colour(page, segment_colour::green);
  position_line(page, legend_entry(place, 1), " moveto", overflowed);
  page.line("(second ) show");
  write_segment_colour(page, segment_colour::blue);
  position_line(page, legend_entry(place, 2), " moveto", overflowed);
  page.line("(third  ) show");
}

void write_page_start(page_file& page) { page.line("%!PS"); }
void write_page_end(page_file& page) { page.line("showpage"); }

}  // namespace tjmap
