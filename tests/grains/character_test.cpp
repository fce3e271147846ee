// The character of boundaries and junctions as tjmap-grains writes it, on maps whose grains
// are set to exact CSL misorientations and to deviations just inside and just outside each
// criterion: every boundary against the rules worked out in double from the grain table's
// angles, junctions of each kind that matters, the tables' order and empty fields, and
// the character lines of the maps and of a series.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "grains/grains_command.hpp"
#include "grains/raw_map_fixtures.hpp"
#include "orientation/csl_reference.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

namespace ref = orientation::test;
using ref::dquat;
using test::raw_map_spec;
using test::scratch_dir;

constexpr double degree = M_PI / 180;

dquat turn(double degrees, std::array<double, 3> axis) { return ref::about(axis, degrees * degree); }
dquat operator*(const dquat& a, const dquat& b) { return ref::qmul(a, b); }

/// The orientation at misorientation d from `from`: d = from * result^-1, as the library
/// forms q1 q2^-1.
dquat misoriented(const dquat& from, const dquat& d) { return ref::unit(ref::qconj(d) * from); }

/// The Euler angles of q as the map's text gives them.
void euler_of(const dquat& q, float e[3]) {
  orientation::euler3 a;
  orientation::qtoe({float(q[0]), float(q[1]), float(q[2]), float(q[3])}, a);
  for (int i = 0; i < 3; ++i) e[i] = a[std::size_t(i)];
}

const dquat reference_orientation = ref::unit({0.81, 0.22, -0.37, 0.41});

/// A map of the orientations given, one per grain, without noise.
raw_map_spec map_of(const std::vector<dquat>& orientations) {
  raw_map_spec s;
  s.noise = 0;
  s.angles = [orientations](int g, float e[3]) { euler_of(orientations.at(std::size_t(g)), e); };
  return s;
}

using csv_rows = std::vector<std::vector<std::string>>;

/// The rows of a table after its header row, each split at its commas (empty fields kept).
csv_rows rows_of(const std::string& text, const std::string& header) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(header, line);
  csv_rows rows;
  while (std::getline(in, line)) {
    rows.emplace_back();
    std::size_t from = 0;
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      rows.back().push_back(line.substr(from, comma - from));
    rows.back().push_back(line.substr(from));
  }
  return rows;
}

const std::string boundary_header =
    "grain1,grain2,phase1,phase2,length,angle,axis1,axis2,axis3,sigma,deviation,special";
const std::string junction_header =
    "x,y,grains,grain1,grain2,grain3,grain4,sigma12,sigma13,sigma23,J,sigma_rule";

/// Every row of a boundary table of cubic grains against the rules in double, from the
/// grains' angles in the grain table; returns the rows by pair.
std::map<std::pair<int, int>, std::vector<std::string>> checked_boundaries(
    const scratch_dir& dir, int criterion, int max_sigma) {
  std::vector<ref::dmat> g;
  for (const auto& row :
       rows_of(dir.read("scan_grains_001.csv"), "grain,phase,points,area,x,y,phi1,Phi,phi2,spread"))
    g.push_back(ref::reference_etog(std::stod(row[6]), std::stod(row[7]), std::stod(row[8])));
  std::map<std::pair<int, int>, std::vector<std::string>> by_pair;
  std::pair<int, int> last{0, 0};
  for (const auto& row : rows_of(dir.read("scan_grains_boundaries_001.csv"), boundary_header)) {
    const std::pair<int, int> pair{std::stoi(row[0]), std::stoi(row[1])};
    EXPECT_LT(last, pair) << "rows by grain1, then grain2";
    last = pair;
    by_pair[pair] = row;
    SCOPED_TRACE("boundary " + row[0] + "-" + row[1]);
    const ref::dmat d = ref::product(g[std::size_t(pair.first - 1)],
                                     ref::transpose(g[std::size_t(pair.second - 1)]));
    const ref::boundary_angles b = ref::angles_of(d);
    const ref::classification c = ref::classify(b, criterion, max_sigma);
    EXPECT_NEAR(std::stod(row[5]), b.angle, 2e-3);
    // The axis: a unit vector in the cubic standard triangle, the axis of one of the
    // misorientations that reach the smallest angle.
    const double axis[3] = {std::stod(row[6]), std::stod(row[7]), std::stod(row[8])};
    EXPECT_NEAR(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2], 1, 1e-5);
    EXPECT_TRUE(axis[2] >= axis[0] && axis[0] >= axis[1] && axis[1] >= 0) << row[6] << " " << row[7];
    double nearest = 1e9;
    for (const ref::dmat& m : ref::brute_force(3, d).reaching) {
      const auto& e = m.m;
      const double s = 2 * std::sin(ref::angle_of(m));
      const double r[3] = {(e[1][2] - e[2][1]) / s, (e[2][0] - e[0][2]) / s, (e[0][1] - e[1][0]) / s};
      nearest = std::min(nearest, std::hypot(r[0] - axis[0], r[1] - axis[1], r[2] - axis[2]));
    }
    EXPECT_LT(nearest, 1e-3);
    if (row[9] == "0") {
      EXPECT_EQ("", row[10]);
    }
    if (c.margin > 0.01) {  // not at a limit's edge
      EXPECT_EQ(std::to_string(c.sigma), row[9]);
      if (c.sigma != 0) {
        EXPECT_NEAR(std::stod(row[10]), c.deviation, 2e-3);
      }
    }
    const int sigma = std::stoi(row[9]);
    EXPECT_EQ(sigma >= 1 && sigma <= max_sigma ? "1" : "0", row[11]);
  }
  return by_pair;
}

