/*
 * Picks the grid values out of a map file's header lines. read_ang_header and count_map_lines both
 * hand take_header_line to a line counter as a callback, so the values are gathered while the
 * lines are counted. The first reads just the header, the second the whole file.
 */
#include "input/ang_header.hpp"

#include <string_view>
#include <type_traits>
#include <utility>

#include "input/line_counts.hpp"
#include "input/number_scan.hpp"
#include "text/case_insensitive.hpp"
#include "text/words.hpp"

namespace tjmap {
namespace {

template <typename T>
void take_number(std::string_view value, std::optional<T>& field) {
  // A value already read stays. One that could not be parsed leaves the field empty, so a later
  // line with the same key can still fill it.
  if (field) return;
  // Parsing the first word alone lets a unit follow the number: "0.5 um" gives 0.5.
  const std::string_view word = first_word(value);
  T v;
  bool ok;
  if constexpr (std::is_same_v<T, float>)
    ok = parse_real(word.data(), word.size(), v);
  else
    ok = parse_int(word.data(), word.size(), v);
  if (ok) field = v;
}

}  // namespace

void take_header_line(std::string_view line, ang_header& header) {
  const std::size_t hash = line.find('#');
  if (hash == std::string_view::npos) return;
  std::string_view rest = line.substr(hash + 1);
  // The first colon ends the key, so a value may hold further colons.
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view key = trimmed(rest.substr(0, colon));
  const std::string_view value = trimmed(rest.substr(colon + 1));
  if (key == "GRID") {
    // Unlike the numbers, an unknown GRID value also settles the key, through grid_text. An empty
    // value is stored as "(empty)" so that it differs from a header without a GRID line.
    if (header.grid || !header.grid_text.empty()) return;
    // Some exports append stray characters ("SqrGrid#"): the name is what counts.
    if (starts_with_ignoring_case(value, "HexGrid"))
      header.grid = 0;
    else if (starts_with_ignoring_case(value, "SqrGrid"))
      header.grid = 1;
    else
      header.grid_text = std::string(value.empty() ? std::string_view("(empty)") : value);
  } else if (key == "NCOLS_ODD") {
    take_number(value, header.ncols_odd);
  } else if (key == "NCOLS_EVEN") {
    take_number(value, header.ncols_even);
  } else if (key == "NROWS") {
    take_number(value, header.nrows);
  } else if (key == "XSTEP") {
    take_number(value, header.xstep);
  } else if (key == "YSTEP") {
    take_number(value, header.ystep);
  }
}

ang_header read_ang_header(const std::string& path) {
  ang_header header;
  header.nheader = count_header_lines(
      path, 0x7fffffff, [&](std::string_view line) { take_header_line(line, header); });
  return header;
}

map_lines count_map_lines(owned_fd fd, const std::string& path, int threads) {
  map_lines counted;
  const file_lines lines =
      count_file_lines(std::move(fd), path, threads,
                       [&](std::string_view line) { take_header_line(line, counted.header); });
  counted.nlines = lines.lines;
  counted.header.nheader = lines.header_lines;
  return counted;
}

}  // namespace tjmap
