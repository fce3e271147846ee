#include "render/page_writer.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "render/colour_cache.hpp"
#include "render/field_overflow.hpp"
#include "render/ipf_colour.hpp"
#include "render/page_file.hpp"
#include "render/postscript_lines.hpp"
#include "render/segment_overlay.hpp"

namespace tjmap {
namespace {

/// The first field of the dot of point (r, c) that does not fit: a colour weight of its
/// grain, else its x, else its y.
std::string dot_overflow(int r, int c, const map_point& point, page_point at,
                         const grain_table& grains) {
  const std::string what = "point (" + std::to_string(r) + ", " + std::to_string(c) + ")";
  const rgb_weights w = ipf_colour(grains.angles[std::size_t(point.grain)]);
  const float weights[3] = {w.red, w.green, w.blue};
  static constexpr const char* names[3] = {"red", "green", "blue"};
  for (int k = 0; k < 3; ++k)
    if (std::isfinite(weights[k]) && !fits_field<colour_field>(weights[k]))
      return overflow_text(names[k], weights[k], "the colour of the dot of " + what);
  if (!fits_field<position_field>(at.x)) return overflow_text("x", at.x, "the dot of " + what);
  return overflow_text("y", at.y, "the dot of " + what);
}

/// Writes the dots of every point whose grain is drawn, row by row, each row in column
/// order: cap, width, colour and dot lines per point. Returns the first number written
/// as asterisks (overflow_text), empty when all fitted.
std::string draw_dots(page_file& page, const page_layout& layout, const point_map& map,
                      const grain_table& grains) {
  colour_cache colours(grains);
  std::string first_overflow;
  bool overflowed = false;  // set by the number writers, looked at once per dot
  const int nrows = map.rows(), ncols = map.cols();
  for (int r = 1; r <= nrows; ++r) {
    for (int c = 1; c <= ncols; ++c) {
      const map_point& point = map.at(r, c);
      const char* prefix = colours.prefix(point.grain, overflowed);
      if (!prefix) continue;
      const page_point at = layout.to_page(point.x, point.y);
      char* p = page.reserve(colour_cache::prefix_size + dot_size);
      std::memcpy(p, prefix, colour_cache::prefix_size);
      page.commit(put_dot(p + colour_cache::prefix_size, at, overflowed));
      if (overflowed) [[unlikely]] {
        if (first_overflow.empty()) first_overflow = dot_overflow(r, c, point, at, grains);
      }
    }
  }
  return first_overflow;
}

}  // namespace

page_report write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                       const grain_table& grains, const segment_table& segments) {
  page_file page(psfile);
  write_page_start(page);
  page_report report;
  report.first_overflow = draw_dots(page, layout, map, grains);
  std::string overlay_overflow = draw_segments(page, layout, segments);
  if (report.first_overflow.empty()) report.first_overflow = std::move(overlay_overflow);
  write_page_end(page);
  page.close();
  return report;
}

}  // namespace tjmap
