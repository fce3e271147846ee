#include "maps/source_options.hpp"

#include "maps/refusal.hpp"

namespace tjmap {

map_format format_of_extension(const std::string& extension) {
  return extension == ".ctf" ? map_format::ctf : map_format::ang;
}

void check_source_options(const std::string& path, map_format format, const source_options& o) {
  if (format == map_format::ctf && o.min_ci)
    throw refusal(path +
                  ": --min-ci takes the confidence index of an \".ang\" map; a "
                  "Channel Text File has none: --min-mad X leaves out the points whose MAD "
                  "is above X");
  if (format == map_format::ang && o.min_mad)
    throw refusal(path +
                  ": --min-mad takes the MAD of a Channel Text File (.ctf); an "
                  "\".ang\" map has none: --min-ci X leaves out the points whose confidence "
                  "index is below X");
}

}  // namespace tjmap
