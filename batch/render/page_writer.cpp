#include "render/page_writer.hpp"

#include <cstring>

#include "render/colour_cache.hpp"
#include "render/fixed_field.hpp"
#include "render/page_file.hpp"
#include "render/segment_overlay.hpp"

namespace tjmap {
namespace {

constexpr char dot_head[] = "newpath ";
constexpr char dot_tail[] = " moveto 0 0 rlineto stroke\n";
constexpr std::size_t dot_size = colour_cache::prefix_size + (sizeof dot_head - 1) +
                                 2 * position_field.width + (sizeof dot_tail - 1);

/// Writes the dots of every point whose grain is drawn, row by row, each row in column
/// order: cap, width, colour and dot lines per point.
void draw_dots(page_file& page, const run_params& params, const point_map& map,
               const grain_table& grains) {
  colour_cache colours(grains);
  const float xscale = params.xscale, yscale = params.yscale;
  const float xoffset = float(params.xoffset), yoffset = float(params.yoffset);
  for (int r = 1; r <= params.nrows; ++r) {
    for (int c = 1; c <= params.ncolseven; ++c) {
      const map_point& point = map.at(r, c);
      const char* prefix = colours.prefix(point.grain);
      if (!prefix) continue;
      // The product first, the offset added after it, both in single precision.
      const float x = point.x * xscale + xoffset;
      const float y = point.y * yscale + yoffset;
      char* p = page.reserve(dot_size);
      std::memcpy(p, prefix, colour_cache::prefix_size);
      p += colour_cache::prefix_size;
      std::memcpy(p, dot_head, sizeof dot_head - 1);
      p += sizeof dot_head - 1;
      p = put_fixed<position_field>(p, x);
      p = put_fixed<position_field>(p, y);
      std::memcpy(p, dot_tail, sizeof dot_tail - 1);
      page.commit(p + sizeof dot_tail - 1);
    }
  }
}

}  // namespace

void write_page(const std::string& psfile, const run_params& params, const point_map& map,
                const grain_table& grains, const segment_table& segments) {
  page_file page(psfile);
  page.line("%!PS");
  draw_dots(page, params, map, grains);
  draw_segments(page, params, segments);
  page.line("showpage");
  page.close();
}

}  // namespace tjmap
