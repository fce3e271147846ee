// Angles brought into one turn, as gtoe and qtoe return them.
#pragma once

#include <orientation/orientation.hpp>

namespace orientation::detail {

/// An angle in [-2pi, 2pi] brought into [0, 2pi]; a negative zero comes back as +0.
inline float into_turn(float a) {
  const float two_pi = const1 + const1;
  if (a < 0.0f) a = a + two_pi;
  if (a > two_pi) a = a - two_pi;
  return a + 0.0f;
}

}  // namespace orientation::detail
