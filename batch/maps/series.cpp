/*
 * Recognises file names of the form BASE_NNN plus an extension and finds which numbers of a series
 * a folder holds. split_numbered decides what fits the form, for map names and for both folder
 * scans, and numbered_name writes the form back. find_series joins the two halves: it parses the
 * name, then scans the folder for the run around its number. A folder that cannot be opened counts
 * as empty rather than as an error.
 */
#include "maps/series.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "text/number_format.hpp"

namespace tjmap {
namespace {

namespace fs = std::filesystem;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Splits "BASE_NNN" + extension into base and number.
std::optional<std::pair<std::string, int>> split_numbered(const std::string& name,
                                                          std::string_view extension) {
  // At least one character of base, the underscore and three digits; this also keeps digits - 1
  // below from going under zero.
  if (name.size() < extension.size() + 5) return std::nullopt;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return std::nullopt;
  // In "scan_012.ang" the digits start at 12 - 4 - 3 = 5, after the underscore at 4: base "scan",
  // number 12. "scan_1234.ang" has a digit in the underscore's place and does not fit.
  const std::size_t digits = name.size() - extension.size() - 3;
  if (name[digits - 1] != '_') return std::nullopt;
  int n = 0;
  for (std::size_t i = digits; i < digits + 3; ++i) {
    if (!is_digit(name[i])) return std::nullopt;
    n = n * 10 + (name[i] - '0');
  }
  return std::pair{name.substr(0, digits - 1), n};
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string file_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool exists_file(const std::string& path) {
  // With an error code given, a path that cannot be looked at is no file instead of an exception.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

std::string numbered_name(const std::string& base, int n, const char* extension) {
  return base + "_" + three_digits(n) + extension;
}

std::optional<map_name> parse_map_name(const std::string& path) {
  return parse_map_name(path, ".ang");
}

std::optional<map_name> parse_map_name(const std::string& path, const std::string& extension) {
  const auto split = split_numbered(file_of(path), extension);
  if (!split) return std::nullopt;
  return map_name{folder_of(path), split->first, split->second, extension};
}

std::string suggested_map_name(const std::string& path, const std::string& extension) {
  std::string stem = file_of(path);
  if (const std::size_t ext = stem.find(extension); ext != std::string::npos && ext > 0)
    stem.resize(ext + extension.size());  // "scan_7.ang.bak" is the map scan_7.ang
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  // From "scan-0042.ang" the digits are "0042" and the base, its dash removed, is "scan": the name
  // becomes scan_042.ang.
  std::size_t digits = stem.size();
  while (digits > 0 && is_digit(stem[digits - 1])) --digits;
  std::string number = stem.substr(digits);
  std::string base = stem.substr(0, digits);
  while (!base.empty() &&
         (base.back() == '_' || base.back() == '-' || base.back() == '.' || base.back() == ' '))
    base.pop_back();
  if (base.empty()) base = "map";
  // The number keeps its last three digits' worth when it fits, else starts the series.
  int n = 0;
  // Drops leading zeros. When there are only zeros, find_first_not_of gives npos, min turns that
  // into the whole length, and the empty number leaves n at 0.
  number.erase(0, std::min(number.find_first_not_of('0'), number.size()));
  if (!number.empty() && number.size() <= 3) n = std::stoi(number);
  return numbered_name(base, n, extension.c_str());
}

map_range find_map_range(const map_name& map) {
  bool present[1000] = {};
  std::error_code ec;
  const fs::path folder = map.folder.empty() ? fs::path(".") : fs::path(map.folder);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto split = split_numbered(it->path().filename().string(), map.extension);
    if (split && split->first == map.base && exists_file(it->path().string()))
      present[split->second] = true;
  }
  // The named map counts even when it is not found, so the run holds at least its number.
  present[map.number] = true;
  // With 3, 4, 5 and 8 present and 4 named, the run is 3 to 5 and beyond holds 8.
  map_range range{map.number, map.number, {}};
  while (range.nfirst > 0 && present[range.nfirst - 1]) --range.nfirst;
  while (range.nlast < 999 && present[range.nlast + 1]) ++range.nlast;
  for (int n = 0; n < 1000; ++n)
    if (present[n] && (n < range.nfirst || n > range.nlast)) range.beyond.push_back(n);
  return range;
}

std::string map_series::file(int n) const {
  return numbered_name(name.base, n, name.extension.c_str());
}

std::string map_series::path(int n) const { return name.folder + file(n); }

std::optional<map_series> find_series(const std::string& mapfile,
                                      std::span<const char* const> extensions) {
  for (const char* extension : extensions)
    if (const auto name = parse_map_name(mapfile, extension))
      return map_series{*name, find_map_range(*name)};
  return std::nullopt;
}

segment_bases find_segment_bases(const std::string& folder, int nfirst, int nlast) {
  struct files {
    int count = 0;
    bool any_lines = false;
  };
  std::map<std::string, files> found;  // base -> its files present for the range
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const auto split = split_numbered(it->path().filename().string(), ".txt");
    if (split && split->second >= nfirst && split->second <= nlast &&
        exists_file(it->path().string())) {
      files& f = found[split->first];
      ++f.count;
      std::error_code size_ec;
      // A size that cannot be read comes back as the largest value, so such a file counts as
      // having lines.
      f.any_lines = f.any_lines || fs::file_size(it->path(), size_ec) > 0;
    }
  }
  segment_bases bases;
  for (const auto& [base, f] : found) {
    // A base has one file per number, so the count reaches this only when none is missing: 3 for
    // maps 4 to 6.
    if (f.count != nlast - nfirst + 1)
      bases.partial.push_back(base);
    else
      (f.any_lines ? bases.complete : bases.empty).push_back(base);
  }
  return bases;
}

}  // namespace tjmap
