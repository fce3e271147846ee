#include "maps/map_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "threads/parallel_for.hpp"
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

/// Phase ids to phase indices, and each index's class.
struct phase_table {
  std::uint8_t index[256];
  bool known[256];  // the id has a phase with a class
  std::vector<int> numbers, classes;
  std::vector<bool> bad_code;  // per index: the block's symmetry code names no class
};

/// The phases of the header's blocks. Ids without a block are left unknown here: without
/// --symmetry a point that may belong to a grain and names one is refused, with it each
/// such id becomes a phase of its own once a point names it.
phase_table make_phase_table(const std::vector<phase_block>& blocks, int symmetry) {
  phase_table t{};
  for (const phase_block& b : blocks) {
    int c = symmetry;
    bool bad = false;
    if (c == 0 && b.laue_group) {
      c = class_of_laue_group(*b.laue_group);
      bad = c == 0;
      if (bad) c = orientation::class_cubic;  // not looked at unless a point uses it, which is refused
    } else if (c == 0) {
      if (!b.symmetry && b.symmetry_text.empty()) {
        c = orientation::class_cubic;
      } else {
        c = b.symmetry ? class_of_symmetry_code(*b.symmetry) : 0;
        bad = c == 0;
        if (bad) c = orientation::class_cubic;  // not looked at unless a point uses it, which is refused
      }
    }
    t.numbers.push_back(b.number);
    t.classes.push_back(c);
    t.bad_code.push_back(bad);
  }
  for (int id = 0; id < 256; ++id) {
    t.index[id] = 0;
    t.known[id] = false;
  }
  auto block_of = [&](int id) -> int {
    for (std::size_t i = 0; i < blocks.size(); ++i)
      if (blocks[i].number == id) return int(i);
    return -1;
  };
  for (int id = 0; id < 254; ++id) {
    int i = block_of(id);
    if (i < 0 && id == 0 && blocks.size() == 1) i = 0;  // phase 0 of a file of one block
    if (i >= 0) {
      t.index[id] = std::uint8_t(i);
      t.known[id] = !t.bad_code[std::size_t(i)];
    }
  }
  t.index[phase_none] = 0;
  t.known[phase_none] = !t.bad_code[0];
  return t;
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

  phase_table table = make_phase_table(blocks, symmetry);
  // Which phase ids the points that may belong to a grain use, and the first such point.
  const long n = pts.npoints();
  const long chunk = 1 << 16;
  const long nchunks = (n + chunk - 1) / chunk;
  std::vector<std::array<long, 256>> first_use(static_cast<std::size_t>(nchunks));
  const bool degrees = layout.degrees;
  parallel_for(nchunks, threads, [&](long c, int) {
    std::array<long, 256>& first = first_use[std::size_t(c)];
    first.fill(-1);
    const long end = std::min(n, (c + 1) * chunk);
    for (long i = c * chunk; i < end; ++i) {
      const std::size_t k = std::size_t(i);
      orientation::quat& q = pts.q[k];
      orientation::euler3 e{q[0], q[1], q[2]};
      std::uint8_t& indexed = pts.indexed[k];
      if (std::fabs(e[0] - marker) <= 0.001f && std::fabs(e[1] - marker) <= 0.001f &&
          std::fabs(e[2] - marker) <= 0.001f)
        indexed = 0;
      if (e[0] == 0 && e[1] == 0) indexed = 0;
      if (indexed && first[pts.phase[k]] < 0) first[pts.phase[k]] = i;
      if (degrees) orientation::dtorad3(e, e);
      orientation::etoq(e, q);
    }
  });
  std::array<long, 256> first;
  first.fill(-1);
  for (const auto& f : first_use)
    for (int id = 0; id < 256; ++id)
      if (f[id] >= 0 && first[id] < 0) first[id] = f[id];

  // The classes of the phases the points use.
  long refused_at = -1;
  int refused_id = -1;
  for (int id = 0; id < 256; ++id) {
    if (first[id] < 0 || table.known[id]) continue;
    if (symmetry != 0) {
      // A phase the header has no block for (or an unreadable id) under --symmetry.
      if (id == phase_unreadable || table.numbers.size() >= max_phases) {
        table.index[id] = 0;
      } else {
        table.index[id] = std::uint8_t(table.numbers.size());
        table.numbers.push_back(id);
        table.classes.push_back(symmetry);
      }
      table.known[id] = true;
      continue;
    }
    if (refused_at < 0 || first[id] < refused_at) {
      refused_at = first[id];
      refused_id = id;
    }
  }
  if (refused_at >= 0) {
    const std::string& path = rules.path;
    const std::string where = rules.name(refused_at);
    if (refused_id == phase_unreadable)
      throw refusal(path + ": " + where + ": its phase, the " + rules.phase_value +
                    " value, is no whole number from 0 to 253");
    const std::uint8_t i = table.index[refused_id];
    const bool has_block = refused_id == phase_none || (refused_id == 0 && blocks.size() == 1) ||
                           std::any_of(blocks.begin(), blocks.end(), [&](const phase_block& b) {
                             return b.number == refused_id;
                           });
    if (!has_block && rules.phase_lines)
      throw refusal(path + ": phase " + std::to_string(refused_id) + " of " + where +
                    " has no phase line in the header (it lists " + std::to_string(blocks.size()) +
                    "): give its class with --symmetry");
    if (!has_block)
      throw refusal(path + ": phase " + std::to_string(refused_id) + " of " + where +
                    " has no \"# Phase " + std::to_string(refused_id) +
                    "\" block in the header: give its class with --symmetry");
    const phase_block& b = blocks[i];
    if (b.laue_group)
      throw refusal(path + ": phase " + std::to_string(b.number) +
                    (b.name.empty() ? "" : " (" + escaped_text(b.name) + ")") + ", used by " + where +
                    ": its Laue group " + std::to_string(*b.laue_group) +
                    " is none of 1 to 11: give its class with --symmetry");
    const std::string code =
        b.symmetry ? std::to_string(*b.symmetry) : escaped_text(b.symmetry_text);
    throw refusal(path + ": phase " + std::to_string(b.number) + " (used by " + where +
                  "): its \"# Symmetry " + code +
                  "\" is none of 43 cubic, 62 hexagonal, 42 tetragonal, 32 trigonal, 22 "
                  "orthorhombic, 1 triclinic, 2 monoclinic, 4 and 3 and 6 (the four-fold, "
                  "three-fold and six-fold alone), 23 (cubic without its four-folds): give "
                  "its class with --symmetry");
  }
  if (symmetry == 0)
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const phase_block& b = blocks[i];
      if (b.symmetry || !b.symmetry_text.empty() || b.laue_group) continue;
      bool used = false;
      for (int id = 0; id < 256; ++id)
        if (first[id] >= 0 && table.index[id] == i) used = true;
      if (used)
        layout.notes.push_back("phase " + std::to_string(b.number) +
                               " has no Symmetry line: cubic");
    }

  parallel_for(nchunks, threads, [&](long c, int) {
    const long end = std::min(n, (c + 1) * chunk);
    for (long i = c * chunk; i < end; ++i)
      pts.phase[std::size_t(i)] = table.index[pts.phase[std::size_t(i)]];
  });
  pts.phase_class = table.classes;
  layout.phase_numbers = table.numbers;
  return layout;
}

}  // namespace tjmap
