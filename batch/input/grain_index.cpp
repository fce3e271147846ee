/*
 * Hash table with linear probing from the bit patterns of three angles to a grain number. Lookup
 * and insertion build the same keys, start at the same slot and step forward, wrapping at the end.
 * Entries are never removed, so an empty slot proves that a triple is absent.
 */
#include "input/grain_index.hpp"

#include <bit>

#include "tables/run_tables.hpp"

namespace tjmap {
namespace {

constexpr int slot_bits = 15;  // 32768 slots: at most a third of them used
// The probe loops have no other bound than an empty slot, so the table must never fill up.
static_assert((1 << slot_bits) >= 3 * (max_grains + 1));
constexpr std::uint32_t slot_mask = (1u << slot_bits) - 1;

/// The bit pattern of an angle, -0 folded onto 0, so that equal values have equal keys.
std::uint32_t key_of(float a) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(a);
  return b == 0x80000000u ? 0u : b;
}

bool is_nan_key(std::uint32_t k) { return (k & 0x7fffffffu) > 0x7f800000u; }

std::uint32_t slot_of(const std::uint32_t k[3]) {
  std::uint64_t h =
      k[0] * 0x9E3779B97F4A7C15ull + k[1] * 0xC2B2AE3D27D4EB4Full + k[2] * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return std::uint32_t(h >> (64 - slot_bits));
}

}  // namespace

grain_index::grain_index() : slots_(std::make_unique<slot[]>(std::size_t(1) << slot_bits)) {}

int grain_index::find(const orientation::euler3& e) const {
  const std::uint32_t k[3] = {key_of(e[0]), key_of(e[1]), key_of(e[2])};
  if (is_nan_key(k[0]) || is_nan_key(k[1]) || is_nan_key(k[2])) return 0;
  for (std::uint32_t i = slot_of(k);; i = (i + 1) & slot_mask) {
    const slot& s = slots_[i];
    if (s.grain == 0) return 0;
    if (s.key[0] == k[0] && s.key[1] == k[1] && s.key[2] == k[2]) return s.grain;
  }
}

// Does not check for an equal key: a duplicate would take a later slot, and find would keep
// returning the earlier grain.
void grain_index::insert(const orientation::euler3& e, int k) {
  const std::uint32_t key[3] = {key_of(e[0]), key_of(e[1]), key_of(e[2])};
  if (is_nan_key(key[0]) || is_nan_key(key[1]) || is_nan_key(key[2])) return;
  std::uint32_t i = slot_of(key);
  while (slots_[i].grain != 0) i = (i + 1) & slot_mask;
  slots_[i] = {{key[0], key[1], key[2]}, k};
}

}  // namespace tjmap
