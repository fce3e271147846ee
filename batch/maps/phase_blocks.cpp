#include "maps/phase_blocks.hpp"

#include <orientation/orientation.hpp>

#include <iterator>

#include "input/number_scan.hpp"
#include "text/case_insensitive.hpp"
#include "text/words.hpp"

namespace tjmap {
namespace {

/// The value after a keyword that opens the text (any case), followed by a blank or a
/// colon; nothing when the text does not open with it.
std::optional<std::string_view> value_after(std::string_view text, std::string_view key) {
  if (text.size() <= key.size() || !starts_with_ignoring_case(text, key)) return std::nullopt;
  const char next = text[key.size()];
  if (!is_blank(next) && next != ':') return std::nullopt;
  std::string_view v = trimmed(text.substr(key.size()));
  if (!v.empty() && v.front() == ':') v = trimmed(v.substr(1));
  return v;
}

}  // namespace

void take_phase_line(std::string_view line, std::vector<phase_block>& blocks) {
  const std::size_t hash = line.find('#');
  if (hash == std::string_view::npos) return;
  const std::string_view text = trimmed(line.substr(hash + 1));
  std::int32_t n = 0;
  if (const auto v = value_after(text, "Phase")) {
    const std::string_view word = first_word(*v);
    if (parse_int(word.data(), word.size(), n)) {
      phase_block b;
      b.number = int(n);
      blocks.push_back(std::move(b));
    }
    return;
  }
  if (const auto v = value_after(text, "Symmetry")) {
    if (blocks.empty()) blocks.push_back({});
    phase_block& b = blocks.back();
    if (b.symmetry || !b.symmetry_text.empty()) return;  // the first line of a block decides
    const std::string_view word = first_word(*v);
    if (parse_int(word.data(), word.size(), n))
      b.symmetry = int(n);
    else
      b.symmetry_text = std::string(word);
  }
}

namespace {

/// The classes by library code (index), with their TSL "# Symmetry" codes, the Laue
/// groups of the Channel Text File's phase lines and the names --symmetry takes.
struct class_names {
  int tsl_code;
  int laue_group;
  const char* name;
};
constexpr class_names classes[] = {
    {0, 0, ""},
    {42, 5, "tetragonal"},     // 422, 4/mmm
    {62, 9, "hexagonal"},      // 622, 6/mmm
    {43, 11, "cubic"},         // 432, m-3m
    {32, 7, "trigonal"},       // 32, -3m
    {22, 3, "orthorhombic"},   // 222, mmm
    {1, 1, "triclinic"},       // 1, -1
    {2, 2, "monoclinic"},      // 2 about y, 2/m
    {4, 4, "tetragonal-low"},  // 4, 4/m
    {3, 6, "trigonal-low"},    // 3, -3
    {6, 8, "hexagonal-low"},   // 6, 6/m
    {23, 10, "cubic-low"},     // 23, m-3
};
static_assert(std::size(classes) == orientation::class_count + 1);

}  // namespace

int class_of_symmetry_code(int code) {
  for (int c = 1; c <= orientation::class_count; ++c)
    if (classes[c].tsl_code == code) return c;
  return 0;
}

int class_of_laue_group(int group) {
  for (int c = 1; c <= orientation::class_count; ++c)
    if (classes[c].laue_group == group) return c;
  return 0;
}

int symmetry_code_of_class(int code) {
  return code >= 1 && code <= orientation::class_count ? classes[code].tsl_code : 0;
}

int class_of_name(std::string_view name) {
  for (int c = 1; c <= orientation::class_count; ++c)
    if (name == classes[c].name) return c;
  return 0;
}

const char* class_name(int code) {
  return code >= 1 && code <= orientation::class_count ? classes[code].name : "?";
}

}  // namespace tjmap
