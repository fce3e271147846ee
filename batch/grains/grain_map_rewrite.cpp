#include "grains/grain_map_rewrite.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>

#include "grains/early_handoff.hpp"
#include "grains/row_padding.hpp"
#include "maps/data_line.hpp"
#include "threads/parallel_for.hpp"
#include "io/io_error.hpp"
#include "io/mapped_file.hpp"
#include "io/ordered_ring.hpp"
#include "threads/progress_gate.hpp"

namespace tjmap {
namespace {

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


/// Calls data(line, line_end, next) for every data line of the piece [p, e) and
/// blank(line, next) for every blank one, in order.
template <class Data, class Blank>
void each_line(const char* p, const char* const e, Data&& data, Blank&& blank) {
  while (p < e) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(e - p)));
    const char* const line_end = lf ? lf : e;
    const char* const next = lf ? lf + 1 : e;
    if (is_blank_line(p, line_end))
      blank(p, next);
    else
      data(p, line_end, next);
    p = next;
  }
}

/// The grain of point i: grain_of[i], or 0 (the text 0 0 0) where there are no grains yet,
/// and for the lines after the points of a map cut short (its last row, a line cut off).
int grain_at(const std::vector<int>* grain_of, long i) {
  return grain_of && std::size_t(i) < grain_of->size() ? (*grain_of)[std::size_t(i)] : 0;
}

/// Rewrites the lines of one piece of the map (its text in [p, e)) into out, which has
/// room for them (and for the padding points given, which follow their points' lines);
/// returns the bytes written.
std::size_t rewrite_piece(const char* p, const char* const e, long point,
                          const std::vector<int>* grain_of, const std::vector<char>& angle_texts,
                          char* const out, const odd_row_pads* pads = nullptr) {
  char* o = out;
  std::size_t pad = 0;
  if (pads)
    pad = std::size_t(std::lower_bound(pads->after.begin(), pads->after.end(), point) -
                      pads->after.begin());
  each_line(
      p, e,
      [&](const char* line, const char* line_end, const char* next) {
        const std::size_t cut = third_value_end(line, line_end);
        const int g = grain_at(grain_of, point);
        std::memcpy(o, angle_texts.data() + std::size_t(g) * angle_text_width, angle_text_width);
        o += angle_text_width;
        std::memcpy(o, line + cut, std::size_t(next - line) - cut);
        o += std::size_t(next - line) - cut;
        if (pads && pad < pads->after.size() && pads->after[pad] == point) {
          o = put_pad_line(o, {angle_texts.data(), angle_text_width}, line + cut, next,
                           pads->x[pad]);
          ++pad;
        }
        ++point;
      },
      [&](const char* line, const char* next) {
        std::memcpy(o, line, std::size_t(next - line));
        o += next - line;
      });
  return std::size_t(o - out);
}

/// Writes over the angle texts of one piece's lines, rewritten before, in out (the
/// rewritten piece): each data line's first angle_text_width bytes become its grain's
/// text. Returns the bytes of the rewritten piece.
std::size_t rewrite_angles(const char* p, const char* const e, long point,
                           const std::vector<int>& grain_of, const std::vector<char>& angle_texts,
                           char* const out) {
  std::size_t o = 0;
  each_line(
      p, e,
      [&](const char* line, const char* line_end, const char* next) {
        const int g = grain_at(&grain_of, point++);
        if (g != 0)
          std::memcpy(out + o, angle_texts.data() + std::size_t(g) * angle_text_width,
                      angle_text_width);
        o += angle_text_width + (std::size_t(next - line) - third_value_end(line, line_end));
      },
      [&](const char* line, const char* next) { o += std::size_t(next - line); });
  return o;
}

/// Bytes of a piece once rewritten: each data line's text up to its third angle becomes
/// the angles' fixed width.
std::size_t rewritten_size(const map_piece& pc) {
  return std::size_t(pc.end - pc.begin) - std::size_t(pc.cut_bytes) +
         angle_text_width * std::size_t(pc.npoints);
}

}  // namespace

struct grain_handoff : early_handoff {};

namespace {

/// write_grain_map, with the text of grain 0 for every point when grain_of is null, and,
/// with progress, each piece taken only once it is parsed.
void write_pieces(const text_map& map, const std::vector<int>* grain_of,
                  const std::vector<char>& angle_texts, const replacement_file& out, int threads,
                  piece_progress* progress = nullptr, grain_handoff* handoff = nullptr,
                  const odd_row_pads* pads = nullptr) {
  const std::string& out_path = out.path();
  const owned_fd in = open_for_reading(map.path);
  const char* const what = "cannot write the grain map";
  const long npieces = long(map.pieces.size());
  std::vector<char> header(std::size_t(map.data_start));
  read_exactly(in, map.path, 0, header.size(), header.data());
  if (pads && pads->ncols_odd > 0) {
    // The header tells the odd rows' length with their padding points.
    const std::string told =
        header_with_ncols_odd({header.data(), header.size()}, pads->ncols_odd);
    header.assign(told.begin(), told.end());
  }
  // Everything is written in file order; a name written in place (a device, a pipe) takes
  // the bytes as they come.
  auto put = [&](const char* data, std::size_t size, long long place) {
    if (out.in_place())
      write_all(out.fd(), data, size, out_path, what);
    else
      write_all_at(out.fd(), data, size, place, out_path, what);
  };
  put(header.data(), header.size(), 0);

  // The pieces are rewritten by workers and written by this thread in file order.
  long long place = map.data_start;
  run_ordered_ring(
      npieces, threads,
      [&](long k, std::vector<char>& text, std::vector<char>& rewritten) {
        if (progress && !progress->wait_parsed(k)) throw reading_stopped{};
        const map_piece& pc = map.pieces[std::size_t(k)];
        const std::size_t n = std::size_t(pc.end - pc.begin);
        text.resize(n);
        read_exactly(in, map.path, pc.begin, n, text.data());
        std::size_t room = n - std::size_t(pc.cut_bytes) + angle_text_width * std::size_t(pc.npoints);
        if (pads) room = 2 * room + 34 * std::size_t(pc.nlines);  // a padding line per line at most
        rewritten.resize(room);
        const std::vector<int>* grains = grain_of;
        const std::vector<char>* texts = &angle_texts;
        if (handoff) {
          grains = handoff->grain_of.load(std::memory_order_acquire);
          if (grains) texts = handoff->texts;
          handoff->placeholder[std::size_t(k)] = grains == nullptr;
        }
        // Without grains no point is looked up (the reader may be numbering them still).
        return rewrite_piece(text.data(), text.data() + n, grains ? pc.first_point : 0, grains,
                             *texts, rewritten.data(), pads);
      },
      [&](long k, const char* data, std::size_t size) {
        put(data, size, place);
        place += (long long)size;
        if (handoff) handoff->written.publish(k + 1);
      });
}

}  // namespace

