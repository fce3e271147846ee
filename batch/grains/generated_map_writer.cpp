#include "grains/generated_map_writer.hpp"

#include <algorithm>
#include <cstring>

#include "grains/angle_texts.hpp"
#include "grains/early_handoff.hpp"
#include "grains/generated_grain_map.hpp"
#include "io/mapped_file.hpp"
#include "io/ordered_ring.hpp"
#include "threads/parallel_for.hpp"

namespace tjmap {
namespace {

constexpr const char* write_failure = "cannot write the grain map";

}  // namespace

/// The early writing's hand-over, with where each piece went and, of those written with the
/// angles of no grain, their lines' lengths.
struct generated_handoff : early_handoff {
  std::vector<long long> place;                     // per piece: where it begins; then the end
  std::vector<std::vector<std::uint16_t>> lengths;  // per such piece: its lines' lengths
};

generated_map_writer::generated_map_writer(const text_map& map, const ang_columns& columns,
                                           std::string header, const replacement_file& out,
                                           int threads, piece_progress& progress)
    : map_(map),
      columns_(columns),
      header_(std::move(header)),
      out_(out),
      threads_(threads),
      progress_(progress) {
  if (out.in_place()) return;  // a device or a pipe takes its bytes once, in order
  handoff_ = std::make_unique<generated_handoff>();
  early_ = std::make_unique<task_group>();
  early_->start([this] {
    try {
      if (progress_.wait_pieces_cut()) {
        const long npieces = long(map_.pieces.size());
        handoff_->placeholder.assign(std::size_t(npieces), 1);
        handoff_->lengths.resize(std::size_t(npieces));
        handoff_->place.assign(std::size_t(npieces) + 1, 0);
        write_all_at(out_.fd(), header_.data(), header_.size(), 0, out_.path(), write_failure);
        long long at = (long long)header_.size();
        // A few workers make the lines: the reading and the reconstruction have the other
        // CPUs meanwhile.
        run_ordered_ring(
            npieces, std::min(threads_, early_workers),
            [&](long k, std::vector<char>&, std::vector<char>& text) {
              if (!progress_.wait_parsed(k)) throw reading_stopped{};
              const std::vector<int>* grains = handoff_->grain_of.load(std::memory_order_acquire);
              handoff_->placeholder[std::size_t(k)] = grains == nullptr;
              const map_piece& pc = map_.pieces[std::size_t(k)];
              make_grain_map_lines(map_.points, columns_, grains,
                                   grains ? *handoff_->texts : placeholder_texts(), pc.first_point,
                                   pc.first_point + pc.npoints, text,
                                   grains ? nullptr : &handoff_->lengths[std::size_t(k)]);
              return text.size();
            },
            [&](long k, const char* data, std::size_t size) {
              write_all_at(out_.fd(), data, size, at, out_.path(), write_failure);
              handoff_->place[std::size_t(k)] = at;
              at += (long long)size;
              handoff_->place[std::size_t(k) + 1] = at;
              handoff_->written.publish(k + 1);
            });
      }
    } catch (const reading_stopped&) {
    } catch (...) {
      early_failure_ = std::current_exception();
    }
    handoff_->written.end();
  });
}

generated_map_writer::~generated_map_writer() {
  if (!early_) return;
  progress_.cancel();
  early_->wait();  // the task keeps its failures to itself
}

void generated_map_writer::finish(const std::vector<int>& grain_of,
                                  const std::vector<char>& angle_texts) {
  if (!early_) {
    write_generated_grain_map(map_.points, columns_, header_, grain_of, angle_texts, out_,
                              threads_);
    return;
  }
  // Every piece made from now on carries the grains' angles; those made before carry the
  // angles of no grain, and the grains' go over them (each line begins with its angles),
  // through memory, as soon as they are written (while the writer goes on with the rest), a
  // stretch of pieces at a time on each thread. The mapping is only written to, never read:
  // a page read first would be faulted in twice.
  handoff_->texts = &angle_texts;
  handoff_->grain_of.store(&grain_of, std::memory_order_release);
  const long npieces = long(map_.pieces.size());
  constexpr long stretch = 3;  // pieces mapped at once: about 9 MB
  const long nstretches = (npieces + stretch - 1) / stretch;
  parallel_for(nstretches, threads_, [&](long i, int) {
    long first = i * stretch;
    const long last = std::min(npieces, first + stretch);
    if (!handoff_->wait_written(last)) return;  // the writing failed: told below
    while (first < last && !handoff_->placeholder[std::size_t(first)]) ++first;
    if (first == last) return;
    const long long from = handoff_->place[std::size_t(first)];
    const long long to = handoff_->place[std::size_t(last)];
    const mapped_range range(out_.fd(), from, std::size_t(to - from), out_.path(), write_failure);
    for (long k = first; k < last; ++k) {
      if (!handoff_->placeholder[std::size_t(k)]) continue;
      const map_piece& pc = map_.pieces[std::size_t(k)];
      const std::vector<std::uint16_t>& lengths = handoff_->lengths[std::size_t(k)];
      char* p = range.data() + (handoff_->place[std::size_t(k)] - from);
      for (long j = 0; j < pc.npoints; ++j) {
        const int g = grain_of[std::size_t(pc.first_point + j)];
        if (g != 0)
          std::memcpy(p, angle_texts.data() + std::size_t(g) * angle_text_width, angle_text_width);
        p += lengths[std::size_t(j)];
      }
    }
  });
  early_->wait();
  early_.reset();
  if (early_failure_) std::rethrow_exception(early_failure_);
}

}  // namespace tjmap
