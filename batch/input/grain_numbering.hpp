#pragma once

#include <orientation/orientation.hpp>

#include "input/grain_index.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// Numbers the grains of one map in order of first appearance, into a grain table: the
/// first orientation is grain 1, each new one the next number, up to max_grains.
class grain_numbering {
 public:
  /// Starts the table afresh with first as grain 1.
  grain_numbering(grain_table& grains, const orientation::euler3& first);

  /// The number of the grain with angles e, a new one when e is new; 0 when e is new and
  /// the table already holds max_grains grains.
  int number(const orientation::euler3& e) {
    // Neighbouring points mostly share a grain: the previous one is tried first.
    if (same_angles(e, grains_.angles[previous_])) return previous_;
    return number_other(e);
  }

 private:
  static bool same_angles(const orientation::euler3& a, const orientation::euler3& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
  }
  int number_other(const orientation::euler3& e);

  grain_table& grains_;
  grain_index index_;
  int previous_ = 1;
};

}  // namespace tjmap
