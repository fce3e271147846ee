#pragma once
// How far the reading of a map has come, for a writer that takes its pieces in file order
// while the rest are still being read: first the pieces' places (once the file is cut into
// them), then each piece as its lines are parsed, in any order.

#include "threads/progress_gate.hpp"
#include "threads/progress_marks.hpp"

namespace tjmap {

class piece_progress {
 public:
  /// The reader: the file is cut into its pieces (their byte ranges and lines known).
  void pieces_cut(long) { cut_.publish(1); }
  /// The reader: piece k is parsed; ok is false when a line of it could not be read.
  void parsed(long k, bool ok) { parsed_.mark(k, ok); }
  /// The reading, or the work after it, ended without the writer: every wait returns false.
  void cancel() {
    cut_.cancel();
    parsed_.cancel();
  }
  /// Waits until the file is cut into its pieces; false when cancelled.
  bool wait_pieces_cut() { return !cut_.wait_for(1).cancelled; }
  /// Waits until piece k is parsed; false when it, or a piece before it, could not be, or
  /// when cancelled.
  bool wait_parsed(long k) { return parsed_.wait_done(k); }

 private:
  progress_gate<> cut_;
  progress_marks parsed_;
};

}  // namespace tjmap
