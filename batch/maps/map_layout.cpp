#include "maps/map_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "threads/parallel_for.hpp"
#include "maps/angle_tally.hpp"
#include "maps/phase_table.hpp"
#include "maps/refusal.hpp"
#include "maps/text_map.hpp"
#include "maps/grid_choice.hpp"
#include "input/grid_survey.hpp"
#include "text/file_text.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

constexpr float two_pi = 6.2831853f;
constexpr float four_pi_degrees = 720.0f;


/// The rows as the coordinates lay them out, checked to be in row order, and the survey
/// that the grid choice takes.
grid_survey find_rows(const layout_rules& rules, map_points& pts) {
  grid_survey s;
  const long n = pts.npoints();
  s.npoints = n;
  pts.row_start.clear();
  if (n == 0) {
    pts.row_start.push_back(0);
    return s;
  }
  const auto& x = pts.x;
  const auto& y = pts.y;
  s.xmin = s.xmax = x[0];
  s.ymin = s.ymax = y[0];
  s.row1_y = y[0];
  s.row1_x_first = x[0];
  pts.row_start.push_back(0);
  auto end_row = [&s](long length) {
    if (s.nrows == 1)
      s.row1_length = length;
    else if (s.nrows == 2)
      s.row2_length = length;
    else if (s.irregular_row == 0 && length != (s.nrows % 2 == 1 ? s.row1_length : s.row2_length)) {
      s.irregular_row = s.nrows;
      s.irregular_length = length;
    }
  };
  s.nrows = 1;
  long row_begin = 0;
  for (long i = 1; i < n; ++i) {
    const float xi = x[std::size_t(i)], yi = y[std::size_t(i)];
    const float yp = y[std::size_t(i - 1)], xp = x[std::size_t(i - 1)];
    if (yi != yp) {
      if (!(yi > yp))
        throw refusal(rules.path + ": " + rules.name(i) +
                      " is out of row order: the points must come row by row, y rising "
                      "from row to row and x along each row");
      end_row(i - row_begin);
      row_begin = i;
      pts.row_start.push_back(i);
      if (++s.nrows == 2) s.row2_x_first = xi;
    } else if (!(xi > xp)) {
      throw refusal(rules.path + ": " + rules.name(i) +
                    " is out of row order: the points must come row by row, y rising from "
                    "row to row and x along each row");
    }
    if (s.nrows == 1) s.row1_x_last = xi;
    s.xmin = std::min(s.xmin, xi);
    s.xmax = std::max(s.xmax, xi);
    s.ymax = std::max(s.ymax, yi);
  }
  if (s.nrows <= 2) end_row(n - row_begin);
  s.last_row_length = n - row_begin;
  s.last_row_y = y[std::size_t(n - 1)];
  pts.row_start.push_back(n);
  s.max_angle = rules.max_angle;
  s.line_cut = rules.cut.line_cut;
  return s;
}

/// Each row's half-step position from its first point's x: rows of a hexagonal grid
/// lie half a step apart by turns, those of a square grid whole steps.
void place_rows(map_points& pts, float xstep, float xmin) {
  const long nrows = long(pts.row_start.size()) - 1;
  pts.row_offset.assign(std::size_t(std::max(0L, nrows)), 0);
  if (!(xstep > 0)) return;
  for (long r = 0; r < nrows; ++r) {
    const float x0 = pts.x[std::size_t(pts.row_start[std::size_t(r)])];
    const long steps = std::lround((x0 - xmin) / (0.5f * xstep));
    pts.row_offset[std::size_t(r)] =
        int(pts.hexagonal ? steps : 2 * std::lround(0.5 * double(steps)));
  }
  if (pts.hexagonal) {
    // Adjacent rows of a hexagonal grid differ by one half step: where the coordinates
    // round to the same parity, the rows are taken to alternate as the grid does.
    for (long r = 1; r < nrows; ++r) {
      int& o = pts.row_offset[std::size_t(r)];
      if ((o - pts.row_offset[std::size_t(r - 1)]) % 2 == 0) o += 1;
    }
  }
}

