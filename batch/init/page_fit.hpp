#pragma once

namespace tjmap {

/// Where a map lies in map units, and what places the legend of the grouped mode.
struct map_extent {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  ///< extent of the points' coordinates
  float step = 1;  ///< the larger of the two steps: one point per step makes dots touch
  int nrows = 0;   ///< with ystep, places the legend
  float ystep = 0;
};

/// The page values of "input.txt".
struct page_layout {
  int xoffset = 0, yoffset = 0;
  float xscale = 1, yscale = 1;
  bool full_scale = true;  ///< one point per step; false: scaled down to fit
};

/// US Letter, in PostScript points, and the margin kept free on every side.
inline constexpr float page_width = 612, page_height = 792, page_margin = 36;

/// Places the map, and in grouped mode its legend, inside the margins of the page, at
/// one point per step when that fits, else at the largest scale of four significant
/// digits that does. In mode 0 y runs down the page, so the first row is at the top; in
/// grouped mode y runs up, since the legend is placed from the map's top edge upward.
/// The layout is the map's top-left corner (the legend's, in grouped mode) at the
/// margins.
page_layout fit_page(const map_extent& map, bool grouped);

/// The page box that the layout gives a map's dots and legend: left, bottom, right, top.
struct page_box {
  float left, bottom, right, top;
};
page_box box_on_page(const map_extent& map, bool grouped, const page_layout& layout);

}  // namespace tjmap
