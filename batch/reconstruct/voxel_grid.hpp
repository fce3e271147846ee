#pragma once
// A stack of square sections of one grid: the voxels of a volume. Voxel (column i, row j,
// section k) is cell (k * rows + j) * columns + i, so that the cells come in the order of
// the sections' files, section after section, row after row; the grid's rows are the rows
// of all sections in that order. A voxel's neighbours are the 6 that share a face: left and
// right in its row, the same column in the rows before and after within its section, and
// the same place in the sections before and after. Every section lies at the positions of
// one plane grid (its x and y, given once for all sections).
#include <cstddef>

#include "reconstruct/cell_grid.hpp"

namespace tjmap {

class voxel_grid {
 public:
  /// columns x rows voxels a section; x and y hold the columns x rows centres of one
  /// section in file order, and must outlive the grid.
  voxel_grid(long columns, long rows, long sections, const double* x, const double* y)
      : columns_(columns), rows_(rows), sections_(sections), x_(x), y_(y) {}

  long columns() const { return columns_; }
  long rows() const { return rows_; }
  long sections() const { return sections_; }
  long section_size() const { return columns_ * rows_; }
  long nvoxels() const { return section_size() * sections_; }

  long nrows() const { return rows_ * sections_; }
  long row_begin(long r) const { return r * columns_; }
  long row_end(long r) const { return (r + 1) * columns_; }
  long row_of(long i) const { return i / columns_; }

  /// The row before within the section, then the same row of the section before.
  template <class F>
  void for_each_link_back(long r, F&& f) const {
    if (r % rows_ != 0) f(row_link{r - 1, 0});
    if (r >= rows_) f(row_link{r - rows_, 0});
  }

  template <class F>
  void for_each_neighbour(long r, long i, F&& f) const {
    if (i > row_begin(r)) f(i - 1, r);
    if (i + 1 < row_end(r)) f(i + 1, r);
    const long j = r % rows_;
    if (j > 0) f(i - columns_, r - 1);
    if (j + 1 < rows_) f(i + columns_, r + 1);
    if (r >= rows_) f(i - section_size(), r - rows_);
    if (r + rows_ < nrows()) f(i + section_size(), r + rows_);
  }

  /// The centre of voxel i in its section's plane.
  double x(long i) const { return x_[i % section_size()]; }
  double y(long i) const { return y_[i % section_size()]; }

 private:
  long columns_, rows_, sections_;
  const double* x_;
  const double* y_;
};

}  // namespace tjmap
