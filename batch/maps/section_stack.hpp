#pragma once
// A series of maps read as the sections of one volume: every section read through its
// source as a map of its own, checked to lie on the first section's square grid, and its
// points appended, section after section, into one set of voxels that the reconstruction
// of a volume takes. Each section keeps what its own grain map is written from.

#include <string>
#include <vector>

#include "maps/map_source.hpp"
#include "maps/series.hpp"
#include "maps/source_options.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

struct section_stack {
  /// Each section as its source read it (header, pieces, columns, layout, warnings), its
  /// points moved into the voxels.
  std::vector<source_map> sections;
  /// The points of the first section, whole: the positions and rows of every section's
  /// grid (the sections share it).
  map_points plane;
  /// Every voxel's q, phase and indexed, section after section in file order, and the
  /// phases' classes; no x, y or rows (the grid gives them).
  map_points voxels;
  long columns = 0, rows = 0;      ///< of every section
  float xstep = 1, ystep = 1;      ///< of every section
  std::vector<int> phase_numbers;  ///< per phase index of the voxels: the phase's number
  std::vector<std::string> notes;  ///< for the summary, each once (a phase taken as cubic)
};

/// Reads every map of the series' run as a section, on `threads` threads (the same for
/// any number). Throws io_error for a section that cannot be read, refusal for one whose
/// points are refused, for a hexagonal grid, a section whose rows are not all whole rows
/// of the first's columns, a section whose grid differs from the first's (columns, rows,
/// steps, the first point's x and y: the message names the section and what differs), a
/// phase whose class differs from section to section, or a volume of 2^31 voxels or more;
/// of several sections that fail, the first in the series is told.
void read_section_stack(const map_series& series, const source_options& o, int threads,
                        section_stack& stack);

}  // namespace tjmap
