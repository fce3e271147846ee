// The three files written from a map and its grains, with a reconstruction made in the
// test: the grain map's rewritten angles and untouched rest, the segment file and the
// grain table in their exact forms, and the same bytes on one thread and on many.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "grains/angle_texts.hpp"
#include "grains/grain_map_rewrite.hpp"
#include "grains/grain_table.hpp"
#include "grains/row_padding.hpp"
#include "grains/segment_file.hpp"
#include "maps/map_header.hpp"
#include "maps/map_layout.hpp"
#include "maps/map_source.hpp"
#include "grains/raw_map_fixtures.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::raw_map_spec;
using test::scratch_dir;

/// A reconstruction of n points in two grains: the points of even index in grain 1,
/// the others in grain 2, every third in none.
reconstruction two_grains(long n) {
  reconstruction r;
  for (long i = 0; i < n; ++i) r.grain_of.push_back(i % 3 == 2 ? 0 : 1 + int(i % 2));
  grain_record a, b;
  a.npoints = 6;
  a.x = 1.25;
  a.y = 0.5;
  a.mean = {1, 0, 0, 0};  // the identity: angles 0 0 0
  a.spread = 0.01f;
  b.npoints = 4;
  b.phase = 0;
  b.x = 3;
  b.y = 2.125;
  orientation::etoq({0.5f, 1.0f, 1.5f}, b.mean);
  r.grains = {a, b};
  r.segments = {{1, 2, 3, 4, 2.5, 0.5, 1, 1.5, 2}, {1, 3, 2, 2, 1, 0, 0.25, 0, 1.25}};
  return r;
}

/// Reads the map, writes its grain map with the grains given and returns the text.
std::string grain_map_of(const scratch_dir& dir, const std::string& text, int threads,
                         const reconstruction* r = nullptr) {
  dir.write("m_001.ang", text);
  const std::string path = dir.file("m_001.ang");
  source_map source;
  read_source_header(path, map_format::ang, source);
  read_source_points(source, {}, threads);
  const text_map& map = source.text;
  const map_layout& layout = source.layout;
  const reconstruction fake = two_grains(map.points.npoints());
  const reconstruction& grains = r ? *r : fake;
  {
    replacement_file out(dir.file("g_001.ang"), "cannot create");
    write_grain_map(map, grains.grain_of, grain_angle_texts(grains, layout.degrees), out, threads);
    out.commit("cannot close", "cannot rename");
  }
  return dir.read("g_001.ang");
}

TEST(GrainMap, AnglesReplacedAndTheRestOfEveryLineKept) {
  scratch_dir dir;
  const std::string header = "# Phase 1\n# Symmetry 43\n#\n";
  // Line ends, tabs, commas, a blank line among the data, a last line without a line feed.
  const std::string data =
      "  0.1 0.2 0.3 0.0 0.0 9 0.5 1\r\n"
      "0.1\t0.2\t0.3\t1.0\t0.0\tx\r\n"
      "\n"
      "1e-1,0.2, 0.3 ,2.0,0.0\n"
      "0.1 0.2 0.3      3.0 0.0    \t tail";
  const std::string out = grain_map_of(dir, header + data, 1);
  const std::string b = "   0.50000   1.00000   1.50000";  // grain 2
  const std::string a = "   0.00000   0.00000   0.00000";  // grain 1, and no grain
  EXPECT_EQ(header + a + " 0.0 0.0 9 0.5 1\r\n" + b + "\t1.0\t0.0\tx\r\n\n" + a + " ,2.0,0.0\n" +
                b + "      3.0 0.0    \t tail",
            out);
}

TEST(GrainMap, ByteOrderMarkKeptBeforeAMapWithoutHeader) {
  scratch_dir dir;
  const std::string out = grain_map_of(dir,
                                       "\xEF\xBB\xBF"
                                       "0.1 0.2 0.3 0 0\n0.1 0.2 0.3 1 0\n",
                                       1);
  EXPECT_EQ("\xEF\xBB\xBF   0.00000   0.00000   0.00000 0 0\n   0.50000   1.00000   1.50000 1 0\n",
            out);
}

TEST(GrainMap, DegreesMapWrittenInDegrees) {
  scratch_dir dir;
  raw_map_spec s;
  s.degrees = true;
  s.nrows = 2;
  s.ncols = 2;
  const std::string out = grain_map_of(dir, test::raw_map_text(s), 1);
  EXPECT_NE(std::string::npos, out.find("\n  28.64789  57.29578  85.94366 1.00000"));
}

TEST(GrainMap, SameBytesOnOneThreadAndOnMany) {
  scratch_dir dir;
  raw_map_spec s;
  s.nrows = 300;
  s.ncols = 400;  // about 8 MB: many pieces
  s.hexagonal = true;
  s.line_end = "\r\n";
  s.last_line_feed = false;
  const std::string text = test::raw_map_text(s);
  const std::string one = grain_map_of(dir, text, 1);
  EXPECT_EQ(one, grain_map_of(dir, text, 7));
  // Only the angles changed: every data line keeps its text from the fourth value on.
  const auto lines = [](const std::string& t) {
    std::vector<std::string> v;
    std::size_t p = 0;
    while (p < t.size()) {
      const std::size_t e = std::min(t.find('\n', p), t.size());
      v.push_back(t.substr(p, e - p));
      p = e + 1;
    }
    return v;
  };
  const std::vector<std::string> in = lines(text), out = lines(one);
  ASSERT_EQ(in.size(), out.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i][0] == '#') {
      EXPECT_EQ(in[i], out[i]);
      continue;
    }
    std::size_t cut = 0;
    for (int k = 0; k < 3; ++k) cut = in[i].find(' ', cut + 1);
    ASSERT_EQ(in[i].substr(cut), out[i].substr(30)) << "line " << i + 1;
  }
}

