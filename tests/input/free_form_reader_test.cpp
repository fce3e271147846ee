/*
 * Writes small text files to a scratch directory and checks what free_form_reader takes from them
 * and what it reports when it refuses them. A read takes its values from the next line that holds
 * one and leaves the rest of that line behind, so the calls follow the order of the file's lines.
 * Refused input throws, and io_error_of turns the exception into its message, or "no error", for
 * comparison; the end of the file is a false return instead. Several tests are sized around the
 * read buffer, because a value cut by a refill must read like a whole one.
 */
#include "input/free_form_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::io_error_of;
using test::scratch_dir;

// Floats are compared by bit pattern, since == holds 0.0f and -0.0f equal: "-0" must give
// 0x80000000, not 0.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(FreeFormReader, RealsAreCorrectlyRounded) {
  const float inf = INFINITY;
  struct real_case {
    const char* text;
    float expected;
  };
  // Just above 2^24 floats are 2 apart, so 16777217 lies midway between 16777216 and 16777218 and
  // goes to the one with the even significand, the lower. The .000001 in the next case lifts the
  // value above the midpoint and the result must be 16777218, so digits far behind the point still
  // decide.
  const real_case cases[] = {
      {"1", 1.0f},
      {"-2.5", -2.5f},
      {"+3.25", 3.25f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"0.1", 0.1f},
      {"-0", -0.0f},
      {"-0.000", -0.0f},
      {"1.5E3", 1500.0f},
      {"1.5e-3", 1.5e-3f},
      {"2D2", 200.0f},
      {"-2d-1", -0.2f},
      {"7.5E+01", 75.0f},
      {"Inf", inf},
      {"-INFINITY", -inf},
      {"+infinity", inf},
      {"1e50", inf},      // beyond float's range
      {"-1e-50", -0.0f},  // below it
      {"1e-45", 1e-45f},  // the smallest subnormal
      // The nearest double is halfway between two floats, the exact value is not.
      {"0.1638987734913826", 0.163898781f},
      {"44.67323875427246", 44.6732368f},
      {"1.0000001788139343", std::nextafter(1.0f, 2.0f)},
      {"16777217", 16777216.0f},         // a tie between floats: to even
      {"16777217.000001", 16777218.0f},  // just above the tie
      {"0.1000000000000000000000000001", 0.1f},
      {"123456789012345678901234567890", 1.2345679e29f},
      {"00000000000000000000000000000000000000012.5", 12.5f},
  };
  scratch_dir dir;
  std::string content;
  for (const auto& c : cases) content += std::string(c.text) + "\n";
  dir.write("reals.txt", content);
  free_form_reader in(dir.file("reals.txt"));
  for (const auto& c : cases) {
    float v = 42;
    ASSERT_TRUE(in.read_real(v)) << c.text;
    EXPECT_EQ(bits(c.expected), bits(v)) << c.text << " read as " << v;
  }
}

TEST(FreeFormReader, NotANumberInAnyCase) {
  scratch_dir dir;
  dir.write("nan.txt", "NaN nan -NAN\n");
  free_form_reader in(dir.file("nan.txt"));
  float v[3];
  ASSERT_TRUE(in.read_reals(v, 3));
  for (float x : v) EXPECT_TRUE(std::isnan(x));
}

// Many random decimals in the forms a map file holds, against the C library's correctly
// rounded conversion; the file is longer than the read buffer, so values straddle its end.
TEST(FreeFormReader, RandomDecimalsMatchCorrectRounding) {
  std::mt19937_64 random(7);
  std::vector<std::string> texts;
  std::string content;
  for (int i = 0; i < 150000; ++i) {
    const int digits = 1 + int(random() % 19);
    std::string t = (random() % 3 == 0) ? "-" : "";
    std::string d;
    for (int k = 0; k < digits; ++k) d += char('0' + random() % 10);
    const int point = int(random() % (digits + 1));
    t += d.substr(0, point) + "." + d.substr(point);
    if (i % 50 == 0) t.append("E").append(std::to_string(int(random() % 20) - 10));
    texts.push_back(t);
    // Every fifth value ends its line with a description, which gives 30000 lines of five values.
    // The reads below take five at a time and rely on this grouping, as a line with fewer values
    // is an error.
    content += t + ((i % 5 == 4) ? "  desc\n" : " ");
  }
  content += "\n";
  scratch_dir dir;
  dir.write("random.txt", content);
  free_form_reader in(dir.file("random.txt"));
  float v[5];
  for (std::size_t i = 0; i < texts.size(); i += 5) {
    ASSERT_TRUE(in.read_reals(v, 5));
    for (int k = 0; k < 5; ++k)
      ASSERT_EQ(bits(std::strtof(texts[i + k].c_str(), nullptr)), bits(v[k])) << texts[i + k];
  }
  EXPECT_EQ(long(texts.size() / 5), in.line_number());
}

