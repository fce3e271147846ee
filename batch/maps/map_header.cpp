#include "maps/map_header.hpp"

#include <climits>
#include <memory>

#include "input/free_form_reader.hpp"
#include "input/line_counts.hpp"

namespace tjmap {

long first_lone_cr_line(const owned_fd& fd, const std::string& path, long long size) {
  constexpr std::size_t chunk = 1 << 16;
  const auto buffer = std::make_unique_for_overwrite<char[]>(chunk);
  long line = 1;
  bool after_cr = false;  // the byte before the chunk is a carriage return
  for (long long at = 0; at < size;) {
    const std::size_t got = read_some_at(
        fd, buffer.get(), std::size_t(std::min<long long>(chunk, size - at)), at, path);
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (after_cr && c != '\n') return line;
      if (c == '\n') ++line;
      after_cr = c == '\r';
    }
    at += (long long)got;
  }
  if (after_cr) {  // the last byte looked at: lone unless a line feed or the file's end follows
    char next = '\n';
    if (read_some_at(fd, &next, 1, size, path) == 1 && next != '\n') return line;
  }
  return 0;
}

namespace {

/// The byte at which the line after the first nheader lines of the file at path starts.
long long start_after_lines(const std::string& path, int nheader) {
  free_form_reader header(path);
  header.skip_lines(nheader);
  return header.position();
}

/// tjmap's read error for a carriage return without a line feed in the first bytes of the
/// file at path.
void refuse_lone_cr_before(const std::string& path, long long bytes) {
  const owned_fd fd = open_for_reading(path);
  if (const long line = first_lone_cr_line(fd, path, bytes)) fail_lone_cr(path, line);
}

}  // namespace

void refuse_lone_cr_in_header(const std::string& path, int nheader) {
  refuse_lone_cr_before(path, start_after_lines(path, nheader));
}

map_header read_map_header(const std::string& path) {
  map_header h;
  h.nheader = count_header_lines(path, INT_MAX, [&h](std::string_view line) {
    take_header_line(line, h.grid);
    take_phase_line(line, h.phases);
  });
  h.grid.nheader = h.nheader;
  if (h.phases.empty()) h.phases.push_back({});
  h.data_start = start_after_lines(path, h.nheader);
  refuse_lone_cr_before(path, h.data_start);
  return h;
}

}  // namespace tjmap
