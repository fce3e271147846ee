#pragma once
// What tjmap will not take whole from a map's files: more grains than its grain limit,
// more segment lines than it reads from a file. Told as warnings beside the files.

#include <string>

#include "grains/options.hpp"

namespace tjmap {

/// Warns of a map (at map_path) of more grains than tjmap numbers, and of a segment file
/// (at segment_path) of more segments than tjmap reads, with what the options may change.
void warn_of_tjmap_limits(const std::string& map_path, const std::string& segment_path,
                          long ngrains, long nsegments, const grains_options& o);

}  // namespace tjmap
