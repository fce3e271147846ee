#include "maps/piece_reader.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "io/io_error.hpp"

namespace tjmap {

void read_range(const owned_fd& fd, const std::string& path, long long from, long long to,
                std::vector<char>& buffer) {
  const std::size_t n = std::size_t(to - from);
  buffer.resize(n + 1);
  std::size_t done = 0;
  while (done < n) {
    const std::size_t got =
        read_some_at(fd, buffer.data() + done, n - done, from + (long long)done, path);
    if (got == 0) throw io_error(path + ": cannot read: the file became shorter while it was read");
    done += got;
  }
  buffer[n] = '\0';
}

long cut_into_pieces(text_map& map, const owned_fd& fd, int nheader, int threads,
                     std::vector<std::vector<char>>& buffers, long* lone_cr_line) {
  const std::string& path = map.path;
  const long long data_bytes = std::max(0LL, map.size - map.data_start);
  const long npieces = long((data_bytes + piece_size - 1) / piece_size);
  map.pieces.resize(std::size_t(npieces));
  buffers.resize(std::size_t(std::max(threads, 1)));
  // Per piece: the line feeds of the file before the byte its text starts at (told once the
  // pieces are counted), and those of its text before its first lone carriage return.
  std::vector<long> cr_line_feeds(std::size_t(npieces), -1);
  // The lines that start in each nominal piece [start, start + piece_size).
  parallel_for(npieces, threads, [&](long k, int w) {
    map_piece& pc = map.pieces[std::size_t(k)];
    const long long start = map.data_start + k * piece_size;
    const long long stop = std::min(map.size, start + piece_size);
    // A line starts at the data start and after every line feed before the file's end.
    const long long from = k == 0 ? start : start - 1;
    std::vector<char>& b = buffers[std::size_t(w)];
    read_range(fd, path, from, stop - 1, b);
    const char* p = b.data();
    const char* const e = b.data() + (stop - 1 - from);
    long lines = k == 0 ? 1 : 0;
    long long first = k == 0 ? start : -1;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(e - p))))) {
      if (first < 0) first = from + (p - b.data()) + 1;
      ++lines;
      ++p;
    }
    pc.nlines = lines;
    pc.begin = first;
    if (!lone_cr_line) return;
    for (const char* c = b.data();
         (c = static_cast<const char*>(std::memchr(c, '\r', std::size_t(e - c)))); ++c) {
      const long long next = from + (c - b.data()) + 1;  // the byte after it in the file
      if (next >= map.size) break;  // a carriage return at the end of the file ends its line
      char after = c + 1 < e ? c[1] : 0;
      if (c + 1 == e) {
        std::vector<char> one;
        read_range(fd, path, next, next + 1, one);
        after = one[0];
      }
      if (after != '\n') {
        cr_line_feeds[std::size_t(k)] = long(std::count(static_cast<const char*>(b.data()), c, '\n'));
        break;
      }
    }
  });
  long lines_before = 0;
  long long next_begin = map.size;
  for (long k = npieces - 1; k >= 0; --k) {
    map_piece& pc = map.pieces[std::size_t(k)];
    if (pc.begin < 0) pc.begin = next_begin;
    pc.end = next_begin;
    next_begin = pc.begin;
  }
  if (lone_cr_line) *lone_cr_line = 0;
  for (long k = 0; k < npieces; ++k) {
    map_piece& pc = map.pieces[std::size_t(k)];
    pc.first_line = nheader + 1 + lines_before;
    // The text of piece k > 0 starts one byte before the piece, after the line feeds of
    // the header and of the pieces before (the first piece's count holds its first line).
    if (lone_cr_line && *lone_cr_line == 0 && cr_line_feeds[std::size_t(k)] >= 0)
      *lone_cr_line = nheader + (k == 0 ? 0 : lines_before - 1) + cr_line_feeds[std::size_t(k)] + 1;
    lines_before += pc.nlines;
  }
  return lines_before;
}

long number_pieces(text_map& map, long keep) {
  long before = 0;
  for (map_piece& pc : map.pieces) {
    const long n = pc.npoints;
    pc.first_point = std::min(before, keep);
    pc.npoints = std::clamp(keep - before, 0L, n);
    before += n;
  }
  return before;
}

long line_of_point(const text_map& map, long i) {
  // The piece that holds the point tells its line, unless blank lines lie in it.
  const auto after =
      std::upper_bound(map.pieces.begin(), map.pieces.end(), i,
                       [](long point, const map_piece& pc) { return point < pc.first_point; });
  if (after == map.pieces.begin()) return 0;
  const map_piece& pc = *(after - 1);
  if (pc.nlines != pc.npoints || i >= pc.first_point + pc.npoints) return 0;
  return pc.first_line + (i - pc.first_point);
}

}  // namespace tjmap
