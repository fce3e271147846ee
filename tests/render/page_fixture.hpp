#pragma once
// Small constructed map, grain and segment tables for page tests, written out with
// write_page in a scratch directory.

#include <memory>
#include <string>
#include <vector>

#include "main/layer_params.hpp"
#include "input/run_params.hpp"
#include "render/page_writer.hpp"
#include "support/scratch_dir.hpp"
#include "tables/run_tables.hpp"

namespace tjmap::test {

struct page_fixture {
  run_params params;
  std::unique_ptr<point_map> map = std::make_unique<point_map>();
  std::unique_ptr<grain_table> grains = std::make_unique<grain_table>();
  std::unique_ptr<segment_table> segments = std::make_unique<segment_table>();

  page_fixture() {
    params.nrows = 0;
    params.ncolseven = 0;
  }

  /// Sets the map's shape; every point starts in grain 1 at (0, 0).
  void shape(int nrows, int ncols) {
    params.nrows = nrows;
    params.ncolseven = ncols;
    map->set_shape(nrows, ncols);
    for (int r = 1; r <= nrows; ++r)
      for (int c = 1; c <= ncols; ++c) map->at(r, c) = {1, 0.0f, 0.0f};
  }
  void point(int r, int c, int grain, float x, float y) { map->at(r, c) = {grain, x, y}; }
  /// Sets grain n's angles (radians).
  void grain(int n, float phi1, float Phi, float phi2) {
    grains->angles[std::size_t(n)] = {phi1, Phi, phi2};
    if (n > grains->ngrains) grains->ngrains = n;
  }
  /// Appends a segment line from (x1, y1) to (x2, y2); the unused columns hold junk.
  void segment(float x1, float y1, float x2, float y2) {
    segments->rows[std::size_t(segments->nsegments++)] = {9, 9, 9, 9, 9, 9, x1, y1, x2, y2};
  }
  /// Appends n segments, segment k (from 1) from (k, k) to (k + 0.5, k).
  void numbered_segments(int n) {
    for (int k = 1; k <= n; ++k) segment(float(k), float(k), float(k) + 0.5f, float(k));
  }

  /// Writes the page as the driver would: the map's shape and the page layout from params.
  page_report write(const std::string& path, int threads = 1) const {
    map->set_shape(params.nrows, params.ncolseven);
    return write_page(path, page_layout_of(params), *map, *grains, *segments, threads);
  }
  /// The page written into dir under name.
  std::string page(const scratch_dir& dir, const std::string& name = "map_t.ps") const {
    write(dir.file(name));
    return dir.read(name);
  }
};

}  // namespace tjmap::test
