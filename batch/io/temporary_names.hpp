#pragma once
// The names of the temporaries that files are written to before they are put in place:
// NAME.partial- and twelve letters of this process's own, beside the file NAME they stand
// for, and how such a name is told among the names of a folder.

#include <string>
#include <string_view>

namespace tjmap {

/// What the name of every temporary holds after the name it stands for.
inline constexpr std::string_view temporary_suffix = ".partial-";
/// Letters of a temporary's name after the suffix: digits and lower-case letters.
inline constexpr std::size_t temporary_tag_size = 12;

/// A new name for a temporary of the file at target_path, beside it: never made before by
/// this process, and with all odds by no other. A name too long for a folder is cut
/// before the suffix.
std::string temporary_name(const std::string& target_path);

/// True when entry, a name in the folder of the file named base, is a temporary of that
/// file. False for any base whose temporaries' names are cut (they could be another's).
bool is_temporary_of(std::string_view entry, std::string_view base);

}  // namespace tjmap
