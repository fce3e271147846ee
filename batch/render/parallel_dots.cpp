#include "render/parallel_dots.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "render/postscript_lines.hpp"
#include "threads/worker_pool.hpp"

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

constexpr std::size_t piece_bytes = std::size_t(1) << 20;  // about this much text per piece

// The most workers formatting and writing pieces. Buffered writes to one file take the
// file's lock in the kernel, one at a time: two workers keep the writes going (one formats
// while the other writes), and more only spin on that lock, taking CPUs from the reading.
constexpr int max_piece_workers = 2;

/// Rows of the page formatted by workers into pieces, each piece written by its worker at
/// its place in the file: every dot has the same length, so the place of a row follows
/// from the dots drawn before it, counted by the caller as rows become available.
class dot_pieces {
 public:
  /// The rows of a map of nrows rows of ncols points; with progress, each row only once
  /// the reading has stored it (colours then made here as the grains come).
  dot_pieces(page_file& page, const page_layout& layout, const point_map& map,
             colour_cache& colours, int nrows, int ncols, int threads, page_while_read* progress)
      : page_(page),
        layout_(layout),
        map_(map),
        colours_(colours),
        nrows_(nrows),
        ncols_(ncols),
        progress_(progress),
        row_end_(std::size_t(nrows) + 1) {
    const std::size_t row_size = std::size_t(ncols) * dot_lines_size;
    rows_per_piece_ =
        int(std::max<std::size_t>(1, piece_bytes / std::max<std::size_t>(row_size, 1)));
    npieces_ = (nrows + rows_per_piece_ - 1) / rows_per_piece_;
    piece_size_ = row_size * std::size_t(rows_per_piece_);
    row_end_[0] = page.flush_for_writes_at();
    try {
      for (int i = 0; i < std::min(threads, max_piece_workers); ++i)
        workers_.start([this] { work(); });
    } catch (...) {
      stop();
      throw;
    }
  }

  ~dot_pieces() { stop(); }

  dot_pieces(const dot_pieces&) = delete;
  dot_pieces& operator=(const dot_pieces&) = delete;

  /// Lets the workers at the rows as they become available and waits for every piece; a
  /// failed write throws. Returns the first dot with asterisks.
  map_position write_all_pieces() {
    if (!progress_) {
      release_rows(nrows_);
    } else {
      while (available_ < nrows_) {
        const row_progress::state st = progress_->rows.wait_for(available_ + rows_per_piece_);
        if (progress_->cancel.load() || (st.ended && !st.complete)) {
          progress_->abandoned = true;
          stop();
          return {};
        }
        colours_.fill_up_to(st.ngrains);
        release_rows(std::min(st.rows, nrows_));
      }
    }
    {
      std::unique_lock lock(mutex_);
      done_changed_.wait(lock, [&] { return done_ == npieces_ || failure_; });
    }
    stop();
    if (failure_) std::rethrow_exception(failure_);
    page_.go_on_at(row_end_[std::size_t(nrows_)]);
    return first_;
  }

 private:
  int last_row(int piece) const { return std::min(nrows_, (piece + 1) * rows_per_piece_); }

  /// Places rows available_ + 1 to rows in the file and lets the workers at them.
  void release_rows(int rows) {
    for (int r = available_ + 1; r <= rows; ++r) {
      long drawn = 0;
      bool overflowed = false;
      for (int c = 1; c <= ncols_; ++c)
        drawn += colours_.prefix(map_.at(r, c).grain, overflowed) != nullptr;
      row_end_[std::size_t(r)] =
          row_end_[std::size_t(r) - 1] + drawn * static_cast<long long>(dot_lines_size);
    }
    {
      std::lock_guard lock(mutex_);
      available_ = rows;
    }
    work_changed_.notify_all();
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_changed_.notify_all();
    workers_.wait();
  }

  void work() {
    std::unique_ptr<char[]> text;  // made with the first piece, where a failure is told
    for (;;) {
      int i;
      {
        std::unique_lock lock(mutex_);
        work_changed_.wait(lock, [&] {
          return stopping_ || failure_ || next_ >= npieces_ || last_row(next_) <= available_;
        });
        if (stopping_ || failure_ || next_ >= npieces_) return;
        i = next_++;
      }
      const int first = i * rows_per_piece_ + 1, last = last_row(i);
      map_position overflow;
      try {
        if (!text) text = std::make_unique_for_overwrite<char[]>(piece_size_);
        const char* end =
            format_dot_rows(text.get(), first, last, layout_, map_, colours_, &overflow);
        const long long at = row_end_[std::size_t(first) - 1];
        if (end - text.get() != row_end_[std::size_t(last)] - at)
          throw std::logic_error("a piece of the page is not the length its dots give");
        page_.write_at(text.get(), std::size_t(end - text.get()), at);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        done_changed_.notify_all();
        work_changed_.notify_all();
        return;
      }
      {
        std::lock_guard lock(mutex_);
        ++done_;
        if (overflow.row && (!first_.row || overflow.row < first_.row ||
                             (overflow.row == first_.row && overflow.col < first_.col)))
          first_ = overflow;
      }
      done_changed_.notify_all();
    }
  }

  page_file& page_;
  const page_layout& layout_;
  const point_map& map_;
  colour_cache& colours_;
  const int nrows_, ncols_;
  page_while_read* const progress_;
  std::vector<long long> row_end_;  // row r ends at row_end_[r] in the file; [0]: the start
  int rows_per_piece_ = 1;
  int npieces_ = 0;
  std::size_t piece_size_ = 0;

  std::mutex mutex_;
  std::condition_variable work_changed_, done_changed_;
  int available_ = 0;  // rows placed and free to format
  int next_ = 0;       // the first piece no worker has taken
  int done_ = 0;       // pieces written
  map_position first_;
  std::exception_ptr failure_;
  bool stopping_ = false;
  task_group workers_;  // last: its tasks end before the rest goes
};

}  // namespace

map_position draw_dots_in_parallel(page_file& page, const page_layout& layout, const point_map& map,
                                   colour_cache& colours, int threads) {
  dot_pieces pieces(page, layout, map, colours, map.rows(), map.cols(), threads, nullptr);
  return pieces.write_all_pieces();
}

map_position draw_dots_while_read(page_file& page, const page_layout& layout, const point_map& map,
                                  colour_cache& colours, int nrows, int ncols, int threads,
                                  page_while_read& progress) {
  dot_pieces pieces(page, layout, map, colours, nrows, ncols, threads, &progress);
  return pieces.write_all_pieces();
}

}  // namespace tjmap
