#pragma once
// An EBSD map in one of the three vendors' HDF5 layouts (Oxford ".h5oina", EDAX OIM ".h5",
// Bruker Esprit ".h5"), read into neutral per-point arrays with its header's grid, its
// phases and the warnings the reading gave. The layout is told by the file's content, not
// by its name; each dataset is found by name and converted from whatever number type it
// is stored in.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tjmap {

/// The vendor layout a file holds.
enum class h5_layout { oxford, edax, bruker };

/// The grid kind of the header: Oxford and Bruker maps are square; EDAX states
/// "SqrGrid" or "HexGrid".
enum class h5_grid { square, hexagonal };

/// One phase of the header (group Phases/K, or Phase/K in the EDAX layout).
struct h5_phase {
  int number = 0;    ///< K, the id the points' phase values use
  std::string name;  ///< Oxford "Phase Name", EDAX "MaterialName", Bruker "Name"; "" unstated
  /// The Laue group numbered as a Channel Text File numbers them (1 -1, 2 2/m, 3 mmm,
  /// 4 4/m, 5 4/mmm, 6 -3, 7 -3m, 8 6/m, 9 6/mmm, 10 m-3, 11 m-3m): Oxford's "Laue Group"
  /// as stored (or as its symbol names it), or the group of Bruker's space group. Empty
  /// when the file states none.
  std::optional<int> laue_group;
  /// EDAX's "Symmetry", a header symmetry code as an ".ang" file writes it (43, 62, ...).
  std::optional<int> symmetry;
  /// Bruker's "IT", the space group number (1 to 230) the Laue group is taken from.
  std::optional<int> space_group;
  /// a, b, c as stored, then alpha, beta, gamma in degrees (converted where the file
  /// stores radians); zeros when the file states none.
  std::array<float, 6> lattice{};
};

/// A per-point column beside the orientations, by the name the layout gives it.
struct h5_column {
  std::string name;
  std::vector<float> values;  ///< one per point, in point order
};

/// A map as read. The points are those of the file, in its (row) order.
struct h5_map {
  h5_layout layout = h5_layout::oxford;
  std::string scan;  ///< the group read: "1" (Oxford slice), "Scan 1", "Scan 0", ...

  // The header's grid.
  /// Points of a row, as the header states them (the rows of a hexagonal grid alternate
  /// in length: the reader cuts them where y changes).
  long columns = 0;
  long rows = 0;
  double xstep = 0, ystep = 0;
  h5_grid grid = h5_grid::square;

  // Per point, in point order. The angles are Bunge Euler angles in radians (Bruker's
  // degrees converted); a point whose file angles are NaN (Oxford: outside the acquired
  // area) keeps NaN.
  std::vector<float> phi1, Phi, phi2;
  /// The grid's coordinates: the first point at the first coordinates the file gives,
  /// then the header's steps along each row and from row to row (odd rows of a hexagonal
  /// grid shifted by half a step).
  std::vector<double> x, y;
  std::vector<int> phase;  ///< the phase value as stored (0: not indexed)
  /// Oxford: "Band Contrast", "Band Slope", "MAD" (radians, as stored); EDAX: "IQ", "CI",
  /// "SEM Signal", "Fit"; Bruker: "MAD" (degrees, as stored). All of them, in this order.
  std::vector<h5_column> extras;

  /// The group of the phase groups ("1/EBSD/Header/Phases", "Scan 1/EBSD/Header/Phase").
  std::string phases_group;
  std::vector<h5_phase> phases;       ///< in order of their numbers; none without that group
  std::vector<std::string> warnings;  ///< sentences, without the file name

  long npoints() const { return long(phi1.size()); }
  /// The extra column of that name, or null when the map has none.
  const h5_column* extra(std::string_view name) const;
};

/// The request names no scan of the file, or none though it holds several: the caller
/// should stop with exit status 2 (the message names the file and lists the scans).
class h5_scan_choice : public std::runtime_error {
 public:
  h5_scan_choice(const std::string& message, std::vector<std::string> scans)
      : std::runtime_error(message), scans_(std::move(scans)) {}
  /// The scans the file holds, in name order.
  const std::vector<std::string>& scans() const { return scans_; }

 private:
  std::vector<std::string> scans_;
};

/// Whether this build reads HDF5 maps (it was built with the HDF5 library).
bool reads_h5_maps();

/// Reads the map of the HDF5 file at path: the group `scan` names, or the file's only
/// scan (a top-level group holding an EBSD group), its datasets in blocks of a bounded
/// number of points (on `threads` threads where they may be read straight from the file;
/// the values are the same either way). Throws io_error "PATH: what is wrong" (for a dataset "PATH: DATASET: what is
/// wrong", DATASET its path inside the file) when the file cannot be opened, is no HDF5 file or is
/// damaged, holds no map of a known layout, or lacks a dataset of its layout (the phase groups
/// aside) or holds it with another length or type; h5_scan_choice when scan names no scan of the file, or is empty and the
/// file holds several. A build without the HDF5 library throws io_error saying so.
h5_map read_h5_map(const std::string& path, const std::optional<std::string>& scan,
                   int threads = 1);

/// The header of the map read_h5_map would read (its layout, scan, grid, phases and their
/// warnings; no point), with the same failures for the file, its scan and its header.
h5_map read_h5_header(const std::string& path, const std::optional<std::string>& scan);

/// The layout of the scan read_h5_map would read, from the names of its datasets alone;
/// the same failures for the file and the choice of its scan.
h5_layout read_h5_layout(const std::string& path, const std::optional<std::string>& scan);

}  // namespace tjmap
