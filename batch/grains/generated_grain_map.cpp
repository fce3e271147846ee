#include "grains/generated_grain_map.hpp"

#include <algorithm>
#include <cstring>

#include "grains/angle_texts.hpp"
#include "io/ordered_ring.hpp"
#include "maps/phase_blocks.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

constexpr long points_per_stretch = 1L << 15;
constexpr std::size_t line_room = 512;  // more than the longest line the numbers can make

}  // namespace

void make_grain_map_lines(const map_points& pts, const ang_columns& c,
                          const std::vector<int>* grain_of, const std::vector<char>& angle_texts,
                          long begin, long end, std::vector<char>& text,
                          std::vector<std::uint16_t>* lengths) {
  text.resize(std::size_t(end - begin) * 96 + line_room);
  if (lengths) lengths->resize(std::size_t(end - begin));
  std::size_t at = 0;
  for (long i = begin; i < end; ++i) {
    if (text.size() - at < line_room) text.resize(text.size() * 2);
    char* o = text.data() + at;
    const std::size_t k = std::size_t(i);
    const std::size_t g = grain_of ? std::size_t((*grain_of)[k]) : 0;
    std::memcpy(o, angle_texts.data() + g * angle_text_width, angle_text_width);
    o += angle_text_width;
    *o++ = ' ';
    o = put_fixed_right(o, pts.x[k], 12, 5);
    *o++ = ' ';
    o = put_fixed_right(o, pts.y[k], 12, 5);
    *o++ = ' ';
    o = put_fixed_right(o, c.iq[k], 8, 1);
    *o++ = ' ';
    o = put_fixed_right(o, c.ci[k], 6, 3);
    *o++ = ' ';
    o = put_fixed_right(o, float(c.phase[k]), 2, 0);
    *o++ = ' ';
    o = put_fixed_right(o, c.sem[k], 6, 0);
    *o++ = ' ';
    o = put_fixed_right(o, c.fit[k], 6, 4);
    *o++ = '\n';
    if (lengths) (*lengths)[std::size_t(i - begin)] = std::uint16_t(o - text.data() - long(at));
    at = std::size_t(o - text.data());
  }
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
    t += "# Phase " + std::to_string(p.number != 0 ? p.number : int(i) + 1) + "\n";
    t += "# MaterialName  \t" + p.name + "\n";
    t += "# Info          " + p.info + "\n";
    t += "# Symmetry              " + std::to_string(symmetry_code_of_class(p.class_code)) + "\n";
    t += "# LatticeConstants      " + fixed_text(p.lattice[0], 3) + " " +
         fixed_text(p.lattice[1], 3) + " " + fixed_text(p.lattice[2], 3) + "  " +
         fixed_text(p.lattice[3], 3) + " " + fixed_text(p.lattice[4], 3) + " " +
         fixed_text(p.lattice[5], 3) + "\n";
    t += "# NumberFamilies        0\n";
    t += "#\n";
  }
  // The grid the source's header states, or else the one its coordinates laid out.
  const stated_grid g = m.grid ? *m.grid
                               : stated_grid{m.text.points.hexagonal, layout.xstep, layout.ystep,
                                             layout.row1_length, layout.row2_length, layout.nrows};
  t += std::string("# GRID: ") + (g.hexagonal ? "HexGrid" : "SqrGrid") + "\n";
  t += "# XSTEP: " + fixed_text(g.xstep, 6) + "\n";
  t += "# YSTEP: " + fixed_text(g.ystep, 6) + "\n";
  t += "# NCOLS_ODD: " + std::to_string(g.ncols_odd) + "\n";
  t += "# NCOLS_EVEN: " + std::to_string(g.ncols_even) + "\n";
  t += "# NROWS: " + std::to_string(g.nrows) + "\n";
  t += "#\n";
  t += "# Columns: phi1 Phi phi2 x y " + m.columns_text + "\n";
  t += "#\n";
  return t;
}

void write_generated_grain_map(const map_points& points, const ang_columns& columns,
                               const std::string& header_text, const std::vector<int>& grain_of,
                               const std::vector<char>& angle_texts, const replacement_file& out,
                               int threads) {
  const char* const what = "cannot write the grain map";
  write_all(out.fd(), header_text.data(), header_text.size(), out.path(), what);
  const long n = points.npoints();
  const long nstretches = (n + points_per_stretch - 1) / points_per_stretch;
  // Workers make the lines of a stretch each; they are written in order.
  run_ordered_ring(
      nstretches, threads,
      [&](long k, std::vector<char>&, std::vector<char>& text) {
        make_grain_map_lines(points, columns, &grain_of, angle_texts, k * points_per_stretch,
                             std::min(n, (k + 1) * points_per_stretch), text);
        return text.size();
      },
      [&](long, const char* data, std::size_t size) {
        write_all(out.fd(), data, size, out.path(), what);
      });
}

}  // namespace tjmap
