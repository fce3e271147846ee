#pragma once
// Numbers too wide for their page fields. Such a number is written as asterisks, which
// PostScript cannot read: the page is still written, and the first such number is
// described for the warning that tells the page will not render.

#include <string>
#include <string_view>

namespace tjmap {

/// "FIELD = VALUE of WHAT", the value in its shortest exact form: for example
/// "x = 1e+30 of the dot of point (2, 5)".
std::string overflow_text(std::string_view field, float value, std::string_view what);

}  // namespace tjmap
