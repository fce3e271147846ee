#pragma once
// A map read from a text file (an ".ang" or a Channel Text File): its data lines cut into
// pieces of about a buffer's size at line boundaries, and their points in memory. The
// pieces are kept (their bytes, lines and points, no text) so that a grain map can be
// written piece by piece at places known in advance, and a point named by its line.

#include <cstdint>
#include <string>
#include <vector>

#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The lines that start in one piece of the file.
struct map_piece {
  long long begin = 0, end = 0;  ///< byte range of the lines that start in it
  long first_line = 0;           ///< line number (from 1) of its first line
  long nlines = 0;               ///< lines that start in it
  long first_point = 0;          ///< points before it
  long npoints = 0;              ///< its points (blank lines are none)
  long long cut_bytes = 0;       ///< bytes of its data lines up to the end of the third angle
  /// The phase ids its lines name: until the layout, a point's phase byte is the place of
  /// its id here (or phase_none, phase_unreadable).
  std::vector<std::int32_t> phase_ids;
};

/// Phase bytes of the points before the phases are given their indices.
inline constexpr unsigned char phase_none = 254;        ///< the line has no phase column
inline constexpr unsigned char phase_unreadable = 255;  ///< its phase is no whole number

/// What the reading of a text map gives.
struct text_map {
  std::string path;
  int nheader = 0;
  long long data_start = 0;  ///< byte offset of the first data line
  long long size = 0;        ///< bytes of the file
  std::vector<map_piece> pieces;
  /// The points in file order. Until they are laid out: q holds the three angles as the
  /// file gives them (and 0), phase the place of the line's phase id in its piece's
  /// phase_ids (or phase_none, phase_unreadable), indexed 0 where the format's quality
  /// rule leaves the point out of every grain, else 1. row_start, row_offset and
  /// phase_class are still empty.
  map_points points;
  float max_angle = 0;     ///< the largest angle, the unindexed marker 4 pi set aside
  int min_columns = 0;     ///< fewest values on a data line
  bool any_blank = false;  ///< blank lines lie among the data lines
  /// The file's last line ends, without a line feed, before its values do: what is left of
  /// a line cut off. It is no point (the pieces count it, as the grain map rewrites it).
  bool last_line_cut = false;
};

/// The line number (from 1) of point i of the map; 0 when blank lines near it keep it
/// from being told.
long line_of_point(const text_map& map, long i);

}  // namespace tjmap
