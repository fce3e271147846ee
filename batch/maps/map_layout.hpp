#pragma once
// From the points as read to the points as the reconstruction takes them: the rows and
// their half-step positions from the coordinates (the points must come in row order),
// the grid and its steps decided as tjmap-init decides them, the angle units, which
// points may belong to a grain, each point's phase and its class, and the quaternions.

#include <string>
#include <vector>

#include <functional>

#include "input/ang_header.hpp"
#include "maps/map_cut.hpp"
#include "maps/phase_blocks.hpp"
#include "maps/text_map.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// What a map's source tells the layout of its points, beside the points.
struct layout_rules {
  std::string path;                       ///< the map's file, for messages
  std::function<std::string(long)> name;  ///< point i as messages name it ("point 7 (line 40)")
  float max_angle = 0;           ///< the largest angle, the unindexed marker 4 pi set aside
  bool degrees = false;          ///< the angles are degrees whatever their size
  bool grid_from_shift = false;  ///< no grid kind stated: alternate rows shifted by half a
                                 ///< step make it hexagonal
  const char* phase_value = "eighth";  ///< which value of a line the phase is
  bool phase_lines = false;  ///< the phases are the header's phase lines, not "# Phase" blocks
  /// The pieces the points were read in: a point's phase byte is the place of its id in
  /// its piece's phase_ids. Null: the bytes are the ids themselves.
  const std::vector<map_piece>* pieces = nullptr;
  /// Where the source found its file cut short (a last line cut off, the points it left
  /// out after a header grid's last complete row).
  map_cut cut;
};

/// What the layout decided about a map, beside its points.
struct map_layout {
  bool degrees = false;            ///< the angles are in degrees
  float xstep = 1, ystep = 1;      ///< the grid's steps
  long nrows = 0;                  ///< rows, as the coordinates lay them out
  long row1_length = 0;            ///< points of row 1
  long row2_length = 0;            ///< points of row 2 (row 1's with a single row)
  std::vector<int> phase_numbers;  ///< per phase index: the phase's number (its block's K)
  std::vector<std::string> notes;  ///< for the summary (a phase taken as cubic)
  std::vector<std::string> warnings;  ///< of damaged angles and of the units, each a sentence
  map_cut cut;                     ///< a map cut short: what is read of it, what left out
};

/// Turns the points into the reconstruction's input, in place. symmetry is a class code
/// that overrides every phase's, or 0. A last row shorter than its turn (a file cut
/// short) is left out, as tjmap-init leaves it out. Throws refusal when the points are
/// not in row order, a point that may belong to a grain has a phase without a known
/// class, or the lines name more than max_map_phases phases.
map_layout lay_out_points(map_points& points, const layout_rules& rules, const ang_header& header,
                          const std::vector<phase_block>& blocks, int symmetry, int threads);

}  // namespace tjmap
