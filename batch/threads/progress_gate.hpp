#pragma once
// How far a producer has come, for consumers that wait for it: the producer publishes a
// count that only grows (rows stored, pieces written), and at last ends, or gives up
// (cancels); a consumer waits until the count reaches what it needs, or nothing more comes.

#include <condition_variable>
#include <mutex>

namespace tjmap {

/// Nothing published beside the count.
struct no_detail {};

/// A count, published with a detail of its own (e.g. the grains set with the rows stored):
/// whatever the producer wrote before publishing is seen by a consumer whose wait saw it.
template <class Detail = no_detail>
class progress_gate {
 public:
  struct state {
    long count = 0;          ///< published so far
    Detail detail{};         ///< published with it
    bool ended = false;      ///< no more comes
    bool cancelled = false;  ///< given up (ended short of what was to come)
  };

  /// The producer has come to count (never less than before), with detail.
  void publish(long count, Detail detail = {}) {
    change([&] {
      state_.count = count;
      state_.detail = detail;
    });
  }
  /// The producer has come as far as it will.
  void end() {
    change([&] { state_.ended = true; });
  }
  /// The work was given up, by its producer or by anyone else: every wait returns.
  void cancel() {
    change([&] { state_.ended = state_.cancelled = true; });
  }

  /// Waits until the count is at least count, or no more comes.
  state wait_for(long count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return state_.count >= count || state_.ended; });
    return state_;
  }

  state now() {
    std::lock_guard lock(mutex_);
    return state_;
  }

 private:
  template <class Change>
  void change(Change&& set) {
    {
      std::lock_guard lock(mutex_);
      set();
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  state state_;
};

}  // namespace tjmap