TEST(FreeFormReader, IntegersAreSigned32BitOnly) {
  struct int_case {
    const char* text;
    std::int32_t expected;  // when error is empty
    const char* error;
  };
  // 2147483647 is 2^31 - 1 and is read, while 2147483648 is refused instead of wrapping to a
  // negative number. A number written as a real is refused even when its value is whole, as 1e3
  // is.
  const int_case cases[] = {
      {"12", 12, ""},
      {"-7", -7, ""},
      {"+5", 5, ""},
      {"2147483647", 2147483647, ""},
      {"-2147483648", -2147483647 - 1, ""},
      {"2.5", 0, "expected an integer, found '2.5'"},
      {"12abc", 0, "expected an integer, found '12abc'"},
      {"2147483648", 0, "expected an integer, found '2147483648'"},
      {"1e3", 0, "expected an integer, found '1e3'"},
      {"+-3", 0, "expected an integer, found '+-3'"},
      {"zero", 0, "expected an integer, found 'zero'"},
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    dir.write("int.txt", std::string("\n") + c.text + " description\n");
    free_form_reader in(dir.file("int.txt"));
    std::int32_t v = 0;
    // ASSERT_TRUE inside the lambda returns from the lambda only, so the checks below still run
    // after it fails.
    const std::string message = io_error_of([&] { ASSERT_TRUE(in.read_int(v)); });
    if (*c.error) {
      EXPECT_EQ(dir.file("int.txt") + ": line 2: " + c.error, message) << c.text;
    } else {
      EXPECT_EQ("no error", message) << c.text;
      EXPECT_EQ(c.expected, v) << c.text;
    }
  }
}

TEST(FreeFormReader, Texts) {
  struct text_case {
    const char* line;
    const char* expected;
  };
  // A blank, a comma or a slash ends a bare text, but inside quotes they belong to it. A doubled
  // quote mark stands for one of the same kind, and the other kind needs no doubling. Trailing
  // blanks are dropped while leading ones stay, so '  padded   ' keeps its first two blanks.
  const text_case cases[] = {
      {"scan", "scan"},
      {"  \tscan   name of the maps", "scan"},
      {"scan\r", "scan"},
      {"data/scan", "data"},
      {"scan,segs", "scan"},
      {"'my scan' the name", "my scan"},
      {"\"my scan\"", "my scan"},
      {"'a/b, c'", "a/b, c"},
      {"'it''s'", "it's"},
      {"\"say \"\"hi\"\"\"", "say \"hi\""},
      {"\"it's\"", "it's"},
      {"'  padded   '", "  padded"},
      {"''", ""},
      {"123", "123"},
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    // The second line checks where the first read stops: "next" comes back only if the description
    // after the text was passed over and nothing of the following line was taken.
    dir.write("text.txt", std::string(c.line) + "\nnext\n");
    free_form_reader in(dir.file("text.txt"));
    std::string v, after;
    ASSERT_TRUE(in.read_text(v)) << c.line;
    EXPECT_EQ(c.expected, v) << c.line;
    ASSERT_TRUE(in.read_text(after)) << c.line;
    EXPECT_EQ("next", after) << c.line;
  }
  // A long text keeps its whole length.
  const std::string long_name(300, 'n');
  dir.write("long.txt", long_name + "\n");
  free_form_reader in(dir.file("long.txt"));
  std::string v;
  ASSERT_TRUE(in.read_text(v));
  EXPECT_EQ(long_name, v);
}

