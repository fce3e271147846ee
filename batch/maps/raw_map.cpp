#include "maps/raw_map.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string_view>

#include "maps/data_line.hpp"
#include "maps/map_pieces.hpp"
#include "maps/parallel_for.hpp"
#include "maps/refusal.hpp"
#include "input/free_form_reader.hpp"
#include "input/grid_survey.hpp"
#include "input/line_counts.hpp"
#include "input/map_reader.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"

namespace tjmap {
namespace {

/// The first line of a piece that could not be read, or that lacks the seventh value.
struct line_fault {
  long line = 0;         ///< line number from 1; 0: none
  long long offset = 0;  ///< where the line starts
  data_line what;
};

struct piece_result {
  line_fault bad;       ///< a line that cannot be read (reading stopped there)
  line_fault short_ci;  ///< a line of fewer than seven values while min_ci is given
  float max_angle = 0;
  int min_columns = 1 << 30;
  bool any_blank = false;
};

bool is_unindexed(float a) { return std::fabs(a - unindexed_angle) < 1e-4f; }

/// The read error of the line the fault names: the free-form reader's own message where
/// it reads the line otherwise, else what this reading found there.
[[noreturn]] void fail_at(const raw_map& map, const line_fault& f, long long line_end) {
  if (f.what.lone_cr) {
    count_lines(open_for_reading(map.path), map.path);  // throws its message for the line
    throw io_error(map.path + ": line " + std::to_string(f.line) +
                   ": a carriage return without a line feed after it (old Mac line ends)");
  }
  free_form_reader in(map.path);
  in.resume_at(f.offset, f.line - 1);
  float v[5];
  in.read_reals(v, 5, map_line_values);  // throws for the first five values
  // The free-form reader took the first five: the fault lies further on the line.
  std::vector<char> text;
  read_range(open_for_reading(map.path), map.path, f.offset, std::min(line_end, f.offset + 200),
             text);
  std::string line(text.data(), text.size() - 1);
  line = line.substr(0, line.find_first_of("\r\n"));
  // The value of that column: values are separated by blanks, tabs or a comma.
  std::size_t at = 0, stop = 0;
  for (int column = 1; column <= f.what.bad_column; ++column) {
    at = line.find_first_not_of(" \t", stop);
    if (at != std::string::npos && line[at] == ',' && column > 1)
      at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos) at = line.size();
    stop = std::min(line.size(), line.find_first_of(" \t,", at));
  }
  throw io_error(map.path + ": line " + std::to_string(f.line) + ": expected a number as value " +
                 std::to_string(f.what.bad_column) + ", found '" + line.substr(at, stop - at) +
                 "'");
}

}  // namespace

long line_of_point(const raw_map& map, long i) {
  // The piece that holds the point tells its line, unless blank lines lie in it.
  const auto after =
      std::upper_bound(map.pieces.begin(), map.pieces.end(), i,
                       [](long point, const map_piece& pc) { return point < pc.first_point; });
  if (after == map.pieces.begin()) return 0;
  const map_piece& pc = *(after - 1);
  if (pc.nlines != pc.npoints || i >= pc.first_point + pc.npoints) return 0;
  return pc.first_line + (i - pc.first_point);
}

raw_map read_raw_map(const std::string& path, int nheader, std::optional<float> min_ci,
                     int threads) {
  raw_map map;
  read_raw_map(map, path, nheader, min_ci, threads, nullptr);
  return map;
}

