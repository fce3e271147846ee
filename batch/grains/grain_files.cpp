#include "grains/grain_files.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "grains/data_line.hpp"
#include "grains/parallel_for.hpp"
#include "io/io_error.hpp"
#include "io/mapped_file.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

/// The angle as "%10.5f"; an angle that would not fit ten characters (none that qtoe
/// gives) is written as 0.
void put_angle(float v, char* out) {
  char buf[64];  // room for any float with five decimals
  if (put_fixed_right(buf, v, 10, 5) - buf != 10 || !std::isfinite(v))
    put_fixed_right(buf, 0.0f, 10, 5);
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

namespace {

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

/// The grain of point i: grain_of[i], or 0 (the text 0 0 0) where there are no grains yet.
int grain_at(const std::vector<int>* grain_of, long i) {
  return grain_of ? (*grain_of)[std::size_t(i)] : 0;
}

/// Rewrites the lines of one piece of the map (its text in [p, e)) into out, which has
/// room for them; returns the bytes written.
std::size_t rewrite_piece(const char* p, const char* const e, long point,
                          const std::vector<int>* grain_of, const std::vector<char>& angle_texts,
                          char* const out) {
  char* o = out;
  each_line(
      p, e,
      [&](const char* line, const char* line_end, const char* next) {
        const std::size_t cut = third_value_end(line, line_end);
        const int g = grain_at(grain_of, point++);
        std::memcpy(o, angle_texts.data() + std::size_t(g) * angle_text_width, angle_text_width);
        o += angle_text_width;
        std::memcpy(o, line + cut, std::size_t(next - line) - cut);
        o += std::size_t(next - line) - cut;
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
        const int g = grain_of[std::size_t(point++)];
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

/// The text of grain 0 alone: what every line carries until the grains are known.
const std::vector<char>& placeholder_texts() {
  static const std::vector<char> texts = [] {
    std::vector<char> t(angle_text_width);
    for (int i = 0; i < 3; ++i) put_angle(0.0f, t.data() + 10 * i);
    return t;
  }();
  return texts;
}

/// Thrown by a worker of write_pieces whose piece will not come: the reading stopped.
struct reading_stopped {};

}  // namespace

/// What the early writing of a grain map shares with its finishing: the grains, once they
/// are known (every piece rewritten from then on carries them; only those before need
/// their angles written over), and how far the writing has come.
struct grain_handoff {
  std::atomic<const std::vector<int>*> grain_of{nullptr};
  const std::vector<char>* texts = nullptr;  // set before grain_of
  std::vector<char> placeholder;             // per piece: written with the angles of no grain
  std::mutex mutex;
  std::condition_variable changed;
  long written = 0;    // pieces written, in file order
  bool ended = false;  // the writing ended (whole, or by a failure)

  void wrote(long pieces) {
    std::lock_guard lock(mutex);
    written = pieces;
    changed.notify_all();
  }
  void end() {
    std::lock_guard lock(mutex);
    ended = true;
    changed.notify_all();
  }
  /// Waits until the first `pieces` pieces are written; false when the writing ended first.
  bool wait_written(long pieces) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return written >= pieces || ended; });
    return written >= pieces;
  }
};

namespace {

/// write_grain_map, with the text of grain 0 for every point when grain_of is null, and,
/// with progress, each piece taken only once it is parsed.
void write_pieces(const raw_map& map, const std::vector<int>* grain_of,
                  const std::vector<char>& angle_texts, const replacement_file& out, int threads,
                  piece_progress* progress = nullptr, grain_handoff* handoff = nullptr) {
  const std::string& out_path = out.path();
  const owned_fd in = open_for_reading(map.path);
  const char* const what = "cannot write the grain map";
  const long npieces = long(map.pieces.size());
  std::vector<char> header(std::size_t(map.data_start));
  read_exactly(in, map.path, 0, header.size(), header.data());
  // Everything is written in file order; a name written in place (a device, a pipe) takes
  // the bytes as they come.
  auto put = [&](const char* data, std::size_t size, long long place) {
    if (out.in_place())
      write_all(out.fd(), data, size, out_path, what);
    else
      write_all_at(out.fd(), data, size, place, out_path, what);
  };
  put(header.data(), header.size(), 0);

  // The pieces are rewritten by the workers into a ring of slots and written by this
  // thread in file order, one after another, as one writer writes a file: more writers to
  // one file only queue on its lock in the kernel. Each slot tells by itself which piece
  // may go into it next and which it holds, so that a hand-over wakes one thread only.
  const int workers = int(std::clamp<long>(npieces, 1, std::max(1, threads)));
  const long nslots = 2L * workers;
  struct slot {
    std::vector<char> text, rewritten;
    std::size_t size = 0;
    std::atomic<long> next{0};   // the piece that may be rewritten into it next
    std::atomic<long> held{-1};  // the piece it holds, rewritten
  };
  constexpr long stop = -2;  // in next and held: a failure stopped the work
  std::vector<slot> slots(static_cast<std::size_t>(nslots));
  for (long i = 0; i < nslots; ++i) slots[std::size_t(i)].next = i;
  std::atomic<long> next_piece{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  auto fail = [&](std::exception_ptr e) {
    {
      std::lock_guard lock(failure_mutex);
      if (!failure) failure = e;
    }
    failed = true;
    for (slot& s : slots) {
      s.next = stop;
      s.next.notify_all();
      s.held = stop;
      s.held.notify_all();
    }
  };
  auto work = [&] {
    for (;;) {
      const long k = next_piece.fetch_add(1);
      if (k >= npieces || failed) return;
      slot& s = slots[std::size_t(k % nslots)];
      for (long n = s.next.load(); n != k; n = s.next.load()) {
        if (n == stop) return;
        s.next.wait(n);
      }
      try {
        if (progress && !progress->wait_parsed(k)) throw reading_stopped{};
        const map_piece& pc = map.pieces[std::size_t(k)];
        const std::size_t n = std::size_t(pc.end - pc.begin);
        s.text.resize(n);
        read_exactly(in, map.path, pc.begin, n, s.text.data());
        s.rewritten.resize(n - std::size_t(pc.cut_bytes) +
                           angle_text_width * std::size_t(pc.npoints));
        const std::vector<int>* grains = grain_of;
        const std::vector<char>* texts = &angle_texts;
        if (handoff) {
          grains = handoff->grain_of.load(std::memory_order_acquire);
          if (grains) texts = handoff->texts;
          handoff->placeholder[std::size_t(k)] = grains == nullptr;
        }
        // Without grains no point is looked up (the reader may be numbering them still).
        s.size = rewrite_piece(s.text.data(), s.text.data() + n, grains ? pc.first_point : 0,
                               grains, *texts, s.rewritten.data());
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      s.held = k;
      s.held.notify_one();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(std::size_t(workers));
  for (int w = 0; w < workers; ++w) pool.emplace_back(work);
  try {
    long long place = map.data_start;
    for (long k = 0; k < npieces && !failed; ++k) {
      slot& s = slots[std::size_t(k % nslots)];
      long h = s.held.load();
      for (; h != k && h != stop; h = s.held.load()) s.held.wait(h);
      if (h == stop) break;
      put(s.rewritten.data(), s.size, place);
      place += (long long)s.size;
      if (handoff) handoff->wrote(k + 1);
      s.held = -1;
      s.next = k + nslots;
      s.next.notify_one();
    }
  } catch (...) {
    fail(std::current_exception());
  }
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void write_grain_map(const raw_map& map, const std::vector<int>& grain_of,
                     const std::vector<char>& angle_texts, const replacement_file& out,
                     int threads) {
  write_pieces(map, &grain_of, angle_texts, out, threads);
}

grain_map_writer::grain_map_writer(const raw_map& map, const replacement_file& out, int threads,
                                   piece_progress* progress)
    : map_(map), out_(out), threads_(threads), progress_(progress) {
  if (out.in_place()) return;  // a device or a pipe takes its bytes once, in order
  handoff_ = std::make_unique<grain_handoff>();
  early_ = std::thread([this] {
    try {
      if (!progress_ || progress_->wait_laid_out()) {
        handoff_->placeholder.assign(map_.pieces.size(), 1);
        // A few workers: the reading and the reconstruction have the other CPUs meanwhile.
        write_pieces(map_, nullptr, placeholder_texts(), out_, std::min(threads_, early_workers),
                     progress_, handoff_.get());
      }
    } catch (const reading_stopped&) {
    } catch (...) {
      early_failure_ = std::current_exception();
    }
    handoff_->end();
  });
}

grain_map_writer::~grain_map_writer() {
  if (!early_.joinable()) return;
  if (progress_) progress_->cancel();
  early_.join();
}

void grain_map_writer::finish(const std::vector<int>& grain_of,
                              const std::vector<char>& angle_texts) {
  if (!early_.joinable()) {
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
  early_.join();
  if (early_failure_) std::rethrow_exception(early_failure_);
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
  for (const segment_record& s : r.segments) {
    for (const long v :
         {long(s.grain1), long(s.grain2), long(s.end1grain), long(s.end2grain), long(h.section)}) {
      append_integer(t, v);
      t += ' ';
    }
    for (const double v : {s.length, s.x1, s.y1, s.x2}) {
      append_fixed(t, v, 6);
      t += ' ';
    }
    append_fixed(t, s.y2, 6);
    t += '\n';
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
    append_integer(t, long(g + 1));
    t += ',';
    append_integer(t, phase);
    t += ',';
    append_integer(t, gr.npoints);
    t += ',';
    append_fixed(t, double(gr.npoints) * cell, 6);
    t += ',';
    append_fixed(t, gr.x, 6);
    t += ',';
    append_fixed(t, gr.y, 6);
    for (int i = 0; i < 3; ++i) t += ',' + angle_of(angle_texts, g + 1, i);
    t += ',';
    append_fixed(t, double(gr.spread) * 180.0 / double(orientation::const1), 4);
    t += '\n';
  }
  return t;
}

}  // namespace tjmap
