/*
 * Runs small segment files through the driver's steps of counting lines, counting header lines and
 * reading, and checks the stored rows, the segment count and the exact messages. A fixture holds
 * one scratch file and one table, and successive reads in a test reuse both. A later read
 * therefore meets what an earlier one stored, which is how the tests see that the count starts
 * afresh and that a refused file stores nothing.
 */
#include "input/segment_reader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/line_counts.hpp"
#include "io/io_error.hpp"
#include "main/reported_reads.hpp"
#include "support/io_error_of.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

/// A segment file as the driver reads it: counted first, then read.
struct segment_fixture {
  scratch_dir dir;
  std::unique_ptr<segment_table> segments = std::make_unique<segment_table>();

  segment_status read(const std::string& content) {
    dir.write("segs_007.txt", content);
    const std::string path = dir.file("segs_007.txt");
    const int lines = count_lines(open_for_reading(path), path);
    return read_segments_reported(path, lines, count_header_lines(path, lines), *segments);
  }
  std::string error(const std::string& content) {
    return test::io_error_of([&] { read(content); });
  }
};

std::string segment_line(int s, int count = 10) {
  std::string line;
  for (int k = 1; k <= count; ++k) line += std::to_string(100 * s + k) + (k < count ? " " : "");
  return line;
}

TEST(SegmentReader, SkipsTheHeaderAndReadsTenNumbersALine) {
  segment_fixture f;
  // The first line has two numbers too many: if 111 and 112 were not dropped, the second row would
  // start with them instead of 201.
  ASSERT_EQ(segment_status::complete,
            f.read("# one\n# two\n# three\n" + segment_line(1, 12) + "\n" + segment_line(2) + "\n" +
                   segment_line(3) + "  # a note\r\n" + segment_line(4) + "\n" +
                   segment_line(5)));  // no line feed at the end
  EXPECT_EQ(5, f.segments->nsegments);
  for (int s = 1; s <= 5; ++s)
    for (int k = 1; k <= 10; ++k)
      EXPECT_EQ(float(100 * s + k), f.segments->rows[s - 1][k - 1]) << s << " " << k;

  // A later file with fewer segments.
  ASSERT_EQ(segment_status::complete, f.read("#\n" + segment_line(9) + "\n"));
  EXPECT_EQ(1, f.segments->nsegments);
  EXPECT_EQ(901.0f, f.segments->rows[0][0]);

  for (const char* nothing : {"", "# only\n# header lines\n"}) {
    ASSERT_EQ(segment_status::complete, f.read(nothing));
    EXPECT_EQ(0, f.segments->nsegments);
  }
}

TEST(SegmentReader, EndOfFileNamesTheSegmentLine) {
  segment_fixture f;
  const std::string name = f.dir.file("segs_007.txt");
  // Three lines less one header leave two segment lines to read, but the blank one holds no
  // numbers, so the search for the second meets the end of the file.
  EXPECT_EQ(name +
                ": end of file after line 3, before segment line 2 (a blank last line counts as a "
                "segment line)",
            f.error("# h\n" + segment_line(1) + "\n\n"));
  EXPECT_EQ(name +
                ": line 3: 3 numbers, expected 10 (six values, then x y of one end and x y of "
                "the other)",
            f.error("# h\n" + segment_line(1) + "\n1 2 3\n"));
  EXPECT_EQ(name +
                ": line 2: 9 numbers, expected 10 (six values, then x y of one end and x y of "
                "the other)",
            f.error("# h\n1 2 3 4 5 6 7 8 9\n" + segment_line(2) + "\n"));
  // Only the leading # lines are header; once data has begun, such a line is read as numbers and
  // fails.
  EXPECT_EQ(name + ": line 3: expected a number, found '#'",
            f.error("# h\n" + segment_line(1) + "\n# late\n"));
}

TEST(SegmentReader, AtMostTenThousandSegmentLines) {
  segment_fixture f;
  std::string content = "# header\n";
  for (int s = 1; s <= 10000; ++s) content += segment_line(s) + "\n";
  ASSERT_EQ(segment_status::complete, f.read(content));
  EXPECT_EQ(10000, f.segments->nsegments);
  EXPECT_EQ(1000010.0f, f.segments->rows[9999][9]);

  // The refused file has the same first line, so storing it would turn this mark back into 101.
  f.segments->rows[0][0] = -1;
  testing::internal::CaptureStdout();
  const auto status = f.read(content + segment_line(10001) + "\n");
  EXPECT_EQ(f.dir.file("segs_007.txt") + " has 10001 segment lines: exceeds size limit of 10000\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(segment_status::too_many, status);
  EXPECT_EQ(-1.0f, f.segments->rows[0][0]);  // nothing stored
}

}  // namespace
}  // namespace tjmap
