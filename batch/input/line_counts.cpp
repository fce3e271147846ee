#include "input/line_counts.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "input/free_form_reader.hpp"
#include "io/io_error.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {
namespace {

constexpr std::size_t header_window = 100;  // characters of a line looked at for '#'

/// The header lines at the top of a file, taken from its pieces in file order: counted,
/// and each handed to a sink when there is one.
class header_scan {
 public:
  header_scan(int most, const header_line_sink& sink) : most_(most), sink_(sink) {
    if (most_ <= 0) done_ = true;
  }

  /// Whether the header may go on past what was taken so far.
  bool open() const { return !done_; }

  /// Takes the next piece of the file.
  void take(std::string_view piece) {
    if (done_) return;
    if (first_ && piece.starts_with(byte_order_mark)) piece.remove_prefix(byte_order_mark.size());
    first_ = false;
    while (!piece.empty()) {
      const std::size_t lf = piece.find('\n');
      const std::string_view part = piece.substr(0, lf);
      if (!marked_ && column_ < header_window)
        marked_ = part.substr(0, header_window - column_).find('#') != std::string_view::npos;
      if (sink_ && !cut_ && line_.size() < header_line_room) {
        std::string_view kept = part.substr(0, header_line_room - line_.size());
        if (const std::size_t zero = kept.find('\0'); zero != std::string_view::npos) {
          kept = kept.substr(0, zero);
          cut_ = true;
        }
        line_.append(kept);
      }
      column_ += part.size();
      if (lf == std::string_view::npos) return;
      if (!marked_) {
        done_ = true;
        return;
      }
      end_line();
      if (done_) return;
      piece.remove_prefix(lf + 1);
    }
  }

  /// The end of the file: the number of header lines.
  int finish() {
    if (!done_ && marked_) end_line();  // a last line without a line feed
    done_ = true;
    return headers_;
  }

 private:
  void end_line() {
    ++headers_;
    if (sink_) sink_(line_);
    line_.clear();
    column_ = 0;
    marked_ = false;
    cut_ = false;
    if (headers_ == most_) done_ = true;
  }

  const int most_;
  const header_line_sink& sink_;
  std::string line_;        // the current line's first characters, for the sink
  std::size_t column_ = 0;  // characters of the current line seen so far
  int headers_ = 0;
  bool marked_ = false;  // the current line's window holds '#'
  bool cut_ = false;     // the current line held a zero byte: nothing more of it is kept
  bool first_ = true;
  bool done_ = false;
};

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

/// What a piece of a file holds: its line feeds, and where its first carriage return
/// with a byte other than a line feed after it is (a CR as the piece's last byte is
/// left to the caller, who sees the next piece).
struct piece_lines {
  long line_feeds = 0;
  std::size_t lone_cr = std::string_view::npos;
};

/// Where the first lone carriage return of the piece is, and the line feeds before it;
/// the slow, exact search once one is known to be there.
piece_lines find_lone_cr(std::string_view piece) {
  piece_lines found;
  for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
    if (piece[i] == '\r' && piece[i + 1] != '\n') {
      found.lone_cr = i;
      return found;
    }
    found.line_feeds += (piece[i] == '\n');
  }
  return found;
}

/// Whether [from, to) holds a carriage return with a byte other than a line feed after
/// it; the byte after `to` is looked at when it is before `end`.
bool holds_lone_cr(const char* from, const char* to, const char* end) {
  const char* c = from;
#if defined(__SSE2__)
  // Each byte beside the byte after it, sixteen at a time.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  __m128i lone = _mm_setzero_si128();
  for (; to - c >= 16 && end - c > 16; c += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 1));
    lone =
        _mm_or_si128(lone, _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(here, cr)));
  }
  if (_mm_movemask_epi8(lone) != 0) return true;
#endif
  for (; c < to; ++c)
    if (*c == '\r' && c + 1 < end && c[1] != '\n') return true;
  return false;
}

/// The line feeds of the piece and its first lone carriage return, if any.
piece_lines count_piece(std::string_view piece) {
  const char* p = piece.data();
  std::size_t left = piece.size();
  piece_lines counted;
#if defined(__SSE2__)
  // Sixteen bytes at a time into per-byte counts, summed before any of them can pass 255.
  // Carriage returns are only noted on the way; a block that holds one (every block of a
  // CR LF file) is searched for a lone one after it.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  while (left >= 16) {
    const std::size_t rounds = std::min<std::size_t>(left / 16, 255);
    const char* const block = p;
    __m128i counts = zero, crs = zero;
    for (std::size_t r = 0; r < rounds; ++r, p += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));
      crs = _mm_or_si128(crs, _mm_cmpeq_epi8(bytes, cr));
    }
    left -= rounds * 16;
    const __m128i sums = _mm_sad_epu8(counts, zero);
    counted.line_feeds +=
        _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    if (_mm_movemask_epi8(crs) != 0 && holds_lone_cr(block, p, piece.data() + piece.size()))
      return find_lone_cr(piece);
  }
#endif
  for (; left > 0; --left, ++p) {
    counted.line_feeds += (*p == '\n');
    if (*p == '\r' && left > 1 && p[1] != '\n') return find_lone_cr(piece);
  }
  return counted;
}

int to_count(long n) { return n > 0x7fffffff ? 0x7fffffff : int(n); }

/// What a stretch of a file holds: its line feeds (up to its first lone carriage return,
/// if it has one), where that carriage return is, and its first and last bytes.
struct stretch_lines {
  long line_feeds = 0;
  long long lone_cr = -1;  // offset in the file; -1: none inside the stretch
  char first = '\n', last = '\n';
  std::exception_ptr failure;  // a read that failed, before any lone carriage return
};

