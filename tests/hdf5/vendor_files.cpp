/*
 * Makes small maps in memory and writes them as the HDF5 groups and datasets of three vendors. A
 * grid function fills the coordinates, with_values adds angles, phases and extra columns computed
 * from the point's index, and a writer then lays the columns out under its vendor's paths, number
 * types and angle units. The writers take extras by position, so a map must carry at least the
 * columns its layout reads, in that layout's order.
 */
#include "vendor_files.hpp"

#include <cstdint>

namespace tjmap::test {

namespace {

// Every value follows from the index i, so a reader that swaps or skips points gives angles that
// differ from the expected ones. The map is taken by value and returned with its columns grown by
// n entries, the same n as its coordinates.
map_values with_values(map_values m, long n) {
  for (long i = 0; i < n; ++i) {
    m.phi1.push_back(0.5f + 0.001f * float(i));
    m.Phi.push_back(0.25f + 0.0005f * float(i));
    m.phi2.push_back(1.0f + 0.002f * float(i));
    m.phase.push_back(int(i % 3));
  }
  // Four columns serve every layout: Oxford's writer reads the first three and Bruker's the first.
  m.extras.resize(4);
  for (long i = 0; i < n; ++i) {
    // At most 209 here and 119 in the next column, so both fit the 8 bits of Oxford's bands.
    m.extras[0].push_back(float(10 + i % 200));
    m.extras[1].push_back(float(20 + i % 100));
    m.extras[2].push_back(float(1000 + 7 * (i % 1000)));  // whole: EDAX stores integers
    m.extras[3].push_back(0.5f + 0.25f * float(i % 1000));
  }
  return m;
}

// Converts element by element, dropping any fraction; each value must lie in T's range, as a float
// outside it has no defined integer conversion.
template <typename T>
std::vector<T> as(const std::vector<float>& v) {
  return std::vector<T>(v.begin(), v.end());
}

}  // namespace

map_values square_map(long columns, long rows, double xstep, double ystep, double x0, double y0) {
  map_values m;
  m.columns = columns;
  m.rows = rows;
  m.xstep = xstep;
  m.ystep = ystep;
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < columns; ++c) {
      // The position is computed in double and rounded to float once, so no error builds up along
      // a row.
      m.x.push_back(float(x0 + double(c) * xstep));
      m.y.push_back(float(y0 + double(r) * ystep));
    }
  return with_values(m, columns * rows);
}

map_values hexagonal_map(long columns, long rows, double xstep, double ystep) {
  map_values m;
  m.columns = columns;
  m.rows = rows;
  m.xstep = xstep;
  m.ystep = ystep;
  m.hexagonal = true;
  for (long r = 0; r < rows; ++r) {
    const bool odd = r % 2 == 1;
    for (long c = 0; c < (odd ? columns - 1 : columns); ++c) {
      m.x.push_back(float((odd ? 0.5 * xstep : 0.0) + double(c) * xstep));
      m.y.push_back(float(double(r) * ystep));
    }
  }
  // The point count comes from the coordinates, since columns * rows is too many here: 5 rows of 5
  // and 4 by turns hold 23 points, not 25.
  return with_values(m, long(m.x.size()));
}

void write_oxford(h5_writer& w, const map_values& m) {
  const std::string h = "1/EBSD/Header/", d = "1/EBSD/Data/";
  w.scalar(h + "X Cells", int(m.columns));
  w.scalar(h + "Y Cells", int(m.rows));
  w.scalar(h + "X Step", float(m.xstep));
  w.scalar(h + "Y Step", float(m.ystep));
  // The three angles of a point go side by side, which makes the flat vector an npoints x 3
  // dataset.
  std::vector<float> euler;
  for (long i = 0; i < m.npoints(); ++i)
    euler.insert(euler.end(),
                 {m.phi1[std::size_t(i)], m.Phi[std::size_t(i)], m.phi2[std::size_t(i)]});
  w.values(d + "Euler", euler, {hsize_t(m.npoints()), 3});
  w.values(d + "Phase", std::vector<std::uint8_t>(m.phase.begin(), m.phase.end()));
  w.values(d + "X", m.x);
  w.values(d + "Y", m.y);
  w.values(d + "Band Contrast", as<std::uint8_t>(m.extras[0]));
  w.values(d + "Band Slope", as<std::uint8_t>(m.extras[1]));
  w.values(d + "Mean Angular Deviation", m.extras[2]);
  const std::string p = h + "Phases/";
  w.variable_text(p + "1/Phase Name", "Iron");
  w.scalar(p + "1/Laue Group", 11);
  w.values(p + "1/Lattice Dimensions", std::vector<float>{2.87f, 2.87f, 2.87f});
  // Oxford's cell angles are in radians, 1.5707964 for 90 degrees and 2.0943952 for 120; the other
  // two writers give degrees.
  w.values(p + "1/Lattice Angles", std::vector<float>{1.5707964f, 1.5707964f, 1.5707964f});
  w.variable_text(p + "2/Phase Name", "Zinc");
  w.scalar(p + "2/Laue Group", 9);
  w.values(p + "2/Lattice Dimensions", std::vector<float>{2.66f, 2.66f, 4.95f});
  w.values(p + "2/Lattice Angles", std::vector<float>{1.5707964f, 1.5707964f, 2.0943952f});
}

