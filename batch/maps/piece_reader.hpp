#pragma once
// The data lines of a text map read into memory on threads, in the same two passes for
// every text format: the file is cut into pieces of about a buffer's size at line
// boundaries and the lines of each piece counted, then every piece is parsed by one
// worker straight into the point arrays at its lines' places; last, the places of the
// lines that hold no point are closed up. A format supplies only how one line is taken:
// what kind of line it is, and where its values go.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "threads/parallel_for.hpp"
#include "maps/piece_progress.hpp"
#include "maps/text_map.hpp"

namespace tjmap {

/// Nominal bytes of a piece.
inline constexpr long long piece_size = (long long)io_buffer_size;

/// Reads [from, to) of the file into buffer, followed by a NUL that ends the last line's
/// last value for the number scan. Failure: "PATH: cannot read: ...".
void read_range(const owned_fd& fd, const std::string& path, long long from, long long to,
                std::vector<char>& buffer);

/// Cuts [map.data_start, map.size) of the open file into map.pieces on `threads` threads
/// (buffers: one per thread, reused after): each piece's byte range, its lines and the
/// number of its first line (the data's first is nheader + 1). Returns the lines in all.
/// With lone_cr_line, tells the line of the first carriage return without a line feed
/// after it in the data (one at the very end of the file ends its line), 0 for none.
long cut_into_pieces(text_map& map, const owned_fd& fd, int nheader, int threads,
                     std::vector<std::vector<char>>& buffers, long* lone_cr_line);

/// What a format made of one line.
enum class line_kind : std::uint8_t {
  point,    ///< its values are stored at its place
  blank,    ///< no values: its place is closed up
  damaged,  ///< a line the format keeps count of but cannot read: its place holds no point
  stop,     ///< the piece's reading stops here (the format keeps why)
};

/// Marks in points.indexed of the places that hold no point.
inline constexpr std::uint8_t blank_place = 2;
inline constexpr std::uint8_t damaged_place = 3;

/// Where one line of a piece lies, for the format's messages.
struct line_place {
  std::size_t slot;  ///< its place in the point arrays
  long line;         ///< its line number, from 1
  long long offset;  ///< its first byte in the file
  /// The file's last line, without a line feed: where its values end before they should,
  /// it is what is left of a line cut off, which every format leaves out of the points
  /// (counting it as a damaged line, so that a grain map can rewrite it).
  bool unterminated;
};

/// Pass 2: every piece of the map parsed on `threads` threads (buffers as for
/// cut_into_pieces), each line given to format.take(line, line_end, place, tally), which
/// returns its line_kind and, for a point, stores the point's values at place.slot and
/// adds the bytes up to the end of its third angle to cut. A piece's tally (a
/// Format::tally, made fresh for each piece) is kept, and returned in piece order. The
/// point arrays must be sized to the lines of the pieces. With progress, each piece is
/// told parsed as it is (not ok when its reading stopped).
template <class Format>
std::vector<typename Format::tally> parse_pieces(text_map& map, const owned_fd& fd, int threads,
                                                 std::vector<std::vector<char>>& buffers,
                                                 Format& format,
                                                 piece_progress* progress = nullptr) {
  using tally_t = typename Format::tally;
  const long npieces = long(map.pieces.size());
  std::vector<tally_t> tallies(static_cast<std::size_t>(npieces));
  std::uint8_t* const indexed = map.points.indexed.data();
  std::atomic<bool> any_blank{false};
  parallel_for(npieces, threads, [&](long k, int w) {
    map_piece& pc = map.pieces[std::size_t(k)];
    if (pc.nlines == 0) {
      if (progress) progress->parsed(k, true);
      return;
    }
    std::vector<char>& b = buffers[std::size_t(w)];
    read_range(fd, map.path, pc.begin, pc.end, b);
    // The piece's tallies are kept here and stored once at its end: pieces side by side in
    // memory are worked on by different threads.
    tally_t t;
    long npoints = 0;
    long long cut_bytes = 0;
    bool stopped = false;
    const char* p = b.data();
    const char* const e = b.data() + (pc.end - pc.begin);
    bool blank = false;
    std::size_t slot = std::size_t(pc.first_line - map.nheader - 1);
    for (long j = 0; j < pc.nlines; ++j, ++slot) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(e - p)));
      const char* const line_end = lf ? lf : e;
      std::size_t cut = 0;
      const line_place place{slot, pc.first_line + j, pc.begin + (p - b.data()),
                             !lf && pc.end == map.size};
      const line_kind kind = format.take(p, line_end, place, cut, t);
      if (kind == line_kind::stop) {
        stopped = true;
        break;
      }
      if (kind == line_kind::blank) {
        indexed[slot] = blank_place;
        blank = true;
      } else {
        if (kind == line_kind::damaged) indexed[slot] = damaged_place;
        ++npoints;
        cut_bytes += (long long)cut;
      }
      p = line_end + 1;
    }
    pc.npoints = npoints;
    pc.cut_bytes = cut_bytes;
    tallies[std::size_t(k)] = std::move(t);
    if (blank) any_blank = true;
    if (progress) progress->parsed(k, !stopped);
  });
  map.any_blank = any_blank;
  return tallies;
}

/// The pieces' first points once the first `keep` points are all that is kept (their
/// npoints cut to match); returns the points of the pieces in all, before the cut.
long number_pieces(text_map& map, long keep);

/// Closes up the places of blank lines in the point arrays, in order, keeping the first
/// `keep` points (damaged places count as points), and sizes the arrays to them.
/// move_columns(from, to) moves a format's own columns along with each point.
template <class MoveColumns>
void close_places(text_map& map, long keep, MoveColumns&& move_columns) {
  map_points& pts = map.points;
  const std::size_t slots = std::size_t(pts.npoints());
  std::size_t to = 0;
  if (map.any_blank || std::size_t(keep) < slots) {
    long seen = 0;
    for (std::size_t from = 0; from < slots && seen < keep; ++from) {
      if (pts.indexed[from] == blank_place) continue;
      ++seen;
      if (to != from) {
        pts.move_point(from, to);
        move_columns(from, to);
      }
      ++to;
    }
  } else {
    to = slots;
  }
  pts.resize_points(to);
}

}  // namespace tjmap
