#pragma once
// The header of one scan of an open HDF5 file read in its layout: its grid and phases.

#include <string>

#include "hdf5/h5_file.hpp"
#include "hdf5/h5_map.hpp"

namespace tjmap::h5 {

/// Reads the header of the scan group `scan` (holding EBSD/Header and EBSD/Data) of f as
/// its layout names its datasets: the grid and the phases, no point. Throws io_error naming
/// the dataset that is missing or cannot be read.
h5_map read_scan_header(const file& f, const std::string& scan, h5_layout kind);

}  // namespace tjmap::h5
