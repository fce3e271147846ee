#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tjmap {

/// A map file named as tjmap names them: FOLDER/BASE_NNN.ang (or, for the grains
/// program's raw maps, with another extension, such as FOLDER/BASE_NNN.ctf).
struct map_name {
  std::string folder;              ///< the folder part of the name, "" for the working directory
  std::string base;                ///< BASE
  int number = 0;                  ///< NNN, 0 to 999
  std::string extension = ".ang";  ///< the extension every map of the series has
};

/// Splits a map file name into folder, base and number; nothing when the file part is
/// not BASE_NNN.ang (a base of at least one character, an underscore, three digits).
std::optional<map_name> parse_map_name(const std::string& path);

/// The same for a name that ends in the given extension (".ctf") in place of ".ang".
std::optional<map_name> parse_map_name(const std::string& path, const std::string& extension);

/// A name of the BASE_NNN.ang form (or of the extension given) for a file whose name does
/// not fit it, made from its stem and the digits at the stem's end (000 when there are
/// none).
std::string suggested_map_name(const std::string& path, const std::string& extension = ".ang");

/// The maps of a series present in its folder.
struct map_range {
  int nfirst = 0, nlast = 0;  ///< the run of consecutive numbers around the named map
  std::vector<int> beyond;    ///< numbers of the series present outside that run
};

/// The run of consecutive numbers n for which folder/BASE_n plus the map's extension
/// exists, around number.
map_range find_map_range(const map_name& map);

/// The segment files that fit a range of maps.
struct segment_bases {
  std::vector<std::string> complete;  ///< bases with a file SEG_NNN.txt for every number
  std::vector<std::string> empty;     ///< the same, but every file empty (as earlier tjmap runs left them)
  std::vector<std::string> partial;   ///< bases with such files for some of the numbers
};

/// Looks in the folder for files BASE_NNN.txt with NNN from nfirst to nlast.
segment_bases find_segment_bases(const std::string& folder, int nfirst, int nlast);

/// The maps of one series, as a program takes them from the name of one of them.
struct map_series {
  map_name name;
  map_range range;
  /// The file name of map n: BASE_NNN plus the extension.
  std::string file(int n) const;
  /// The same in the series' folder.
  std::string path(int n) const;
};

/// The series of the map named mapfile, whose extension is one of extensions (tried in
/// order): its name and the run of consecutive numbers around it; nothing when the name
/// does not fit BASE_NNN with one of the extensions.
std::optional<map_series> find_series(const std::string& mapfile,
                                      std::span<const char* const> extensions);

/// The name of map n of a series: BASE_NNN plus the extension.
std::string numbered_name(const std::string& base, int n, const char* extension);

}  // namespace tjmap
