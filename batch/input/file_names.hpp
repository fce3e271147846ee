#pragma once

#include <string>

#include "input/run_params.hpp"

namespace tjmap {

/// The names of one map's files.
struct map_files {
  std::string mapnum;   ///< the map number as three digits, 000 to 999
  std::string angfile;  ///< orientation map: angname_NNN.ang
  std::string segfile;  ///< segments: segname_NNN.txt
  std::string psfile;   ///< page: map_angname_NNN.ps
};

/// Names the files of map number n (0 to 999). Names are never cut short, and the page
/// name keeps every dot of angname, so each map of a run has a page of its own.
map_files name_map_files(int n, const run_params& params);

}  // namespace tjmap
