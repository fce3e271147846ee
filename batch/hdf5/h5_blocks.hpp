#pragma once
// The points of an HDF5 map read a block at a time into buffers of a bounded size, each
// block handed to the caller as soon as it is read: on threads where every per-point
// dataset lies in the file as one run of plain numbers (read straight from it), else in
// order through the library. read_h5_map is these blocks gathered into one map.

#include <array>
#include <functional>
#include <string>

#include "hdf5/h5_map.hpp"

namespace tjmap {

/// Points of a block (the last block may hold fewer).
inline constexpr long h5_block_points = 1L << 15;

/// One block of points as read, in buffers of the reader's own: valid during the call that
/// hands them over. The values are those h5_map holds for the points.
struct h5_block {
  long index = 0;             ///< the block's number: points from index * h5_block_points
  long first = 0, count = 0;  ///< its points [first, first + count)
  const float* phi1 = nullptr;
  const float* Phi = nullptr;
  const float* phi2 = nullptr;
  const double* x = nullptr;  ///< the grid's coordinates
  const double* y = nullptr;
  const int* phase = nullptr;
  std::array<const float*, 4> extras{};  ///< h5_map::extras' columns, in their order
};

/// Reads the points of the map whose header is h (read_h5_header of the same path and
/// scan): calls sized(n) once with their number, then take(block, worker) for each block
/// (in any order; from `threads` threads at once, worker in 0..threads-1 naming the
/// thread), and adds the warnings of the coordinates to h.warnings. Throws io_error as
/// read_h5_map, before any block when a dataset is missing or of another length or type.
void read_h5_blocks(const std::string& path, h5_map& h, int threads,
                    const std::function<void(long n)>& sized,
                    const std::function<void(const h5_block&, int worker)>& take);

}  // namespace tjmap
