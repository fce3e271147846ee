#pragma once
// The triple-junction segment file of a map's reconstruction, in the form tjmap reads.

#include <string>

#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// What the header of the segment file says of its run.
struct segment_file_header {
  std::string source;   ///< the map's file name
  std::string options;  ///< the options in effect, as they would be given
  int section = 0;      ///< the map number
};

/// The segment file: "#" header lines (source, options, counts, the columns), then one
/// line per segment: grain1 grain2 end1grain end2grain section length x1 y1 x2 y2.
std::string segment_file_text(const segment_file_header& header, const reconstruction& r);

}  // namespace tjmap
