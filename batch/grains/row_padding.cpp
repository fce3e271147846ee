/*
 * Adds one point of no grain after each odd row of a hexagonal grid whose rows are equally long.
 * pads_odd_rows decides whether that applies, odd_row_pads_of lists where the points go and their
 * x, put_pad_line writes one as text, and header_with_ncols_odd makes the header state the new
 * length.
 */
#include "grains/row_padding.hpp"

#include <algorithm>
#include <cstring>

#include "input/ang_header.hpp"
#include "text/number_format.hpp"
#include "text/words.hpp"

namespace tjmap {

bool pads_odd_rows(const map_points& points) {
  const long nrows = points.nrows();
  // Row r spans start[r] to start[r + 1], so nrows + 1 offsets are needed before any row can be
  // measured.
  if (!points.hexagonal || nrows < 2 || long(points.row_start.size()) != nrows + 1) return false;
  const std::vector<long>& start = points.row_start;
  const long length = start[1] - start[0];
  for (long r = 1; r < nrows; ++r)
    if (start[std::size_t(r) + 1] - start[std::size_t(r)] != length) return false;
  return true;
}

// Keeps a pointer into points.row_start, so the points must outlive this object and their rows
// stay unchanged.
odd_row_ends::odd_row_ends(const map_points& points, long first)
    : start_(points.row_start.data()), nrows_(points.nrows()) {
  // The row that holds the first point asked for.
  const auto after = std::upper_bound(points.row_start.begin(), points.row_start.end() - 1, first);
  // The search finds the first row that starts beyond the point, and the one before it holds the
  // point: with starts 0, 3, 6 and point 4 it stops at index 2, giving row 1.
  row_ = std::max(0L, long(after - points.row_start.begin()) - 1);
}

odd_row_pads odd_row_pads_of(const map_points& points, float xstep) {
  odd_row_pads pads;
  if (!pads_odd_rows(points)) return pads;
  const std::vector<long>& start = points.row_start;
  pads.ncols_odd = int(start[1] - start[0]) + 1;
  // Rows count from 0 here, so the even indices are the 1st, 3rd, ... row. Three rows of 4 points
  // are padded after points 3 and 11, and ncols_odd is 5.
  for (long r = 0; r < points.nrows(); r += 2) {
    const long last = start[std::size_t(r) + 1] - 1;
    pads.after.push_back(last);
    pads.x.push_back(points.x[std::size_t(last)] + double(xstep));
  }
  return pads;
}

char* put_pad_line(char* o, std::string_view angles, const char* tail, const char* tail_end,
                   double x) {
  const bool line_feed = tail_end > tail && tail_end[-1] == '\n';
  if (!line_feed) *o++ = '\n';
  std::memcpy(o, angles.data(), angles.size());
  o += angles.size();
  // The tail: the separator before x, x, and the rest of the line.
  const char* p = tail;
  while (p < tail_end && (*p == ' ' || *p == '\t')) ++p;
  if (p < tail_end && *p == ',') ++p;
  while (p < tail_end && (*p == ' ' || *p == '\t')) ++p;
  const char* q = p;
  while (q < tail_end && *q != ' ' && *q != '\t' && *q != ',' && *q != '\r' && *q != '\n') ++q;
  const char* dot = static_cast<const char*>(std::memchr(p, '.', std::size_t(q - p)));
  const int decimals = dot ? int(q - dot - 1) : 0;
  // Capping the decimals bounds the length of the text, which the caller's buffer depends on.
  const std::string text = fixed_text(x, std::min(decimals, 20));
  // Blanks before x give way to a longer text, and make up for a shorter one.
  const long longer = long(text.size()) - long(q - p);
  const char* sep_end = p;
  long blanks = 0;
  // At least one character of the separator is kept, so x cannot run into the angles. When 9.500
  // becomes 10.000, one blank is given up if there are two or more.
  while (blanks < longer && sep_end > tail && sep_end[-1] == ' ' && sep_end - 1 > tail) {
    --sep_end;
    ++blanks;
  }
  std::memcpy(o, tail, std::size_t(sep_end - tail));
  o += sep_end - tail;
  for (long k = longer; k < 0; ++k) *o++ = ' ';
  std::memcpy(o, text.data(), text.size());
  o += text.size();
  std::memcpy(o, q, std::size_t(tail_end - q));
  o += tail_end - q;
  return o;
}

std::string header_with_ncols_odd(std::string_view header, int ncols_odd) {
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A fresh header for each line, so that ncols_odd is set only by the line at hand.
    ang_header h;
    take_header_line(line, h);
    if (h.ncols_odd) {
      // The value's first word, after the colon.
      const std::size_t colon = line.find(':', line.find('#'));
      const std::string_view value = first_word(trimmed(line.substr(colon + 1)));
      // The value is a view into header, so the pointer difference is its offset there.
      const std::size_t from = std::size_t(value.data() - header.data());
      return std::string(header.substr(0, from)) + std::to_string(ncols_odd) +
             std::string(header.substr(from + value.size()));
    }
    at = end + 1;
  }
  return std::string(header);
}

}  // namespace tjmap
