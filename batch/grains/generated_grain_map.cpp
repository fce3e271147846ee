/*
 * Makes an ".ang" text from the points and columns of a map of another format. The header states
 * the phases and the grid, and the lines are made by stretches on several threads and written in
 * order behind it. Header and lines must agree on padding: both derive it from the same test, a
 * source without a stated grid whose odd rows need a further point. The line maker also works
 * without known grains, giving every point the angles of grain 0.
 */
#include "grains/generated_grain_map.hpp"

#include <algorithm>
#include <cstring>

#include "grains/angle_texts.hpp"
#include "grains/row_padding.hpp"
#include "io/ordered_ring.hpp"
#include "maps/phase_blocks.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

constexpr long points_per_stretch = 1L << 15;
constexpr std::size_t line_room = 512;  // more than the longest line the numbers can make

/// One point's line, at o; returns the position after it.
char* put_line(char* o, const char* angles, double x, double y, float iq, float ci, int phase,
               float sem, float fit) {
  // Copies exactly 30 bytes that hold no terminator, so angles must point at the start of a
  // grain's text.
  std::memcpy(o, angles, angle_text_width);
  o += angle_text_width;
  *o++ = ' ';
  // Narrowed to float only here, so a padding point's x is still added up in double.
  o = put_fixed_right(o, float(x), 12, 5);
  *o++ = ' ';
  o = put_fixed_right(o, float(y), 12, 5);
  *o++ = ' ';
  o = put_fixed_right(o, iq, 8, 1);
  *o++ = ' ';
  o = put_fixed_right(o, ci, 6, 3);
  *o++ = ' ';
  o = put_fixed_right(o, float(phase), 2, 0);
  *o++ = ' ';
  o = put_fixed_right(o, sem, 6, 0);
  *o++ = ' ';
  o = put_fixed_right(o, fit, 6, 4);
  *o++ = '\n';
  return o;
}

}  // namespace

void make_grain_map_lines(const map_points& pts, const ang_columns& c,
                          const std::vector<int>* grain_of, const std::vector<char>& angle_texts,
                          long begin, long end, std::vector<char>& text,
                          std::vector<std::uint16_t>* lengths, float pad_step) {
  // Twice the line room, because one point can give two lines, its own and a padding one. Padding
  // lines are not counted in the 96 bytes a point; the growth in the loop covers them.
  text.resize(std::size_t(end - begin) * 96 + 2 * line_room);
  if (lengths) lengths->resize(std::size_t(end - begin));
  std::size_t at = 0;
  // Set up at begin, so each stretch finds the row ends by itself and does not depend on the
  // stretch before it.
  odd_row_ends row_ends(pts, begin);
  for (long i = begin; i < end; ++i) {
    // Checked once for both lines a point can give. The size is never below 1024 bytes, so a
    // single doubling is enough.
    if (text.size() - at < 2 * line_room) text.resize(text.size() * 2);
    char* o = text.data() + at;
    const std::size_t k = std::size_t(i);
    // Without grain_of every point takes grain 0, whose text comes first, so angle_texts may then
    // hold that text alone.
    const std::size_t g = grain_of ? std::size_t((*grain_of)[k]) : 0;
    o = put_line(o, angle_texts.data() + g * angle_text_width, pts.x[k], pts.y[k], c.iq[k],
                 c.ci[k], c.phase[k], c.sem[k], c.fit[k]);
    // Taken before a padding line is added, so with padding the lengths would not add up to the
    // text; that is why the two are not used together. A line stays under 512 bytes, which fits 16
    // bits.
    if (lengths) (*lengths)[std::size_t(i - begin)] = std::uint16_t(o - text.data() - long(at));
    // A point of no grain, as a point of phase 0 is written.
    if (pad_step > 0 && row_ends.after(i))
      o = put_line(o, angle_texts.data(), pts.x[k] + double(pad_step), pts.y[k], 0.0f, -1.0f, 0,
                   0.0f, 0.0f);
    at = std::size_t(o - text.data());
  }
  // The text now ends at its last line feed, so stretches can be written one after another with
  // nothing between them.
  text.resize(at);
}

