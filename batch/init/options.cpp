/*
 * Turns the command line of tjmap-init into init_options, or into a reason for refusing it. One
 * pass sets the flags and stops at the first word that is no option. That word's index goes to
 * take_mapfile, so options have to come before the map's name.
 */
#include "init/options.hpp"

#include <string_view>

#include "maps/mapfile_option.hpp"

namespace tjmap {

// The 9999 here is plain text, while the warning in summary.cpp takes its limit from max_grains: a
// change of one has to be carried to the other by hand.
const char* const init_help =
    "Usage: tjmap-init [--force] [--grouped] MAPFILE\n"
    "\n"
    "Writes \"input.txt\" for tjmap beside MAPFILE, a map of the series BASE_NNN.ang\n"
    "(three digits), and prints what it found and decided:\n"
    "  angname, nfirst, nlast  the base and the run of consecutive numbers present\n"
    "  segname                 the base of the files SEG_NNN.txt of those numbers\n"
    "  grid, nrows, ncolsodd, ncolseven, xstep, ystep\n"
    "                          from the header, or from the coordinates where the\n"
    "                          header lacks them or disagrees (a warning)\n"
    "  angunits                radians unless an angle exceeds 2 pi\n"
    "  offsets and scales      the whole map on a US Letter page inside half-inch\n"
    "                          margins, at one point per step when it fits\n"
    "Warnings (FILE: warning: ...) go to standard error, among them a map with more\n"
    "distinct orientations than tjmap's grain limit of 9999.\n"
    "\n"
    "  --grouped  segments in groups of six with a legend (segmode 1); the map then\n"
    "             keeps y upward, as the legend sits above its top edge\n"
    "  --force    replace an existing input.txt\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Then run tjmap in that folder: tjmap-init scan_001.ang && tjmap\n"
    "Exit status: 0 written, 1 a map that cannot be read, 2 a refused request.\n";

std::optional<init_options> parse_options(int argc, char** argv, std::string& why) {
  init_options o;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--force")
      o.force = true;
    else if (a == "--grouped")
      o.grouped = true;
    else if (a == "--help")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--") {
      // Steps past the "--" itself, so that the next word is taken as the map even when it begins
      // with a dash.
      ++i;
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      why = "unknown option '" + std::string(a) + "'";
      return std::nullopt;
    } else
      break;
  }
  // Returns before MAPFILE is asked for, so --help works alone; an unknown option after it is
  // still refused, since the loop reads on.
  if (o.help || o.version) return o;
  if (!take_mapfile(argc, argv, i, o.mapfile, why)) return std::nullopt;
  return o;
}

}  // namespace tjmap
