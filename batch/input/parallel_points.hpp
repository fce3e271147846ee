#pragma once
// The data lines of a large map file, read and converted on several threads and handed
// out in file order.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "input/data_point.hpp"
#include "io/file_io.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {

/// Hands out the data lines of a map file from a line start on, in file order, while
/// workers of the shared pool (one long task each) read later pieces of the file (at line boundaries) and convert them.
/// Only ordinary lines are taken here: five plain decimal numbers separated by blanks
/// and ended by a blank or the line's end, whatever follows them. The first line that is
/// anything else (a blank line, an exponent, a comma, a bad number, a last line without a
/// line feed, a file that cannot be read there) ends the feed: the caller's free-form
/// reader goes on from offset() with lines() lines before it, so every other form and
/// every error is read and told by that one reader. The numbers are converted by the
/// reader's own quick conversion (scan_plain_real), so each is the float it would give.
class parallel_points {
 public:
  /// The data lines of the file at path from byte offset start (a line start, with
  /// start_lines lines before it) on; angles converted from degrees when degrees is set.
  parallel_points(const std::string& path, long long start, long start_lines, bool degrees,
                  int threads);
  ~parallel_points();
  parallel_points(const parallel_points&) = delete;
  parallel_points& operator=(const parallel_points&) = delete;

  /// The next ordinary line; false once the feed has ended.
  bool next(data_point& p) {
    if (next_ < here_end_) {
      p = *next_++;
      return true;
    }
    return next_piece(p);
  }

  /// The lines before the first one not handed out yet.
  long lines_handed_out() const {
    if (ended_) return lines_;
    return start_lines_ + handed_ + (current_ ? long(next_ - current_->points.data()) : 0);
  }

  /// Where the first line not handed out starts, and the lines before it (once ended).
  long long offset() const { return offset_; }
  long lines() const { return lines_; }

 private:
  /// A piece of the file: the lines that start in it, converted.
  struct piece {
    std::vector<char> text;
    std::vector<data_point> points;
    long long end_offset = -1;   // after its last line; -1 when no line starts in it
    long long stop_offset = -1;  // the line that ended the feed; -1: at the piece's start
    bool stopped = false;        // a line not taken here ends the feed after points
    bool ready = false;
    long index = -1;
  };

  bool next_piece(data_point& p);
  void work();
  void convert(piece& pc, long index);
  void finish(long long offset);
  void stop_workers();

  std::string path_;
  owned_fd fd_;
  long long start_, size_;
  long start_lines_;
  bool degrees_;
  long npieces_;
  std::vector<piece> pieces_;  // piece i in pieces_[i % size]

  // The caller's side.
  piece* current_ = nullptr;
  const data_point* next_ = nullptr;
  const data_point* here_end_ = nullptr;
  long taken_ = 0;         // pieces handed out whole
  long handed_ = 0;        // lines handed out
  long long line_offset_;  // where the line after the last piece handed out starts
  bool ended_ = false;
  long long offset_ = 0;
  long lines_ = 0;

  std::mutex mutex_;
  std::condition_variable ready_, free_;
  long next_index_ = 0;  // the first piece no worker has taken
  long released_ = 0;    // pieces whose room is free again
  bool stopping_ = false;
  task_group workers_;  // last: its tasks end before the rest goes
};

}  // namespace tjmap
