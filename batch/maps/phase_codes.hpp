#pragma once
// The phase ids that the lines of one piece of a text map name, each kept in the one byte a
// point's phase has until the layout: the place of the id among those the piece has met. A
// map may name any whole number as a phase; a piece of lines names few, so the reading
// needs no look-up in a table of the whole map, and the layout turns the places of every
// piece into the map's phase indices.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "maps/text_map.hpp"

namespace tjmap {

/// Distinct phases the lines of a map may name: a point's phase byte keeps the place of its
/// id or one of the marks phase_none and phase_unreadable.
inline constexpr int max_map_phases = phase_none;

/// Phase ids are whole numbers of at most this size: a value read in single precision tells
/// every one of them exactly.
inline constexpr float largest_phase_id = 16777216.0f;  // 2^24

/// The phase ids of one piece and the first line that named one too many.
struct phase_codes {
  std::vector<std::int32_t> ids;  ///< by place: a point's byte is the place of its id
  long too_many_line = 0;         ///< first line naming an id beyond max_map_phases; 0: none
  long too_many_before = 0;       ///< the piece's data lines before that line
  std::int32_t too_many_id = 0;

  /// The byte of a phase value read from line `line`, the piece's data_lines before it:
  /// phase_unreadable when the value is no whole number within +-largest_phase_id.
  std::uint8_t code(float value, long line, long data_lines) {
    if (value == last_value_ && !ids.empty()) return last_code_;
    if (!(std::fabs(value) <= largest_phase_id) || value != std::floor(value))
      return phase_unreadable;
    const std::int32_t id = std::int32_t(value);
    std::size_t place = 0;
    while (place < ids.size() && ids[place] != id) ++place;
    if (place == ids.size()) {
      if (ids.size() == std::size_t(max_map_phases)) {
        if (too_many_line == 0) {
          too_many_line = line;
          too_many_before = data_lines;
          too_many_id = id;
        }
        return phase_unreadable;
      }
      ids.push_back(id);
    }
    last_value_ = value;
    last_code_ = std::uint8_t(place);
    return last_code_;
  }

 private:
  float last_value_ = 0;
  std::uint8_t last_code_ = 0;
};

/// The refusal of a map whose lines name more phases than a point's byte can tell apart,
/// naming the line at which they became too many: "PATH: WHERE names phase ID: ...".
[[noreturn]] void refuse_too_many_phases(const std::string& path, const std::string& where,
                                         std::int32_t id);

}  // namespace tjmap
