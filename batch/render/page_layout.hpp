#pragma once

namespace tjmap {

/// A position on the page, in PostScript points.
struct page_point {
  float x;
  float y;
};

/// Where a map goes on its page and how its segments are drawn.
struct page_layout {
  float xscale = 1;  ///< points per map unit along x
  float yscale = 1;  ///< points per map unit along y
  float xoffset = 0;
  float yoffset = 0;
  bool grouped_segments = false;  ///< groups of six in three colours, and a legend
  page_point legend{};            ///< the legend's lowest entry is 2 points above this

  /// The page position of map position (x, y): the product first, the offset added after
  /// it, both in single precision.
  page_point to_page(float x, float y) const {
    return {x * xscale + xoffset, y * yscale + yoffset};
  }
};

}  // namespace tjmap
