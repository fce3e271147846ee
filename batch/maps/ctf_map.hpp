#pragma once
// The data lines of a Channel Text File read into memory on threads, as an ".ang" map's
// are (pieces of about a buffer's size at line boundaries, counted, then parsed by
// workers into the point arrays at their places), with the columns the grain map made
// from it carries over: each point's phase as the file gives it, BC, BS and MAD.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maps/ctf_header.hpp"
#include "maps/map_layout.hpp"
#include "maps/raw_map.hpp"

namespace tjmap {

struct ctf_map {
  /// The points as the layout takes them: q holds Euler1, Euler2, Euler3 in degrees (and
  /// 0), phase the phase of the first column (phase_unreadable when it is no whole number
  /// 0 to 253), indexed 0 for phase 0 and a MAD above the minimum.
  raw_map map;
  point_array<std::uint8_t> phase_id;  ///< per point: its phase as the file gives it
  point_array<float> bc, bs, mad;      ///< per point: band contrast, band slope, MAD
  long data_lines = 0;     ///< data lines of the file (a line cut off in the middle not counted)
  bool cut_short = false;  ///< fewer data lines than XCells x YCells: whole rows kept
};

/// Reads the data lines of the Channel Text File at path, whose header is given, on
/// `threads` threads (the result is the same for any number). A line holds at least the
/// values Phase to MAD, every one a number; a missing BC or BS is 0. A file of fewer lines
/// than its grid (XCells x YCells) is read up to its last complete row of XCells points,
/// what follows that not looked at. Throws io_error "PATH: line N: ..." at the first line
/// before that which cannot be read.
ctf_map read_ctf_map(const std::string& path, const ctf_header& header,
                     std::optional<float> min_mad, int threads);

/// Where the header's grid (XCells, YCells, XStep, YStep) disagrees with the one the
/// coordinates laid out, and a file cut short: the warnings, each a sentence.
std::vector<std::string> ctf_grid_warnings(const ctf_header& header, const ctf_map& map,
                                           const map_layout& layout);

}  // namespace tjmap
