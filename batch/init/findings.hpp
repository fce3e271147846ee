#pragma once

#include <string>
#include <vector>

#include "maps/grid_choice.hpp"
#include "maps/series.hpp"
#include "init/page_fit.hpp"
#include "input/grid_survey.hpp"
#include "input/run_params.hpp"

namespace tjmap {

/// The segment lines of one segment file of the run.
struct segment_count {
  std::string file;
  int nsegments;
};

/// Everything tjmap-init found and decided for one map series: what the summary tells.
struct init_findings {
  std::string mapfile;                          ///< the map named on the command line
  map_name name;                                ///< its folder, base and number
  bool grouped = false;                         ///< --grouped
  map_range range;                              ///< the run of numbers and what lies beyond it
  std::vector<std::string> segment_candidates;  ///< bases that fit the run
  bool segments_found = false;                  ///< exactly one base fits: segname is it
  std::vector<segment_count> segment_counts;    ///< per file, when segments_found
  grid_survey survey;                           ///< the pass over the map's points
  grid_choice grid;                             ///< the grid values and their sources
  page_layout page;                             ///< offsets and scales
  run_params params;                            ///< the sixteen values written
};

/// Prints the summary on standard output: each value with where it came from, the page,
/// what tjmap will meet.
void print_summary(const init_findings& f);

/// Writes the warnings on standard error, "MAPFILE: warning: ..." one a line.
void print_warnings(const init_findings& f);

}  // namespace tjmap
