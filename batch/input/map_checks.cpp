/*
 * Compares a map's header, points, grains and leftover lines, and a segment file, with the grid
 * the setup states, and writes warnings without stopping the run. Points arrive through row() and
 * dropped_point(), and point() follows them with its own row and column counters, sized from the
 * setup. The first point that breaks the grid sets coords_told_, which silences later coordinate
 * checks, while the extent goes on growing. If the file's rows look too long, the warning waits
 * until y first changes and the real row length is known. The extent gathered here later serves
 * check_segments().
 */
#include "input/map_checks.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

/// A real as the warnings write it: up to seven significant digits.
std::string real(float v) { return general_text(v, 7); }

// The tolerance is relative, one part in ten thousand of the larger value: 0.5 and 0.50004 agree,
// 0.5 and 0.5001 differ. Two zeros agree, because 0 > 0 is false.
bool steps_differ(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) > 1e-4f * scale;
}

const char* grid_name(int grid) { return grid == 0 ? "0 (hexagonal)" : "1 (square)"; }

/// "line N of input.txt": where each value of the setup is given.
std::string input_line(int n) { return "line " + std::to_string(n) + " of input.txt"; }

/// Lines after the first `skip` lines of the file at path that hold more than blanks.
/// Used only when a map has lines left over, so it may read them a second time. A file
/// that cannot be read (any more) counts what was read of it: this is a warning's count.
long data_lines_after(const std::string& path, long skip) {
  // Lines are numbered from 1. Both the line number and the filled flag live outside the read
  // loop, so a line split between two buffers is still judged as one.
  long line = 1, count = 0;
  bool filled = false;
  try {
    const owned_fd in = open_for_reading(path);
    std::vector<char> buffer(io_buffer_size);
    while (const std::size_t got = read_some(in, buffer.data(), buffer.size(), path)) {
      for (std::size_t i = 0; i < got; ++i) {
        const char c = buffer[i];
        if (c == '\n') {
          if (line > skip && filled) ++count;
          ++line;
          filled = false;
        } else if (c != ' ' && c != '\t' && c != '\r') {
          filled = true;
        }
      }
    }
  } catch (const io_error&) {
  }
  // A last line without a line feed has not been counted by the loop.
  if (line > skip && filled) ++count;
  return count;
}

}  // namespace

// Only keys the header really holds are compared; an absent one gives no warning. The number
// passed last to differs() is the line of input.txt that the message names.
void check_header(const std::string& angfile, const ang_header& header, const grid_setup& setup) {
  const auto differs = [&](const char* key, const std::string& stated, const std::string& given,
                           int line) {
    warn(angfile, "the header says " + std::string(key) + " " + stated + " but " +
                      input_line(line) + " gives " + given);
  };
  if (header.grid && *header.grid != setup.grid)
    differs("GRID", *header.grid == 0 ? "HexGrid" : "SqrGrid",
            "grid " + std::string(grid_name(setup.grid)), 6);
  if (header.nrows && *header.nrows != setup.nrows)
    differs("NROWS", std::to_string(*header.nrows), "nrows " + std::to_string(setup.nrows), 9);
  if (header.ncols_odd && *header.ncols_odd != setup.ncolsodd)
    differs("NCOLS_ODD", std::to_string(*header.ncols_odd),
            "ncolsodd " + std::to_string(setup.ncolsodd), 10);
  if (header.ncols_even && *header.ncols_even != setup.ncolseven)
    differs("NCOLS_EVEN", std::to_string(*header.ncols_even),
            "ncolseven " + std::to_string(setup.ncolseven), 11);
  if (header.xstep && steps_differ(*header.xstep, setup.xstep))
    differs("XSTEP", real(*header.xstep), "xstep " + real(setup.xstep), 7);
  if (header.ystep && steps_differ(*header.ystep, setup.ystep))
    differs("YSTEP", real(*header.ystep), "ystep " + real(setup.ystep), 8);
}

