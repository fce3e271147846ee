#pragma once
// The data lines of a Channel Text File read into memory on threads by the piece reader,
// as an ".ang" map's are, with the columns the grain map made from it carries over: BC
// as the image quality, 1 (-1 for phase 0, not indexed) as the confidence index, the
// phase as the file gives it, BS as the detector signal and MAD as the fit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maps/ang_columns.hpp"
#include "maps/ctf_header.hpp"
#include "maps/map_layout.hpp"
#include "maps/text_map.hpp"

namespace tjmap {

struct ctf_map {
  /// The points as the layout takes them: q holds Euler1, Euler2, Euler3 in degrees (and
  /// 0), phase the place of the first column's phase id in its piece's phase_ids
  /// (phase_unreadable when it is no whole number), indexed 0 for phase 0 and a MAD above
  /// the minimum.
  text_map map;
  ang_columns columns;
  long data_lines = 0;     ///< data lines of the file (a line cut off in the middle not counted)
  bool cut_short = false;  ///< fewer data lines than XCells x YCells: whole rows kept
  bool rows_dropped = false;  ///< cut_short, and lines after the last complete row left out
};

/// Reads the data lines of the Channel Text File at path, whose header is given, on
/// `threads` threads (the result is the same for any number). A line holds at least the
/// values Phase to MAD, every one a number; a missing BC or BS is 0. A file of fewer lines
/// than its grid (XCells x YCells) is read up to its last complete row, the rows as the
/// coordinates lay them out (a row as long as the rows before it of its turn), what
/// follows that not looked at. Throws io_error "PATH: line N: ..." at the first line
/// before that which cannot be read.
ctf_map read_ctf_map(const std::string& path, const ctf_header& header,
                     std::optional<float> min_mad, int threads);

/// Where the header's grid (XCells, YCells, XStep, YStep) disagrees with the one the
/// coordinates laid out, and a file cut short (lines left out, or as many points a row as
/// XCells but fewer rows than YCells): the warnings, each a sentence.
std::vector<std::string> ctf_grid_warnings(const ctf_header& header, long data_lines,
                                           bool cut_short, bool rows_dropped, long npoints,
                                           const map_layout& layout);

}  // namespace tjmap
