#pragma once

namespace tjmap {

/// A fixed number field: the value rounded to `decimals` decimals, right-aligned in exactly
/// `width` characters, blank-padded on the left.
struct fixed_field {
  int width;
  int decimals;
};

inline constexpr fixed_field colour_field{7, 3};    ///< colour weights
inline constexpr fixed_field position_field{9, 3};  ///< dot positions
inline constexpr fixed_field segment_field{8, 2};   ///< segment ends and legend positions

/// Writes v into the field at out (exactly f.width characters, no terminator) and returns
/// the position after it. The value is rounded from its exact binary value, a value
/// exactly halfway rounding to even; below 1 in magnitude a 0 stands before the point;
/// every negative value carries a minus sign, also when it rounds to zero. A value that
/// does not fit, or is not finite, fills the field with asterisks.
/// Valid for widths up to 20 and up to 3 decimals.
char* put_fixed(char* out, float v, fixed_field f);

}  // namespace tjmap
