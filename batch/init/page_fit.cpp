#include "init/page_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/number_format.hpp"

namespace tjmap {
namespace {

constexpr float dot_radius = 0.5f;  // a dot is a 1-point round cap around the point
// The legend's labels, from its anchor (xoffset + 10, Y0): baselines at Y0 + 2 to
// Y0 + 32, 12-point capitals above the last; about 45 points of text.
constexpr float legend_left = 10, legend_right = 10 + 45;
constexpr float legend_bottom = 2, legend_top = 32 + 12;

/// The box of dots and legend for a scale, with offsets 0 (as tjmap computes, in float).
page_box box_at(const map_extent& m, bool grouped, float xscale, float yscale) {
  float y1 = m.ymin * yscale, y2 = m.ymax * yscale;
  page_box b{m.xmin * xscale - dot_radius, std::min(y1, y2) - dot_radius,
             m.xmax * xscale + dot_radius, std::max(y1, y2) + dot_radius};
  if (grouped) {
    const float y0 = (float(m.nrows) * m.ystep) * yscale;
    b.left = std::min(b.left, legend_left);
    b.right = std::max(b.right, legend_right);
    b.bottom = std::min(b.bottom, y0 + legend_bottom);
    b.top = std::max(b.top, y0 + legend_top);
  }
  return b;
}

// One point is kept for the rounding of the offsets to whole points.
constexpr float room_x = page_width - 2 * page_margin - 1;
constexpr float room_y = page_height - 2 * page_margin - 1;

bool fits(const page_box& b) { return b.right - b.left <= room_x && b.top - b.bottom <= room_y; }

/// The largest value of four significant digits not above s.
float four_digits_down(float s) {
  const double e = std::pow(10.0, std::floor(std::log10(double(s))) - 3);
  // A float such as 0.1793f lies just below its text: it keeps its fourth digit.
  return float(std::floor(double(s) / e * (1 + 1e-6)) * e);
}

/// The float that tjmap reads for the shortest text of s.
float as_written(float s) { return std::strtof(shortest_text(s).c_str(), nullptr); }

}  // namespace

page_box box_on_page(const map_extent& m, bool grouped, const page_layout& l) {
  page_box b = box_at(m, grouped, l.xscale, l.yscale);
  return {b.left + float(l.xoffset), b.bottom + float(l.yoffset), b.right + float(l.xoffset),
          b.top + float(l.yoffset)};
}

page_layout fit_page(const map_extent& m, bool grouped) {
  page_layout l;
  const float sign = grouped ? 1.0f : -1.0f;
  float s = as_written(1.0f / (m.step > 0 ? m.step : 1.0f));
  if (!fits(box_at(m, grouped, s, sign * s))) {
    l.full_scale = false;
    // A first guess from the map's size, then smaller steps until it fits.
    const page_box b = box_at(m, grouped, s, sign * s);
    const float ratio = std::min(room_x / (b.right - b.left), room_y / (b.top - b.bottom));
    s = four_digits_down(s * ratio);
    // Down in the last of the four digits: the legend and the dots' own size make the
    // box a little larger than the ratio supposes.
    for (int i = 0; i < 10000 && !fits(box_at(m, grouped, s, sign * s)); ++i)
      s = four_digits_down(s - float(std::pow(10.0, std::floor(std::log10(double(s))) - 3)));
  }
  l.xscale = s;
  l.yscale = sign * s;
  const page_box b = box_at(m, grouped, l.xscale, l.yscale);
  l.xoffset = int(std::ceil(page_margin - b.left));
  l.yoffset = int(std::floor(page_height - page_margin - b.top));
  return l;
}

}  // namespace tjmap
