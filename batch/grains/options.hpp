#pragma once

#include <optional>
#include <string>

#include "grains/csl_rule.hpp"

namespace tjmap {

/// What the command line of tjmap-grains asks for.
struct grains_options {
  float angle = 10;              ///< threshold in degrees, 0 < angle < 180
  long min_points = 5;           ///< grains of fewer points are dissolved
  std::optional<float> min_ci;   ///< points of a lower confidence index belong to no grain
  std::optional<float> min_mad;  ///< .ctf: points of a larger MAD belong to no grain
  int symmetry = 0;              ///< class code that overrides the header's, 0: none
  std::string symmetry_name;     ///< as given
  csl_rule csl;                  ///< which boundaries are special
  std::optional<std::string> scan;  ///< HDF5: the scan group to read
  std::optional<float> volume;   ///< --volume ZSTEP: the maps are sections ZSTEP apart
  bool help = false;
  bool version = false;
  std::string mapfile;

  /// The options as they would be given, for the segment file's header (those that
  /// change its segments: not the CSL rule).
  std::string text() const;
};

/// Reads the options (before MAPFILE) and MAPFILE. Returns nothing, and sets why, when
/// the command line cannot be followed.
std::optional<grains_options> parse_grains_options(int argc, char** argv, std::string& why);

/// The usage line, and the --help text.
extern const char* const grains_usage;
extern const char* const grains_help;

}  // namespace tjmap
