#pragma once
// Warnings about a map that tjmap can draw but probably not as meant: its points, fed a
// row at a time in map order as they are stored, are compared with the grid that
// "input.txt" states; its grains are checked for angle units and unindexed points once
// read. Each kind of warning is written at most once per file, on standard error, as soon
// as it is known. The work per point is a few comparisons.

#include <cmath>
#include <string>

#include "input/ang_header.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// The grid of the maps as "input.txt" states it.
struct grid_setup {
  int grid = 1;  ///< 0 hexagonal, 1 square
  float xstep = 0, ystep = 0;
  int nrows = 0, ncolsodd = 0, ncolseven = 0;
  bool degrees = false;  ///< angunits 0
};

/// Compares what the header of angfile states with the setup; one warning per key.
void check_header(const std::string& angfile, const ang_header& header, const grid_setup& setup);

/// The points' smallest and largest coordinates.
struct map_extent {
  float xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
  bool empty() const { return xmin > xmax; }
};

class map_checks {
 public:
  /// Checks for the map file angfile of nanglines lines (header lines included).
  map_checks(std::string angfile, int nanglines, const grid_setup& setup);

  /// Row r of the map as stored, its n points in map order. Rows come in order from
  /// row 1; after an odd row of a hexagonal grid, the extra point read and dropped.
  void row(int r, const map_point* points, int n);
  void dropped_point(float x, float y) { point(x, y); }

  /// The reading stopped: its grains so far (and, when complete, the stored map) are
  /// checked for angle units and unindexed points.
  void grains_read(const grain_table& grains, const point_map& map, bool complete);

  /// The map was read in full: line_number is the last line its reader consumed.
  void end_of_points(long line_number);

  const map_extent& extent() const { return extent_; }

 private:
  void point(float x, float y);
  void new_row();
  void check_row_start(float x, float y);
  void told_row_cut(float x, float y);
  void told_x_step(float x, float y);
  void found_row1_end();

  std::string angfile_;
  int nanglines_;
  grid_setup setup_;
  bool hexagonal_;
  float x_lo_, x_hi_;  // x advances from point to point by between these
  float x_slack_, y_slack_;
  int r_ = 1, c_ = 0;          // position of the current line in the full pass
  int row_length_;             // data lines of the current row
  long nfed_ = 0;              // lines fed so far
  long row1_file_length_ = 0;  // points before y first changes; 0 until it does
  float x1_ = 0, y1_ = 0, row_y_ = 0, prev_x_ = 0;
  bool coords_told_ = false;
  bool pending_ = false;  // rows seem longer than the setup says: waiting for y to change
  std::string pending_point_;
  map_extent extent_;
};

/// Warns about segments that will not be drawn as meant: in grouped mode the lines at the
/// end that do not fill a group of six; and segments with an end beyond the map's extent
/// by more than two steps.
void check_segments(const std::string& segfile, const segment_table& segments, bool grouped,
                    const map_extent& extent, float xstep, float ystep);

}  // namespace tjmap
