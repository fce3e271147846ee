#pragma once
// The formats a map comes in, and what their sources take from a program's command line.

#include <optional>
#include <string>

namespace tjmap {

/// The formats a map comes in.
enum class map_format {
  ang,   ///< an ".ang" text file
  ctf,   ///< a Channel Text File (".ctf"): angles always degrees, no grid kind stated
  hdf5,  ///< an HDF5 file (".h5oina", ".h5") in one of the vendors' layouts, told by content
};

/// The extensions of the formats, in the order a name is tried.
inline constexpr const char* map_extensions[] = {".ang", ".ctf", ".h5oina", ".h5"};

/// The format of a map file's extension (one of map_extensions).
map_format format_of_extension(const std::string& extension);

/// What the sources take from the command line.
struct source_options {
  std::optional<float> min_ci;   ///< ".ang": points of a lower confidence index join no grain
  std::optional<float> min_mad;  ///< ".ctf": points of a larger MAD join no grain
  int symmetry = 0;              ///< class code that overrides every phase's, 0: none
  std::optional<std::string> scan;  ///< HDF5: the scan group to read (a file may hold several)
};

/// Refuses (refusal) an option that the format has no column for (of an HDF5 map, that its
/// layout has none for: the file is opened to tell it), and --scan for a text format:
/// checked once, where a run begins, naming the map.
void check_source_options(const std::string& path, map_format format, const source_options& o);

}  // namespace tjmap
