#pragma once
// Items done in any order (pieces parsed by several workers), for a consumer that takes
// them in order: published through a progress_gate as the count of leading items done.

#include <mutex>
#include <vector>

#include "threads/progress_gate.hpp"

namespace tjmap {

class progress_marks {
 public:
  /// Item k (from 0) is done; ok false: it failed, and the count stops before it for good.
  void mark(long k, bool ok = true) {
    std::lock_guard lock(mutex_);
    if (std::size_t(k) >= done_.size()) done_.resize(std::size_t(k) + 1, pending);
    done_[std::size_t(k)] = ok ? done : failed;
    long leading = leading_;
    while (std::size_t(leading) < done_.size() && done_[std::size_t(leading)] == done) ++leading;
    if (leading > leading_) gate_.publish(leading_ = leading);
    if (std::size_t(leading) < done_.size() && done_[std::size_t(leading)] == failed) gate_.end();
  }
  /// No more items come: every wait returns false from now on.
  void cancel() { gate_.cancel(); }

  /// Waits until item k is done (true), or will not be: it or an item before it failed,
  /// or the marks were cancelled (false).
  bool wait_done(long k) {
    const progress_gate<>::state s = gate_.wait_for(k + 1);
    return !s.cancelled && s.count > k;
  }

 private:
  enum : char { pending, done, failed };
  std::mutex mutex_;  // over the marks; taken before the gate's
  std::vector<char> done_;
  long leading_ = 0;  // items 0 .. leading_ - 1 are done
  progress_gate<> gate_;
};

}  // namespace tjmap