TEST(GrainMap, PaddingLineCopiesItsRowsLastLineOneStepOn) {
  // The rest of the line after the angles of an odd row's last point, and the padding line
  // made from it: no grain, x one step on in the line's own decimals, the columns kept.
  const std::string none = "   0.00000   0.00000   0.00000";
  const struct {
    std::string tail;
    double x;
    std::string line;
  } cases[] = {
      {"    29.0000     0.0000  100.0 1\n", 30, none + "    30.0000     0.0000  100.0 1\n"},
      {"     9.50 0.87 7\r\n", 10.5, none + "    10.50 0.87 7\r\n"},  // a blank gives way
      {" 9.5, 2\n", 10.5, none + " 10.5, 2\n"},
      {"   100 4 1\n", 99, none + "    99 4 1\n"},
      {" 12.25 3.5", 13.25, "\n" + none + " 13.25 3.5"},  // the file's last line
  };
  for (const auto& c : cases) {
    char out[256];
    char* end = put_pad_line(out, none, c.tail.data(), c.tail.data() + c.tail.size(), c.x);
    EXPECT_EQ(c.line, std::string(out, std::size_t(end - out))) << c.tail;
  }
  EXPECT_EQ("# GRID: HexGrid\r\n#  NCOLS_ODD:  31  \r\n# NCOLS_EVEN: 30\n",
            header_with_ncols_odd("# GRID: HexGrid\r\n#  NCOLS_ODD:  30  \r\n# NCOLS_EVEN: 30\n",
                                  31));
  EXPECT_EQ("# NCOLS_ODD: x\n# NCOLS_ODD: 8\n",
            header_with_ncols_odd("# NCOLS_ODD: x\n# NCOLS_ODD: 7\n", 8));
}

/// The grains' triples as tjmap reads the texts: floats, turned into radians from degrees.
std::set<std::array<float, 3>> triples_read(const std::vector<char>& texts, std::size_t n,
                                            bool degrees) {
  std::set<std::array<float, 3>> read;
  for (std::size_t g = 1; g <= n; ++g) {
    orientation::euler3 e;
    for (int i = 0; i < 3; ++i) e[std::size_t(i)] = std::stof(angle_text_of(texts, g, i));
    if (degrees) orientation::dtorad3(e, e);
    read.insert({e[0], e[1], e[2]});
  }
  return read;
}

TEST(AngleTexts, EveryGrainReadsAsItsOwnTriple) {
  // Grains 1, 3 and 4 of one mean; then forty means a few tenths of a micro-radian apart,
  // close to 2 pi, where texts one unit apart in degrees read as one float.
  for (const bool degrees : {false, true}) {
    SCOPED_TRACE(degrees);
    reconstruction r;
    auto add = [&](float phi2) {
      grain_record g;
      orientation::etoq({1.0f, 0.5f, phi2}, g.mean);
      r.grains.push_back(g);
    };
    for (float phi2 : {2.0f, 3.0f, 2.0f, 2.0f}) add(phi2);
    for (int k = 0; k < 40; ++k) add(6.27f + 2e-7f * float(k));
    const std::vector<char> texts = grain_angle_texts(r, degrees);
    EXPECT_EQ(r.grains.size(), triples_read(texts, r.grains.size(), degrees).size());
    const double unit = 0.00001;
    const double phi2_1 = std::stod(angle_text_of(texts, 1, 2));
    EXPECT_NEAR(phi2_1 + unit, std::stod(angle_text_of(texts, 3, 2)), 1e-9);
    EXPECT_NEAR(phi2_1 + 2 * unit, std::stod(angle_text_of(texts, 4, 2)), 1e-9);
    // Only the last angle moves, and only upward from the grain's own text.
    for (std::size_t g = 1; g <= r.grains.size(); ++g) {
      reconstruction alone;
      alone.grains = {r.grains[g - 1]};
      const std::vector<char> own = grain_angle_texts(alone, degrees);
      EXPECT_EQ(angle_text_of(own, 1, 0), angle_text_of(texts, g, 0));
      EXPECT_EQ(angle_text_of(own, 1, 1), angle_text_of(texts, g, 1));
      EXPECT_LE(std::stod(angle_text_of(own, 1, 2)), std::stod(angle_text_of(texts, g, 2)));
    }
  }
}

TEST(SegmentFile, HeaderLinesThenTenColumns) {
  const reconstruction r = two_grains(9);
  EXPECT_EQ(
      "# Triple-junction segments of m_007.ang (section 7)\n"
      "# Options: --angle 10 --min-points 5\n"
      "# Grains: 2, junctions: 0, segments: 2\n"
      "# Columns: grain1 grain2 end1grain end2grain section length x1 y1 x2 y2\n"
      "1 2 3 4 7 2.500000 0.500000 1.000000 1.500000 2.000000\n"
      "1 3 2 2 7 1.000000 0.000000 0.250000 0.000000 1.250000\n",
      segment_file_text({"m_007.ang", "--angle 10 --min-points 5", 7}, r));
}

TEST(GrainTable, OneRowPerGrain) {
  const reconstruction r = two_grains(9);
  map_layout layout;
  layout.xstep = 0.5f;
  layout.ystep = 0.25f;
  layout.phase_numbers = {3};
  EXPECT_EQ(
      "grain,phase,points,area,x,y,phi1,Phi,phi2,spread\n"
      "1,3,6,0.750000,1.250000,0.500000,0.00000,0.00000,0.00000,0.5730\n"
      "2,3,4,0.500000,3.000000,2.125000,0.50000,1.00000,1.50000,0.0000\n",
      grain_table_text(r, layout, grain_angle_texts(r, false)));
}

}  // namespace
}  // namespace tjmap
