/*
 * Compares a map's grain and segment counts with two fixed limits and warns of each count past its
 * own, so one call can give both warnings, one or none.
 */
#include "grains/tjmap_limits.hpp"

#include "io/console.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

// The warning's text spells this number out again, so the two must change together. The limit
// itself passes: 9999 grains give no warning, 10000 do.
constexpr long grain_limit = 9999;     // grains tjmap numbers in one map
constexpr long segment_limit = 10000;  // segment lines tjmap reads from one file

}  // namespace

void warn_of_tjmap_limits(const std::string& map_path, const std::string& segment_path,
                          long ngrains, long nsegments, const grains_options& o) {
  if (ngrains > grain_limit)
    warn(map_path, std::to_string(ngrains) + " grains: tjmap stops at its grain limit of 9999; a " +
                       "larger --angle (now " + general_text(o.angle) +
                       ") joins more points into each grain, a larger --min-points (now " +
                       std::to_string(o.min_points) + ") dissolves more small grains");
  if (nsegments > segment_limit)
    warn(segment_path,
         std::to_string(nsegments) +
             " segments: tjmap reads at most 10000 segment lines of a file; a larger --angle "
             "or --min-points gives fewer grains and so fewer segments");
}

}  // namespace tjmap
