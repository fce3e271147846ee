// A file's bytes as text: where binary data begins, and how a message quotes the bytes.
#include <gtest/gtest.h>

#include <string>

#include "text/file_text.hpp"

namespace tjmap {
namespace {

using namespace std::string_literals;

TEST(FileText, BinaryDataIsAControlByteNoTextHolds) {
  const struct {
    std::string bytes;
    std::size_t at;
  } cases[] = {
      {"# GRID: HexGrid\r\n0.1\t0.2 0.3 1 2\n\f\v", std::string::npos},
      {"# Operator: H\xc3\xa5kon, \xb5m (UTF-8 and Latin-1)\n", std::string::npos},
      {"\x7f" "ELF\x02\x01\x01\0"s, 0},   // an executable
      {"\x1f\x8b\x08\0"s, 0},             // a gzip file
      {"0.1 0.2\0 0.3\n"s, 7},
      {"# \x1b[31mred\n", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.at, first_binary_byte(c.bytes)) << c.bytes;
}

TEST(FileText, QuotedBytesThatAreNotTextAreEscaped) {
  const struct {
    std::string bytes, shown;
    std::size_t most = std::string::npos;
  } cases[] = {
      {"6.14930", "6.14930"},
      {"a\tb", "a\tb"},
      {"6.1\0"s, "6.1\\0"},
      {"\x1b[2J", "\\x1b[2J"},
      {"\x7f" "ELF\x02", "\\x7fELF\\x02"},
      {"H\xc3\xa5kon \xe2\x82\xac", "H\xc3\xa5kon \xe2\x82\xac"},  // UTF-8 letters
      {"H\xe5kon", "H\\xe5kon"},                                    // a Latin-1 letter
      {"\xc2\x9b" "1m", "\\xc2\\x9b1m"},  // a C1 control, though well-formed UTF-8
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong form
      {"abcdef", "abcd...", 4},
      {"ab\xc3\xa5" "cd", "ab...", 3},  // cut at a character's end
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, escaped_text(c.bytes, c.most)) << c.bytes;
}

}  // namespace
}  // namespace tjmap
