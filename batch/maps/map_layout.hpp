#pragma once
// From the points as read to the points as the reconstruction takes them: the rows and
// their half-step positions from the coordinates (the points must come in row order),
// the grid and its steps decided as tjmap-init decides them, the angle units, which
// points may belong to a grain, each point's phase and its class, and the quaternions.

#include <string>
#include <vector>

#include "maps/phase_blocks.hpp"
#include "maps/raw_map.hpp"
#include "input/ang_header.hpp"

namespace tjmap {

/// The text layout a map came in: an ".ang" file, or a Channel Text File (".ctf"), whose
/// angles are always degrees, whose grid is hexagonal wherever alternate rows are shifted
/// by half a step, and whose phases are those of its phase lines.
enum class map_format { ang, ctf };

/// What the layout decided about a map, beside its points.
struct map_layout {
  bool degrees = false;            ///< the angles are in degrees
  float xstep = 1, ystep = 1;      ///< the grid's steps
  long nrows = 0;                  ///< rows, as the coordinates lay them out
  long row1_length = 0;            ///< points of row 1
  long row2_length = 0;            ///< points of row 2 (row 1's with a single row)
  std::vector<int> phase_numbers;  ///< per phase index: the phase's number (its block's K)
  std::vector<std::string> notes;  ///< for the summary (a phase taken as cubic)
};

/// Turns map.points into the reconstruction's input, in place. symmetry is a class code
/// that overrides every phase's, or 0. Throws refusal when the points are not in row
/// order or a point that may belong to a grain has a phase without a known class.
map_layout lay_out_points(raw_map& map, const ang_header& header,
                          const std::vector<phase_block>& blocks, int symmetry, int threads,
                          map_format format = map_format::ang);

}  // namespace tjmap
