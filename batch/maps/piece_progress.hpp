#pragma once
// How far the reading of a map has come, for a writer that takes its pieces in file order
// while the rest are still being read: first the pieces' places (once the file is cut
// into them), then each piece as its lines are parsed, in any order.

#include <condition_variable>
#include <mutex>
#include <vector>

namespace tjmap {

class piece_progress {
 public:
  /// The reader: the file is cut into its pieces (their byte ranges and lines known).
  void pieces_cut(long npieces) {
    std::lock_guard lock(mutex_);
    state_.assign(std::size_t(npieces), pending);
    cut_ = true;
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
  /// Waits until the file is cut into its pieces; false when cancelled.
  bool wait_pieces_cut() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cut_ || cancelled_; });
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
  bool cut_ = false;
  bool cancelled_ = false;
};

}  // namespace tjmap
