#pragma once
// How far the reading of a map has come, for a writer that takes its pieces in file order
// while the rest are still being read: first the pieces' places (once the lines are
// counted), then each piece as its lines are parsed, in any order.

#include <condition_variable>
#include <mutex>
#include <vector>

namespace tjmap {

class piece_progress {
 public:
  /// The reader: the pieces are laid out (their byte ranges and lines known).
  void laid_out(long npieces) {
    std::lock_guard lock(mutex_);
    state_.assign(std::size_t(npieces), pending);
    laid_out_ = true;
    changed_.notify_all();
  }
  /// The reader: piece k is parsed; ok is false when a line of it could not be read.
  void parsed(long k, bool ok) {
    std::lock_guard lock(mutex_);
    state_[std::size_t(k)] = ok ? done : failed;
    changed_.notify_all();
  }
  /// The reading, or the work after it, ended without the writer: every wait returns false.
  void cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }
  /// Waits until the pieces are laid out; false when cancelled.
  bool wait_laid_out() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return laid_out_ || cancelled_; });
    return !cancelled_;
  }
  /// Waits until piece k is parsed; false when it could not be, or when cancelled.
  bool wait_parsed(long k) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cancelled_ || state_[std::size_t(k)] != pending; });
    return !cancelled_ && state_[std::size_t(k)] == done;
  }

 private:
  enum : char { pending, done, failed };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<char> state_;
  bool laid_out_ = false;
  bool cancelled_ = false;
};

}  // namespace tjmap
