// Full-size page speed, run by hand (disabled in the suite; never asserts timing):
//   render_tests --gtest_also_run_disabled_tests --gtest_filter='PageSpeed.*'
// Prints the time to write a 3000 x 3000 page as a ratio to writing the same number of
// bytes through a 1 MiB buffer with ::write, both measured in the same run.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "page_fixture.hpp"

namespace tjmap {
namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Writes n bytes of text lines through a 1 MiB buffer; returns the seconds it took.
double plain_write(const std::string& path, std::uintmax_t n) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  std::vector<char> buffer(std::size_t(1) << 20, 'x');
  for (std::size_t i = 114; i < buffer.size(); i += 115) buffer[i] = '\n';
  while (n > 0) {
    const std::size_t chunk = std::size_t(std::min<std::uintmax_t>(n, buffer.size()));
    if (::write(fd, buffer.data(), chunk) != ssize_t(chunk)) break;
    n -= chunk;
  }
  ::close(fd);
  return seconds_since(start);
}

TEST(PageSpeed, DISABLED_FullPageAgainstPlainWrites) {
  test::page_fixture f;
  f.params.xscale = 0.2f;
  f.params.yscale = 0.2f;
  f.params.xoffset = 20;
  f.params.yoffset = 20;
  f.shape(3000, 3000);
  // 9999 grains in 100-point square patches, angles spread over the whole key.
  for (int g = 1; g <= 9999; ++g)
    f.grain(g, 0.001f * float(g), 0.00031f * float(g % 5000), 0.0007f * float(g));
  for (int r = 1; r <= 3000; ++r)
    for (int c = 1; c <= 3000; ++c)
      f.point(r, c, 1 + ((r - 1) / 30 * 100 + (c - 1) / 30) % 9999, 0.5f * float(c),
              0.4330127f * float(r));
  f.numbered_segments(10000);

  test::scratch_dir dir;
  const std::string page = dir.file("map_speed.ps"), plain = dir.file("plain.txt");
  double best_page = 1e30, best_plain = 1e30;
  std::uintmax_t size = 0;
  for (int round = 0; round < 5; ++round) {
    // Both files are new in every round: replacing a cached 1 GB file costs time of its own.
    auto start = std::chrono::steady_clock::now();
    f.write(page);
    best_page = std::min(best_page, seconds_since(start));
    size = std::filesystem::file_size(page);
    std::filesystem::remove(page);
    best_plain = std::min(best_plain, plain_write(plain, size));
    std::filesystem::remove(plain);
  }
  std::printf("page %ju bytes: %.3f s; plain writes %.3f s; ratio %.2f\n", size, best_page,
              best_plain, best_page / best_plain);
}

}  // namespace
}  // namespace tjmap