// Five values per read, as a map point is read: where they may sit and what follows.
TEST(FreeFormReader, ValuesAcrossSeparatorsAndLines) {
  struct layout_case {
    const char* what;
    const char* content;
    long lines_after;  // line_number() after the first read
  };
  const layout_case cases[] = {
      {"blanks", "1 2 3 4 5\n9 9 9 9 9\n", 1},
      {"commas", "1,2,3,4,5\n9 9 9 9 9\n", 1},
      {"blanks around commas", "1 , 2,3 ,\t4 , 5\n9 9 9 9 9\n", 1},
      {"tabs and CRLF", "\t1\t2 3 4\t5\r\n9 9 9 9 9\r\n", 1},
      {"more values and a description", "1 2 3 4 5 6 7 x y\n9 9 9 9 9\n", 1},
      {"blank lines first", "\n  \t\n\r\n1 2 3 4 5\n9 9 9 9 9\n", 4},
      {"slash after the last value", "1 2 3 4 5/ 6\n9 9 9 9 9\n", 1},
      {"slash right after the last value", "1 2 3 4 5/\n9 9 9 9 9\n", 1},
      {"comma after the last value", "1 2 3 4 5,,\n9 9 9 9 9\n", 1},
      {"no line feed at the end", "1 2 3 4 5", 1},
      {"CR at the very end", "1 2 3 4 5\r", 1},
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    dir.write("map.ang", c.content);
    free_form_reader in(dir.file("map.ang"));
    float v[5] = {};
    ASSERT_TRUE(in.read_reals(v, 5)) << c.what;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(float(k + 1), v[k]) << c.what;
    EXPECT_EQ(c.lines_after, in.line_number()) << c.what;
    // The last two contents hold a single line, so for them the second read returns false and this
    // block is skipped. The others yield their line of nines and then the end of the file.
    if (in.read_reals(v, 5)) {
      EXPECT_EQ(9.0f, v[0]) << c.what;
      EXPECT_FALSE(in.read_reals(v, 5)) << c.what;
    }
  }
}

TEST(FreeFormReader, ReadErrorsNameFileLineAndToken) {
  struct error_case {
    // A std::string, because one content holds a NUL that would end a C string early. Its length
    // is given as 11: nine characters, the NUL and the line feed.
    std::string content;
    const char* message;  // after "NAME: "
  };
  const error_case cases[] = {
      {"1,,2 3 4 5\n", "line 1: expected a number, found an empty value between commas"},
      {"\n1,2,,3 4 5\n", "line 2: expected a number, found an empty value between commas"},
      {",1 2 3 4 5\n", "line 1: expected a number, found an empty value before a comma"},
      {"1 2 / 3 4 5\n",
       "line 1: expected a number, found '/' (a slash may only follow the last value of a read)"},
      {"3*0.5 1 2 3\n", "line 1: expected a number, found '3*0.5' (repeat counts are not read)"},
      {"1 2 3 4 desc\n", "line 1: expected a number, found 'desc'"},
      {"\n\n# a comment\n", "line 3: expected a number, found '#'"},
      {"\n1 2 3 4 5.5.2\n", "line 2: expected a number, found '5.5.2'"},
      {std::string("1 2 3 4 5\0\n", 11), "line 1: expected a number, found '5\\0'"},
      {"1 2 3 4 1e\n", "line 1: expected a number, found '1e'"},
      {"1 2 3 4 e5\n", "line 1: expected a number, found 'e5'"},
      {"1 2 3 4 --1\n", "line 1: expected a number, found '--1'"},
      {"1 2 3 4 1.5E+\n", "line 1: expected a number, found '1.5E+'"},
      {"1 2 3 4 0x10\n", "line 1: expected a number, found '0x10'"},
      {"1 2 3 4 .\n", "line 1: expected a number, found '.'"},
      {"1 2 3 4 nan(1)\n", "line 1: expected a number, found 'nan(1)'"},
      {"1 2 3 4 12abc\n", "line 1: expected a number, found '12abc'"},
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    dir.write("bad.ang", c.content);
    free_form_reader in(dir.file("bad.ang"));
    float v[5];
    EXPECT_EQ(dir.file("bad.ang") + ": " + c.message, io_error_of([&] { in.read_reals(v, 5); }))
        << c.content;
  }

  dir.write("input.txt", "'my scan\n");
  free_form_reader in(dir.file("input.txt"));
  std::string text;
  EXPECT_EQ(dir.file("input.txt") +
                ": line 1: expected a text, found a quote that is not closed on its line",
            io_error_of([&] { in.read_text(text); }));
}

TEST(FreeFormReader, EndOfFile) {
  struct eof_case {
    const char* content;
    long line;
    bool blank_end;
  };
  const eof_case cases[] = {
      {"", 0, false},
      {"\n", 1, true},
      {"\n  \r\n\t", 3, true},
      {"\xEF\xBB\xBF", 0, false},  // a byte-order mark alone is no line
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    dir.write("short.ang", c.content);
    free_form_reader in(dir.file("short.ang"));
    float v[5];
    EXPECT_FALSE(in.read_reals(v, 5)) << c.content;
    EXPECT_EQ(c.line, in.line_number()) << c.content;
    EXPECT_EQ(c.blank_end, in.ended_in_blank_lines()) << c.content;
    EXPECT_FALSE(in.read_reals(v, 1)) << c.content;
    // end_of_file returns the exception instead of throwing it; its argument names what was still
    // wanted and follows "before" in the message.
    EXPECT_EQ(dir.file("short.ang") + ": end of file after line " + std::to_string(c.line) +
                  ", before point (1, 1)",
              in.end_of_file("point (1, 1)").what());
  }
}

