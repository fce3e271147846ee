#pragma once

#include <string>

#include "input/map_data.hpp"
#include "main/run_params.hpp"

namespace tjmap {

/// How reading a map ended.
enum class map_status { complete, grain_limit };

/// Prints "finding grains ...", reads the orientation map file angfile (after its
/// nangheader header lines) into map, row by row, and numbers its grains in grains in
/// order of first appearance. Prints the grain-limit message and returns grain_limit
/// when a map has more than max_grains orientations. Throws io_error on a read error or
/// an end of file before the last point.
map_status read_map(const std::string& angfile, int nangheader, const run_params& params,
                    point_map& map, grain_table& grains);

}  // namespace tjmap
