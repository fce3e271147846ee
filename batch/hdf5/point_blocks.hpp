#pragma once
// The points of one scan of an open HDF5 file read a block at a time (h5_blocks.hpp).

#include <functional>

#include "hdf5/h5_blocks.hpp"
#include "hdf5/h5_file.hpp"

namespace tjmap::h5 {

/// read_h5_blocks on the open file f, of the scan whose header m holds.
void read_scan_blocks(const file& f, h5_map& m, int threads,
                      const std::function<void(long n)>& sized,
                      const std::function<void(const h5_block&, int worker)>& take);

}  // namespace tjmap::h5
