#pragma once

#include <string>

#include "input/map_data.hpp"

namespace tjmap {

/// How reading a segment file ended.
enum class segment_status { complete, too_many };

/// Reads the nseglines - nsegheader segment lines of segfile, ten numbers each, into
/// segments. A file with more than max_segments segment lines is refused with a message
/// on standard output (segment_status::too_many) before any row is stored. Throws
/// io_error on a read error or an end of file before the last segment line.
segment_status read_segments(const std::string& segfile, int nseglines, int nsegheader,
                             segment_table& segments);

}  // namespace tjmap
