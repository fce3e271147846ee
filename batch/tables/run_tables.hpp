#pragma once
// The run's capacity limits and the tables every map is read into: its points, its grains
// and its segment lines.

#include <array>
#include <cstdint>
#include <memory>

#include <orientation/orientation.hpp>

namespace tjmap {

inline constexpr int max_rows = 3000;       ///< rows a map may have
inline constexpr int max_cols = 3000;       ///< points a row may contribute
inline constexpr int max_grains = 9999;     ///< distinct orientations a map may have
inline constexpr int max_segments = 10000;  ///< segment lines a segment file may have

/// One stored map point: its grain number and its map coordinates as read.
struct map_point {
  std::int32_t grain;
  float x;
  float y;
};

/// The map points of the current map, row by row. Room for max_rows x max_cols points is
/// reserved once for the whole run; memory is touched only where points are written, and
/// every position that the page reads is written by the map reader first.
class point_map {
 public:
  point_map();

  /// Sets the shape of the current map: nrows rows of ncols points (at most max_cols).
  void set_shape(int nrows, int ncols);

  /// Rows and points per row of the current map, as set.
  int rows() const { return nrows_; }
  int cols() const { return ncols_; }

  /// The point in row r, column c, both counted from 1.
  map_point& at(int r, int c) { return points_[index(r, c)]; }
  const map_point& at(int r, int c) const { return points_[index(r, c)]; }

 private:
  long index(int r, int c) const { return long(r - 1) * stride_ + (c - 1); }

  std::unique_ptr<map_point[]> points_;
  long stride_ = 1;
  int nrows_ = 0;
  int ncols_ = 0;
};

/// The grains of the current map: entry k (1 to ngrains) holds grain k's Euler angles in
/// radians. Entries above ngrains are left from earlier maps and never read.
struct grain_table {
  std::array<orientation::euler3, max_grains + 2> angles{};
  int ngrains = 0;
};

/// The segment lines of the current map: row s (0-based here, segment line s + 1) holds
/// its ten numbers; columns 7, 8 (indices 6, 7) are one end, 9, 10 (8, 9) the other.
struct segment_table {
  std::array<std::array<float, 10>, max_segments> rows{};
  int nsegments = 0;
};

}  // namespace tjmap
