#pragma once

#include <orientation/orientation.hpp>

namespace tjmap {

/// One data line of a map file: its angles (in radians once converted) and coordinates.
struct data_point {
  orientation::euler3 angles;
  float x, y;
};

}  // namespace tjmap
