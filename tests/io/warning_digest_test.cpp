// A warning that every map of a series repeats, told for the first map and once for the
// rest; its summary line read back.
#include "io/warning_digest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tjmap {
namespace {

TEST(WarningDigest, TheFirstIsToldTheRestCountedOnce) {
  warning_digest d;
  EXPECT_TRUE(d.first("s_001.ang", "NROWS 40"));
  EXPECT_TRUE(d.first("s_001.ang", "one of a kind"));
  EXPECT_TRUE(d.first("s_001.ang", "NROWS 40"));  // the same file again: its own
  for (const char* f : {"s_002.ang", "s_003.ang", "s_004.ang"}) EXPECT_FALSE(d.first(f, "NROWS 40"));
  EXPECT_TRUE(d.first("t_002.txt", "no group of six"));
  EXPECT_FALSE(d.first("t_009.txt", "no group of six"));
  const std::vector<std::string> lines = d.summary();
  EXPECT_EQ((std::vector<std::string>{
                "s_002.ang to s_004.ang: warning: the same for 3 further maps: NROWS 40",
                "t_009.txt: warning: the same for 1 further map: no group of six"}),
            lines);
  for (const std::string& line : lines) {
    const auto r = warning_digest::parse(line);
    ASSERT_TRUE(r) << line;
    warning_digest again;
    again.first("x", r->what);
    again.add(r->what, r->n, r->from, r->to);
    EXPECT_EQ(std::vector<std::string>{line}, again.summary());
  }
  EXPECT_FALSE(warning_digest::parse("s_001.ang: warning: NROWS 40"));
  EXPECT_FALSE(warning_digest::parse("s_1.ang to s_004.ang: warning: the same for 3 further maps: x"));
  EXPECT_TRUE(warning_digest().summary().empty());
}

}  // namespace
}  // namespace tjmap
