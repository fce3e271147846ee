#include "maps/ctf_map.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "maps/phase_codes.hpp"
#include "maps/possible_angles.hpp"
#include "maps/grid_choice.hpp"
#include "maps/piece_reader.hpp"
#include "input/grid_survey.hpp"
#include "input/number_scan.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "text/file_text.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

const char* const column_names[ctf_read_columns] = {
    "Phase", "X", "Y", "Bands", "Error", "Euler1", "Euler2", "Euler3", "MAD", "BC", "BS"};

/// One data line: its first eleven values, or what makes it damaged.
struct ctf_line {
  enum kind_t { blank, values, bad } kind = blank;
  float v[ctf_read_columns] = {};
  double xy[2] = {};  ///< X and Y again, in double precision: the text's value
  int fields = 0;     ///< values on the line
  int bad_field = 0;  ///< bad: the value (from 1) that is no number; 0: too few values
  const char* bad_text = nullptr;
  std::size_t bad_size = 0;
};

/// Splits the line [p, end) (end at its line feed or the end of the file; the byte at end
/// is readable and no digit). Values are separated by a tab or by blanks, blanks around a
/// tab belonging to it, so that two tabs in a row leave an empty value between them;
/// blanks and tabs at the end of the line end it.
ctf_line split_ctf_line(const char* p, const char* end) {
  ctf_line d;
  if (end > p && end[-1] == '\r') --end;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
  while (p < end && *p == ' ') ++p;
  if (p == end) return d;
  for (int field = 1;; ++field) {
    const char* q = p;
    while (q < end && *q != '\t' && *q != ' ') ++q;
    if (field <= ctf_read_columns) {
      float value = 0;
      bool read = q > p;
      // Coordinates are read in double precision, as the text gives them: positions are
      // made from them. A form the quick paths leave aside goes through the full conversion.
      const bool coordinate = field == 2 || field == 3;
      double exact = 0;
      if (read && coordinate && scan_plain_double(p, exact) == q) {
        value = float(exact);
      } else if (read && (coordinate || scan_plain_real(p, value) != q)) {
        read = parse_real(p, std::size_t(q - p), value);
        exact = value;
      }
      if (!read) {
        d.kind = ctf_line::bad;
        d.bad_field = field;
        d.bad_text = p;
        d.bad_size = std::size_t(q - p);
        return d;
      }
      d.v[field - 1] = value;
      if (coordinate) d.xy[field - 2] = exact;
    }
    d.fields = field;
    while (q < end && *q == ' ') ++q;
    if (q < end && *q == '\t') {
      ++q;
      while (q < end && *q == ' ') ++q;
    }
    if (q == end) break;
    p = q;
  }
  d.kind = d.fields >= ctf_required_columns ? ctf_line::values : ctf_line::bad;
  return d;
}

std::string line_message(const std::string& path, long line, const ctf_line& d) {
  std::string m = path + ": line " + std::to_string(line) + ": ";
  if (d.bad_field == 0)
    return m + std::to_string(d.fields) + " values, expected at least " +
           std::to_string(ctf_required_columns) +
           " (Phase X Y Bands Error Euler1 Euler2 Euler3 MAD)";
  const std::string found = escaped_text({d.bad_text, d.bad_size}, 40);
  return m + "expected a number as value " + std::to_string(d.bad_field) + " (" +
         column_names[d.bad_field - 1] + "), found '" + found + "'";
}

/// How a Channel Text File's data line is taken: its phase, coordinates, angles and the
/// columns the grain map carries over. A damaged line is counted: a file cut short ends
/// in one, and the lines after the last complete row are not looked at.
struct ctf_lines {
  struct tally {
    long bad_line = 0;      ///< first damaged line; 0: none
    long bad_before = 0;    ///< data lines of the piece before it
    std::string message;    ///< its read error
    long data_lines = 0;    ///< lines that are not blank
    bool line_cut = false;  ///< the file's last line is damaged: what is left of a line cut off
    float max_angle = 0;
    phase_codes phases;
  };

  const std::string& path;
  map_points& pts;
  ang_columns& columns;
  std::optional<float> min_mad;

  line_kind take(const char* p, const char* line_end, const line_place& at, std::size_t&,
                 tally& r) {
    const ctf_line d = split_ctf_line(p, line_end);
    if (d.kind == ctf_line::blank) return line_kind::blank;
    if (d.kind == ctf_line::bad && at.unterminated) {
      r.line_cut = true;
      return line_kind::damaged;
    }
    if (d.kind == ctf_line::bad) {
      if (r.bad_line == 0) {
        r.bad_line = at.line;
        r.bad_before = r.data_lines;
        r.message = line_message(path, r.bad_line, d);
      }
      ++r.data_lines;
      return line_kind::damaged;
    }
    const std::size_t slot = at.slot;
    const float f = d.v[0];
    const std::uint8_t phase = r.phases.code(f, at.line, r.data_lines);
    ++r.data_lines;
    const bool phase_zero = f == 0;  // not indexed
    pts.q[slot] = {d.v[5], d.v[6], d.v[7], 0.0f};
    pts.x[slot] = d.xy[0];
    pts.y[slot] = d.xy[1];
    pts.phase[slot] = phase;
    columns.iq[slot] = d.v[9];
    columns.ci[slot] = phase_zero ? -1.0f : 1.0f;
    columns.phase[slot] = phase == phase_unreadable ? 0 : std::int32_t(f);
    columns.sem[slot] = d.v[10];
    columns.fit[slot] = d.v[8];
    if (possible_angles(d.v + 5))
      for (int i = 5; i < 8; ++i) r.max_angle = std::max(r.max_angle, d.v[i]);
    pts.indexed[slot] = !phase_zero && !(min_mad && d.v[8] > *min_mad);
    return line_kind::point;
  }
};


}  // namespace

