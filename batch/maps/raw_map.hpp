#pragma once
// A raw map's data lines read into memory on threads: the file is cut into pieces of
// about a buffer's size at line boundaries, the lines of each piece counted, then parsed,
// each piece by one worker straight into the point arrays at its place. The pieces are
// kept (their bytes, lines and points, no text) so that the grain map can be written
// piece by piece at places known in advance.

#include <optional>
#include <string>
#include <vector>

#include "maps/piece_progress.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// The lines that start in one piece of the file.
struct map_piece {
  long long begin = 0, end = 0;  ///< byte range of the lines that start in it
  long first_line = 0;           ///< line number (from 1) of its first line
  long nlines = 0;               ///< lines that start in it
  long first_point = 0;          ///< data lines before it
  long npoints = 0;              ///< its data lines (blank lines are none)
  long long cut_bytes = 0;       ///< bytes of its data lines up to the end of the third angle
};

/// Phase bytes of the points before the phases are given their indices.
inline constexpr unsigned char phase_none = 254;        ///< the line has no eighth column
inline constexpr unsigned char phase_unreadable = 255;  ///< no phase id 0 to 253

/// What the reading gives.
struct raw_map {
  std::string path;
  int nheader = 0;
  long long data_start = 0;  ///< byte offset of the first data line
  long long size = 0;        ///< bytes of the file
  std::vector<map_piece> pieces;
  /// The points in file order. Until they are converted: q holds phi1, Phi, phi2 as the
  /// file gives them (and 0), phase the phase id of column 8 (or phase_none,
  /// phase_unreadable), indexed 0 where the confidence index is below the minimum, else 1.
  /// row_start, row_offset and phase_class are still empty.
  map_points points;
  float max_angle = 0;     ///< the largest angle, the unindexed marker 4 pi set aside
  int min_columns = 0;     ///< fewest values on a data line
  bool any_blank = false;  ///< blank lines lie among the data lines
};

/// Reads the data lines of the map at path after its nheader header lines on `threads`
/// threads; the result is the same for any number of them. With min_ci, points whose
/// seventh value is below it get indexed 0. Throws io_error "PATH: line N: ..." at the
/// first line that cannot be read (the free-form reader's message wherever it reads the
/// line otherwise), and refusal (grains/refusal.hpp) when min_ci is given and a data line
/// has fewer than seven values.
raw_map read_raw_map(const std::string& path, int nheader, std::optional<float> min_ci,
                     int threads);

/// The same into map, telling progress (when not null) of the pieces as they are laid
/// out and parsed, so that a writer may take them while the rest are read. map must not
/// move while the reading lasts.
void read_raw_map(raw_map& map, const std::string& path, int nheader, std::optional<float> min_ci,
                  int threads, piece_progress* progress);

/// The line number (from 1) of point i of the map; 0 when blank lines near it keep it
/// from being told.
long line_of_point(const raw_map& map, long i);

}  // namespace tjmap
