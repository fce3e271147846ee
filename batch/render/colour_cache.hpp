#pragma once

#include <cstdint>
#include <memory>

#include "render/postscript_lines.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// The lines that go before a grain's dots (cap, width and colour), made once per grain
/// for the current page. The weights depend only on the grain's angles, so every dot of
/// a grain gets the same characters as if its colour were computed for that dot.
class colour_cache {
 public:
  /// "1 setlinecap", "1 setlinewidth" and the colour line, each with its line feed.
  static constexpr int prefix_size = dot_prefix_size;

  explicit colour_cache(const grain_table& grains);

  /// Makes the lines of grains 0 to the table's ngrains now (every grain of the map).
  void fill_table() { fill_up_to(grains_.ngrains); }
  /// Makes the lines of grains 0 to n not made yet.
  void fill_up_to(int n);

  /// The prefix of grain n's dots, made by fill_table(), or nullptr when its points are
  /// not drawn: phi1 and Phi both 0, or n not a grain of the table. Sets overflowed when
  /// the grain's colour line holds asterisks. It only reads, so several threads may call
  /// it at once.
  const char* prefix(std::int32_t n, bool& overflowed) const {
    if (n < 0 || n >= slots) return nullptr;
    if (state_[n] == drawn_asterisks) overflowed = true;
    return state_[n] >= drawn ? lines_[n].text : nullptr;
  }

 private:
  static constexpr int slots = max_grains + 2;
  enum : std::uint8_t { unknown, skipped, drawn, drawn_asterisks };
  struct line {
    char text[64];
  };

  void fill(std::int32_t n);

  const grain_table& grains_;
  int filled_ = -1;  // lines of grains 0 to filled_ are made
  std::unique_ptr<std::uint8_t[]> state_;
  std::unique_ptr<line[]> lines_;
};

}  // namespace tjmap
