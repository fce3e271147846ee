#include "input/line_counts.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "io/io_error.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

constexpr std::size_t mib = std::size_t(1) << 20;

/// Lines and header lines of the file as the driver counts them.
std::pair<int, int> counts(const scratch_dir& dir, const std::string& content) {
  dir.write("counted.txt", content);
  const std::string path = dir.file("counted.txt");
  const int lines = count_lines(open_for_reading(path), path);
  return {lines, count_header_lines(path, lines)};
}

TEST(LineCounts, LinesAndHeaderLines) {
  struct count_case {
    const char* what;
    std::string content;
    int lines, headers;
  };
  const count_case cases[] = {
      {"empty", "", 0, 0},
      {"one line without a line feed", "a", 1, 0},
      {"three lines, the last without a line feed", "1\n2\n3", 3, 0},
      {"an empty last line counts", "1\n2\n\n", 3, 0},
      {"CRLF", "# a\r\n# b\r\n1 2\r\n", 3, 2},
      {"every line a header line", "# a\n#\n  # c", 3, 3},
      {"first line holds no '#'", "data\n# late\n", 2, 0},
      {"header ends at the first data line", "# a\n1 # 2\n3\n# x\n", 4, 2},
      {"blank line above the header", "\n# a\n# b\n", 3, 0},
      {"'#' as the 50th character", std::string(49, ' ') + "#\n1\n", 2, 1},
      {"'#' as the 100th character", std::string(99, 'x') + "#\n1\n", 2, 1},
      {"'#' as the 101st character", std::string(100, 'x') + "#\n1\n", 2, 0},
      {"'#' as the 100th character of a CRLF file", std::string(99, 'x') + "#\r\n1\r\n", 2, 1},
      {"header line longer than the buffer", std::string("#").append(2 * mib, 'x') + "\n# b\n1\n",
       3, 2},
      {"long line with '#' only after the 100th character", std::string(mib + 5, 'x') + "#\n# b\n",
       2, 0},
      {"many lines across buffers", std::string(3 * mib, '\n'), 3 * int(mib), 0},
      {"a CR at the very end", "# a\r\n1 2\r", 2, 1},
      {"a byte-order mark is no part of a line", "\xEF\xBB\xBF# a\n1\n", 2, 1},
      {"'#' as the 100th character after a byte-order mark",
       "\xEF\xBB\xBF" + std::string(99, 'x') + "#\n1\n", 2, 1},
      {"a byte-order mark alone", "\xEF\xBB\xBF", 0, 0},
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    const auto [lines, headers] = counts(dir, c.content);
    EXPECT_EQ(c.lines, lines) << c.what;
    EXPECT_EQ(c.headers, headers) << c.what;
    // One reading counts both and hands over each header line, without its line end.
    const std::string path = dir.file("counted.txt");
    std::vector<std::string> handed;
    const file_lines once = count_file_lines(
        open_for_reading(path), path, 1, [&](std::string_view line) { handed.emplace_back(line); });
    EXPECT_EQ(c.lines, once.lines) << c.what;
    EXPECT_EQ(c.headers, once.header_lines) << c.what;
    EXPECT_EQ(std::size_t(c.headers), handed.size()) << c.what;
    for (const std::string& line : handed) {
      EXPECT_LE(line.size(), header_line_room) << c.what;
      EXPECT_EQ(std::string::npos, line.find('\n')) << c.what;
      EXPECT_FALSE(line.starts_with("\xEF\xBB\xBF")) << c.what;
    }
  }
}

