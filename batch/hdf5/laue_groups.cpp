/*
 * Maps a space group number, or a symbol or number held as text, to a Laue group from 1 to 11.
 */
#include "hdf5/laue_groups.hpp"

#include <array>
#include <charconv>

namespace tjmap::h5 {

int laue_group_of_space_group(int number) {
  // The last space group number of each Laue group, in the groups' order.
  static constexpr std::array<int, 11> last = {2, 15, 74, 88, 142, 148, 167, 176, 194, 206, 230};
  if (number < 1) return 0;
  // The first bound not below the number wins: 225 passes 206 and stops at 230, index 10, giving
  // 11.
  for (int g = 0; g < int(last.size()); ++g)
    if (number <= last[std::size_t(g)]) return g + 1;
  return 0;
}

int laue_group_of_text(std::string_view text) {
  static constexpr std::array<std::string_view, 11> symbols = {
      "-1", "2/m", "mmm", "4/m", "4/mmm", "-3", "-3m", "6/m", "6/mmm", "m-3", "m-3m"};
  // Symbols go before numbers, so "-3" gives 6 and is not parsed as an integer.
  for (std::size_t g = 0; g < symbols.size(); ++g)
    if (text == symbols[g]) return int(g) + 1;
  int n = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec == std::errc() && r.ptr == text.data() + text.size() && n >= 1 && n <= 11) return n;
  return 0;
}

}  // namespace tjmap::h5
