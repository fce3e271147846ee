#include "maps/grid_choice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tables/run_tables.hpp"
#include "text/file_text.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

const char* grid_word(int grid) { return grid == 0 ? "HexGrid" : "SqrGrid"; }

/// A step: a finite positive number.
bool is_step(float v) { return v > 0 && std::isfinite(v); }

/// Settles one value the coordinates give: agreeing with the header, stated only by the
/// coordinates, or contradicting the header (a warning; the coordinates win).
template <typename T, typename Same>
sourced<T> from_data(T data, const std::optional<T>& stated, const char* key, Same same,
                     std::vector<std::string>& warnings) {
  if (!stated)
    return {data, "the coordinates (the header does not state " + std::string(key) + ")"};
  if (same(*stated, data)) return {*stated, "the header; the coordinates agree"};
  warnings.push_back("the header states " + std::string(key) + " " + shortest_text(*stated) +
                     ", the coordinates give " + shortest_text(data) +
                     ": the coordinates are used");
  return {data, "the coordinates (the header states " + shortest_text(*stated) + ")"};
}

bool same_int(int a, int b) { return a == b; }

/// A step measured from coordinates, to five significant digits: the coordinates are
/// rounded themselves, so more digits would only show their rounding.
float measured_step(float step) {
  if (!(step > 0)) return step;
  return std::strtof(general_text(step, 5).c_str(), nullptr);
}

/// A step the coordinates cannot tell: the header's, else the other step, else 1.
sourced<float> fallback_step(const std::optional<float>& stated, const char* key, float other,
                             const char* why) {
  if (stated && is_step(*stated)) return {*stated, std::string("the header (") + why + ")"};
  // A stated value that is no step (not finite, or not positive) is not taken.
  const std::string lacking =
      stated ? std::string("the header's ") + key + " " + shortest_text(*stated) + " is no step"
             : std::string(key) + " not stated";
  if (is_step(other)) return {other, std::string("the other step (") + why + ", " + lacking + ")"};
  return {1.0f, std::string("a guess (") + why + ", " + lacking + ")"};
}

}  // namespace

bool steps_agree(float a, float b) {
  return is_step(a) && is_step(b) && std::fabs(a - b) <= 0.01f * std::max(a, b);
}

long points_read(int grid, int nrows, int ncolseven) {
  return long(nrows) * ncolseven + (grid == 0 ? (long(nrows) + 1) / 2 : 0);
}