void write_grain_map(const text_map& map, const std::vector<int>& grain_of,
                     const std::vector<char>& angle_texts, const replacement_file& out,
                     int threads) {
  write_pieces(map, &grain_of, angle_texts, out, threads);
}

void write_padded_grain_map(const text_map& map, const odd_row_pads& pads,
                            const std::vector<int>& grain_of,
                            const std::vector<char>& angle_texts, const replacement_file& out,
                            int threads) {
  write_pieces(map, &grain_of, angle_texts, out, threads, nullptr, nullptr, &pads);
}

grain_map_writer::grain_map_writer(const text_map& map, const replacement_file& out, int threads,
                                   piece_progress* progress)
    : map_(map), out_(out), threads_(threads), progress_(progress) {
  if (out.in_place()) return;  // a device or a pipe takes its bytes once, in order
  handoff_ = std::make_unique<grain_handoff>();
  early_ = std::make_unique<task_group>();
  early_->start([this] {
    try {
      if (!progress_ || progress_->wait_pieces_cut()) {
        handoff_->placeholder.assign(map_.pieces.size(), 1);
        // A few workers: the reading and the reconstruction have the other CPUs meanwhile.
        write_pieces(map_, nullptr, placeholder_texts(), out_, std::min(threads_, early_workers),
                     progress_, handoff_.get());
      }
    } catch (const reading_stopped&) {
    } catch (...) {
      early_failure_ = std::current_exception();
    }
    handoff_->written.end();
  });
}

grain_map_writer::~grain_map_writer() {
  if (!early_) return;
  if (progress_) progress_->cancel();
  early_->wait();  // the task keeps its failures to itself
}

void grain_map_writer::finish(const std::vector<int>& grain_of,
                              const std::vector<char>& angle_texts) {
  if (!early_) {
    write_grain_map(map_, grain_of, angle_texts, out_, threads_);
    return;
  }
  // Every piece rewritten from now on carries the grains' angles; those rewritten before
  // carry the angles of no grain, and the grains' go over them, through memory, as soon as
  // they are written (while the writer goes on with the rest), a stretch of pieces at a
  // time on each thread (a mapping of a few megabytes: few unmappings, and little of the
  // file resident at once).
  handoff_->texts = &angle_texts;
  handoff_->grain_of.store(&grain_of, std::memory_order_release);
  const char* const what = "cannot write the grain map";
  const long npieces = long(map_.pieces.size());
  std::vector<long long> place(std::size_t(npieces) + 1);
  place[0] = map_.data_start;
  for (long k = 0; k < npieces; ++k)
    place[std::size_t(k) + 1] =
        place[std::size_t(k)] + (long long)rewritten_size(map_.pieces[std::size_t(k)]);
  constexpr long stretch = 8;  // pieces mapped at once
  const long nstretches = (npieces + stretch - 1) / stretch;
  const owned_fd in = open_for_reading(map_.path);
  std::vector<std::vector<char>> texts(std::size_t(std::max(1, threads_)));
  parallel_for(nstretches, threads_, [&](long i, int w) {
    long first = i * stretch;
    const long last = std::min(npieces, first + stretch);
    if (!handoff_->wait_written(last)) return;  // the writing failed: told below
    while (first < last && !handoff_->placeholder[std::size_t(first)]) ++first;
    if (first == last) return;
    const long long from = place[std::size_t(first)], to = place[std::size_t(last)];
    const mapped_range range(out_.fd(), from, std::size_t(to - from), out_.path(), what);
    std::vector<char>& text = texts[std::size_t(w)];
    for (long k = first; k < last; ++k) {
      const map_piece& pc = map_.pieces[std::size_t(k)];
      if (pc.npoints == 0 || !handoff_->placeholder[std::size_t(k)]) continue;
      const std::size_t n = std::size_t(pc.end - pc.begin);
      text.resize(n);
      read_exactly(in, map_.path, pc.begin, n, text.data());
      if (rewrite_angles(text.data(), text.data() + n, pc.first_point, grain_of, angle_texts,
                         range.data() + (place[std::size_t(k)] - from)) != rewritten_size(pc))
        throw io_error(map_.path + ": cannot read: the file changed while it was read");
    }
  });
  early_->wait();
  early_.reset();
  if (early_failure_) std::rethrow_exception(early_failure_);
}

}  // namespace tjmap