/// The stretches of points whose phase bytes are places in one list of ids: the pieces of
/// the file, or without them stretches of a fixed length whose bytes are the ids.
std::vector<phase_stretch> stretches_of(const layout_rules& rules, long n) {
  std::vector<phase_stretch> stretches;
  if (rules.pieces) {
    // The points kept: a last row or a last line cut off may have been left out of them.
    for (const map_piece& pc : *rules.pieces)
      if (pc.npoints > 0 && pc.first_point < n)
        stretches.push_back(
            {pc.first_point, std::min(n, pc.first_point + pc.npoints), &pc.phase_ids});
    return stretches;
  }
  static const std::vector<std::int32_t> themselves = [] {
    std::vector<std::int32_t> ids(phase_none);
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = std::int32_t(i);
    return ids;
  }();
  constexpr long chunk = 1 << 16;
  for (long b = 0; b < n; b += chunk) stretches.push_back({b, std::min(n, b + chunk), &themselves});
  return stretches;
}

}  // namespace

map_layout lay_out_points(map_points& pts, const layout_rules& rules, const ang_header& header,
                          const std::vector<phase_block>& blocks, int symmetry, int threads) {
  map_layout layout;
  const grid_survey survey = find_rows(rules, pts);
  long nrows = survey.nrows;
  layout.cut = rules.cut;
  if (survey.npoints > 0) {
    // The grid's warnings are tjmap-init's to tell: the grain map keeps the header and the
    // coordinates, so it tells them when it sets up the run on the grain maps. A map cut
    // short is the source's to tell as well: its last row is left out here.
    const grid_choice grid = choose_grid(header, survey);
    if (grid.cut.left_out > 0) {
      --nrows;
      pts.row_start.pop_back();
      pts.resize_points(std::size_t(pts.row_start.back()));
      layout.cut.left_out += grid.cut.left_out;
    }
    if (layout.cut.grid.empty()) layout.cut.grid = grid.cut.grid;
    pts.hexagonal = grid.grid.value == 0;
    layout.xstep = grid.xstep.value;
    layout.ystep = grid.ystep.value;
    if (rules.grid_from_shift) {
      // A map that states no grid kind: alternate rows shifted by half a step
      // (to either side) make it hexagonal, whatever the rows' lengths.
      const float shift = std::fabs(survey.row2_shift());
      pts.hexagonal = nrows >= 2 && survey.row1_length > 1 &&
                      std::fabs(shift - 0.5f * survey.xstep()) < 0.1f * survey.xstep();
    }
  }
  layout.nrows = nrows;
  layout.row1_length = survey.row1_length;
  layout.row2_length = nrows >= 2 ? survey.row2_length : survey.row1_length;
  if (layout.cut.cut()) {
    layout.cut.rows = nrows;
    layout.cut.points = pts.npoints();
  }
  place_rows(pts, layout.xstep, survey.xmin);
  layout.degrees = rules.degrees || rules.max_angle > two_pi + 0.01f;
  const float marker = layout.degrees ? four_pi_degrees : unindexed_angle;

  // Which points may belong to a grain, and which phases the points name.
  const long n = pts.npoints();
  const std::vector<phase_stretch> stretches = stretches_of(rules, n);
  std::vector<phase_uses> uses(stretches.size());
  std::vector<angle_tally> angles(stretches.size());
  const bool degrees = layout.degrees;
  const bool tell_deciding = degrees && !rules.degrees;  // degrees by the size of the angles
  parallel_for(long(stretches.size()), threads, [&](long s, int) {
    const phase_stretch& stretch = stretches[std::size_t(s)];
    phase_uses& u = uses[std::size_t(s)];
    angle_tally& a = angles[std::size_t(s)];
    u.clear();
    for (long i = stretch.begin; i < stretch.end; ++i) {
      const std::size_t k = std::size_t(i);
      orientation::quat& q = pts.q[k];
      orientation::euler3 e{q[0], q[1], q[2]};
      std::uint8_t& indexed = pts.indexed[k];
      if (std::fabs(e[0] - marker) <= 0.001f && std::fabs(e[1] - marker) <= 0.001f &&
          std::fabs(e[2] - marker) <= 0.001f)
        indexed = 0;
      if (e[0] == 0 && e[1] == 0) indexed = 0;
      if (a.take(i, e, tell_deciding)) indexed = 0;
      a.indexed += indexed;
      u.note(pts.phase[k], i, indexed);
      if (degrees) orientation::dtorad3(e, e);
      orientation::etoq(e, q);
    }
  });
  layout.warnings = angle_warnings(rules, angles);

  const phase_table table = settle_phases(stretches, uses, blocks, symmetry, rules);
  index_phases(pts, stretches, table, threads);
  pts.phase_class = table.classes;
  layout.phase_numbers = table.numbers;
  layout.notes.insert(layout.notes.end(), table.notes.begin(), table.notes.end());
  return layout;
}

}  // namespace tjmap