std::string generated_grain_map_header(const std::string& source, const source_map& m) {
  const map_layout& layout = m.layout;
  std::string t;
  t += "# Grain map of " + source + " (" + m.source_kind +
       ") made by tjmap-grains: every point's angles are its grain's "
       "mean orientation, in radians (0 0 0: no grain)\n";
  t += "#\n";
  for (std::size_t i = 0; i < m.phases.size(); ++i) {
    const source_phase& p = m.phases[i];
    t += "# Phase " + std::to_string(i + 1) + "\n";
    t += "# MaterialName  \t" + p.name + "\n";
    t += "# Info          " + p.info + "\n";
    // The class code is turned into the symmetry number that the ".ang" header uses.
    t += "# Symmetry              " + std::to_string(symmetry_code_of_class(p.class_code)) + "\n";
    t += "# LatticeConstants      " + fixed_text(p.lattice[0], 3) + " " +
         fixed_text(p.lattice[1], 3) + " " + fixed_text(p.lattice[2], 3) + "  " +
         fixed_text(p.lattice[3], 3) + " " + fixed_text(p.lattice[4], 3) + " " +
         fixed_text(p.lattice[5], 3) + "\n";
    t += "# NumberFamilies        0\n";
    t += "#\n";
  }
  // The grid the source's header states, or else the one its coordinates laid out, its odd
  // rows padded by a point of no grain where they are as long as the even ones (tjmap
  // reads a hexagonal grid's odd rows one point longer).
  const bool padded = !m.grid && pads_odd_rows(m.text.points);
  // A stated grid is taken whole and is never padded. Otherwise the counts come from the layout:
  // with rows of 100 points and padding, NCOLS_ODD is 101 and NCOLS_EVEN stays 100.
  const stated_grid g =
      m.grid ? *m.grid
             : stated_grid{m.text.points.hexagonal, layout.xstep, layout.ystep,
                           layout.row1_length + (padded ? 1 : 0), layout.row2_length, layout.nrows};
  t += std::string("# GRID: ") + (g.hexagonal ? "HexGrid" : "SqrGrid") + "\n";
  t += "# XSTEP: " + fixed_text(g.xstep, 6) + "\n";
  t += "# YSTEP: " + fixed_text(g.ystep, 6) + "\n";
  t += "# NCOLS_ODD: " + std::to_string(g.ncols_odd) + "\n";
  t += "# NCOLS_EVEN: " + std::to_string(g.ncols_even) + "\n";
  t += "# NROWS: " + std::to_string(g.nrows) + "\n";
  t += "#\n";
  t += "# Columns: phi1 Phi phi2 x y " + m.columns_text + "\n";
  // The note gives the source's own row length, without the added point, so a reader can tell why
  // NCOLS_ODD is one higher.
  if (padded)
    t += "# Every row of the source holds " + std::to_string(layout.row1_length) +
         " points: each odd row ends in one more, of no grain, which tjmap reads and drops\n";
  t += "#\n";
  return t;
}

void write_generated_grain_map(const map_points& points, const ang_columns& columns,
                               const std::string& header_text, const std::vector<int>& grain_of,
                               const std::vector<char>& angle_texts, const replacement_file& out,
                               int threads, float pad_step) {
  const char* const what = "cannot write the grain map";
  // Must come before the ring starts, as its writes simply go on from where the header ends.
  write_all(out.fd(), header_text.data(), header_text.size(), out.path(), what);
  const long n = points.npoints();
  // Rounded up: 32769 points make 2 stretches, the second of one point, and no points make none.
  const long nstretches = (n + points_per_stretch - 1) / points_per_stretch;
  // Workers make the lines of a stretch each; they are written in order.
  run_ordered_ring(
      nstretches, threads,
      [&](long k, std::vector<char>&, std::vector<char>& text) {
        // The end is capped at n for the last stretch. The inputs are only read and text belongs
        // to this call, so stretches can be made at the same time.
        make_grain_map_lines(points, columns, &grain_of, angle_texts, k * points_per_stretch,
                             std::min(n, (k + 1) * points_per_stretch), text, nullptr, pad_step);
        return text.size();
      },
      [&](long, const char* data, std::size_t size) {
        write_all(out.fd(), data, size, out.path(), what);
      });
}

void write_generated_grain_map(const source_map& m, const std::string& header_text,
                               const std::vector<int>& grain_of,
                               const std::vector<char>& angle_texts, const replacement_file& out,
                               int threads) {
  const map_points& points = m.text.points;
  // Must stay the same condition as padded in generated_grain_map_header, or NCOLS_ODD would not
  // match the lines written. The step is the column spacing, so the added point lies where the
  // row's next one would; 0 turns padding off.
  const float pad_step = !m.grid && pads_odd_rows(points) ? m.layout.xstep : 0.0f;
  write_generated_grain_map(points, m.columns, header_text, grain_of, angle_texts, out, threads,
                            pad_step);
}

}  // namespace tjmap
