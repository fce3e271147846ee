#pragma once

namespace tjmap {

/// Exit statuses of tjmap's run, which tjmap-submit passes on for a series run on a cluster.
enum exit_status : int {
  exit_done = 0,          ///< every map of the range was processed
  exit_io_error = 1,      ///< an input/output failure stopped the run
  exit_refused = 2,       ///< a parameter check, the grain limit or the segment limit
  exit_unrenderable = 3,  ///< every map was processed, but a page holds asterisks
};

}  // namespace tjmap
