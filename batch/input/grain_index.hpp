#pragma once

#include <cstdint>
#include <memory>

#include <orientation/orientation.hpp>

namespace tjmap {

/// Finds the grain whose three angles equal a point's, in constant time, with the
/// equality of single-precision values: 0 and -0 are equal, a NaN equals nothing. So it
/// numbers grains exactly as a scan over the grains in order would: no two recorded
/// grains are equal, and a grain with a NaN angle is never found.
class grain_index {
 public:
  /// Room for every grain a map may have.
  grain_index();

  /// The grain recorded with angles equal to e, or 0 when there is none.
  int find(const orientation::euler3& e) const;

  /// Records grain k with the angles e, which find() did not know. A triple holding a
  /// NaN is not recorded, since it can never be found.
  void insert(const orientation::euler3& e, int k);

 private:
  struct slot {
    std::uint32_t key[3];
    std::int32_t grain;  // 0: empty
  };
  std::unique_ptr<slot[]> slots_;
};

}  // namespace tjmap
