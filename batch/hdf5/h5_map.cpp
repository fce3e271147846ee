/*
 * Reads an EBSD map from an HDF5 file: a scan is chosen and its layout recognised, the header is
 * read, and the points then arrive in blocks, which read_h5_map gathers into whole columns. Header
 * and blocks each open the file anew, so both must be given the same path. Built without
 * TJMAP_HAVE_HDF5, the reading functions keep their signatures but throw io_error at once;
 * reads_h5_maps lets a caller find out beforehand.
 */
#include "hdf5/h5_map.hpp"

#include <algorithm>

#include "hdf5/h5_blocks.hpp"

#include "io/io_error.hpp"
#include "text/file_text.hpp"

#ifdef TJMAP_HAVE_HDF5
#include "hdf5/h5_file.hpp"
#include "hdf5/layouts.hpp"
#include "hdf5/point_blocks.hpp"
#include "hdf5/scan_reader.hpp"
#endif

namespace tjmap {

// The pointer leads into extras and is valid only until that vector changes; it is null when no
// column has the name.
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

/// The scan of the file that the request names, and its layout.
std::pair<std::string, h5_layout> choose_scan(const h5::file& f,
                                              const std::optional<std::string>& scan) {
  const std::string& path = f.path();
  // A scan is a top-level group holding an EBSD group: an Oxford slice ("1"), an EDAX or
  // Bruker scan ("Scan 1").
  std::vector<std::string> scans;
  for (const std::string& g : f.groups_in(""))
    if (f.has_group(g + "/EBSD")) scans.push_back(g);
  if (scans.empty())
    throw io_error(path + ": holds no EBSD map (no top-level group holds an EBSD group)");
  std::string chosen;
  // A scan asked for must be among those found, even if the file holds just one. Without a request
  // a single scan is taken, while several raise h5_scan_choice, which carries the names for the
  // caller to choose from.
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
  return {chosen, *kind};
}

}  // namespace

bool reads_h5_maps() { return true; }

h5_layout read_h5_layout(const std::string& path, const std::optional<std::string>& scan) {
  // Declared before the file so that it is destroyed after it, which keeps HDF5 silent while the
  // file closes as well.
  const h5::quiet_errors quiet;
  const h5::file f(path);
  return choose_scan(f, scan).second;
}

h5_map read_h5_header(const std::string& path, const std::optional<std::string>& scan) {
  const h5::quiet_errors quiet;
  const h5::file f(path);
  const auto [chosen, kind] = choose_scan(f, scan);
  return h5::read_scan_header(f, chosen, kind);
}

void read_h5_blocks(const std::string& path, h5_map& h, int threads,
                    const std::function<void(long n)>& sized,
                    const std::function<void(const h5_block&, int worker)>& take) {
  const h5::quiet_errors quiet;
  const h5::file f(path);
  // Called for its checks alone: it throws if this file does not hold the header's scan or its
  // layout is not a known one.
  choose_scan(f, h.scan);
  h5::read_scan_blocks(f, h, threads, sized, take);
}

// The header comes first because its layout decides which extra columns are made.
h5_map read_h5_map(const std::string& path, const std::optional<std::string>& scan, int threads) {
  h5_map m = read_h5_header(path, scan);
  const std::vector<std::string>& names = h5::names_of(m.layout).extras_columns();
  read_h5_blocks(
      path, m, threads,
      [&](long n) {
        // Sizing happens once, before the blocks, so the worker threads write into columns that no
        // longer move in memory.
        for (std::vector<float>* v : {&m.phi1, &m.Phi, &m.phi2}) v->resize(std::size_t(n));
        m.x.resize(std::size_t(n));
        m.y.resize(std::size_t(n));
        m.phase.resize(std::size_t(n));
        // Made in the order the block's extras follow, so index e below means the same column on
        // both sides.
        for (const std::string& name : names) m.extras.push_back({name, std::vector<float>(std::size_t(n))});
      },
      [&](const h5_block& b, int) {
        // Blocks come in any order and from several threads, but each writes only its own points,
        // so no lock is needed: block 2 starts at 2 * 32768 = 65536. The values must be copied
        // now, as the reader's buffers are valid only during this call.
        const std::size_t at = std::size_t(b.first), count = std::size_t(b.count);
        std::copy(b.phi1, b.phi1 + count, m.phi1.begin() + long(at));
        std::copy(b.Phi, b.Phi + count, m.Phi.begin() + long(at));
        std::copy(b.phi2, b.phi2 + count, m.phi2.begin() + long(at));
        std::copy(b.x, b.x + count, m.x.begin() + long(at));
        std::copy(b.y, b.y + count, m.y.begin() + long(at));
        std::copy(b.phase, b.phase + count, m.phase.begin() + long(at));
        for (std::size_t e = 0; e < m.extras.size(); ++e)
          std::copy(b.extras[e], b.extras[e] + count, m.extras[e].values.begin() + long(at));
      });
  return m;
}

#else

bool reads_h5_maps() { return false; }

namespace {

// Being [[noreturn]], it lets the functions below that promise a value end without a return
// statement.
[[noreturn]] void fail_without_library(const std::string& path) {
  throw io_error(path +
                 ": this build of tjmap-grains reads no HDF5 maps (it was built without the HDF5 "
                 "library)");
}

}  // namespace

h5_layout read_h5_layout(const std::string& path, const std::optional<std::string>&) {
  fail_without_library(path);
}

h5_map read_h5_header(const std::string& path, const std::optional<std::string>&) {
  fail_without_library(path);
}

h5_map read_h5_map(const std::string& path, const std::optional<std::string>&, int) {
  fail_without_library(path);
}

// Throws before sized or take is called, so the caller's map and buffers stay untouched.
void read_h5_blocks(const std::string& path, h5_map&, int, const std::function<void(long)>&,
                    const std::function<void(const h5_block&, int)>&) {
  fail_without_library(path);
}

#endif

}  // namespace tjmap
