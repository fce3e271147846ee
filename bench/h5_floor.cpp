// The input/output floor of tjmap-grains on an HDF5 map: the time to read every dataset of a
// scan's EBSD/Data group once, whole, as it is stored (no conversion), through the HDF5 C
// library; and the time to write files of the sizes given, one after another, each through
// a 1 MiB buffer. In seconds.
//
//   h5_floor MAP.h5 SCAN WRITE_FILE BYTES...     prints "read_seconds write_seconds"

#include <fcntl.h>
#include <hdf5.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t buffer_size = std::size_t(1) << 20;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Reads every dataset of the group whole, as stored; false when one cannot be read.
bool read_group(hid_t file, const std::string& group, std::vector<char>& buffer) {
  const hid_t g = H5Gopen2(file, group.c_str(), H5P_DEFAULT);
  if (g < 0) return false;
  H5G_info_t info{};
  H5Gget_info(g, &info);
  bool ok = true;
  for (hsize_t i = 0; i < info.nlinks && ok; ++i) {
    char name[256];
    H5Lget_name_by_idx(g, ".", H5_INDEX_NAME, H5_ITER_INC, i, name, sizeof name, H5P_DEFAULT);
    const hid_t d = H5Dopen2(g, name, H5P_DEFAULT);
    if (d < 0) continue;  // a group
    const hid_t type = H5Dget_type(d), space = H5Dget_space(d);
    buffer.resize(std::size_t(H5Sget_simple_extent_npoints(space)) * H5Tget_size(type));
    ok = H5Dread(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data()) >= 0;
    H5Sclose(space);
    H5Tclose(type);
    H5Dclose(d);
  }
  H5Gclose(g);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: h5_floor MAP.h5 SCAN WRITE_FILE BYTES...\n");
    return 2;
  }
  std::vector<long long> sizes;
  for (int i = 4; i < argc; ++i) {
    long long bytes = 0;
    const std::string_view s = argv[i];
    if (std::from_chars(s.data(), s.data() + s.size(), bytes).ec != std::errc{} || bytes < 0) {
      std::fprintf(stderr, "h5_floor: BYTES must be non-negative integers\n");
      return 2;
    }
    sizes.push_back(bytes);
  }

  std::vector<char> buffer;
  const auto read_start = std::chrono::steady_clock::now();
  const hid_t file = H5Fopen(argv[1], H5F_ACC_RDONLY, H5P_DEFAULT);
  if (file < 0 || !read_group(file, std::string(argv[2]) + "/EBSD/Data", buffer)) {
    std::fprintf(stderr, "h5_floor: %s: cannot read its datasets\n", argv[1]);
    return 1;
  }
  H5Fclose(file);
  const double read_seconds = seconds_since(read_start);

  std::vector<char> text(buffer_size);
  for (std::size_t i = 0; i < buffer_size; ++i) text[i] = (i % 64 == 63) ? '\n' : ' ';
  const auto write_start = std::chrono::steady_clock::now();
  for (const long long bytes : sizes) {
    const int out = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
      std::perror(argv[3]);
      return 1;
    }
    for (long long left = bytes; left > 0;) {
      const std::size_t chunk = left < (long long)buffer_size ? std::size_t(left) : buffer_size;
      const ssize_t n = ::write(out, text.data(), chunk);
      if (n <= 0) {
        std::perror(argv[3]);
        return 1;
      }
      left -= n;
    }
    if (::close(out) != 0) {
      std::perror(argv[3]);
      return 1;
    }
  }
  const double write_seconds = seconds_since(write_start);
  std::printf("%.6f %.6f\n", read_seconds, write_seconds);
  return 0;
}
