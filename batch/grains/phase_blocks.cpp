/*
 * Collects the phases that a map header describes, and translates symmetry codes and class names
 * into the class codes used elsewhere. Header lines must be given one by one in their order,
 * because a symmetry line belongs to the block opened last.
 */
#include "grains/phase_blocks.hpp"

#include "input/number_text.hpp"

namespace tjmap {
namespace {

// The carriage return counts as a blank, so lines that end in CR LF are trimmed like the others.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

/// The value after a keyword that opens the text (any case), followed by a blank or a
/// colon; nothing when the text does not open with it.
std::optional<std::string_view> value_after(std::string_view text, std::string_view key) {
  // Equal length is refused as well, since the character after the keyword is read below.
  if (text.size() <= key.size()) return std::nullopt;
  // Setting bit 0x20 makes an ASCII letter lower case, so "PHASE" matches "Phase".
  for (std::size_t i = 0; i < key.size(); ++i)
    if ((text[i] | 0x20) != (key[i] | 0x20)) return std::nullopt;
  const char next = text[key.size()];
  // Keeps a longer word such as "Phases" from passing for "Phase".
  if (!is_blank(next) && next != ':') return std::nullopt;
  std::string_view v = trimmed(text.substr(key.size()));
  if (!v.empty() && v.front() == ':') v = trimmed(v.substr(1));
  return v;
}

std::string_view first_word(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && !is_blank(s[n])) ++n;
  return s.substr(0, n);
}

}  // namespace

void take_phase_line(std::string_view line, std::vector<phase_block>& blocks) {
  const std::size_t hash = line.find('#');
  if (hash == std::string_view::npos) return;
  const std::string_view text = trimmed(line.substr(hash + 1));
  std::int32_t n = 0;
  if (const auto v = value_after(text, "Phase")) {
    const std::string_view word = first_word(*v);
    // "# Phase: 2" arrives here as the word "2" and opens block 2; a word that is no integer opens
    // none.
    if (parse_int(word.data(), word.size(), n) && blocks.size() < max_phases)
      blocks.push_back({int(n), std::nullopt, {}});
    return;
  }
  if (const auto v = value_after(text, "Symmetry")) {
    // A symmetry stated before any phase line opens a block with the default number 1.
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

int class_of_symmetry_code(int code) {
  switch (code) {
    case 42:
      return 1;
    case 62:
      return 2;
    case 43:
      return 3;
    case 32:
      return 4;
    case 22:
      return 5;
    default:
      return 0;
  }
}

namespace {
// A name's position is its class code, so the order must match class_of_symmetry_code.
constexpr const char* class_names[] = {"",      "tetragonal", "hexagonal",
                                       "cubic", "trigonal",   "orthorhombic"};
}

int class_of_name(std::string_view name) {
  // Starts at 1 because entry 0 stands for no class and must not match.
  for (int c = 1; c <= 5; ++c)
    if (name == class_names[c]) return c;
  return 0;
}

const char* class_name(int code) { return code >= 1 && code <= 5 ? class_names[code] : "?"; }

}  // namespace tjmap
