/*
 * Words and throws the refusal of a map with too many phases; the limit it prints comes from
 * max_map_phases, so message and check agree.
 */
#include "maps/phase_codes.hpp"

#include "maps/refusal.hpp"

namespace tjmap {

void refuse_too_many_phases(const std::string& path, const std::string& where, std::int32_t id) {
  const std::string limit = std::to_string(max_map_phases);
  throw refusal(path + ": " + where + " names phase " + std::to_string(id) +
                ": the map names more than " + limit +
                " distinct phases, and a map is reconstructed with at most " + limit +
                " (a point's phase is kept in one byte)");
}

}  // namespace tjmap