TEST(LineCounts, ALoneCarriageReturnIsAReadErrorNamingTheLine) {
  struct lone_case {
    std::string content;
    int line;
  };
  const lone_case cases[] = {
      {"# a\r# b\r1 2 3\r", 1},                // old Mac line ends throughout
      {"# a\r\n1 2\r\n3 4\r5 6\r\n", 3},       // one among CR LF line ends
      {"1\n2\n3\r\r\n", 3},                    // a CR before the CR of a CR LF
      {std::string(40, '\n') + "x\ry\n", 41},  // found by the sixteen-byte scan
      // Across the end of a read buffer: the CR is its last byte, the next byte is not LF.
      {std::string(mib - 1, '\n') + "\rz", int(mib)},
  };
  scratch_dir dir;
  for (const auto& c : cases) {
    dir.write("segs_001.txt", c.content);
    const std::string path = dir.file("segs_001.txt");
    const std::string message = test::io_error_of([&] { count_lines(open_for_reading(path), path); });
    EXPECT_EQ(0u, message.find(path + ": line " + std::to_string(c.line) +
                               ": a carriage return without a line feed after it"))
        << message;
  }
  // A CR LF that the end of a read buffer cuts is a line end.
  dir.write("cut.txt", std::string(mib - 1, 'x') + "\r\n1\n");
  EXPECT_EQ(2, count_lines(open_for_reading(dir.file("cut.txt")), dir.file("cut.txt")));
}

TEST(LineCounts, HeaderCountStopsAtTheLineCount) {
  scratch_dir dir;
  dir.write("h.txt", "# a\n# b\n# c\n");
  EXPECT_EQ(2, count_header_lines(dir.file("h.txt"), 2));
  EXPECT_EQ(0, count_header_lines(dir.file("h.txt"), 0));
}

TEST(LineCounts, AMissingFileIsNoneAndNothingIsCreated) {
  // A missing file, a link to nothing: none, and nothing made; a directory: refused.
  scratch_dir dir;
  const std::string missing = dir.file("scan_007.ang"), link = dir.file("tj_007.txt");
  std::filesystem::create_symlink(dir.file("elsewhere/tj_007.txt"), link);
  EXPECT_FALSE(open_if_present(missing));
  EXPECT_FALSE(open_if_present(link));
  EXPECT_FALSE(dir.exists("scan_007.ang"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
  dir.write("scan_008.ang", "1\n");
  EXPECT_EQ(1, count_lines(std::move(*open_if_present(dir.file("scan_008.ang"))), "scan_008.ang"));
  std::filesystem::create_directory(dir.path() / "segs_001.txt");
  const std::string path = dir.file("segs_001.txt");
  const std::string message = test::io_error_of([&] { open_if_present(path); });
  EXPECT_EQ(path + ": cannot open: Is a directory", message);
}

TEST(LineCounts, LargeFileCountedOnThreadsAlike) {
  // Over 16 MiB: counted in stretches on threads. A lone carriage return anywhere (at a
  // stretch's or a read's boundary too) is the same error; CR LF split across a
  // boundary, a CR as the last byte and a last line without a line feed count alike.
  scratch_dir dir;
  std::string base;
  while (base.size() < (std::size_t(17) << 20)) base += "0.12345 1.2345 2.34567 10.5 20.25 1 0\n";
  const std::size_t half = base.size() / 2, third = base.size() / 3;
  auto with = [&](std::size_t at, const std::string& text) {
    std::string s = base;
    s.replace(at, text.size(), text);
    return s;
  };
  const std::string cases[] = {
      base,
      base + "no line feed",
      base + "\r",
      with(half - 1, "\r"),
      with(half, "\r"),
      with(half - 1, "\r\n"),
      with(third, "\rx"),
      with((std::size_t(1) << 20) - 1, "\r"),
      with(base.size() - 5, "\r"),
      with(100, "\r"),
  };
  for (const std::string& content : cases) {
    dir.write("big.ang", content);
    const std::string path = dir.file("big.ang");
    std::string one, several;
    one = test::io_error_of([&] {
      one = std::to_string(count_lines(open_for_reading(path), path, 1));
      throw io_error(one);
    });
    several = test::io_error_of([&] {
      several = std::to_string(count_lines(open_for_reading(path), path, 4));
      throw io_error(several);
    });
    EXPECT_EQ(one, several);
  }
}

}  // namespace
}  // namespace tjmap
