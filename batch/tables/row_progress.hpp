#pragma once

#include <condition_variable>
#include <mutex>

namespace tjmap {

/// How far the reading of a map has come, told by the reader and waited for by a page
/// drawn while the map is read: rows 1 to rows of the map are stored and grains 1 to
/// ngrains of the grain table are set, and stay so, once published.
class row_progress {
 public:
  struct state {
    int rows = 0;
    int ngrains = 0;
    bool ended = false;     ///< the reading has stopped
    bool complete = false;  ///< and read every point
  };

  void publish(int rows, int ngrains) {
    {
      std::lock_guard lock(mutex_);
      state_.rows = rows;
      state_.ngrains = ngrains;
    }
    changed_.notify_all();
  }

  void finish(bool complete) {
    {
      std::lock_guard lock(mutex_);
      state_.ended = true;
      state_.complete = complete;
    }
    changed_.notify_all();
  }

  /// Waits until at least `rows` rows are out or the reading has stopped.
  state wait_for(int rows) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return state_.rows >= rows || state_.ended; });
    return state_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  state state_;
};

}  // namespace tjmap
