#include "input/line_counts.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tjmap {
namespace {

constexpr std::size_t header_window = 100;  // characters of a line looked at for '#'

/// Reads an open file through one bounded buffer, and closes it.
class chunk_reader {
 public:
  chunk_reader(owned_fd fd, const std::string& path)
      : fd_(std::move(fd)),
        path_(path),
        buffer_(std::make_unique_for_overwrite<char[]>(io_buffer_size)) {}

  /// The next piece of the file; empty at its end.
  std::string_view next() {
    return {buffer_.get(), read_some(fd_, buffer_.get(), io_buffer_size, path_)};
  }

  void close() { fd_.close(path_, "cannot close"); }

 private:
  owned_fd fd_;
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

int count_lines(owned_fd fd, const std::string& path) {
  chunk_reader in(std::move(fd), path);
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
  chunk_reader in(open_for_reading(path), path);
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
