#include "render/page_writer.hpp"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "render/colour_cache.hpp"
#include "render/field_overflow.hpp"
#include "render/ipf_colour.hpp"
#include "render/page_file.hpp"
#include "render/parallel_dots.hpp"
#include "render/postscript_lines.hpp"
#include "render/segment_overlay.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {
namespace {

/// Points of a map below which its page is formatted on the calling thread only.
constexpr long parallel_points = 100000;

/// The first field of the dot of point (r, c) that does not fit: a colour weight of its
/// grain, else its x, else its y.
std::string dot_overflow(int r, int c, const map_point& point, page_point at,
                         const grain_table& grains) {
  const std::string what = "point (" + std::to_string(r) + ", " + std::to_string(c) + ")";
  const rgb_weights w = ipf_colour(grains.angles[std::size_t(point.grain)]);
  const float weights[3] = {w.red, w.green, w.blue};
  static constexpr const char* names[3] = {"red", "green", "blue"};
  // A weight that is not finite is skipped, because put_colour_line then writes zeros and no
  // asterisks.
  for (int k = 0; k < 3; ++k)
    if (std::isfinite(weights[k]) && !fits_field<colour_field>(weights[k]))
      return overflow_text(names[k], weights[k], "the colour of the dot of " + what);
  if (!fits_field<position_field>(at.x)) return overflow_text("x", at.x, "the dot of " + what);
  // Called only for a dot known to have overflowed, so once the colour and x are ruled out, y is
  // what is left and needs no test.
  return overflow_text("y", at.y, "the dot of " + what);
}

/// Writes the dots of every point whose grain is drawn, row by row, each row in column
/// order: cap, width, colour and dot lines per point. Returns the first number written
/// as asterisks (overflow_text), empty when all fitted.
std::string draw_dots(page_file& page, const page_layout& layout, const point_map& map,
                      const grain_table& grains, int threads) {
  colour_cache colours(grains);
  // format_dot_rows takes the cache as const and cannot add colours to it, so the table has to be
  // filled before the first row is formatted.
  colours.fill_table();
  map_position first{};
  // The product is computed in long rather than int; 400 rows of 250 points make 100000 and just
  // reach the limit. The workers write their pieces at offsets, so a page that does not take such
  // writes goes through the loop below.
  if (threads > 1 && long(map.rows()) * map.cols() >= parallel_points && page.takes_writes_at()) {
    first = draw_dots_in_parallel(page, layout, map, colours, threads);
  } else {
    // Room for a row in which every point is drawn. Points without a colour prefix write nothing,
    // so a row may end earlier, and commit gets its real end.
    const std::size_t row_size = std::size_t(map.cols() > 0 ? map.cols() : 0) * dot_lines_size;
    // Once a row has set first, later rows get nullptr, so an overflow further down cannot replace
    // it.
    for (int r = 1; r <= map.rows(); ++r)
      page.commit(format_dot_rows(page.reserve(row_size), r, r, layout, map, colours,
                                  first.row ? nullptr : &first));
  }
  if (!first.row) return {};
  const map_point& point = map.at(first.row, first.col);
  return dot_overflow(first.row, first.col, point, layout.to_page(point.x, point.y), grains);
}

/// The whole page into page, closed; what it holds to be told.
page_report write_page_into(page_file& page, const page_layout& layout, const point_map& map,
                            const grain_table& grains, const segment_table& segments, int threads) {
  write_page_start(page);
  page_report report;
  report.first_overflow = draw_dots(page, layout, map, grains, threads);
  std::string overlay_overflow = draw_segments(page, layout, segments);
  // The dots precede the segments on the page, so an overflow among them is the first; the
  // overlay's counts only when the dots had none.
  if (report.first_overflow.empty()) report.first_overflow = std::move(overlay_overflow);
  write_page_end(page);
  page.close();
  return report;
}

}  // namespace

page_report write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                       const grain_table& grains, const segment_table& segments, int threads) {
  page_file page(psfile);
  return write_page_into(page, layout, map, grains, segments, threads);
}

page_report write_page(replacement_file& file, const page_layout& layout, const point_map& map,
                       const grain_table& grains, const segment_table& segments, int threads) {
  page_file page(file);
  return write_page_into(page, layout, map, grains, segments, threads);
}

struct page_drawn_while_read::impl {
  page_file page;
  const page_layout& layout;
  const point_map& map;
  const grain_table& grains;
  colour_cache colours;
  page_while_read shared;
  map_position first{};
  task_group dots;  // last: the dots end before the rest goes

  // The colours stay unfilled here, since the grains are still to be read; draw_dots_while_read
  // adds them as they come.
  impl(replacement_file& file, const page_layout& l, const point_map& m, const grain_table& g)
      : page(file), layout(l), map(m), grains(g), colours(g) {}
};

page_drawn_while_read::page_drawn_while_read(replacement_file& file, const page_layout& layout,
                                             const point_map& map, const grain_table& grains,
                                             int nrows, int ncols, int threads)
    : impl_(std::make_unique<impl>(file, layout, map, grains)) {
  impl& d = *impl_;
  d.dots.start([&d, nrows, ncols, threads] {
    write_page_start(d.page);
    d.first =
        draw_dots_while_read(d.page, d.layout, d.map, d.colours, nrows, ncols, threads, d.shared);
  });
}

page_drawn_while_read::~page_drawn_while_read() {
  // Wakes the dots if they still wait for rows; they end as impl_ goes.
  impl_->shared.cancel = true;
  impl_->shared.rows.finish(false);
}

row_progress& page_drawn_while_read::progress() { return impl_->shared.rows; }

page_report page_drawn_while_read::finish(const segment_table& segments) {
  impl& d = *impl_;
  d.dots.wait();  // throws what the dots met
  if (d.shared.abandoned) throw std::logic_error("the page's dots stopped short of the map");
  page_report report;
  if (d.first.row) {
    const map_point& point = d.map.at(d.first.row, d.first.col);
    report.first_overflow =
        dot_overflow(d.first.row, d.first.col, point, d.layout.to_page(point.x, point.y), d.grains);
  }
  std::string overlay_overflow = draw_segments(d.page, d.layout, segments);
  if (report.first_overflow.empty()) report.first_overflow = std::move(overlay_overflow);
  write_page_end(d.page);
  d.page.close();
  return report;
}

}  // namespace tjmap