// With xstep 0.5, x may advance by 0.475 to 0.525. An xstep of zero or less makes the bounds
// infinite, which turns the x check off for finite values. Row 1 is odd, so on a hexagonal grid it
// starts with one point more than ncolseven.
map_checks::map_checks(std::string angfile, int nanglines, const grid_setup& setup)
    : angfile_(std::move(angfile)),
      nanglines_(nanglines),
      setup_(setup),
      hexagonal_(setup.grid == 0),
      x_lo_(setup.xstep > 0 ? 0.95f * setup.xstep : -INFINITY),
      x_hi_(setup.xstep > 0 ? 1.05f * setup.xstep : INFINITY),
      x_slack_(0.05f * std::fabs(setup.xstep)),
      y_slack_(0.05f * std::fabs(setup.ystep)),
      row_length_(setup.ncolseven + (hexagonal_ ? 1 : 0)) {}

// Takes one point in file order, dropped ones included, or the row position would drift. The
// checks read row_y_ and prev_x_ as the previous row and point left them, so both are updated only
// afterwards.
void map_checks::point(float x, float y) {
  if (++c_ > row_length_) new_row();
  ++nfed_;
  if (c_ == 1) {
    if (r_ == 1) {
      x1_ = x;
      y1_ = y;
    } else if (!coords_told_) {
      check_row_start(x, y);
    }
    row_y_ = y;
  } else if (!coords_told_) {
    // The negated comparisons also catch a NaN coordinate, which fails every range test.
    if (y != row_y_ && !(std::fabs(y - row_y_) <= y_slack_))
      told_row_cut(x, y);
    else if (!(x - prev_x_ >= x_lo_ && x - prev_x_ <= x_hi_))
      told_x_step(x, y);
  }
  if (row1_file_length_ == 0 && y != y1_) found_row1_end();
  prev_x_ = x;
  // The extra point of a hexagonal grid's odd row is not stored in the map, so it stays out of the
  // extent.
  if (c_ <= setup_.ncolseven) {
    extent_.xmin = std::min(extent_.xmin, x);
    extent_.xmax = std::max(extent_.xmax, x);
    extent_.ymin = std::min(extent_.ymin, y);
    extent_.ymax = std::max(extent_.ymax, y);
  }
}

// The first point goes through point(), since it may open a new row and must be checked against
// the row before. The short loop may skip the test for the end of row 1 and the y extent, because
// it accepts only points with that first point's y.
void map_checks::row(int, const map_point* p, int n) {
  if (n <= 0) return;
  point(p[0].x, p[0].y);
  int i = 1;
  if (!coords_told_) {
    // The points of a regular row, with the state in locals: y stays, x advances by
    // about xstep. The first that does not goes the general way, with all after it.
    const float ry = row_y_, lo = x_lo_, hi = x_hi_;
    float prev = prev_x_;
    for (; i < n; ++i) {
      const float x = p[i].x, dx = x - prev;
      if (p[i].y != ry || !(dx >= lo && dx <= hi)) break;
      prev = x;
    }
    // Points 1 to i - 1 were accepted. If the loop breaks at i = 40, 39 are added here, and p[40]
    // then goes through point() with the counters correct.
    c_ += i - 1;
    nfed_ += i - 1;
    prev_x_ = prev;
    if (lo > 0) {  // x went up from point to point: the last is the largest
      extent_.xmax = std::max(extent_.xmax, prev);
    } else {
      for (int k = 1; k < i; ++k) {
        extent_.xmin = std::min(extent_.xmin, p[k].x);
        extent_.xmax = std::max(extent_.xmax, p[k].x);
      }
    }
  }
  for (; i < n; ++i) point(p[i].x, p[i].y);
}

void map_checks::new_row() {
  ++r_;
  c_ = 1;
  row_length_ = setup_.ncolseven + (hexagonal_ && r_ % 2 == 1 ? 1 : 0);
}

namespace {
std::string at(int r, int c, float x, float y) {
  return "point (" + std::to_string(r) + ", " + std::to_string(c) + ") at x " + real(x) + ", y " +
         real(y);
}
}  // namespace

