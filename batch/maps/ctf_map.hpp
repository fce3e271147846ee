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
#include "maps/map_cut.hpp"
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
  /// Where the file is cut short: a last line cut off, the points after the last complete
  /// row of XCells where the file holds fewer lines than its grid (rows and points are
  /// the layout's to tell).
  map_cut cut;
};

/// Reads the data lines of the Channel Text File at path, whose header is given, on
/// `threads` threads (the result is the same for any number). A line holds at least the
/// values Phase to MAD, every one a number; a missing BC or BS is 0. A last line without a
/// line feed that cannot be read is what is left of a line cut off, and is left out. A file
/// of fewer lines than its grid (XCells x YCells) is read past its last complete row of
/// XCells points up to the first damaged line there, what follows that not looked at (the
/// layout keeps the complete rows of the points read). Throws io_error "PATH: line N: ..."
/// at the first line before that row's end which cannot be read.
ctf_map read_ctf_map(const std::string& path, const ctf_header& header,
                     std::optional<float> min_mad, int threads);

/// Where the header's grid (XCells, YCells, XStep, YStep) disagrees with the one the
/// coordinates laid out: the warnings, each a sentence (a YCells above the rows of a file
/// cut short is not told: the cut's warning tells it).
std::vector<std::string> ctf_grid_warnings(const ctf_header& header, long npoints,
                                           const map_layout& layout);

}  // namespace tjmap
