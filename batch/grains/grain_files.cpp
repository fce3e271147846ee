#include "grains/grain_files.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <semaphore>

#include "grains/data_line.hpp"
#include "grains/parallel_for.hpp"
#include "io/io_error.hpp"

namespace tjmap {
namespace {

/// The angle as "%10.5f"; an angle that would not fit ten characters (none that qtoe
/// gives) is written as 0.
void put_angle(float v, char* out) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%10.5f", double(v));
  if (n != 10 || !std::isfinite(v)) n = std::snprintf(buf, sizeof buf, "%10.5f", 0.0);
  std::memcpy(out, buf, 10);
}

bool is_blank_line(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p == end || (*p == '\r' && p + 1 == end);
}

void read_exactly(const owned_fd& fd, const std::string& path, long long from, std::size_t n,
                  char* out) {
  std::size_t done = 0;
  while (done < n) {
    const std::size_t got = read_some_at(fd, out + done, n - done, from + (long long)done, path);
    if (got == 0) throw io_error(path + ": cannot read: the file became shorter while it was read");
    done += got;
  }
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// The text of one angle of a grain's angle text, without its leading blanks.
std::string angle_of(const std::vector<char>& texts, std::size_t grain, int i) {
  const char* p = texts.data() + grain * angle_text_width + std::size_t(i) * 10;
  std::size_t b = 0;
  while (b < 10 && p[b] == ' ') ++b;
  return std::string(p + b, 10 - b);
}

}  // namespace

std::vector<char> grain_angle_texts(const reconstruction& r, bool degrees) {
  std::vector<char> texts((r.grains.size() + 1) * angle_text_width);
  for (int i = 0; i < 3; ++i) put_angle(0.0f, texts.data() + 10 * std::size_t(i));
  for (std::size_t g = 0; g < r.grains.size(); ++g) {
    orientation::euler3 e;
    orientation::qtoe(r.grains[g].mean, e);
    if (degrees) orientation::radtod3(e, e);
    char* out = texts.data() + (g + 1) * angle_text_width;
    for (int i = 0; i < 3; ++i) put_angle(e[std::size_t(i)], out + 10 * i);
  }
  return texts;
}

void write_grain_map(const raw_map& map, const std::vector<int>& grain_of,
                     const std::vector<char>& angle_texts, const replacement_file& out,
                     const std::string& out_path, int threads) {
  const owned_fd in = open_for_reading(map.path);
  const char* const what = "cannot write the grain map";
  // Every piece's place in the grain map follows from the bytes, lines and cuts before it.
  const std::size_t npieces = map.pieces.size();
  std::vector<long long> place(npieces + 1);
  place[0] = map.data_start;
  for (std::size_t k = 0; k < npieces; ++k) {
    const map_piece& pc = map.pieces[k];
    place[k + 1] = place[k] + (pc.end - pc.begin) - pc.cut_bytes +
                   (long long)angle_text_width * pc.npoints;
  }
  struct buffers {
    std::vector<char> text, rewritten;
  };
  std::vector<buffers> room(std::size_t(std::max(threads, 1)));
  // Every worker formats its pieces, but at most two write at once: more writers to one
  // file only queue on its lock in the kernel.
  std::counting_semaphore<2> writers(2);
  auto write_piece = [&](const char* data, std::size_t size, long long offset) {
    writers.acquire();
    try {
      write_all_at(out.fd(), data, size, offset, out_path, what);
    } catch (...) {
      writers.release();
      throw;
    }
    writers.release();
  };
  // Item 0 is the header, item k + 1 piece k.
  parallel_for(long(npieces) + 1, threads, [&](long item, int w) {
    buffers& b = room[std::size_t(w)];
    if (item == 0) {
      b.text.resize(std::size_t(map.data_start));
      read_exactly(in, map.path, 0, b.text.size(), b.text.data());
      write_piece(b.text.data(), b.text.size(), 0);
      return;
    }
    const std::size_t k = std::size_t(item - 1);
    const map_piece& pc = map.pieces[k];
    const std::size_t n = std::size_t(pc.end - pc.begin);
    if (n == 0) return;
    b.text.resize(n);
    read_exactly(in, map.path, pc.begin, n, b.text.data());
    b.rewritten.resize(std::size_t(place[k + 1] - place[k]));
    const char* p = b.text.data();
    const char* const e = p + n;
    char* o = b.rewritten.data();
    long point = pc.first_point;
    while (p < e) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(e - p)));
      const char* const line_end = lf ? lf : e;
      const char* const next = lf ? lf + 1 : e;
      if (is_blank_line(p, line_end)) {
        std::memcpy(o, p, std::size_t(next - p));
        o += next - p;
      } else {
        const std::size_t cut = third_value_end(p, line_end);
        const int g = grain_of[std::size_t(point++)];
        std::memcpy(o, angle_texts.data() + std::size_t(g) * angle_text_width, angle_text_width);
        o += angle_text_width;
        std::memcpy(o, p + cut, std::size_t(next - p) - cut);
        o += std::size_t(next - p) - cut;
      }
      p = next;
    }
    write_piece(b.rewritten.data(), std::size_t(o - b.rewritten.data()), place[k]);
  });
}

std::string segment_file_text(const segment_file_header& h, const reconstruction& r) {
  std::string t;
  t += "# Triple-junction segments of " + h.source + " (section " + std::to_string(h.section) +
       ")\n";
  t += "# Options: " + h.options + "\n";
  t += "# Grains: " + std::to_string(r.grains.size()) +
       ", junctions: " + std::to_string(r.junctions.size()) +
       ", segments: " + std::to_string(r.segments.size()) + "\n";
  t += "# Columns: grain1 grain2 end1grain end2grain section length x1 y1 x2 y2\n";
  char line[256];
  for (const segment_record& s : r.segments) {
    std::snprintf(line, sizeof line, "%d %d %d %d %d %.6f %.6f %.6f %.6f %.6f\n", s.grain1,
                  s.grain2, s.end1grain, s.end2grain, h.section, s.length, s.x1, s.y1, s.x2,
                  s.y2);
    t += line;
  }
  return t;
}

std::string grain_table_text(const reconstruction& r, const map_layout& layout,
                             const std::vector<char>& angle_texts) {
  std::string t = "grain,phase,points,area,x,y,phi1,Phi,phi2,spread\n";
  const double cell = double(layout.xstep) * double(layout.ystep);
  for (std::size_t g = 0; g < r.grains.size(); ++g) {
    const grain_record& gr = r.grains[g];
    const int phase = gr.phase >= 0 && std::size_t(gr.phase) < layout.phase_numbers.size()
                          ? layout.phase_numbers[std::size_t(gr.phase)]
                          : gr.phase;
    t += std::to_string(g + 1) + ',' + std::to_string(phase) + ',' + std::to_string(gr.npoints) +
         ',' + fixed(double(gr.npoints) * cell, 6) + ',' + fixed(gr.x, 6) + ',' + fixed(gr.y, 6);
    for (int i = 0; i < 3; ++i) t += ',' + angle_of(angle_texts, g + 1, i);
    t += ',' + fixed(double(gr.spread) * 180.0 / double(orientation::const1), 4) + '\n';
  }
  return t;
}

}  // namespace tjmap
