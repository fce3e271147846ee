#include "input/line_counts.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "io_error.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tjmap {
namespace {

constexpr std::size_t buffer_size = std::size_t(1) << 20;
constexpr std::size_t header_window = 100;  // characters of a line looked at for '#'

[[noreturn]] void fail(const std::string& path, const char* what, int error) {
  throw io_error(path + ": " + what + ": " + std::strerror(error));
}

/// Owns an open descriptor and reads it through one bounded buffer.
class chunk_reader {
 public:
  chunk_reader(int fd, const std::string& path)
      : fd_(fd), path_(path), buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {}
  ~chunk_reader() {
    if (fd_ >= 0) ::close(fd_);
  }
  chunk_reader(const chunk_reader&) = delete;
  chunk_reader& operator=(const chunk_reader&) = delete;

  /// The next piece of the file; empty at its end.
  std::string_view next() {
    ssize_t n;
    do n = ::read(fd_, buffer_.get(), buffer_size);
    while (n < 0 && errno == EINTR);
    if (n < 0) fail(path_, "cannot read", errno);
    return {buffer_.get(), std::size_t(n)};
  }

  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(path_, "cannot close", errno);
  }

 private:
  int fd_;
  const std::string& path_;
  std::unique_ptr<char[]> buffer_;
};

/// Number of line feeds in the piece.
long count_line_feeds(std::string_view piece) {
  const char* p = piece.data();
  std::size_t left = piece.size();
  long n = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time into per-byte counts, summed before any of them can pass 255.
  const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  while (left >= 16) {
    const std::size_t rounds = std::min<std::size_t>(left / 16, 255);
    __m128i counts = zero;
    for (std::size_t r = 0; r < rounds; ++r, p += 16)
      counts = _mm_sub_epi8(
          counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
    left -= rounds * 16;
    const __m128i sums = _mm_sad_epu8(counts, zero);
    n += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
  }
#endif
  for (; left > 0; --left) n += (*p++ == '\n');
  return n;
}

int to_count(long n) { return n > 0x7fffffff ? 0x7fffffff : int(n); }

}  // namespace

int open_or_create(const std::string& path) {
  // Opening with O_CREAT creates a missing file and opens an existing one; a directory
  // is refused (EISDIR).
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fail(path, "cannot open or create", errno);
  return fd;
}

int count_lines(int fd, const std::string& path) {
  chunk_reader in(fd, path);
  long lines = 0;
  char last = '\n';
  for (std::string_view piece = in.next(); !piece.empty(); piece = in.next()) {
    lines += count_line_feeds(piece);
    last = piece.back();
  }
  in.close();
  if (last != '\n') ++lines;  // a last line without a line feed
  return to_count(lines);
}

int count_header_lines(const std::string& path, int nlines) {
  if (nlines <= 0) return 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(path, "cannot open", errno);
  chunk_reader in(fd, path);
  int headers = 0;
  std::size_t column = 0;  // characters of the current line seen so far
  bool marked = false;     // the current line's window holds '#'
  for (std::string_view piece = in.next(); !piece.empty(); piece = in.next()) {
    while (!piece.empty()) {
      const std::size_t lf = piece.find('\n');
      const std::string_view part = piece.substr(0, lf);
      if (!marked && column < header_window)
        marked = part.substr(0, header_window - column).find('#') != std::string_view::npos;
      column += part.size();
      if (lf == std::string_view::npos) break;
      if (!marked || ++headers == nlines) {
        in.close();
        return headers;
      }
      column = 0;
      marked = false;
      piece.remove_prefix(lf + 1);
    }
  }
  in.close();
  if (marked) ++headers;  // a last line without a line feed
  return std::min(headers, nlines);
}

}  // namespace tjmap
