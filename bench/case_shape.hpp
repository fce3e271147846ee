#pragma once

#include <cstdint>

namespace tjbench {

/// Coordinates are integers in units of 10^-5 map units: the files carry five decimals,
/// so every coordinate is written exactly and every distance is exact.
inline constexpr int coordinate_decimals = 5;

/// The measurement grid of a generated map. Rows count from 0 here; row 0 is the file's
/// first row, an odd-numbered row in the tool's terms.
struct case_shape {
  int grid = 1;  ///< 1 square, 0 hexagonal
  int nrows = 0;
  int ncolsodd = 0;   ///< points of rows 0, 2, 4, ...
  int ncolseven = 0;  ///< points of rows 1, 3, 5, ...; the points the tool keeps of every row
  std::int64_t xstep = 0;
  std::int64_t ystep = 0;

  /// A square grid of size x size points, or a hexagonal one of size rows whose odd-numbered
  /// rows have size points and whose even-numbered rows have size - 1, shifted by half a step.
  static case_shape make(int grid, int size) {
    case_shape s;
    s.grid = grid;
    s.nrows = size;
    s.xstep = 50000;  // 0.5
    if (grid == 1) {
      s.ncolsodd = s.ncolseven = size;
      s.ystep = s.xstep;
    } else {
      s.ncolsodd = size;
      s.ncolseven = size - 1;
      s.ystep = 43301;  // sqrt(3) / 2 * 0.5, to five decimals
    }
    return s;
  }

  int row_length(int r) const { return r % 2 == 0 ? ncolsodd : ncolseven; }
  std::int64_t x(int r, int c) const {
    return std::int64_t(c) * xstep + (grid == 0 && r % 2 == 1 ? xstep / 2 : 0);
  }
  std::int64_t y(int r) const { return std::int64_t(r) * ystep; }
  std::int64_t width() const { return std::int64_t(ncolsodd - 1) * xstep; }
  std::int64_t height() const { return std::int64_t(nrows - 1) * ystep; }
};

}  // namespace tjbench
