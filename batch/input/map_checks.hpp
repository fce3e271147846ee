#pragma once
// Warnings about a map that tjmap can draw but probably not as meant: its points, fed one
// data line at a time in file order, are compared with the grid that "input.txt" states.
// Each kind of warning is written at most once per file, on standard error, as soon as it
// is known. The work per point is a handful of comparisons.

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

  /// The next data line of the file: its angles as written and its coordinates. The
  /// lines of the full pass come in order, the extra point of odd hexagonal rows too.
  void point(const float* angles, float x, float y) {
    if (++c_ > row_length_) new_row();
    ++nfed_;
    if (c_ == 1) {
      if (r_ == 1) {
        x1_ = x;
        y1_ = y;
      } else if (!coords_told_) {
        check_row_start(x, y);
      }
      row_y_ = y;
    } else if (!coords_told_) {
      if (y != row_y_ && !(std::fabs(y - row_y_) <= y_slack_))
        told_row_cut(x, y);
      else if (check_x_ && !(std::fabs((x - prev_x_) - setup_.xstep) <= x_slack_))
        told_x_step(x, y);
    }
    if (row1_file_length_ == 0 && y != y1_) found_row1_end();
    prev_x_ = x;
    if (c_ <= setup_.ncolseven) stored_point(angles, x, y);
  }

  /// The map was read in full: line_number is the last line its reader consumed.
  void end_of_points(long line_number);

  const map_extent& extent() const { return extent_; }

 private:
  void stored_point(const float* a, float x, float y) {
    if (x < extent_.xmin) extent_.xmin = x;
    if (x > extent_.xmax) extent_.xmax = x;
    if (y < extent_.ymin) extent_.ymin = y;
    if (y > extent_.ymax) extent_.ymax = y;
    if (std::fabs(a[0] - unindexed) <= 1e-4f && std::fabs(a[1] - unindexed) <= 1e-4f &&
        std::fabs(a[2] - unindexed) <= 1e-4f) {
      ++nunindexed_;
      return;
    }
    const float m = std::fmax(a[0], std::fmax(a[1], a[2]));
    if (m > max_angle_) {
      max_angle_ = m;
      if (!setup_.degrees && m > radians_limit && !units_told_) told_degrees(m);
    }
  }
  void new_row();
  void check_row_start(float x, float y);
  void told_row_cut(float x, float y);
  void told_x_step(float x, float y);
  void found_row1_end();
  void told_degrees(float angle);

  static constexpr float unindexed = 12.566371f;      // 4 pi
  static constexpr float radians_limit = 12.576371f;  // 4 pi + 0.01
  static constexpr float degrees_limit = 6.2931853f;  // 2 pi + 0.01

  std::string angfile_;
  int nanglines_;
  grid_setup setup_;
  bool hexagonal_;
  bool check_x_;
  float x_slack_, y_slack_;
  int r_ = 1, c_ = 0;  // position of the current line in the full pass
  int row_length_;     // data lines of the current row
  long nfed_ = 0;      // lines fed so far
  long row1_file_length_ = 0;  // points before y first changes; 0 until it does
  float x1_ = 0, y1_ = 0, row_y_ = 0, prev_x_ = 0;
  bool coords_told_ = false, units_told_ = false;
  bool pending_ = false;  // rows seem longer than the setup says: waiting for y to change
  std::string pending_point_;
  map_extent extent_;
  float max_angle_ = -INFINITY;
  long nunindexed_ = 0;
};

/// Warns about segments that will not be drawn as meant: in grouped mode the lines at the
/// end that do not fill a group of six; and segments with an end beyond the map's extent
/// by more than two steps.
void check_segments(const std::string& segfile, const segment_table& segments, bool grouped,
                    const map_extent& extent, float xstep, float ystep);

}  // namespace tjmap
