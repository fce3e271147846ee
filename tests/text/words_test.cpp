// The words of a line and words compared without case.
#include <gtest/gtest.h>

#include <string_view>

#include "text/case_insensitive.hpp"
#include "text/words.hpp"

namespace tjmap {
namespace {

TEST(Words, TrimmedAndFirstWord) {
  const struct {
    std::string_view text, trimmed, first;
  } cases[] = {
      {"", "", ""},
      {" \t\r", "", ""},
      {"43", "43", "43"},
      {" \t43 cubic\r", "43 cubic", ""},  // the first word of text that opens with a blank
      {"43\tcubic \r", "43\tcubic", "43"},
      {"HexGrid\r", "HexGrid", "HexGrid"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmed(c.text), c.trimmed) << c.text;
    EXPECT_EQ(first_word(c.text), c.first) << c.text;
  }
  // A carriage return counts as a blank, so the end of a CRLF line is trimmed away: "HexGrid\r"
  // gives "HexGrid". A newline does not count, so text that still holds one keeps it.
  EXPECT_TRUE(is_blank('\r'));
  EXPECT_FALSE(is_blank('\n'));
}

TEST(CaseInsensitive, LettersMatchTheirOtherCase) {
  // The order of a and b matters for starts, where b is the prefix sought in a. "Grids" starts
  // with "grid", but "Gri" does not, being shorter than the prefix. An empty b is a prefix of any
  // text, yet equals only an empty a.
  const struct {
    std::string_view a, b;
    bool equal, starts;
  } cases[] = {
      {"JobMode", "jobmode", true, true},
      {"GRID", "grid", true, true},
      {"Grids", "grid", false, true},
      {"Gri", "grid", false, false},
      {"SqrGrid#", "sqrgrid", false, true},
      {"HexGrid", "SqrGrid", false, false},
      {"Euler1", "EULER1", true, true},
      {"X", "Y", false, false},
      {"", "", true, true},
      {"Phase", "", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(starts_with_ignoring_case(c.a, c.b), c.starts) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace tjmap
