// The input/output floor of a run: the time to read a file once through a 1 MiB buffer and
// the time to write a file of a given size through a 1 MiB buffer, in seconds.
//
//   io_floor READ_FILE WRITE_FILE BYTES     prints "read_seconds write_seconds"
//   io_floor --series READ_LIST WRITE_DIR SIZE_LIST
//
// The written file is created or replaced, as a page is; the buffer holds text so that
// nothing in the write path sees an unusual pattern. With --series, every file named in
// READ_LIST (a path a line) is read in turn, and a file of each size in SIZE_LIST (a size
// a line) is written in turn as WRITE_DIR/floor_K, on one thread as the single form does:
// the floor of a run that reads a series of sections and writes a file per size.

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t buffer_size = std::size_t(1) << 20;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int fail(const char* what, const char* path) {
  std::fprintf(stderr, "io_floor: %s: %s: %s\n", path, what, std::strerror(errno));
  return 1;
}

/// Reads the file through the buffer; false (told) when it cannot be read.
bool read_file(const char* path, char* buffer) {
  const int in = ::open(path, O_RDONLY);
  if (in < 0) return fail("cannot open", path), false;
  for (;;) {
    const ssize_t n = ::read(in, buffer, buffer_size);
    if (n < 0) return fail("read failed", path), false;
    if (n == 0) break;
  }
  ::close(in);
  return true;
}

/// Writes bytes of the buffer's text into a new file; false (told) when it cannot.
bool write_file(const char* path, long long bytes, const char* buffer) {
  const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return fail("cannot create", path), false;
  for (long long left = bytes; left > 0;) {
    const std::size_t chunk = left < (long long)buffer_size ? std::size_t(left) : buffer_size;
    const ssize_t n = ::write(out, buffer, chunk);
    if (n <= 0) return fail("write failed", path), false;
    left -= n;
  }
  if (::close(out) != 0) return fail("close failed", path), false;
  return true;
}

void fill_text(char* buffer) {
  for (std::size_t i = 0; i < buffer_size; ++i) buffer[i] = (i % 64 == 63) ? '\n' : ' ';
}

int series_floor(const char* read_list, const std::string& write_dir, const char* size_list,
                 char* buffer) {
  std::vector<std::string> reads;
  std::vector<long long> sizes;
  {
    std::ifstream in(read_list);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) reads.push_back(line);
    std::ifstream sizes_in(size_list);
    for (long long n; sizes_in >> n;) sizes.push_back(n);
  }
  const auto read_start = std::chrono::steady_clock::now();
  for (const std::string& path : reads)
    if (!read_file(path.c_str(), buffer)) return 1;
  const double read_seconds = seconds_since(read_start);
  fill_text(buffer);
  const auto write_start = std::chrono::steady_clock::now();
  for (std::size_t k = 0; k < sizes.size(); ++k)
    if (!write_file((write_dir + "/floor_" + std::to_string(k)).c_str(), sizes[k], buffer)) return 1;
  const double write_seconds = seconds_since(write_start);
  std::printf("%.6f %.6f\n", read_seconds, write_seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<char[]> buffer(new char[buffer_size]);
  if (argc == 5 && std::string_view(argv[1]) == "--series")
    return series_floor(argv[2], argv[3], argv[4], buffer.get());
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor READ_FILE WRITE_FILE BYTES\n"
                         "       io_floor --series READ_LIST WRITE_DIR SIZE_LIST\n");
    return 2;
  }
  long long bytes = 0;
  const std::string_view size_text = argv[3];
  if (std::from_chars(size_text.data(), size_text.data() + size_text.size(), bytes).ec !=
          std::errc{} ||
      bytes < 0) {
    std::fprintf(stderr, "io_floor: BYTES must be a non-negative integer\n");
    return 2;
  }
  const auto read_start = std::chrono::steady_clock::now();
  if (!read_file(argv[1], buffer.get())) return 1;
  const double read_seconds = seconds_since(read_start);

  fill_text(buffer.get());
  const auto write_start = std::chrono::steady_clock::now();
  if (!write_file(argv[2], bytes, buffer.get())) return 1;
  const double write_seconds = seconds_since(write_start);

  std::printf("%.6f %.6f\n", read_seconds, write_seconds);
  return 0;
}
