/*
 * Tells a map's format from its extension and refuses options that the format has no data for. For
 * an HDF5 map the decision passes to check_h5_options, with the path; for the text formats the
 * format alone decides and no file is opened.
 */
#include "maps/source_options.hpp"

#include "maps/h5_source.hpp"
#include "maps/refusal.hpp"

namespace tjmap {

map_format format_of_extension(const std::string& extension) {
  if (extension == ".h5oina" || extension == ".h5") return map_format::hdf5;
  // Any other extension, ".CTF" in capitals among them, is taken as ang.
  return extension == ".ctf" ? map_format::ctf : map_format::ang;
}

void check_source_options(const std::string& path, map_format format, const source_options& o) {
  if (format == map_format::hdf5) {
    check_h5_options(path, o);
    return;
  }
  // Tested first, so a run with several unfit options is told of --scan.
  if (o.scan)
    throw refusal(path + ": --scan names the scan of an HDF5 map (.h5oina, .h5); " +
                  (format == map_format::ctf ? "a Channel Text File" : "an \".ang\" map") +
                  " holds one map");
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
