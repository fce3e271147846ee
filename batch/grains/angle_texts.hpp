#pragma once
// The text of every grain's mean angles, made once per map: each grain's three angles in
// the fixed width that replaces a data line's text up to its third angle in a grain map.

#include <cstddef>
#include <string>
#include <vector>

#include "reconstruct/reconstruction.hpp"

namespace tjmap {

/// Width of the three angles that replace a data line's text up to its third angle.
inline constexpr std::size_t angle_text_width = 30;

/// The three angles of every grain (text of grain n at n * angle_text_width; grain 0,
/// the points of no grain, is 0 0 0), each "%10.5f" in the map's units. No two read as one
/// triple where tjmap reads them (as floats, in radians): where a grain's would read as
/// that of a grain before it, its last angle is moved on by 0.00001, and again, until the
/// grain's triple is its own.
std::vector<char> grain_angle_texts(const reconstruction& r, bool degrees);

/// The text of angle i (0 to 2) of grain n, without its leading blanks.
std::string angle_text_of(const std::vector<char>& texts, std::size_t grain, int i);

/// The text of grain 0 alone: what every line carries until the grains are known.
const std::vector<char>& placeholder_texts();

}  // namespace tjmap