void write_edax(h5_writer& w, const map_values& m, const std::string& scan, bool other_names) {
  const std::string h = scan + "/EBSD/Header/", d = scan + "/EBSD/Data/";
  w.one(h + "nColumns", int(m.columns));
  w.one(h + "nRows", int(m.rows));
  w.one(h + "Step X", float(m.xstep));
  w.one(h + "Step Y", float(m.ystep));
  w.text(h + "Grid Type", m.hexagonal ? "HexGrid" : "SqrGrid", 8);
  w.values(d + "Phi1", m.phi1);
  w.values(d + "Phi", m.Phi);
  w.values(d + "Phi2", m.phi2);
  // The other names change three datasets, this one and the first two extras; their values stay
  // the same.
  w.values(d + (other_names ? "PhaseData" : "Phase"),
           std::vector<std::int8_t>(m.phase.begin(), m.phase.end()));
  w.values(d + "X Position", m.x);
  w.values(d + "Y Position", m.y);
  w.values(d + (other_names ? "Image Quality" : "IQ"), m.extras[0]);
  w.values(d + (other_names ? "Confidence Index" : "CI"), m.extras[1]);
  w.values(d + "SEM Signal", as<int>(m.extras[2]));
  w.values(d + "Fit", m.extras[3]);
  const char* const names[2] = {"Nickel", "Titanium"};
  const int symmetry[2] = {43, 62};
  const float lattice[2][6] = {{3.52f, 3.52f, 3.52f, 90, 90, 90},
                               {2.95f, 2.95f, 4.68f, 90, 90, 120}};
  const char* const constants[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
  for (int k = 0; k < 2; ++k) {
    const std::string p = h + "Phase/" + std::to_string(k + 1) + "/";
    w.text(p + "MaterialName", names[k]);
    // The symmetry and the lattice constants ask for big-endian file types, so a reader has to let
    // HDF5 convert them to the machine's own order.
    w.one(p + "Symmetry", symmetry[k], H5T_STD_I32BE);
    for (int i = 0; i < 6; ++i)
      w.one(p + "Lattice Constant " + constants[i], lattice[k][i], H5T_IEEE_F32BE);
  }
}

void write_bruker(h5_writer& w, const map_values& m) {
  const std::string h = "Scan 0/EBSD/Header/", d = "Scan 0/EBSD/Data/";
  w.scalar(h + "NCOLS", int(m.columns));
  w.scalar(h + "NROWS", int(m.rows));
  // The steps go out as the doubles they are, where the other two writers narrow them to float.
  w.scalar(h + "XSTEP", m.xstep);
  w.scalar(h + "YSTEP", m.ystep);
  w.text(h + "Grid Type", "isometric");
  w.values(d + "phi1", m.phi1);
  w.values(d + "PHI", m.Phi);
  w.values(d + "phi2", m.phi2);
  w.values(d + "Phase", m.phase);
  w.values(d + "X SAMPLE", m.x);
  w.values(d + "Y SAMPLE", m.y);
  // The first extra column is taken as MAD here, though the same position is Band Contrast for
  // Oxford and IQ for EDAX.
  w.values(d + "MAD", m.extras[0]);
  w.text(h + "Phases/1/Name", "Nickel");
  w.scalar(h + "Phases/1/IT", 225);
  w.values(h + "Phases/1/LatticeConstants", std::vector<float>{3.52f, 3.52f, 3.52f, 90, 90, 90});
  w.text(h + "Phases/2/Name", "Titanium");
  w.scalar(h + "Phases/2/IT", 194);
  w.values(h + "Phases/2/LatticeConstants", std::vector<float>{2.95f, 2.95f, 4.68f, 90, 90, 120});
}

}  // namespace tjmap::test