TEST(FreeFormReader, SkipLinesCountsLikeTheLineCount) {
  scratch_dir dir;
  dir.write("head.ang", "# one\n\n# three, a long one\r\n1 2 3 4 5\n6");
  free_form_reader in(dir.file("head.ang"));
  ASSERT_TRUE(in.skip_lines(3));
  EXPECT_EQ(3, in.line_number());
  float v[5];
  ASSERT_TRUE(in.read_reals(v, 5));
  EXPECT_EQ(5.0f, v[4]);
  EXPECT_TRUE(in.skip_lines(1));  // the last line, without a line feed
  EXPECT_EQ(5, in.line_number());
  EXPECT_FALSE(in.skip_lines(1));
}

TEST(FreeFormReader, ParameterFileOneValuePerLine) {
  scratch_dir dir;
  dir.write("input.txt",
            "'my scan'   name of the maps\n"
            "  1         segmode\n"
            "\n"
            "segs/x      segname\n"
            "-3\n"
            "0.25, 9     xstep\n"
            "2.5\n");
  free_form_reader in(dir.file("input.txt"));
  std::string angname, segname;
  std::int32_t segmode = 0, n = 0;
  float xstep = 0;
  ASSERT_TRUE(in.read_text(angname));
  ASSERT_TRUE(in.read_int(segmode));
  ASSERT_TRUE(in.read_text(segname));
  ASSERT_TRUE(in.read_int(n));
  ASSERT_TRUE(in.read_real(xstep));
  EXPECT_EQ("my scan", angname);
  EXPECT_EQ(1, segmode);
  EXPECT_EQ("segs", segname);
  EXPECT_EQ(-3, n);
  EXPECT_EQ(0.25f, xstep);
  EXPECT_EQ(6, in.line_number());
  EXPECT_EQ(dir.file("input.txt") + ": line 7: expected an integer, found '2.5'",
            io_error_of([&] { in.read_int(n); }));
}

// Lines and runs of blanks longer than the read buffer, and values at every position
// around the buffer's end.
TEST(FreeFormReader, LinesLongerThanTheBuffer) {
  constexpr std::size_t mib = std::size_t(1) << 20;
  scratch_dir dir;
  // The 2 MiB gap between the values and the 3 MiB of description both span more than one fill of
  // the buffer, so the reader must refill inside a line and still count that line once.
  dir.write("long.ang", "1 2" + std::string(2 * mib, ' ') + "3 4 5 " + std::string(3 * mib, 'x') +
                            "\n6 7 8 9 10\n");
  free_form_reader in(dir.file("long.ang"));
  float v[5];
  ASSERT_TRUE(in.read_reals(v, 5));
  EXPECT_EQ(5.0f, v[4]);
  ASSERT_TRUE(in.read_reals(v, 5));
  EXPECT_EQ(10.0f, v[4]);
  EXPECT_EQ(2, in.line_number());

  // With lead = mib - 4 the first MiB of the file ends in 'it' and the next byte is the second
  // quote of the pair. Whether the text ends there or goes on with an apostrophe can be told only
  // from that byte. The other leads put the boundary before, within and just after the text.
  for (std::size_t lead = mib - 8; lead <= mib + 1; ++lead) {
    dir.write("edge.txt",
              std::string(lead, ' ') + "'it''s' x\n" + std::string(lead, ' ') + "-1.25 \"a\"\n");
    free_form_reader edge(dir.file("edge.txt"));
    std::string text;
    float x = 0;
    ASSERT_TRUE(edge.read_text(text));
    EXPECT_EQ("it's", text) << lead;
    ASSERT_TRUE(edge.read_real(x));
    EXPECT_EQ(-1.25f, x) << lead;
  }

  dir.write("huge.ang", std::string(2 * mib, '7') + "\n");
  free_form_reader huge(dir.file("huge.ang"));
  EXPECT_NE(std::string::npos,
            io_error_of([&] { huge.read_reals(v, 1); }).find("line 1: a value of more than"));
}