grid_choice choose_grid(const ang_header& header, const grid_survey& s) {
  grid_choice c;
  auto& warn = c.warnings;
  if (!header.grid_text.empty())
    warn.push_back("the header's GRID value '" + escaped_text(header.grid_text) +
                   "' names no grid");

  if (s.regular()) {
    const long a = s.row1_length;
    // Of two rows, a second one shorter than a hexagonal row is a square row cut off.
    const long b = s.nrows == 2 && s.row2_length < a - 1 ? a : s.row2_length;
    int grid = 1, odd = int(a), even = int(a);
    if (s.nrows >= 2) {
      const bool shifted =
          b > 0 && a > 1 && std::fabs(s.row2_shift() - 0.5f * s.xstep()) < 0.1f * s.xstep();
      if (a == b + 1) {
        grid = 0;
        even = int(b);
        if (!shifted)
          c.notes.push_back(
              "odd rows hold one point more than even rows, though the rows are "
              "not shifted by half a step: read as a hexagonal grid");
      } else if (a == b) {
        // A hexagonal grid whose rows are all equally long (as some instruments write
        // them): tjmap reads one point more in odd rows than in even ones, so it is
        // given a point fewer a row.
        if (shifted) {
          grid = 0;
          even = int(a) - 1;
        }
      } else {
        odd = even = int(std::min(a, b));
        warn.push_back("rows alternate between " + std::to_string(a) + " and " + std::to_string(b) +
                       " points: tjmap is given " + std::to_string(odd) +
                       " a row, so the last points of the file are not drawn");
      }
    }
    // Only complete rows: a short last row (a file cut off) would end tjmap's reading.
    long nrows = s.nrows;
    const long turn = s.nrows % 2 == 1 ? a : b;
    if (s.nrows >= 2 && s.last_row_length < turn) {
      --nrows;
      c.cut.left_out = s.last_row_length;
    }
    c.cut.line_cut = s.line_cut;
    // A header whose rows are the file's but that states more of them than the file holds:
    // the file ends before its grid does (at a row's end, it may be).
    if (header.nrows && header.ncols_odd && header.ncols_even && *header.ncols_odd == a &&
        *header.ncols_even == b && s.nrows >= 2) {
      const long stated = long((*header.nrows + 1) / 2) * a + long(*header.nrows / 2) * b;
      if (stated > s.npoints)
        c.cut.grid = "NROWS " + std::to_string(*header.nrows) + ", NCOLS_ODD " +
                     std::to_string(a) + ", NCOLS_EVEN " + std::to_string(b) + ", " +
                     std::to_string(stated) + " points";
    }
    if (c.cut.cut()) {
      c.cut.rows = nrows;
      c.cut.points = s.npoints - c.cut.left_out;
      warn.push_back(cut_short_warning(c.cut));
    }
    if (s.nrows == 1) {
      // One row cannot show a hexagonal layout; read as a square row.
      c.grid = {1, "the coordinates (a single row)"};
      if (header.grid == 0)
        c.notes.push_back("the header states HexGrid; a single row is read as a square row");
    } else {
      c.grid = from_data(grid, header.grid, "GRID", same_int, warn);
      if (header.grid && *header.grid != grid) {  // the grid by name, not by number
        warn.back() = std::string("the header states GRID ") + grid_word(*header.grid) +
                      ", the coordinates give " + grid_word(grid) + ": the coordinates are used";
        c.grid.from =
            std::string("the coordinates (the header states ") + grid_word(*header.grid) + ")";
      }
    }
    // A header that states more rows than a file cut short holds: the cut's warning tells.
    std::vector<std::string> told_by_cut;
    c.nrows = from_data(int(nrows), header.nrows, "NROWS", same_int,
                        c.cut.cut() && header.nrows && *header.nrows > nrows ? told_by_cut : warn);
    c.ncolsodd = from_data(odd, header.ncols_odd, "NCOLS_ODD", same_int, warn);
    if (grid == 0 && even == odd - 1 && a == b) {
      // The coordinates give rows of a points: a header that says so agrees.
      if (header.ncols_even && *header.ncols_even != odd && *header.ncols_even != even)
        from_data(odd, header.ncols_even, "NCOLS_EVEN", same_int, warn);
      c.ncolseven = {even,
                     "the rows' length less one (tjmap reads one point more in odd "
                     "rows than in even ones)"};
      warn.push_back(
          "alternate rows are shifted by half a step, as on a hexagonal grid, but all "
          "hold " +
          std::to_string(a) +
          " points: tjmap reads a hexagonal grid's odd "
          "rows one point longer than its even rows, so it is given ncolseven " +
          std::to_string(even) + ", its rows drift from the file's, and " +
          std::to_string(s.npoints - nrows * even) + " of the " + std::to_string(s.npoints) +
          " points are not drawn");
    } else {
      c.ncolseven = from_data(even, header.ncols_even, "NCOLS_EVEN", same_int, warn);
    }
    const float xstep = measured_step(s.xstep()), ystep = measured_step(s.ystep());
    c.xstep = is_step(xstep) ? from_data(xstep, header.xstep, "XSTEP", steps_agree, warn)
                             : fallback_step(header.xstep, "XSTEP", ystep, "one point a row");
    c.ystep = is_step(ystep) ? from_data(ystep, header.ystep, "YSTEP", steps_agree, warn)
                             : fallback_step(header.ystep, "YSTEP", c.xstep.value, "a single row");
  } else {
    // The coordinates show no regular rows: the header's grid, when it holds the points.
    std::string why;
    if (s.y_turns)
      why = "y goes back at a change of row";
    else
      why = "row " + std::to_string(s.irregular_row) + " holds " +
            std::to_string(s.irregular_length) + " points";
    const bool stated = header.grid && header.nrows && header.ncols_even && header.ncols_odd;
    if (stated && *header.nrows >= 0 && *header.ncols_even >= 0 &&
        points_read(*header.grid, *header.nrows, *header.ncols_even) <= s.npoints) {
      c.grid = {*header.grid, "the header"};
      c.nrows = {*header.nrows, "the header"};
      c.ncolsodd = {*header.ncols_odd, "the header"};
      c.ncolseven = {*header.ncols_even, "the header"};
      warn.push_back("the points are not in row order (" + why +
                     "): the header's grid is used; tjmap still draws every point at its own "
                     "coordinates");
    } else {
      const int cols = int(std::clamp<long>(s.row1_length, 1, max_cols));
      const int rows = int(s.npoints / cols);
      c.grid = {1, "the coordinates (rows of row 1's length)"};
      c.nrows = {rows, "the number of points in rows of " + std::to_string(cols)};
      c.ncolsodd = {cols, "the length of row 1"};
      c.ncolseven = {cols, "the length of row 1"};
      warn.push_back("the points are not in row order (" + why +
                     ") and the header does not give a grid that holds them: tjmap is given " +
                     std::to_string(rows) + " rows of " + std::to_string(cols) +
                     " points; check the map");
    }
    const float xstep = measured_step(s.xstep()), ystep = measured_step(s.ystep());
    const char* unordered = "the points are not in row order";
    c.xstep = header.xstep && is_step(*header.xstep)
                  ? sourced<float>{*header.xstep, "the header"}
                  : fallback_step(header.xstep, "XSTEP", is_step(xstep) ? xstep : ystep,
                                  unordered);
    c.ystep = header.ystep && is_step(*header.ystep)
                  ? sourced<float>{*header.ystep, "the header"}
                  : fallback_step(header.ystep, "YSTEP", c.xstep.value, unordered);
  }
  if (c.nrows.value > max_rows || c.ncolsodd.value > max_cols || c.ncolseven.value > max_cols)
    warn.push_back("tjmap takes at most 3000 rows of 3000 points: it will refuse this map");
  return c;
}

}  // namespace tjmap
