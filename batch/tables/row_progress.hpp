#pragma once

#include "threads/progress_gate.hpp"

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

  void publish(int rows, int ngrains) { gate_.publish(rows, ngrains); }

  void finish(bool complete) {
    if (complete)
      gate_.end();
    else
      gate_.cancel();
  }

  /// Waits until at least `rows` rows are out or the reading has stopped.
  state wait_for(int rows) {
    const progress_gate<int>::state s = gate_.wait_for(rows);
    return {int(s.count), s.detail, s.ended, s.ended && !s.cancelled};
  }

 private:
  progress_gate<int> gate_;  // the rows stored, with the grains set
};

}  // namespace tjmap
