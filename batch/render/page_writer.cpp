#include "render/page_writer.hpp"

#include <cstring>
#include <utility>

#include "render/colour_cache.hpp"
#include "render/parallel_dots.hpp"
#include "render/page_file.hpp"
#include "render/postscript_lines.hpp"
#include "render/segment_overlay.hpp"

namespace tjmap {
namespace {

/// Points of a map below which its page is formatted on the calling thread only.
constexpr long parallel_points = 100000;

/// Writes the dots of every point whose grain is drawn, row by row, each row in column
/// order: cap, width, colour and dot lines per point.
void draw_dots(page_file& page, const page_layout& layout, const point_map& map,
               const grain_table& grains, int threads) {
  if (threads > 1 && long(map.rows()) * map.cols() >= parallel_points) {
    draw_dots_in_parallel(page, layout, map, grains, threads);
    return;
  }
  colour_cache colours(grains);
  colours.fill_table();
  const std::size_t row_size = std::size_t(map.cols() > 0 ? map.cols() : 0) * dot_lines_size;
  for (int r = 1; r <= map.rows(); ++r)
    page.commit(format_dot_rows(page.reserve(row_size), r, r, layout, map, colours));
}

void write_page_into(page_file& page, const page_layout& layout, const point_map& map,
                     const grain_table& grains, const segment_table& segments, int threads) {
  write_page_start(page);
  draw_dots(page, layout, map, grains, threads);
  draw_segments(page, layout, segments);
  write_page_end(page);
  page.close();
}

}  // namespace

void write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                const grain_table& grains, const segment_table& segments, int threads) {
  page_file page(psfile);
  write_page_into(page, layout, map, grains, segments, threads);
}

void write_page(const std::string& path, owned_fd fd, const page_layout& layout,
                const point_map& map, const grain_table& grains, const segment_table& segments) {
  page_file page(path, std::move(fd));
  write_page_into(page, layout, map, grains, segments, 1);
}

}  // namespace tjmap
