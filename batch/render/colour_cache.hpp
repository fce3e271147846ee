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

  /// The prefix of grain n's dots, or nullptr when its points are not drawn: phi1 and
  /// Phi both 0, or n not a grain number the table can hold. Sets overflowed when the
  /// grain's colour line is made now and holds asterisks.
  const char* prefix(std::int32_t n, bool& overflowed) {
    if (n < 0 || n >= slots) return nullptr;
    if (state_[n] == unknown) fill(n, overflowed);
    return state_[n] == drawn ? lines_[n].text : nullptr;
  }

 private:
  static constexpr int slots = max_grains + 2;
  enum : std::uint8_t { unknown, skipped, drawn };
  struct line {
    char text[64];
  };

  void fill(std::int32_t n, bool& overflowed);

  const grain_table& grains_;
  std::unique_ptr<std::uint8_t[]> state_;
  std::unique_ptr<line[]> lines_;
};

}  // namespace tjmap
