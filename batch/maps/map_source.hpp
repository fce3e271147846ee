#pragma once
// The one entry to a map of any format: its header, then its points laid out as the
// reconstruction takes them, with what a grain map made from it carries over, the
// warnings of its grid, and the words its messages name its points by. Each format is
// one source behind it; a program asks only which format a file is, and whether its own
// text can be rewritten (an ".ang") or a grain map must be made from the points.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hdf5/h5_map.hpp"
#include "maps/ang_columns.hpp"
#include "maps/ctf_header.hpp"
#include "maps/map_header.hpp"
#include "maps/map_layout.hpp"
#include "maps/piece_progress.hpp"
#include "maps/source_options.hpp"
#include "maps/text_map.hpp"

namespace tjmap {

/// One phase as a grain map made from the points describes it.
struct source_phase {
  int number = 0;                     ///< K of its "# Phase K" block; 0: its place, from 1
  std::string name;
  std::string info;                   ///< a line on where its class came from
  int class_code = 0;                 ///< the library's class code
  std::array<float, 6> lattice{};     ///< a, b, c, alpha, beta, gamma
};

/// The grid a format's header states, where the grain map's header takes it from (an HDF5
/// map): known before the points are read.
struct stated_grid {
  bool hexagonal = false;
  float xstep = 1, ystep = 1;
  long ncols_odd = 0, ncols_even = 0, nrows = 0;
};

/// A map as its source gives it.
struct source_map {
  std::string path;
  map_format format = map_format::ang;
  text_map text;          ///< its pieces and points
  ang_columns columns;    ///< a format other than ".ang": what its grain map carries over
  map_layout layout;      ///< set by read_source_points
  std::vector<std::string> warnings;  ///< of its grid, each a sentence
  /// A format other than ".ang": the grain map's description of its source, its phases
  /// and the columns it carries.
  std::string source_kind;
  std::vector<source_phase> phases;
  std::string columns_text;
  /// A format whose header states its grid (an HDF5 map): the grid the grain map's header
  /// gives. With it, the header of the grain map is known once the map's header is read.
  std::optional<stated_grid> grid;

  /// True when the grain map is the file's own text rewritten (an ".ang").
  bool rewritable() const { return format == map_format::ang; }
  /// Point i as messages name it: "point 7 (line 40) at x 1.5, y 0"; of an HDF5 map
  /// "point 7 (row 2, column 3) at x 1.5, y 0".
  std::string point_name(long i) const;

  map_header ang;  ///< ".ang": the header
  ctf_header ctf;  ///< ".ctf": the header
  h5_map h5;       ///< HDF5: the header (no point)
};

/// Reads the header of the map at path into m (refusing what the format cannot be read
/// as, or what of o it has no column for). Throws io_error naming the file when it cannot
/// be read.
void read_source_header(const std::string& path, map_format format, source_map& m,
                        const source_options& o = {});

/// Reads the points of the map whose header m holds, lays them out and tells the
/// warnings of its grid, on `threads` threads (the same for any number). With progress
/// (an ".ang", an HDF5 map), its pieces are told as they are cut and parsed (of an HDF5
/// map, m.text.pieces are then its blocks of points, and m.text.points and m.columns hold
/// each point's coordinates and columns once its piece is told parsed).
void read_source_points(source_map& m, const source_options& o, int threads,
                        piece_progress* progress = nullptr);

}  // namespace tjmap
