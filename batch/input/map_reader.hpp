#pragma once

#include <string>

#include "input/map_checks.hpp"
#include "input/map_shape.hpp"
#include "tables/row_progress.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// The values of a map data line, as a short line's read error names them.
inline constexpr const char* map_line_values = "φ1 Φ φ2 x y";

/// How reading a map ended.
enum class map_status { complete, grain_limit };

/// What reading a map did: how it ended and how many grains it numbered.
struct map_read {
  map_status status;
  int ngrains;
};

/// Reads the orientation map file angfile (after its nangheader header lines) into map,
/// row by row, and numbers its grains in grains in order of first appearance. Stops with
/// grain_limit when the map has more than max_grains orientations. Throws io_error on a
/// read error or an end of file before the last point, std::length_error when the shape
/// exceeds the map's capacity. When checks are given, each row is fed to them once stored,
/// with the point dropped after it, and the grains and the end once the reading stops. A
/// large map is read and converted on `threads` threads, with the same result. progress,
/// when given, hears of every row stored and of the end of the reading, however it ends.
map_read read_map(const std::string& angfile, int nangheader, const map_shape& shape,
                  point_map& map, grain_table& grains, map_checks* checks = nullptr,
                  int threads = 1, row_progress* progress = nullptr);

}  // namespace tjmap
