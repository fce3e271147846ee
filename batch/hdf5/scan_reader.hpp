#pragma once
// One scan of an open HDF5 file read in its layout: the header's grid and phases, then the
// per-point datasets and the grid's coordinates.

#include <string>

#include "hdf5/h5_file.hpp"
#include "hdf5/h5_map.hpp"

namespace tjmap::h5 {

/// Reads the header of the scan group `scan` (holding EBSD/Header and EBSD/Data) of f as
/// its layout names its datasets: the grid and the phases, no point. Throws io_error naming
/// the dataset that is missing or cannot be read.
h5_map read_scan_header(const file& f, const std::string& scan, h5_layout kind);

/// Reads the points of the scan whose header m holds into m, on `threads` threads where
/// the datasets may be read straight from the file. Throws io_error as read_scan_header.
void read_scan_points(const file& f, h5_map& m, int threads);

}  // namespace tjmap::h5
