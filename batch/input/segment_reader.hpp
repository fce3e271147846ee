#pragma once

#include <string>

#include "tables/run_tables.hpp"

namespace tjmap {

/// How reading a segment file ended.
enum class segment_status { complete, too_many };

/// What reading a segment file did: how it ended and its number of segment lines.
struct segment_read {
  segment_status status;
  int nsegments;
};

/// Reads the nseglines - nsegheader segment lines of segfile, ten numbers each, into
/// segments. A file with more than max_segments segment lines is refused (too_many)
/// before it is opened and before any row is stored. Throws io_error on a read error or
/// an end of file before the last segment line.
segment_read read_segments(const std::string& segfile, int nseglines, int nsegheader,
                           segment_table& segments);

}  // namespace tjmap
