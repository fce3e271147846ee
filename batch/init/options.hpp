#pragma once

#include <optional>
#include <string>

namespace tjmap {

/// What the command line of tjmap-init asks for.
struct init_options {
  bool force = false;    ///< replace an existing "input.txt"
  bool grouped = false;  ///< segmode 1: groups of six and a legend
  bool help = false;
  bool version = false;
  std::string mapfile;
};

/// Reads the options (before MAPFILE) and MAPFILE. Returns nothing, and sets why, when
/// the command line cannot be followed.
std::optional<init_options> parse_options(int argc, char** argv, std::string& why);

/// The --help text, one screen.
extern const char* const init_help;

}  // namespace tjmap