// Called before row_y_ takes the new y, so the difference is the distance from the previous row.
// The first mismatch found ends the check.
void map_checks::check_row_start(float x, float y) {
  const float rise = std::fabs(y - row_y_);
  if (y == row_y_ || rise <= y_slack_) {
    // Row r begins where the file's row goes on: its rows are longer than the setup's.
    pending_point_ =
        at(r_, c_, x, y) + ": y does not change where row " + std::to_string(r_) + " begins";
    // Square grid, ncolseven 100, file rows of 120: point 101 opens row 2 with y unchanged, so the
    // warning is held. Point 121 changes y, and found_row1_end() reports 120 points, not 100.
    pending_ = true;
    coords_told_ = true;
    if (row1_file_length_ > 0) found_row1_end();
    return;
  }
  // The rise is an absolute value, so rows may run towards larger or smaller y.
  if (setup_.ystep > 0 && std::fabs(rise - setup_.ystep) > y_slack_) {
    coords_told_ = true;
    warn(angfile_, at(r_, c_, x, y) + ": row " + std::to_string(r_) + " lies " + real(rise) +
                       " from the row before, not ystep " + real(setup_.ystep) + " (" +
                       input_line(8) + ")");
    return;
  }
  if (!(setup_.xstep > 0)) return;
  const float shift = x - x1_;
  const bool half = hexagonal_ && r_ % 2 == 0;
  // With xstep 0.5 an even hexagonal row should start 0.25 to the right of row 1, give or take
  // 0.025.
  const float expected = half ? 0.5f * setup_.xstep : 0.0f;
  if (std::fabs(shift - expected) <= x_slack_) return;
  coords_told_ = true;
  std::string what = at(r_, c_, x, y) + ": row " + std::to_string(r_) + " starts " + real(shift) +
                     " to the right of row 1, not " + real(expected);
  if (half)
    what += ": the rows are not shifted by half a step by turns, as on a hexagonal grid";
  else if (hexagonal_)
    what += ": the odd rows of a hexagonal grid start where row 1 does";
  else if (std::fabs(shift - 0.5f * setup_.xstep) <= x_slack_)
    what += ": the rows are shifted by half a step, as on a hexagonal grid";
  warn(angfile_, what);
}

void map_checks::told_row_cut(float x, float y) {
  coords_told_ = true;
  std::string what = at(r_, c_, x, y) + ": y changes inside row " + std::to_string(r_);
  const long expected = setup_.ncolseven + (hexagonal_ ? 1 : 0);
  // Until row 1's length is known, this point is the first with another y, so the points before it
  // make up the row: a change at point 81 means 80.
  const long file_length = row1_file_length_ > 0 ? row1_file_length_ : nfed_ - 1;
  if (r_ == 1 || file_length != expected)
    what += ": the rows of the file are " + std::to_string(file_length) + " points long, not " +
            std::to_string(expected);
  else
    what += ", which " + input_line(11) + " makes " + std::to_string(row_length_) + " points long";
  warn(angfile_, what);
}

void map_checks::told_x_step(float x, float y) {
  coords_told_ = true;
  warn(angfile_, at(r_, c_, x, y) + ": x advances by " + real(x - prev_x_) +
                     " from the point before, not by xstep " + real(setup_.xstep) + " (" +
                     input_line(7) + ")");
}

// Reached when y first changes, and again from check_row_start() when a held warning finds the
// length already known. The first length is kept; nfed_ already includes the point that changed y,
// hence the minus one.
void map_checks::found_row1_end() {
  if (row1_file_length_ == 0) row1_file_length_ = nfed_ - 1;
  if (!pending_) return;
  pending_ = false;
  const long expected = setup_.ncolseven + (hexagonal_ ? 1 : 0);
  // Row 1 may be as long as the setup's odd rows: then the even rows are too long.
  const std::string setup_rows =
      hexagonal_ && row1_file_length_ == expected
          ? std::to_string(expected) + " and " + std::to_string(setup_.ncolseven) + " by turns"
          : std::to_string(expected);
  warn(angfile_, pending_point_ + ": the rows of the file are " +
                     std::to_string(row1_file_length_) + " points long, not " + setup_rows);
}

