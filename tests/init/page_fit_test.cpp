/*
 * Checks that fit_page places a map inside the page margins in both modes, at one point per step
 * where there is room and smaller otherwise. Each layout is judged through box_on_page, which
 * turns it into the rectangle covered on the page, and through the direction in which the rows
 * run.
 */
#include "init/page_fit.hpp"

#include <gtest/gtest.h>

namespace tjmap {
namespace {

void expect_inside_margins(const page_box& b, const char* what) {
  EXPECT_GE(b.left, page_margin) << what;
  EXPECT_GE(b.bottom, page_margin) << what;
  EXPECT_LE(b.right, page_width - page_margin) << what;
  EXPECT_LE(b.top, page_height - page_margin) << what;
}

TEST(PageFit, OnePointPerStepWhenItFitsElseScaledDownInsideTheMargins) {
  struct fit_case {
    const char* what;
    map_extent map;
    bool full_scale;
    float scale;  // in mode 0
  };
  // The reduced scales are cut, not rounded, at the fourth decimal: 538 / 2999 = 0.17939 gives
  // 0.1793, since 0.1794 would need 538.02 points.
  const fit_case cases[] = {
      {"small square map", {0, 14, 0, 14, 1, 15, 1}, true, 1},
      {"hexagonal copper at 0.2", {0, 20.6f, 0, 39.84f, 0.2f, 231, 0.17321f}, true, 5},
      {"as wide as the page allows", {0, 538, 0, 10, 1, 11, 1}, true, 1},
      {"one point too wide", {0, 539, 0, 10, 1, 11, 1}, false, 0.9981f},
      {"3000 x 3000 at 1", {0, 2999, 0, 2999, 1, 3000, 1}, false, 0.1793f},
      {"coordinates away from 0", {100, 150, -80, -20, 0.5f, 121, 0.5f}, true, 2},
  };
  for (bool grouped : {false, true})
    for (const auto& c : cases) {
      const page_layout l = fit_page(c.map, grouped);
      // In grouped mode only maps that fit at full scale are held to the flag; exact scales are
      // compared in mode 0 alone.
      if (!grouped || c.full_scale) {
        EXPECT_EQ(c.full_scale, l.full_scale) << c.what;
      }
      if (!grouped) {
        EXPECT_FLOAT_EQ(c.scale, l.xscale) << c.what;
      }
      // One point per step is the upper limit in both modes; the factor allows for float rounding.
      EXPECT_LE(l.xscale, 1 / c.map.step * 1.0001f) << c.what;
      EXPECT_EQ(grouped ? l.xscale : -l.xscale, l.yscale) << c.what;
      expect_inside_margins(box_on_page(c.map, grouped, l), c.what);
      // The map's first row (its least y) at the top in mode 0; the legend, above the
      // map, at the top in grouped mode.
      const page_box b = box_on_page(c.map, grouped, l);
      EXPECT_GT(b.top, page_height - page_margin - 1.5f) << c.what;
      const float first_row = c.map.ymin * l.yscale + float(l.yoffset);
      const float last_row = c.map.ymax * l.yscale + float(l.yoffset);
      // With y from -80 to -20 at scale 2, mode 0 puts the first row at 160 and the last at 40
      // before the offset; grouped mode turns the order round.
      EXPECT_EQ(!grouped, first_row > last_row) << c.what;
    }
}

TEST(PageFit, ScaledDownMapsFillThePageInOneDirection) {
  // 2999 units high and only 99 wide, so the height decides the scale.
  const map_extent tall{0, 99, 0, 2999, 1, 3000, 1};
  const page_layout l = fit_page(tall, false);
  EXPECT_FALSE(l.full_scale);
  const page_box b = box_on_page(tall, false, l);
  EXPECT_GT(b.top - b.bottom, page_height - 2 * page_margin - 2);
}

}  // namespace
}  // namespace tjmap