TEST(FreeFormReader, TheValuesOfADataLineAreAllOnIt) {
  struct short_case {
    std::string content;
    const char* message;  // after "NAME: "
  };
  const short_case cases[] = {
      {"1 2 3 4\n5 6 7 8 9\n", "line 1: 4 numbers, expected 5 (a b c d e)"},
      {"1 2 3\r\n4 5\n", "line 1: 3 numbers, expected 5 (a b c d e)"},
      {"1 2 3,\n4 5\n", "line 1: 3 numbers, expected 5 (a b c d e)"},
      {"1 2 3 4 5\n\n \n1\n2 3 4 5\n", "line 4: 1 number, expected 5 (a b c d e)"},
      {"1 2 3 4 5\n1e0 2", "line 2: 2 numbers, expected 5 (a b c d e)"},  // no line feed
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    dir.write("short.ang", c.content);
    free_form_reader in(dir.file("short.ang"));
    float v[5];
    EXPECT_EQ(dir.file("short.ang") + ": " + c.message, io_error_of([&] {
                while (in.read_reals(v, 5, "a b c d e")) {
                }
              }))
        << c.content;
  }

  // A short line that the end of the read buffer cuts: "1 2 3 " in one fill, "4" in the
  // next. Lines of ten characters: 104857 of them fill all but six bytes of a MiB.
  std::string content;
  // The cut depends on io_buffer_size: a size divisible by 10 would leave no bytes over, the short
  // line would start with a new fill and this case would no longer test a boundary.
  const long full_lines = long(io_buffer_size / 10);
  for (long i = 0; i < full_lines; ++i) content += "1 2 3 4 5\n";
  content += "1 2 3 4\n1 2 3 4 5\n";
  dir.write("cut.ang", content);
  free_form_reader in(dir.file("cut.ang"));
  float v[5];
  for (long i = 0; i < full_lines; ++i) ASSERT_TRUE(in.read_reals(v, 5));
  EXPECT_EQ(
      dir.file("cut.ang") + ": line " + std::to_string(full_lines + 1) + ": 4 numbers, expected 5",
      io_error_of([&] { in.read_reals(v, 5); }));
}

TEST(FreeFormReader, AByteOrderMarkAtTheStartIsPassedOver) {
  scratch_dir dir;
  // The literal is split because a hex escape takes in all hex digits that follow: written
  // together, \xBF and the 1 would be read as one escape.
  dir.write("bom.ang",
            "\xEF\xBB\xBF"
            "1 2 3 4 5\n6 7 8 9 10\n");
  free_form_reader in(dir.file("bom.ang"));
  float v[5];
  ASSERT_TRUE(in.read_reals(v, 5));
  EXPECT_EQ(1.0f, v[0]);
  EXPECT_EQ(1, in.line_number());

  dir.write("input.txt", "\xEF\xBB\xBFscan  name of the maps\n\xEF\xBB\xBFsegs\n");
  free_form_reader text_in(dir.file("input.txt"));
  std::string text;
  ASSERT_TRUE(text_in.read_text(text));
  EXPECT_EQ("scan", text);
  // Only at the very start: elsewhere the bytes are part of a value.
  ASSERT_TRUE(text_in.read_text(text));
  EXPECT_EQ("\xEF\xBB\xBFsegs", text);
}

TEST(FreeFormReader, ATextHoldingANulIsAReadError) {
  scratch_dir dir;
  // The lengths are given because a string built from a plain literal would end at the NUL. The
  // three lines put it at the end of a bare text, before a closing quote and in the middle of a
  // quoted text.
  for (const std::string& line :
       {std::string("s_001.ang\0\n", 11), std::string("'s_001.ang\0'\n", 13),
        std::string("\"s\0x\" desc\n", 10)}) {
    dir.write("input.txt", "\n" + line);
    free_form_reader in(dir.file("input.txt"));
    std::string text;
    const std::string message = io_error_of([&] { in.read_text(text); });
    EXPECT_EQ(0u, message.find(dir.file("input.txt") + ": line 2: expected a text, found a NUL "
                                                       "byte in it ('s"))
        << message;
    EXPECT_EQ(std::string::npos, message.find('\0')) << "shown as \\0";
  }
}

TEST(FreeFormReader, MissingFileIsAnError) {
  scratch_dir dir;
  // The constructor opens the file, so it throws before any read is made.
  EXPECT_EQ(dir.file("none.txt") + ": cannot open: No such file or directory",
            io_error_of([&] { free_form_reader in(dir.file("none.txt")); }));
}

}  // namespace
}  // namespace tjmap
