#include "render/segment_overlay.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "render/fixed_field.hpp"

namespace tjmap {
namespace {

/// Writes the two fields of a page position, then tail and a line feed.
void position_line(page_file& page, float x, float y, std::string_view tail) {
  char* p = page.reserve(2 * segment_field.width + tail.size() + 1);
  p = put_fixed<segment_field>(p, x);
  p = put_fixed<segment_field>(p, y);
  std::memcpy(p, tail.data(), tail.size());
  p += tail.size();
  *p++ = '\n';
  page.commit(p);
}

/// Writes the start and end lines of segment line s (0-based).
void segment_path(page_file& page, const run_params& params, const segment_table& segments, int s) {
  const auto& row = segments.rows[std::size_t(s)];
  const float xoffset = float(params.xoffset), yoffset = float(params.yoffset);
  position_line(page, row[6] * params.xscale + xoffset, row[7] * params.yscale + yoffset,
                " newpath moveto");
  position_line(page, row[8] * params.xscale + xoffset, row[9] * params.yscale + yoffset,
                " lineto");
}

constexpr std::string_view red_line = "1 0 0 setrgbcolor";
constexpr std::string_view green_line = "0 1 0 setrgbcolor";
constexpr std::string_view blue_line = "0 0 1 setrgbcolor";

void draw_all_green(page_file& page, const run_params& params, const segment_table& segments) {
  const int nsegments = std::min(segments.nsegments, max_segments);
  for (int s = 0; s < nsegments; ++s) {
    segment_path(page, params, segments, s);
    page.line("0 setgray");
    page.line(green_line);
    page.line("stroke");
  }
}

void draw_legend(page_file& page, const run_params& params) {
  const float x0 = float(params.xoffset) + 10.0f;
  const float y0 = ((float(params.nrows) * params.ystep) * params.yscale) + float(params.yoffset);
  page.line("0.1 setlinewidth ");
  page.line("/Helvetica 12 selectfont");
  page.line(red_line);
  position_line(page, x0, y0 + 32.0f, " moveto");
  page.line("(first  ) show");
  page.line(green_line);
  position_line(page, x0, y0 + 17.0f, " moveto");
  page.line("(second ) show");
  page.line(blue_line);
  position_line(page, x0, y0 + 2.0f, " moveto");
  page.line("(third  ) show");
}

void draw_grouped(page_file& page, const run_params& params, const segment_table& segments) {
  static constexpr std::string_view colour_of_position[6] = {red_line, green_line, blue_line,
                                                             red_line, green_line, blue_line};
  page.line("1.0 setlinewidth ");
  const int ngroups = std::min(segments.nsegments, max_segments) / 6;
  for (int s = 0; s < 6 * ngroups; ++s) {
    segment_path(page, params, segments, s);
    page.line(colour_of_position[s % 6]);
    page.line("stroke");
  }
  draw_legend(page, params);
}

}  // namespace

void draw_segments(page_file& page, const run_params& params, const segment_table& segments) {
  if (params.segmode == 0)
    draw_all_green(page, params, segments);
  else
    draw_grouped(page, params, segments);
}

}  // namespace tjmap
