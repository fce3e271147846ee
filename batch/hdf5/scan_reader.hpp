#pragma once
// One scan of an open HDF5 file read in its layout: the header's grid, the per-point
// datasets, the grid's coordinates and the phases.

#include <string>

#include "hdf5/h5_file.hpp"
#include "hdf5/h5_map.hpp"

namespace tjmap::h5 {

/// Reads the scan group `scan` (holding EBSD/Header and EBSD/Data) of f as its layout
/// names its datasets. Throws io_error naming the dataset that is missing or cannot be
/// read.
h5_map read_scan(const file& f, const std::string& scan, h5_layout kind);

}  // namespace tjmap::h5