TEST(Character, EachSigmaAndTheCriteriaEdgesAgainstTheRulesInDouble) {
  // A reference grain along the top; below it one grain per case, four points wide, each
  // set apart from the next by a column of unindexed points, so that every case is one
  // boundary with the reference grain (grain 1), four sides long.
  struct designed {
    std::string name;
    dquat d;           // misorientation from the reference grain
    int sigma;         // the Sigma it is built on (1: low angle)
    bool brandon, palumbo_aust;  // of that Sigma under each criterion
  };
  const std::array<double, 3> off = {1, 2, 4};  // the axis of the deviations
  auto deviated = [&](int row, double by) { return ref::csl_quat(ref::csl_rows[row]) * turn(by, off); };
  const double brandon3 = 15 / std::sqrt(3.0), palumbo3 = 15 / std::pow(3.0, 5.0 / 6);
  const double brandon9 = 15 / std::sqrt(9.0), palumbo9 = 15 / std::pow(9.0, 5.0 / 6);
  std::vector<designed> cases;
  for (int i = 0; i < ref::ncsl; ++i)
    cases.push_back({ref::csl_rows[i].name, ref::csl_quat(ref::csl_rows[i]),
                     ref::rule_sigma(ref::csl_rows[i]), true, true});
  cases.push_back({"3 just inside Brandon", deviated(0, brandon3 - 0.05), 3, true, false});
  cases.push_back({"3 just outside Brandon", deviated(0, brandon3 + 0.05), 3, false, false});
  cases.push_back({"3 just inside Palumbo-Aust", deviated(0, palumbo3 - 0.05), 3, true, true});
  cases.push_back({"3 just outside Palumbo-Aust", deviated(0, palumbo3 + 0.05), 3, true, false});
  cases.push_back({"9 just inside Brandon", deviated(3, brandon9 - 0.05), 9, true, false});
  cases.push_back({"9 just outside Brandon", deviated(3, brandon9 + 0.05), 9, false, false});
  cases.push_back({"9 just inside Palumbo-Aust", deviated(3, palumbo9 - 0.05), 9, true, true});
  cases.push_back({"9 just outside Palumbo-Aust", deviated(3, palumbo9 + 0.05), 9, true, false});
  cases.push_back({"low angle", turn(14.95, {1, 1, 1}), 1, true, true});
  cases.push_back({"just above the low angle", turn(15.05, {1, 1, 1}), 1, false, false});

  std::vector<dquat> orientations = {reference_orientation};
  for (const designed& c : cases) orientations.push_back(misoriented(reference_orientation, c.d));
  raw_map_spec s = map_of(orientations);
  s.nrows = 8;
  s.ncols = 5 * int(cases.size()) - 1;
  s.grain = [](int r, int c) { return r < 4 ? 0 : c % 5 == 4 ? -1 : 1 + c / 5; };
  scratch_dir dir;
  dir.write("scan_001.ang", test::raw_map_text(s));

  const struct {
    std::string args;
    int criterion, max_sigma;
  } runs[] = {{"", 1, 29}, {"--csl palumbo-aust ", 2, 29}, {"--csl brandon --max-sigma 7 ", 1, 7}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.args);
    const test::run_result r = test::grains(dir, run.args + "scan_001.ang");
    ASSERT_EQ(0, r.status) << r.err;
    const auto rows = checked_boundaries(dir, run.criterion, run.max_sigma);
    ASSERT_EQ(cases.size(), rows.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const designed& c = cases[k];
      SCOPED_TRACE(c.name);
      const std::vector<std::string>& row = rows.at({1, int(k) + 2});
      EXPECT_EQ("4.000000", row[4]);
      const bool met = run.criterion == 1 ? c.brandon : c.palumbo_aust;
      if (c.sigma > run.max_sigma)
        EXPECT_EQ("0", row[9]) << "a CSL above --max-sigma is not searched";
      else if (met)
        EXPECT_EQ(std::to_string(c.sigma), row[9]);
      else
        EXPECT_NE(std::to_string(c.sigma), row[9]);
    }
  }
}

