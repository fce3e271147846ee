// Writes the points of a square-grid ".ang" map (as make_bench_case writes them: ten values a
// line, angles in radians) as an Oxford ".h5oina" file through the HDF5 C library, so that
// tjmap-grains can be timed on the same map from either file.
//
//   h5oina_from_ang MAP.ang OUT.h5oina
//
// The file holds slice "1": Data/Euler (n x 3 float, the angles as the text gives them),
// Phase (uint8, 1), X and Y (float), Band Contrast and Band Slope (uint8, from the image
// quality and the detector signal), Mean Angular Deviation (float, the fit read as degrees,
// stored in radians); Header/X Cells, Y Cells, X Step, Y Step and one phase, Laue group 11.
// Every dataset is contiguous and uncompressed.

#include <hdf5.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void check(long long status, const std::string& what) {
  if (status < 0) throw std::runtime_error("cannot write " + what);
}

template <typename T>
void write(hid_t file, hid_t links, const std::string& name, hid_t type, const std::vector<T>& v,
           std::vector<hsize_t> dims) {
  const hid_t space = dims.empty() ? H5Screate(H5S_SCALAR)
                                   : H5Screate_simple(int(dims.size()), dims.data(), nullptr);
  const hid_t d = H5Dcreate2(file, name.c_str(), type, space, links, H5P_DEFAULT, H5P_DEFAULT);
  check(d, name);
  check(H5Dwrite(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data()), name);
  H5Dclose(d);
  H5Sclose(space);
}

/// The value of a header line "# KEY: VALUE", or "" when the line states another key.
std::string header_value(const std::string& line, const std::string& key) {
  const std::string lead = "# " + key + ":";
  if (line.compare(0, lead.size(), lead) != 0) return "";
  std::size_t at = line.find_first_not_of(" \t", lead.size());
  return at == std::string::npos ? "" : line.substr(at);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: h5oina_from_ang MAP.ang OUT.h5oina\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
    int columns = 0, rows = 0;
    float xstep = 0, ystep = 0;
    std::vector<float> euler, x, y, mad;
    std::vector<std::uint8_t> phase, bc, bs;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line[0] == '#') {
        if (header_value(line, "GRID") == "HexGrid") throw std::runtime_error("a square grid only");
        if (auto v = header_value(line, "NCOLS_ODD"); !v.empty()) columns = std::stoi(v);
        if (auto v = header_value(line, "NROWS"); !v.empty()) rows = std::stoi(v);
        if (auto v = header_value(line, "XSTEP"); !v.empty()) xstep = std::stof(v);
        if (auto v = header_value(line, "YSTEP"); !v.empty()) ystep = std::stof(v);
        continue;
      }
      float v[10];
      const char* p = line.data();
      const char* const end = p + line.size();
      for (float& value : v) {
        while (p < end && *p == ' ') ++p;
        const auto r = std::from_chars(p, end, value);
        if (r.ec != std::errc()) throw std::runtime_error("a line of fewer than ten values");
        p = r.ptr;
      }
      euler.insert(euler.end(), {v[0], v[1], v[2]});
      x.push_back(v[3]);
      y.push_back(v[4]);
      bc.push_back(std::uint8_t(int(v[5]) % 256));
      phase.push_back(1);
      bs.push_back(std::uint8_t(int(v[8]) % 256));
      mad.push_back(v[9] * (3.1415927f / 180.0f));
    }
    const hsize_t n = x.size();
    if (n != hsize_t(columns) * hsize_t(rows))
      throw std::runtime_error("the points are not NCOLS_ODD x NROWS");

    const hid_t file = H5Fcreate(argv[2], H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    check(file, argv[2]);
    const hid_t links = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(links, 1);
    const std::string h = "1/EBSD/Header/", d = "1/EBSD/Data/";
    write(file, links, h + "X Cells", H5T_NATIVE_INT, std::vector<int>{columns}, {});
    write(file, links, h + "Y Cells", H5T_NATIVE_INT, std::vector<int>{rows}, {});
    write(file, links, h + "X Step", H5T_NATIVE_FLOAT, std::vector<float>{xstep}, {});
    write(file, links, h + "Y Step", H5T_NATIVE_FLOAT, std::vector<float>{ystep}, {});
    write(file, links, h + "Phases/1/Laue Group", H5T_NATIVE_INT, std::vector<int>{11}, {});
    write(file, links, h + "Phases/1/Lattice Dimensions", H5T_NATIVE_FLOAT,
          std::vector<float>{3.6f, 3.6f, 3.6f}, {3});
    write(file, links, h + "Phases/1/Lattice Angles", H5T_NATIVE_FLOAT,
          std::vector<float>{1.5707964f, 1.5707964f, 1.5707964f}, {3});
    write(file, links, d + "Euler", H5T_NATIVE_FLOAT, euler, {n, 3});
    write(file, links, d + "Phase", H5T_NATIVE_UCHAR, phase, {n});
    write(file, links, d + "X", H5T_NATIVE_FLOAT, x, {n});
    write(file, links, d + "Y", H5T_NATIVE_FLOAT, y, {n});
    write(file, links, d + "Band Contrast", H5T_NATIVE_UCHAR, bc, {n});
    write(file, links, d + "Band Slope", H5T_NATIVE_UCHAR, bs, {n});
    write(file, links, d + "Mean Angular Deviation", H5T_NATIVE_FLOAT, mad, {n});
    H5Pclose(links);
    check(H5Fclose(file), argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "h5oina_from_ang: %s\n", e.what());
    return 1;
  }
  return 0;
}
