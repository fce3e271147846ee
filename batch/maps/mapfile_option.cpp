/*
 * Accepts a map path only as the last argument; on failure it sets why and leaves mapfile
 * unchanged.
 */
#include "maps/mapfile_option.hpp"

namespace tjmap {

bool take_mapfile(int argc, char** argv, int i, std::string& mapfile, std::string& why) {
  if (i == argc) {
    why = "no MAPFILE given";
    return false;
  }
  if (i + 1 < argc) {
    why = "one MAPFILE is taken, and the options come before it";
    return false;
  }
  mapfile = argv[i];
  return true;
}

}  // namespace tjmap
