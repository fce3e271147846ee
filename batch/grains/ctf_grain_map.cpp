/*
 * Makes an ".ang" text from a Channel Text File's map. The header is built as one string from the
 * phases and the grid layout, and is written first. The point lines are then made in rounds:
 * workers each fill a buffer with one stretch of points, and the calling thread writes the buffers
 * in order before the next round reuses them. Memory is thus bounded by the thread count and not
 * by the size of the map.
 */
#include "grains/ctf_grain_map.hpp"

#include <algorithm>
#include <cstring>

#include "grains/grain_files.hpp"
#include "grains/parallel_for.hpp"
#include "grains/phase_blocks.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

constexpr long points_per_stretch = 1L << 15;
constexpr std::size_t line_room = 512;  // more than the longest line the numbers can make

/// The lines of points [begin, end) into text (replaced).
void make_lines(const ctf_map& m, const std::vector<int>& grain_of,
                const std::vector<char>& angle_texts, long begin, long end,
                std::vector<char>& text) {
  // A line whose numbers all fit their columns takes 90 bytes, so 96 a point is normally enough;
  // the extra room serves the check before the last line.
  text.resize(std::size_t(end - begin) * 96 + line_room);
  std::size_t at = 0;
  const map_points& pts = m.map.points;
  for (long i = begin; i < end; ++i) {
    // The one bounds check for a whole line: nothing below tests for space. The buffer never holds
    // fewer than 512 bytes, so one doubling always frees enough.
    if (text.size() - at < line_room) text.resize(text.size() * 2);
    char* o = text.data() + at;
    const std::size_t k = std::size_t(i);
    // Grain n's text starts at byte 30 n, so grain 0, for points of no grain, takes the first one.
    std::memcpy(o, angle_texts.data() + std::size_t(grain_of[k]) * angle_text_width,
                angle_text_width);
    o += angle_text_width;
    const std::uint8_t phase = m.phase_id[k];
    *o++ = ' ';
    o = put_fixed_right(o, pts.x[k], 12, 5);
    *o++ = ' ';
    o = put_fixed_right(o, pts.y[k], 12, 5);
    *o++ = ' ';
    o = put_fixed_right(o, m.bc[k], 8, 1);
    *o++ = ' ';
    o = put_fixed_right(o, phase == 0 ? -1.0f : 1.0f, 6, 3);
    *o++ = ' ';
    o = put_fixed_right(o, float(phase == phase_unreadable ? 0 : phase), 2, 0);
    *o++ = ' ';
    o = put_fixed_right(o, m.bs[k], 6, 0);
    *o++ = ' ';
    o = put_fixed_right(o, m.mad[k], 6, 4);
    *o++ = '\n';
    at = std::size_t(o - text.data());
  }
  // Cuts off the unused tail, since the writer sends the whole buffer.
  text.resize(at);
}

}  // namespace

std::string ctf_grain_map_header(const std::string& source, const ctf_header& h, const ctf_map& m,
                                 const map_layout& layout, int symmetry) {
  std::string t;
  t += "# Grain map of " + source +
       " (a Channel Text File) made by tjmap-grains: every point's angles are its grain's "
       "mean orientation, in radians (0 0 0: no grain)\n";
  t += "#\n";
  for (std::size_t i = 0; i < h.phases.size(); ++i) {
    const ctf_phase& p = h.phases[i];
    // A symmetry other than 0 overrides the Laue group of every phase alike.
    const int code = symmetry != 0 ? symmetry : class_of_laue_group(p.laue_group);
    // Phases are numbered from 1, as 0 marks a point that is not indexed.
    t += "# Phase " + std::to_string(i + 1) + "\n";
    t += "# MaterialName  \t" + p.name + "\n";
    t += "# Info          Laue group " + std::to_string(p.laue_group) + " of the source\n";
    t += "# Symmetry              " + std::to_string(symmetry_code_of_class(code)) + "\n";
    t += "# LatticeConstants      " + fixed_text(p.lattice[0], 3) + " " +
         fixed_text(p.lattice[1], 3) + " " + fixed_text(p.lattice[2], 3) + "  " +
         fixed_text(p.lattice[3], 3) + " " + fixed_text(p.lattice[4], 3) + " " +
         fixed_text(p.lattice[5], 3) + "\n";
    t += "# NumberFamilies        0\n";
    t += "#\n";
  }
  t += std::string("# GRID: ") + (m.map.points.hexagonal ? "HexGrid" : "SqrGrid") + "\n";
  t += "# XSTEP: " + fixed_text(layout.xstep, 6) + "\n";
  t += "# YSTEP: " + fixed_text(layout.ystep, 6) + "\n";
  // Rows count from 1, so the first row gives the odd length and the second the even one.
  t += "# NCOLS_ODD: " + std::to_string(layout.row1_length) + "\n";
  t += "# NCOLS_EVEN: " + std::to_string(layout.row2_length) + "\n";
  t += "# NROWS: " + std::to_string(layout.nrows) + "\n";
  t += "#\n";
  t += "# Columns: phi1 Phi phi2 x y IQ (the source's BC) CI (1; -1 for phase 0, not indexed) "
       "Phase SEM (BS) Fit (MAD)\n";
  t += "#\n";
  return t;
}

void write_ctf_grain_map(const ctf_map& m, const std::string& header_text,
                         const std::vector<int>& grain_of, const std::vector<char>& angle_texts,
                         const replacement_file& out, int threads) {
  const char* const what = "cannot write the grain map";
  write_all(out.fd(), header_text.data(), header_text.size(), out.path(), what);
  const long n = m.map.points.npoints();
  // Rounded up so that a last, shorter stretch is kept: 70000 points make 3 stretches, the third
  // of 4464 points.
  const long nstretches = (n + points_per_stretch - 1) / points_per_stretch;
  // Workers make the lines of as many stretches as there are workers, then they are
  // written in order, and so on.
  const long batch = std::clamp<long>(nstretches, 1, std::max(1, threads));
  std::vector<std::vector<char>> texts(static_cast<std::size_t>(batch));
  for (long first = 0; first < nstretches; first += batch) {
    // The last round may be short: 10 stretches in batches of 4 go as 4, 4 and 2.
    const long count = std::min(batch, nstretches - first);
    parallel_for(count, threads, [&](long j, int) {
      // Each job fills only the buffer of its own j, so the workers need no lock.
      const long s = first + j;
      make_lines(m, grain_of, angle_texts, s * points_per_stretch,
                 std::min(n, (s + 1) * points_per_stretch), texts[std::size_t(j)]);
    });
    // Rising j is file order. This may start only when all jobs of the round are done.
    for (long j = 0; j < count; ++j) {
      const std::vector<char>& text = texts[std::size_t(j)];
      write_all(out.fd(), text.data(), text.size(), out.path(), what);
    }
  }
}

}  // namespace tjmap
