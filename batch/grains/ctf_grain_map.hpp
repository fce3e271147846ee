#pragma once
// The grain map of a Channel Text File: an ".ang" made from it, which tjmap-init and
// tjmap read as any other. Its header is made from the ".ctf" one (a line naming the
// source, one "# Phase K" block per phase line, the grid as the coordinates laid it out);
// each point's line holds its grain's mean angles in radians, then x, y, IQ = BC,
// CI = 1 (-1 for a point of phase 0), the phase, SEM signal = BS and fit = MAD, in the
// column widths of the instruments' ".ang" files.

#include <string>
#include <vector>

#include "maps/ctf_header.hpp"
#include "maps/ctf_map.hpp"
#include "maps/map_layout.hpp"
#include "io/file_io.hpp"

namespace tjmap {

/// The header of the grain map: source is the ".ctf" file's name, symmetry the class code
/// --symmetry gives (0: each phase's own).
std::string ctf_grain_map_header(const std::string& source, const ctf_header& header,
                                 const ctf_map& map, const map_layout& layout, int symmetry);

/// Writes the header text, then one line per point of the map, into out, which must be
/// empty. angle_texts are the grains' angles (grain_angle_texts, in radians); the lines are
/// made on `threads` threads, a stretch of points each, and written in order.
void write_ctf_grain_map(const ctf_map& map, const std::string& header_text,
                         const std::vector<int>& grain_of, const std::vector<char>& angle_texts,
                         const replacement_file& out, int threads);

}  // namespace tjmap
