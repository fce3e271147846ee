#include "render/page_writer.hpp"

#include <cstring>
#include <utility>

#include "render/colour_cache.hpp"
#include "render/page_file.hpp"
#include "render/postscript_lines.hpp"
#include "render/segment_overlay.hpp"

namespace tjmap {
namespace {

/// Writes the dots of every point whose grain is drawn, row by row, each row in column
/// order: cap, width, colour and dot lines per point.
void draw_dots(page_file& page, const page_layout& layout, const point_map& map,
               const grain_table& grains) {
  colour_cache colours(grains);
  const int nrows = map.rows(), ncols = map.cols();
  for (int r = 1; r <= nrows; ++r) {
    for (int c = 1; c <= ncols; ++c) {
      const map_point& point = map.at(r, c);
      const char* prefix = colours.prefix(point.grain);
      if (!prefix) continue;
      const page_point at = layout.to_page(point.x, point.y);
      char* p = page.reserve(colour_cache::prefix_size + dot_size);
      std::memcpy(p, prefix, colour_cache::prefix_size);
      page.commit(put_dot(p + colour_cache::prefix_size, at));
    }
  }
}

void write_page_into(page_file& page, const page_layout& layout, const point_map& map,
                     const grain_table& grains, const segment_table& segments) {
  write_page_start(page);
  draw_dots(page, layout, map, grains);
  draw_segments(page, layout, segments);
  write_page_end(page);
  page.close();
}

}  // namespace

void write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                const grain_table& grains, const segment_table& segments) {
  page_file page(psfile);
  write_page_into(page, layout, map, grains, segments);
}

void write_page(const std::string& path, owned_fd fd, const page_layout& layout,
                const point_map& map, const grain_table& grains, const segment_table& segments) {
  page_file page(path, std::move(fd));
  write_page_into(page, layout, map, grains, segments);
}

}  // namespace tjmap