void read_raw_map(raw_map& map, const std::string& path, int nheader, std::optional<float> min_ci,
                  int threads, piece_progress* progress) {
  map.path = path;
  map.nheader = nheader;
  {
    free_form_reader header(path);
    header.skip_lines(nheader);
    map.data_start = header.position();
  }
  const owned_fd fd = open_for_reading(path);
  map.size = file_size(fd);
  if (map.size < 0) throw io_error(path + ": cannot read: not a plain file");
  if (map.data_start == 0 && map.size >= 3) {
    // A byte-order mark before the first data line belongs to no value; the grain map
    // keeps it with the header.
    std::vector<char> start;
    read_range(fd, path, 0, 3, start);
    if (std::string_view(start.data(), 3) == byte_order_mark) map.data_start = 3;
  }
  // Pass 1: the pieces and their lines.
  std::vector<std::vector<char>> buffers;
  bool lone_cr = false;
  const long lines_before = lay_out_pieces(map, fd, nheader, threads, buffers, &lone_cr);
  const long npieces = long(map.pieces.size());
  if (lone_cr) {
    // The line counter tells where, as it does for tjmap.
    count_lines(open_for_reading(path), path, threads);  // throws its message
    throw io_error(path + ": a carriage return without a line feed after it (old Mac line ends)");
  }
  if (progress) progress->laid_out(npieces);

  // Pass 2: every line parsed into its slot (a blank line leaves a hole, closed after).
  const std::size_t slots = std::size_t(lines_before);
  map_points& pts = map.points;
  // Sized without zeroing: each page is first touched by the worker that parses into it,
  // so the kernel's zeroing of a few hundred megabytes is shared out among the workers.
  pts.resize_points(slots);
  constexpr std::uint8_t hole = 2;
  std::vector<piece_result> results(static_cast<std::size_t>(npieces));
  const bool want_ci = min_ci.has_value();
  const float ci_floor = want_ci ? *min_ci : 0.0f;
  parallel_for(npieces, threads, [&](long k, int w) {
    map_piece& pc = map.pieces[std::size_t(k)];
    if (pc.nlines == 0) {
      if (progress) progress->parsed(k, true);
      return;
    }
    std::vector<char>& b = buffers[std::size_t(w)];
    read_range(fd, path, pc.begin, pc.end, b);
    // The piece's tallies are kept here and stored once at its end: pieces side by side in
    // memory are worked on by different threads.
    piece_result r;
    long npoints = 0;
    long long cut_bytes = 0;
    orientation::quat* const q = pts.q.data();
    double* const x = pts.x.data();
    double* const y = pts.y.data();
    std::uint8_t* const phases = pts.phase.data();
    std::uint8_t* const indexed = pts.indexed.data();
    const char* p = b.data();
    const char* const e = b.data() + (pc.end - pc.begin);
    std::size_t slot = std::size_t(pc.first_line - nheader - 1);
    for (long j = 0; j < pc.nlines; ++j, ++slot) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(e - p)));
      const char* const line_end = lf ? lf : e;
      const data_line d = split_data_line(p, line_end, want_ci);
      const long line = pc.first_line + j;
      if (d.kind == data_line::bad) {
        r.bad = {line, pc.begin + (p - b.data()), d};
        break;
      }
      if (d.kind == data_line::blank) {
        indexed[slot] = hole;
        r.any_blank = true;
        p = line_end + 1;
        continue;
      }
      ++npoints;
      cut_bytes += (long long)d.cut;
      r.min_columns = std::min(r.min_columns, d.columns);
      q[slot] = {d.v[0], d.v[1], d.v[2], 0.0f};
      x[slot] = d.xy[0];
      y[slot] = d.xy[1];
      for (int i = 0; i < 3; ++i)
        if (d.v[i] > r.max_angle && !is_unindexed(d.v[i])) r.max_angle = d.v[i];
      std::uint8_t phase = phase_none;
      if (d.columns >= 8) {
        const float f = d.phase;
        phase = d.phase_read && f >= 0 && f < float(phase_none) && f == std::floor(f)
                    ? std::uint8_t(f)
                    : phase_unreadable;
      }
      phases[slot] = phase;
      std::uint8_t in_grain = 1;
      if (want_ci) {
        if (d.columns >= 7 && !d.ci_read) {
          r.bad = {line, pc.begin + (p - b.data()), d};
          r.bad.what.bad_column = 7;
          break;
        }
        if (d.columns < 7) {
          if (r.short_ci.line == 0) r.short_ci = {line, pc.begin + (p - b.data()), d};
          in_grain = 0;
        } else if (d.ci < ci_floor) {
          in_grain = 0;
        }
      }
      indexed[slot] = in_grain;
      p = line_end + 1;
    }
    pc.npoints = npoints;
    pc.cut_bytes = cut_bytes;
    results[std::size_t(k)] = r;
    if (progress) progress->parsed(k, r.bad.line == 0);
  });

  const piece_result* short_ci = nullptr;
  map.min_columns = 0;
  int min_columns = 1 << 30;
  long points_before = 0;
  for (long k = 0; k < npieces; ++k) {
    const piece_result& r = results[std::size_t(k)];
    map_piece& pc = map.pieces[std::size_t(k)];
    if (r.bad.line != 0) fail_at(map, r.bad, pc.end);
    if (!short_ci && r.short_ci.line != 0) short_ci = &r;
    map.max_angle = std::max(map.max_angle, r.max_angle);
    min_columns = std::min(min_columns, r.min_columns);
    map.any_blank = map.any_blank || r.any_blank;
    pc.first_point = points_before;
    points_before += pc.npoints;
  }
  if (points_before > 0) map.min_columns = min_columns;
  if (short_ci)
    throw refusal(path + ": line " + std::to_string(short_ci->short_ci.line) + ": " +
                  std::to_string(short_ci->short_ci.what.columns) +
                  " values: --min-ci needs the confidence index, the seventh value of every "
                  "data line");
  if (map.any_blank) {  // close the holes of the blank lines, in order
    std::size_t to = 0;
    for (std::size_t from = 0; from < slots; ++from) {
      if (pts.indexed[from] == hole) continue;
      pts.move_point(from, to++);
    }
  }
  pts.resize_points(std::size_t(points_before));
}

}  // namespace tjmap