/// Counts the bytes [from, to) of the file, read through its own buffer.
stretch_lines count_stretch(const owned_fd& fd, const std::string& path, long long from,
                            long long to, header_scan* header) {
  stretch_lines counted;
  try {
    auto buffer = std::make_unique_for_overwrite<char[]>(io_buffer_size);
    bool first = true;
    for (long long at = from; at < to;) {
      const std::size_t want = std::size_t(std::min<long long>(to - at, io_buffer_size));
      const std::size_t n = read_some_at(fd, buffer.get(), want, at, path);
      if (n == 0) break;
      const std::string_view piece(buffer.get(), n);
      if (header) header->take(piece);
      if (first) counted.first = piece.front();
      if (!first && counted.last == '\r' && piece.front() != '\n') {
        counted.lone_cr = at - 1;
        return counted;
      }
      first = false;
      const piece_lines here = count_piece(piece);
      counted.line_feeds += here.line_feeds;
      if (here.lone_cr != std::string_view::npos) {
        counted.lone_cr = at + static_cast<long long>(here.lone_cr);
        return counted;
      }
      counted.last = piece.back();
      at += static_cast<long long>(n);
    }
  } catch (...) {
    counted.failure = std::current_exception();
  }
  return counted;
}

/// Bytes of a file below which its lines are counted on the calling thread only, and the
/// least each thread counts.
constexpr long long parallel_count_bytes = 16 << 20;
constexpr long long bytes_per_counting_thread = 8 << 20;

}  // namespace

void fail_lone_cr(const std::string& path, long line) {
  throw io_error(path + ": line " + std::to_string(line) +
                 ": a carriage return without a line feed after it (old Mac line ends); "
                 "lines must end in a line feed, or CR LF");
}

file_lines count_file_lines(owned_fd fd, const std::string& path, int threads,
                            const header_line_sink& header_line) {
  header_scan header(0x7fffffff, header_line);
  long lines = 0;
  char last = '\n';
  bool only_mark = false;  // so far the file holds a byte-order mark and nothing else
  bool first = true;
  const long long size = threads > 1 ? file_size(fd) : -1;
  if (size >= parallel_count_bytes) {
    // The file's first `size` bytes in stretches on threads, put together in file order:
    // the same count and the same first lone carriage return as the reading below. The
    // header is taken from the first stretch, on its thread. Every stretch is counted on a
    // worker while this thread waits: counted here as well, the stretch slowed the reading
    // that follows on this thread (a full-size map's run took about 1.3 times as long).
    const int n = int(std::min<long long>(threads, size / bytes_per_counting_thread));
    std::vector<stretch_lines> stretches(static_cast<std::size_t>(n));
    {
      task_group counters;
      for (int i = 0; i < n; ++i)
        counters.start([&, i] {
          stretches[std::size_t(i)] =
              count_stretch(fd, path, size * i / n, size * (i + 1) / n, i == 0 ? &header : nullptr);
        });
    }
    for (const stretch_lines& s : stretches) {
      if (!first && last == '\r' && s.first != '\n') fail_lone_cr(path, lines + 1);
      if (s.failure) std::rethrow_exception(s.failure);
      if (s.lone_cr >= 0) fail_lone_cr(path, lines + s.line_feeds + 1);
      lines += s.line_feeds;
      last = s.last;
      first = false;
    }
    // A header longer than the first stretch goes on through the others, read again.
    if (header.open() && n > 1) {
      auto buffer = std::make_unique_for_overwrite<char[]>(io_buffer_size);
      for (long long at = size / n; at < size && header.open();) {
        const std::size_t want = std::size_t(std::min<long long>(size - at, io_buffer_size));
        const std::size_t got = read_some_at(fd, buffer.get(), want, at, path);
        if (got == 0) break;
        header.take({buffer.get(), got});
        at += static_cast<long long>(got);
      }
    }
    if (::lseek(fd.get(), off_t(size), SEEK_SET) < 0)
      throw_file_failure(path, "cannot read", errno);
  }
  chunk_reader in(std::move(fd), path);
  for (std::string_view piece = in.next(); !piece.empty(); piece = in.next()) {
    if (last == '\r' && piece.front() != '\n') fail_lone_cr(path, lines + 1);
    if (first)
      only_mark = piece == byte_order_mark;
    else
      only_mark = false;
    first = false;
    header.take(piece);
    const piece_lines counted = count_piece(piece);
    if (counted.lone_cr != std::string_view::npos)
      fail_lone_cr(path, lines + counted.line_feeds + 1);
    lines += counted.line_feeds;
    last = piece.back();
  }
  in.close();
  if (last != '\n' && !only_mark) ++lines;  // a last line without a line feed
  file_lines counted;
  counted.lines = to_count(lines);
  counted.header_lines = std::min(header.finish(), counted.lines);
  return counted;
}

int count_lines(owned_fd fd, const std::string& path, int threads) {
  return count_file_lines(std::move(fd), path, threads).lines;
}

int count_header_lines(const std::string& path, int nlines, const header_line_sink& header_line) {
  if (nlines <= 0) return 0;
  chunk_reader in(open_for_reading(path), path);
  header_scan header(nlines, header_line);
  for (std::string_view piece = in.next(); !piece.empty() && header.open(); piece = in.next())
    header.take(piece);
  in.close();
  return header.finish();
}

}  // namespace tjmap
