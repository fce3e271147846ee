#include "render/parallel_dots.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/postscript_lines.hpp"

namespace tjmap {

char* format_dot_rows(char* out, int first, int last, const page_layout& layout,
                      const point_map& map, const colour_cache& colours, map_position* overflow) {
  const int ncols = map.cols();
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= ncols; ++c) {
      const map_point& point = map.at(r, c);
      bool overflowed = false;  // set by the number writers
      const char* prefix = colours.prefix(point.grain, overflowed);
      if (!prefix) continue;
      std::memcpy(out, prefix, colour_cache::prefix_size);
      out = put_dot(out + colour_cache::prefix_size, layout.to_page(point.x, point.y), overflowed);
      if (overflowed && overflow) [[unlikely]] {
        *overflow = {r, c};
        overflow = nullptr;  // the first only
      }
    }
  }
  return out;
}

namespace {

constexpr std::size_t piece_bytes = std::size_t(1) << 19;  // about this much text per piece

/// Rows of the page formatted by workers into pieces, written in order by the caller.
class dot_pieces {
 public:
  /// The rows of a map of nrows rows of ncols points; with progress, each row only once
  /// the reading has stored it (colours then made here as the grains come).
  dot_pieces(page_file& page, const page_layout& layout, const point_map& map,
             colour_cache& colours, int nrows, int ncols, int threads,
             page_while_read* progress)
      : page_(page),
        layout_(layout),
        map_(map),
        colours_(colours),
        nrows_(nrows),
        progress_(progress),
        available_(progress ? 0 : nrows) {
    const std::size_t row_size = std::size_t(ncols) * dot_lines_size;
    rows_per_piece_ =
        int(std::max<std::size_t>(1, piece_bytes / std::max<std::size_t>(row_size, 1)));
    npieces_ = (nrows + rows_per_piece_ - 1) / rows_per_piece_;
    slots_ = std::vector<slot>(std::size_t(threads + 3));
    for (slot& s : slots_)
      s.text = std::make_unique_for_overwrite<char[]>(row_size * std::size_t(rows_per_piece_));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  }

  ~dot_pieces() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    free_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  dot_pieces(const dot_pieces&) = delete;
  dot_pieces& operator=(const dot_pieces&) = delete;

  /// Writes the pieces in order as they come; a failed write throws (the destructor
  /// then stops the workers). Returns the first dot with asterisks.
  map_position write_all_pieces() {
    map_position first;
    for (int i = 0; i < npieces_; ++i) {
      if (progress_ && !release_rows(last_row(i))) {
        progress_->abandoned = true;
        return first;
      }
      slot& s = slots_[std::size_t(i) % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return s.ready && s.index == i; });
      }
      page_.write_through(s.text.get(), s.size);
      if (!first.row) first = s.overflow;
      {
        std::lock_guard lock(mutex_);
        s.ready = false;
        ++written_;
      }
      free_.notify_one();  // one room is free: one worker may go on
    }
    return first;
  }

 private:
  struct slot {
    std::unique_ptr<char[]> text;
    std::size_t size = 0;
    map_position overflow;  // the piece's first dot with asterisks
    int index = -1;
    bool ready = false;
  };

  int last_row(int piece) const { return std::min(nrows_, (piece + 1) * rows_per_piece_); }

  /// Waits until the reading has stored rows 1 to need, makes the colours of the grains
  /// it has found so far and lets the workers at every row stored. False when the
  /// reading stopped short of need, or the page is given up.
  bool release_rows(int need) {
    if (available_ >= need) return true;
    const row_progress::state st = progress_->rows.wait_for(need);
    if (progress_->cancel.load() || (st.ended && !st.complete) || st.rows < need) return false;
    colours_.fill_up_to(st.ngrains);
    {
      std::lock_guard lock(mutex_);
      available_ = st.rows;
    }
    free_.notify_all();
    return true;
  }

  void work() {
    for (;;) {
      int i;
      {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] {
          return stopping_ || next_ >= npieces_ ||
                 (next_ < written_ + int(slots_.size()) && last_row(next_) <= available_);
        });
        if (stopping_ || next_ >= npieces_) return;
        i = next_++;
      }
      slot& s = slots_[std::size_t(i) % slots_.size()];
      const int first = i * rows_per_piece_ + 1;
      const int last = last_row(i);
      s.overflow = {};
      s.size = std::size_t(
          format_dot_rows(s.text.get(), first, last, layout_, map_, colours_, &s.overflow) -
          s.text.get());
      {
        std::lock_guard lock(mutex_);
        s.index = i;
        s.ready = true;
      }
      ready_.notify_one();  // only the writer waits here
    }
  }

  page_file& page_;
  const page_layout& layout_;
  const point_map& map_;
  colour_cache& colours_;
  const int nrows_;
  page_while_read* const progress_;
  int available_;  // rows the workers may format (under mutex_)
  int rows_per_piece_ = 1;
  int npieces_ = 0;
  std::vector<slot> slots_;  // piece i in slots_[i % size]

  std::mutex mutex_;
  std::condition_variable ready_, free_;
  int next_ = 0;     // the first piece no worker has taken
  int written_ = 0;  // pieces written out
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

map_position draw_dots_in_parallel(page_file& page, const page_layout& layout,
                                   const point_map& map, colour_cache& colours, int threads) {
  dot_pieces pieces(page, layout, map, colours, map.rows(), map.cols(), threads, nullptr);
  return pieces.write_all_pieces();
}

map_position draw_dots_while_read(page_file& page, const page_layout& layout,
                                  const point_map& map, colour_cache& colours, int nrows,
                                  int ncols, int threads, page_while_read& progress) {
  dot_pieces pieces(page, layout, map, colours, nrows, ncols, threads, &progress);
  return pieces.write_all_pieces();
}

}  // namespace tjmap
