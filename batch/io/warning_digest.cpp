/*
 * Warnings are grouped by their exact words: an index maps the words to a position in a list that
 * keeps the order of first telling. Live warnings and counts read back from summary lines update
 * the same entries, and the summary is written from them at the end. Files must come in series
 * order, since a range is just the first and latest further file seen.
 */
#include "io/warning_digest.hpp"

#include <charconv>

namespace tjmap {
namespace {

constexpr std::string_view told = ": warning: the same for ";

}  // namespace

bool warning_digest::first(std::string_view file, std::string_view what) {
  // The size before the insertion is the position the push_back below gives the new entry, so both
  // must stay together.
  const auto [at, added] = index_.try_emplace(std::string(what), entries_.size());
  if (added) {
    entries_.push_back({std::string(what), std::string(file), {}, {}, 0});
    return true;
  }
  entry& e = entries_[at->second];
  if (file == e.last_file) return true;  // said again of the same file: its own business
  e.last_file = std::string(file);
  if (e.further++ == 0) e.from = e.last_file;
  e.to = e.last_file;
  return false;
}

void warning_digest::add(std::string_view what, long n, std::string_view from,
                         std::string_view to) {
  if (n <= 0) return;
  const auto [at, added] = index_.try_emplace(std::string(what), entries_.size());
  // Words new here count as told already, with no first file recorded.
  if (added) entries_.push_back({std::string(what), {}, {}, {}, 0});
  entry& e = entries_[at->second];
  // An earlier range keeps its start: 2 files to m03, then 3 to m06, give 5 ending at m06.
  if (e.further == 0) e.from = std::string(from);
  e.further += n;
  e.to = std::string(to);
  e.last_file = e.to;
}

std::vector<std::string> warning_digest::summary() const {
  std::vector<std::string> lines;
  for (const entry& e : entries_) {
    if (e.further == 0) continue;
    std::string line = e.from;
    if (e.further > 1) line += " to " + e.to;
    line += std::string(told) + std::to_string(e.further) +
            (e.further == 1 ? " further map: " : " further maps: ") + e.what;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<warning_digest::repeat> warning_digest::parse(std::string_view line) {
  const std::size_t at = line.find(told);
  if (at == std::string_view::npos) return std::nullopt;
  repeat r;
  const std::string_view rest = line.substr(at + told.size());
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), r.n);
  // A count too large for a long also fails here.
  if (ec != std::errc() || r.n < 1) return std::nullopt;
  const std::string_view words =
      std::string_view(end, std::size_t(rest.data() + rest.size() - end));
  const std::string_view unit = r.n == 1 ? " further map: " : " further maps: ";
  if (!words.starts_with(unit)) return std::nullopt;
  r.what = std::string(words.substr(unit.size()));
  // The files: "FROM to TO", two names of one series, of one length.
  const std::string_view files = line.substr(0, at);
  if (r.n == 1) {
    r.from = r.to = std::string(files);
    return r;
  }
  // Equal lengths fix the split even if a name contains " to ": "m02 to m09" has 10 characters, so
  // half is 3.
  if (files.size() < 4 || (files.size() - 4) % 2 != 0) return std::nullopt;
  const std::size_t half = (files.size() - 4) / 2;
  if (files.substr(half, 4) != " to ") return std::nullopt;
  r.from = std::string(files.substr(0, half));
  r.to = std::string(files.substr(half + 4));
  return r;
}

}  // namespace tjmap