ctf_map read_ctf_map(const std::string& path, const ctf_header& header,
                     std::optional<float> min_mad, int threads) {
  ctf_map result;
  text_map& map = result.map;
  map.path = path;
  map.nheader = header.nheader;
  map.data_start = header.data_start;
  const owned_fd fd = open_for_reading(path);
  map.size = file_size(fd);
  if (map.size < 0) throw io_error(path + ": cannot read: not a plain file");
  std::vector<std::vector<char>> buffers;
  const long lines = cut_into_pieces(map, fd, header.nheader, threads, buffers, nullptr);

  // Sized without zeroing: each page is first touched by the worker that parses into it.
  // A blank or damaged line's place holds only its mark, and is never read.
  map.points.resize_points(std::size_t(lines));
  result.columns.resize(std::size_t(lines));
  ctf_lines format{path, map.points, result.columns, min_mad};
  auto results = parse_pieces(map, fd, threads, buffers, format);

  // The lines that count: a line cut off at the end is no point (the places of the points
  // before it are counted without it).
  long whole_lines = 0;
  bool cut_line = false;
  for (const auto& r : results) {
    whole_lines += r.data_lines;
    cut_line = cut_line || r.line_cut;
  }
  result.cut.line_cut = cut_line;
  // A file of fewer lines than its grid is read up to its last complete row of XCells
  // points and on, up to the first damaged line after that row (what is left of the file
  // there is not looked at): the layout then keeps the complete rows the coordinates lay
  // out, whatever XCells says.
  long sound = whole_lines;  // lines before which every one must be readable
  const long xcells = header.xcells.value_or(0), ycells = header.ycells.value_or(0);
  if (xcells > 0 && ycells > 0 && whole_lines < long(xcells) * long(ycells)) {
    result.cut_short = true;
    sound = whole_lines / xcells * xcells;
    result.cut.grid = "XCells " + std::to_string(xcells) + " x YCells " + std::to_string(ycells) +
                      ", " + std::to_string(long(xcells) * long(ycells)) + " points";
  }
  result.data_lines = whole_lines;

  long keep = whole_lines;
  long before = 0;
  for (const auto& r : results) {
    if (r.bad_line != 0) {
      const long at = before + r.bad_before;  // the damaged line's place among the lines
      if (at < sound) throw io_error(r.message);
      keep = std::min(keep, at);
    }
    map.max_angle = std::max(map.max_angle, r.max_angle);
    before += r.data_lines;
  }
  result.cut.left_out = whole_lines - keep;
  before = 0;
  for (std::size_t k = 0; k < results.size(); ++k) {
    phase_codes& phases = results[k].phases;
    if (phases.too_many_line != 0 && before + phases.too_many_before < keep)
      refuse_too_many_phases(path, "line " + std::to_string(phases.too_many_line),
                             phases.too_many_id);
    before += results[k].data_lines;
    map.pieces[k].phase_ids = std::move(phases.ids);
  }
  number_pieces(map, keep);
  // The kept points, in order, without the places of the blank lines.
  close_places(map, keep,
               [&](std::size_t from, std::size_t to) { result.columns.move(from, to); });
  result.columns.resize(std::size_t(map.points.npoints()));
  return result;
}

std::vector<std::string> ctf_grid_warnings(const ctf_header& h, long npoints,
                                           const map_layout& layout) {
  std::vector<std::string> w;
  if (npoints == 0) return w;
  auto disagree = [&](const char* key, const std::string& stated, const std::string& found) {
    w.push_back(std::string("the header states ") + key + " " + stated + ", the coordinates give " +
                found + ": the coordinates are used");
  };
  const long row = std::max(layout.row1_length, layout.row2_length);
  if (h.xcells && *h.xcells != row)
    disagree("XCells", std::to_string(*h.xcells), std::to_string(row) + " points a row");
  // A header that states more rows than a file cut short holds: the cut's warning tells.
  if (h.ycells && *h.ycells != layout.nrows && !(layout.cut.cut() && *h.ycells > layout.nrows))
    disagree("YCells", std::to_string(*h.ycells), std::to_string(layout.nrows) + " rows");
  if (h.xstep && layout.nrows > 0 && !steps_agree(*h.xstep, layout.xstep))
    disagree("XStep", general_text(*h.xstep), general_text(layout.xstep));
  if (h.ystep && !steps_agree(*h.ystep, layout.ystep))
    disagree("YStep", general_text(*h.ystep), general_text(layout.ystep));
  return w;
}

}  // namespace tjmap
