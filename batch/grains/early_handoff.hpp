#pragma once
// What the early writing of a grain map (begun while the map is read, its lines carrying the
// angles of no grain) shares with its finishing once the grains are known.

#include <atomic>
#include <vector>

#include "threads/progress_gate.hpp"

namespace tjmap {

/// The grains, once they are known (every piece written from then on carries them; only
/// those before need their angles written over), and how far the writing has come.
struct early_handoff {
  std::atomic<const std::vector<int>*> grain_of{nullptr};
  const std::vector<char>* texts = nullptr;  // set before grain_of
  std::vector<char> placeholder;             // per piece: written with the angles of no grain
  progress_gate<> written;                   // pieces written, in file order; ended at the end

  /// Waits until the first `pieces` pieces are written; false when the writing ended first.
  bool wait_written(long pieces) { return written.wait_for(pieces).count >= pieces; }
};

/// Thrown by a worker of the early writing whose piece will not come: the reading stopped.
struct reading_stopped {};

}  // namespace tjmap
