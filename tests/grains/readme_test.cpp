// What README.md tells a newcomer, against what the programs do: every column of the
// grain table and the segment file with its unit, the command that renders a page on the
// US Letter sheet it is laid out for, and the folder the programs are built into.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "grains/raw_map_fixtures.hpp"
#include "support/gs_raster.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;

std::string readme() {
  std::ifstream in(TJMAP_README, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const scratch_dir& dir, const std::string& command) {
  const int raw = std::system(("cd '" + dir.path().string() + "' && " + command +
                               " >/dev/null 2>&1 </dev/null").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// The first line of text that starts with prefix, without the prefix.
std::string line_after(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find(prefix);
  if (at == std::string::npos) return "";
  const std::size_t from = at + prefix.size();
  return text.substr(from, text.find('\n', from) - from);
}

TEST(Readme, EveryColumnOfTheGrainTableAndTheSegmentFileHasItsUnit) {
  scratch_dir dir;
  dir.write("scan_001.ang", test::raw_map_text({}));
  ASSERT_EQ(0, run(dir, "'" TJMAP_GRAINS_BINARY "' scan_001.ang"));
  const std::string text = readme();
  std::string columns = dir.read("scan_grains_001.csv");
  columns = columns.substr(0, columns.find('\n'));
  for (char& c : columns) c = c == ',' ? ' ' : c;
  const std::string segment_columns = line_after(dir.read("scan_grains_tj_001.txt"), "# Columns: ");
  columns.push_back(' ');
  columns.append(segment_columns);
  std::istringstream names(columns);
  for (std::string name; names >> name;) {
    // A row of a table of units: "| `name` |" or "| `name`, ... |" and a unit after it.
    const std::size_t row = text.find("`" + name + "`");
    bool in_table = false;
    for (std::size_t at = row; at != std::string::npos; at = text.find("`" + name + "`", at + 1)) {
      const std::size_t start = text.rfind('\n', at) + 1;
      const std::string line = text.substr(start, text.find('\n', at) - start);
      if (line.rfind("  | ", 0) == 0 && line.find(" | ", line.find(name)) != std::string::npos)
        in_table = true;
    }
    EXPECT_TRUE(in_table) << "no unit for the column " << name;
  }
}

TEST(Readme, ItsRenderCommandPutsThePageOnUSLetter) {
  if (!test::have_ghostscript()) GTEST_SKIP() << "no Ghostscript";
  scratch_dir dir;
  const std::string text = readme();
  std::string command = line_after(text, "`gs ");
  ASSERT_NE(std::string::npos, command.find("-sPAPERSIZE=letter")) << command;
  command = "gs " + command.substr(0, command.find('`'));
  dir.write("map_scan_001.ps", "%!PS\n1 setlinewidth 0 0 moveto 612 792 lineto stroke\nshowpage\n");
  ASSERT_EQ(0, run(dir, command)) << command;
  // The PNG's size, from its header: 150 dpi on 8.5 x 11 inches.
  const std::string png = dir.read("map.png");
  ASSERT_GE(png.size(), 24u);
  auto be32 = [&](std::size_t at) {
    return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
           (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) |
           unsigned(static_cast<unsigned char>(png[at + 3]));
  };
  EXPECT_EQ(1275u, be32(16));
  EXPECT_EQ(1650u, be32(20));
}

TEST(Readme, ItsPathLineNamesTheFolderTheProgramsAreBuiltInto) {
  const std::string path = line_after(readme(), "    export PATH=\"$PWD/");
  ASSERT_FALSE(path.empty());
  const std::string folder = path.substr(0, path.find(':'));
  const auto built = std::filesystem::relative(
      std::filesystem::path(TJMAP_GRAINS_BINARY).parent_path(), TJMAP_SOURCE_DIR);
  EXPECT_EQ(built.string(), folder);
}

}  // namespace
}  // namespace tjmap