/// The junction table's rows and the character line of map `number` in a run's output.
struct map_result {
  csv_rows junctions;
  std::map<std::pair<int, int>, std::vector<std::string>> boundaries;
  std::string line;
};

/// Three grains meeting at the middle of a 12 x 12 map: grain 1 above, 2 and 3 below, left
/// and right; or, with corner, grains 1 and 3 in opposite quarters touching at one corner
/// and grain 2 around them; or, with four, one grain in each quarter.
enum class layout { three, corner, four };

raw_map_spec junction_map(const std::vector<dquat>& orientations, layout at) {
  raw_map_spec s = map_of(orientations);
  s.nrows = s.ncols = 12;
  if (at == layout::three)
    s.grain = [](int r, int c) { return r < 6 ? 0 : c < 6 ? 1 : 2; };
  else if (at == layout::four)
    s.grain = [](int r, int c) { return (r < 6 ? 0 : 2) + (c < 6 ? 0 : 1); };
  else
    s.grain = [](int r, int c) { return r < 4 && c < 4 ? 0 : r >= 4 && r < 8 && c >= 4 && c < 8 ? 2 : 1; };
  return s;
}

TEST(Character, JunctionsOfEachKindAndTheSeriesTotals) {
  const dquat& a = reference_orientation;
  const dquat twin1 = turn(60, {1, 1, 1}), twin2 = turn(60, {-1, 1, 1}), twin3 = turn(60, {1, -1, 1});
  // Twins of twins: b = twin of a, c = twin of b on another plane (Sigma 9 to a), e = twin
  // of c (Sigma 27a to a).
  const dquat b = misoriented(a, twin1), c = misoriented(b, twin2), e = misoriented(c, twin3);
  const dquat b_off = misoriented(b, twin2 * turn(7, {1, 2, 4}));  // Sigma 3 seven degrees off
  const dquat low = misoriented(a, turn(12, {1, 1, 1}));  // Sigma 1 to a, 48 degrees from b
  const dquat p = ref::unit({0.2, 0.9, 0.3, -0.2}), q = ref::unit({0.6, -0.1, 0.7, 0.3});

  struct junction_case {
    std::string name;
    raw_map_spec map;
    std::string grains, sigmas, j, rule;  // the row's fields from grains to sigma_rule
  };
  std::vector<junction_case> cases = {
      {"Sigma 3, 9, 3: J3 keeping the rule", junction_map({a, b, c}, layout::three), "3,1,2,3,",
       "3,9,3", "3", "1"},
      {"Sigma 9, 27a, 3: J3 keeping the rule", junction_map({a, c, e}, layout::three),
       "3,1,2,3,", "9,27,3", "3", "1"},
      {"Sigma 3, general, a Sigma 3 seven degrees off: J2", junction_map({a, b, b_off}, layout::three),
       "3,1,2,3,", "3,0,3", "2", ""},
      {"Sigma 1, 3, 19b: J3 breaking the rule", junction_map({a, low, b}, layout::three),
       "3,1,2,3,", "1,3,19", "3", "0"},
      {"four grains", junction_map({a, p, q, b}, layout::four), "4,1,2,3,4", ",,", "", ""},
      {"grains 1 and 3 touch only at the corner: no boundary", junction_map({a, b, c}, layout::corner),
       "3,1,2,3,", "3,,3", "2", ""},
  };
  // Grain 1 of another phase: no Sigma across a phase boundary.
  junction_case phases{"a phase boundary", junction_map({a, b, c}, layout::three), "3,1,2,3,",
                       ",,3", "1", ""};
  phases.map.phase_header = "# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 43\n";
  phases.map.phase = [](int r, int) { return r < 6 ? 1 : 2; };
  cases.push_back(phases);
  // A hexagonal phase: angles and axes, Sigma 1 up to 15 degrees, else 0.
  junction_case hexagonal{"a hexagonal phase", junction_map({a, low, p}, layout::three), "3,1,2,3,",
                          "1,0,0", "1", ""};
  hexagonal.map.phase_header = "# Phase 1\n# Symmetry 62\n";
  cases.push_back(hexagonal);
  junction_case hex_grid{"a hexagonal grid", junction_map({a, b, c}, layout::three), "3,1,2,3,",
                         "3,9,3", "3", "1"};
  hex_grid.map.hexagonal = true;
  cases.push_back(hex_grid);

  scratch_dir dir;
  for (std::size_t k = 0; k < cases.size(); ++k)
    dir.write("scan_00" + std::to_string(k + 1) + ".ang", test::raw_map_text(cases[k].map));
  const test::run_result r = test::grains(dir, "scan_001.ang");
  ASSERT_EQ(0, r.status) << r.err;
  std::vector<std::string> lines;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(2 * cases.size() + 1, lines.size()) << r.out;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const junction_case& c = cases[k];
    SCOPED_TRACE(c.name);
    const std::string n = "00" + std::to_string(k + 1);
    const csv_rows rows = rows_of(dir.read("scan_grains_junctions_" + n + ".csv"), junction_header);
    ASSERT_EQ(1u, rows.size());
    std::string fields;
    for (std::size_t f = 2; f < 12; ++f) fields += (f > 2 ? "," : "") + rows[0][f];
    EXPECT_EQ(c.grains + "," + c.sigmas + "," + c.j + "," + c.rule, fields);
    const std::string triples = c.grains[0] == '3' ? "1" : "0";
    EXPECT_EQ(0u, lines[2 * k + 1].find("scan_" + n + ".ang: " + triples + " triple junctions: "))
        << lines[2 * k + 1];
  }
  // The first map's line whole: its three boundaries are 6 long, two of them Sigma 3.
  EXPECT_EQ(
      "scan_001.ang: 1 triple junctions: J0 0 (0.0000), J1 0 (0.0000), J2 0 (0.0000), J3 1 "
      "(1.0000); 0 junctions of four grains; 0 J3 against the sigma rule; length fractions "
      "Sigma 3 0.6667, special 1.0000 (Brandon, Sigma 1 to 29); wrote "
      "scan_grains_boundaries_001.csv, scan_grains_junctions_001.csv",
      lines[1]);
  // The totals: J1 (the phase boundary, the hexagonal phase), J2 (seven degrees off, the
  // corner), J3 (four, one against the rule), the four grains.
  EXPECT_EQ(
      "scan_001.ang to scan_009.ang, 9 maps: 8 triple junctions: J0 0 (0.0000), J1 2 (0.2500), "
      "J2 2 (0.2500), J3 4 (0.5000); 1 junctions of four grains; 1 J3 against the sigma rule; "
      "length fractions Sigma 3 ",
      lines.back().substr(0, lines.back().find("Sigma 3 ") + 8));

  // The boundary table's empty fields: a phase boundary, a general one; the hexagonal phase.
  const csv_rows phase_rows = rows_of(dir.read("scan_grains_boundaries_007.csv"), boundary_header);
  ASSERT_EQ(3u, phase_rows.size());
  EXPECT_EQ((std::vector<std::string>{"1", "2", "1", "2", "6.000000", "", "", "", "", "", "", "0"}),
            phase_rows[0]);
  EXPECT_EQ("3", phase_rows[2][9]);
  const csv_rows general = rows_of(dir.read("scan_grains_boundaries_003.csv"), boundary_header);
  EXPECT_EQ((std::vector<std::string>{"0", "", "0"}),
            (std::vector<std::string>{general[1][9], general[1][10], general[1][11]}));
  const csv_rows hexagonal_rows = rows_of(dir.read("scan_grains_boundaries_008.csv"), boundary_header);
  ASSERT_EQ(3u, hexagonal_rows.size());
  EXPECT_NEAR(12, std::stod(hexagonal_rows[0][5]), 2e-3);
  EXPECT_EQ(hexagonal_rows[0][5], hexagonal_rows[0][10]) << "sigma 1: the deviation is the angle";
  EXPECT_EQ("1", hexagonal_rows[0][11]);
  // A pair that touches only at a corner has no row.
  const csv_rows corner_rows = rows_of(dir.read("scan_grains_boundaries_006.csv"), boundary_header);
  ASSERT_EQ(2u, corner_rows.size());
  EXPECT_EQ("1", corner_rows[0][0]);
  EXPECT_EQ("2", corner_rows[0][1]);
  EXPECT_EQ("2", corner_rows[1][0]);
  EXPECT_EQ("3", corner_rows[1][1]);
}

}  // namespace
}  // namespace tjmap
