/*
 * Makes each grain's dot prefix once and records in state_ whether its points are drawn.
 */
#include "render/colour_cache.hpp"

#include "render/ipf_colour.hpp"

namespace tjmap {

static_assert(colour_cache::prefix_size <= 64);

colour_cache::colour_cache(const grain_table& grains)
    : grains_(grains),
      state_(std::make_unique<std::uint8_t[]>(slots)),  // zeroed: every grain unknown
      lines_(std::make_unique_for_overwrite<line[]>(slots)) {}

void colour_cache::fill_up_to(int n) {
  // filled_ starts at -1, so a first call with 2 makes grains 0, 1 and 2, and a repeat makes none.
  for (; filled_ < n && filled_ + 1 < slots; ++filled_) fill(filled_ + 1);
}

void colour_cache::fill(std::int32_t n) {
  const orientation::euler3& angles = grains_.angles[std::size_t(n)];
  // Exact comparisons; phi2 is not looked at.
  if (angles[1] == 0.0f && angles[0] == 0.0f) {
    state_[n] = skipped;
    return;
  }
  bool overflowed = false;
  put_dot_prefix(lines_[n].text, ipf_colour(angles), overflowed);
  // prefix() tests for drawn or above, so both values must come after skipped in the enum.
  state_[n] = overflowed ? drawn_asterisks : drawn;
}

}  // namespace tjmap
