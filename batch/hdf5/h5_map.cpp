#include "hdf5/h5_map.hpp"

#include <algorithm>

#include "io/io_error.hpp"
#include "text/file_text.hpp"

#ifdef TJMAP_HAVE_HDF5
#include "hdf5/h5_file.hpp"
#include "hdf5/layouts.hpp"
#include "hdf5/scan_reader.hpp"
#endif

namespace tjmap {

const h5_column* h5_map::extra(std::string_view name) const {
  for (const h5_column& c : extras)
    if (c.name == name) return &c;
  return nullptr;
}

#ifdef TJMAP_HAVE_HDF5

namespace {

std::string listed(const std::vector<std::string>& scans) {
  std::string s;
  for (const std::string& name : scans) s += (s.empty() ? "" : ", ") + escaped_text(name);
  return s;
}

}  // namespace

bool reads_h5_maps() { return true; }

h5_map read_h5_map(const std::string& path, const std::optional<std::string>& scan) {
  const h5::quiet_errors quiet;
  const h5::file f(path);
  // A scan is a top-level group holding an EBSD group: an Oxford slice ("1"), an EDAX or
  // Bruker scan ("Scan 1").
  std::vector<std::string> scans;
  for (const std::string& g : f.groups_in(""))
    if (f.has_group(g + "/EBSD")) scans.push_back(g);
  if (scans.empty())
    throw io_error(path + ": holds no EBSD map (no top-level group holds an EBSD group)");
  std::string chosen;
  if (scan) {
    if (std::find(scans.begin(), scans.end(), *scan) == scans.end())
      throw h5_scan_choice(
          path + ": holds no scan '" + escaped_text(*scan) + "' (its scans: " + listed(scans) +
              ")",
          scans);
    chosen = *scan;
  } else if (scans.size() > 1) {
    throw h5_scan_choice(path + ": holds " + std::to_string(scans.size()) + " scans (" +
                             listed(scans) + "): name the one to read",
                         scans);
  } else {
    chosen = scans.front();
  }
  const std::optional<h5_layout> kind = h5::layout_of(f, chosen);
  if (!kind)
    throw io_error(path + ": " + escaped_text(chosen) +
                   "/EBSD: holds no map of a known layout (Oxford, EDAX or Bruker)");
  return h5::read_scan(f, chosen, *kind);
}

#else

bool reads_h5_maps() { return false; }

h5_map read_h5_map(const std::string& path, const std::optional<std::string>&) {
  throw io_error(path +
                 ": this build of tjmap-grains reads no HDF5 maps (it was built without the HDF5 "
                 "library)");
}

#endif

}  // namespace tjmap
