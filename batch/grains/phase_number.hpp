#pragma once
// A phase as the grain files name it: its number in the map (the header block's or the
// phase line's), from the phase index the reconstruction keeps.

#include "maps/map_layout.hpp"

namespace tjmap {

inline int phase_number(const map_layout& layout, int index) {
  return index >= 0 && std::size_t(index) < layout.phase_numbers.size()
             ? layout.phase_numbers[std::size_t(index)]
             : index;
}

}  // namespace tjmap