void map_checks::grains_read(const grain_table& grains, const point_map& map, bool complete) {
  constexpr float unindexed = 12.566371f;      // 4 pi, the angles of an unindexed point
  constexpr float radians_limit = 12.576371f;  // 4 pi + 0.01
  constexpr float degrees_limit = 6.2931853f;  // 2 pi + 0.01
  // The angles as the file holds them: the table has them in radians.
  const float to_file = setup_.degrees ? 180.0f / 3.1415927f : 1.0f;
  // Indexed by grain number, which starts at 1; entry 0 stays unset.
  std::vector<unsigned char> is_unindexed(std::size_t(grains.ngrains) + 1, 0);
  float largest = -INFINITY;
  bool any_unindexed = false;
  for (int g = 1; g <= grains.ngrains; ++g) {
    const auto& e = grains.angles[g];
    const float a0 = e[0] * to_file, a1 = e[1] * to_file, a2 = e[2] * to_file;
    if (std::fabs(a0 - unindexed) <= 1e-4f && std::fabs(a1 - unindexed) <= 1e-4f &&
        std::fabs(a2 - unindexed) <= 1e-4f) {
      // Left out of the largest angle: in a radians file read as degrees, 4 pi would lift it above
      // the 2 pi limit and hide that warning.
      is_unindexed[g] = any_unindexed = true;
      continue;
    }
    largest = std::max({largest, a0, a1, a2});
  }
  if (!setup_.degrees && largest > radians_limit)
    warn(angfile_, "an angle of " + real(largest) +
                       " exceeds 4 pi: the angles look like degrees, but " + input_line(16) +
                       " (angunits) says radians");
  // Needs the complete reading, since a larger angle might still follow. An angle above the 4 pi
  // limit is evidence enough after a partial one.
  if (setup_.degrees && largest > 0 && largest <= degrees_limit && complete)
    warn(angfile_, "no angle exceeds 2 pi (the largest is " + real(largest) +
                       "): the angles look like radians, but " + input_line(16) +
                       " (angunits) says degrees");
  if (!complete || !any_unindexed) return;
  // Points are counted, not grains, so the stored map has to be complete.
  long count = 0;
  for (int r = 1; r <= map.rows(); ++r) {
    const map_point* p = &map.at(r, 1);
    for (int c = 0; c < map.cols(); ++c) count += is_unindexed[std::size_t(p[c].grain)];
  }
  if (count > 0)
    warn(angfile_, std::to_string(count) +
                       " points are unindexed (4 pi in all three angles) and are drawn as a "
                       "coloured grain");
}

void map_checks::end_of_points(long line_number) {
  // Still pending here means y never changed, so the true row length is unknown and only a lower
  // figure can be given.
  if (pending_) {
    pending_ = false;
    const long expected = setup_.ncolseven + (hexagonal_ ? 1 : 0);
    warn(angfile_, pending_point_ + ": the rows of the file are more than " +
                       std::to_string(nfed_) + " points long, not " + std::to_string(expected));
  }
  // The file is read again only if lines remain, and blank ones at its end give no warning.
  if (nanglines_ > line_number) {
    const long left = data_lines_after(angfile_, line_number);
    if (left > 0)
      warn(angfile_, std::to_string(left) + " data lines after the " +
                         std::to_string(long(setup_.nrows) * setup_.ncolseven) +
                         " points read were not drawn: nrows x ncolseven is smaller than the map");
  }
}

void check_segments(const std::string& segfile, const segment_table& segments, bool grouped,
                    const map_extent& extent, float xstep, float ystep) {
  const int n = segments.nsegments;
  // With 20 lines, three groups are filled and 2 lines are left over.
  if (grouped && n % 6 != 0)
    warn(segfile, std::to_string(n % 6) +
                      " segment lines at the end are not drawn: they do not fill a "
                      "group of six");
  // Without any points in the extent there is nothing to compare the ends with.
  if (extent.empty() || n <= 0) return;
  const float dx = 2 * std::fabs(xstep), dy = 2 * std::fabs(ystep);
  // Written as a negation so that a NaN coordinate counts as outside.
  const auto outside = [&](float x, float y) {
    return !(x >= extent.xmin - dx && x <= extent.xmax + dx && y >= extent.ymin - dy &&
             y <= extent.ymax + dy);
  };
  long count = 0;
  for (int s = 0; s < n; ++s) {
    // Columns 6 and 7 hold one end's x and y, 8 and 9 the other's. A segment with both ends
    // outside counts once.
    const auto& row = segments.rows[s];
    if (outside(row[6], row[7]) || outside(row[8], row[9])) ++count;
  }
  if (count > 0)
    warn(segfile, std::to_string(count) + " of the " + std::to_string(n) +
                      " segments have an end outside the map (x " + real(extent.xmin) + " to " +
                      real(extent.xmax) + ", y " + real(extent.ymin) + " to " + real(extent.ymax) +
                      ")");
}

}  // namespace tjmap
