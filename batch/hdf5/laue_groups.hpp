#pragma once
// Laue groups numbered as a Channel Text File numbers them: 1 -1, 2 2/m, 3 mmm, 4 4/m,
// 5 4/mmm, 6 -3, 7 -3m, 8 6/m, 9 6/mmm, 10 m-3, 11 m-3m.

#include <string_view>

namespace tjmap::h5 {

/// The Laue group of a space group numbered as the International Tables number them
/// (1 to 230); 0 for any other number.
int laue_group_of_space_group(int number);

/// The Laue group of its symbol ("m-3m", "6/mmm", ...) or of its number written out
/// ("11"); 0 for any other text.
int laue_group_of_text(std::string_view text);

}  // namespace tjmap::h5
