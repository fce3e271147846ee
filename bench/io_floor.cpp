// The input/output floor of a run: the time to read a file once through a 1 MiB buffer and
// the time to write a file of a given size through a 1 MiB buffer, in seconds.
//
//   io_floor READ_FILE WRITE_FILE BYTES     prints "read_seconds write_seconds"
//
// The written file is created or replaced, as a page is; the buffer holds text so that
// nothing in the write path sees an unusual pattern.

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::size_t buffer_size = std::size_t(1) << 20;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int fail(const char* what, const char* path) {
  std::fprintf(stderr, "io_floor: %s: %s: %s\n", path, what, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor READ_FILE WRITE_FILE BYTES\n");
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
  const std::unique_ptr<char[]> buffer(new char[buffer_size]);

  const auto read_start = std::chrono::steady_clock::now();
  const int in = ::open(argv[1], O_RDONLY);
  if (in < 0) return fail("cannot open", argv[1]);
  for (;;) {
    const ssize_t n = ::read(in, buffer.get(), buffer_size);
    if (n < 0) return fail("read failed", argv[1]);
    if (n == 0) break;
  }
  ::close(in);
  const double read_seconds = seconds_since(read_start);

  for (std::size_t i = 0; i < buffer_size; ++i) buffer[i] = (i % 64 == 63) ? '\n' : ' ';
  const auto write_start = std::chrono::steady_clock::now();
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return fail("cannot create", argv[2]);
  for (long long left = bytes; left > 0;) {
    const std::size_t chunk = left < (long long)buffer_size ? std::size_t(left) : buffer_size;
    const ssize_t n = ::write(out, buffer.get(), chunk);
    if (n <= 0) return fail("write failed", argv[2]);
    left -= n;
  }
  if (::close(out) != 0) return fail("close failed", argv[2]);
  const double write_seconds = seconds_since(write_start);

  std::printf("%.6f %.6f\n", read_seconds, write_seconds);
  return 0;
}
