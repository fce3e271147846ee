// A run on several CPUs leaves exactly what the run on one CPU leaves: the console, the
// exit status and every file, also when a map in the middle of a series stops the run or
// fails. Each case is made twice, in two folders, and tjmap runs in one with the test's
// CPUs narrowed to one (the tool takes its threads from its affinity) and in the other
// with all of them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/one_cpu.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap {
namespace {

using test::scratch_dir;
namespace fs = std::filesystem;

/// Runs tjmap in dir with the process's CPUs narrowed to its first one.
test::run_result run_on_one_cpu(const scratch_dir& dir) {
  return test::on_one_cpu([&] { return dir.run_tjmap(); });
}

/// Every entry of the folder: files by their content, links by their target, folders.
std::map<std::string, std::string> snapshot(const scratch_dir& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    const std::string name = fs::relative(e.path(), dir.path()).string();
    if (e.is_symlink())
      entries[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      entries[name] = "folder";
    else
      entries[name] = dir.read(name);
  }
  return entries;
}

using fixture = std::function<void(const scratch_dir&)>;

/// Makes the case twice and compares the run on one CPU with the run on all.
void expect_same_on_one_cpu_and_all(const fixture& make) {
  scratch_dir one, all;
  make(one);
  make(all);
  const test::run_result a = run_on_one_cpu(one);
  const test::run_result b = all.run_tjmap();
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.err, b.err);
  EXPECT_EQ(a.status, b.status);
  const auto sa = snapshot(one), sb = snapshot(all);
  EXPECT_EQ(sa.size(), sb.size());
  for (const auto& [name, content] : sa) {
    const auto it = sb.find(name);
    if (it == sb.end())
      ADD_FAILURE() << name << " left by the run on one CPU only";
    else
      EXPECT_TRUE(content == it->second) << name << " differs";
  }
  for (const auto& [name, content] : sb)
    if (!sa.count(name)) ADD_FAILURE() << name << " left by the run on all CPUs only";
}

std::string input_txt(int nfirst, int nlast, int grid, int nrows, int ncols, int angunits = 1,
                      int segmode = 1) {
  const int ncolsodd = grid == 0 ? ncols + 1 : ncols;
  return "a\n" + std::to_string(segmode) + "\ns\n" + std::to_string(nfirst) + "\n" +
         std::to_string(nlast) + "\n" + std::to_string(grid) + "\n0.5\n0.4\n" +
         std::to_string(nrows) + "\n" + std::to_string(ncolsodd) + "\n" + std::to_string(ncols) +
         "\n10\n20\n3.5\n4.5\n" + std::to_string(angunits) + "\n";
}

std::string map_name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "a_%03d.ang", n);
  return name;
}
std::string segment_name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "s_%03d.txt", n);
  return name;
}

/// A map of nrows rows (one point more on odd rows of a hexagonal grid) whose point k
/// has orientation k % distinct.
std::string map_text(int grid, int nrows, int ncols, int distinct) {
  std::string s = "# header\n";
  char line[160];
  int k = 0;
  for (int r = 0; r < nrows; ++r) {
    const int points = grid == 0 && r % 2 == 0 ? ncols + 1 : ncols;
    for (int c = 0; c < points; ++c, ++k) {
      const int g = k % distinct;
      std::snprintf(line, sizeof line, "%.5f %.5f %.5f %.5f %.5f 1 0.5 0\n", 0.1 + g * 1e-4,
                    0.7 + (g % 7) * 0.1, 1.1, c * 0.5, r * 0.4);
      s += line;
    }
  }
  return s;
}

std::string segment_text(int nsegments) {
  std::string s = "# segments\n";
  for (int i = 0; i < nsegments; ++i)
    s += "1 2 3 0.1 0.2 0.3 " + std::to_string(0.5 + i % 5) + " 0.5 1.5 " +
         std::to_string(0.25 * (i % 9)) + "\n";
  return s;
}

/// A random series: its shape, number formats, grains and segments, files missing or
/// short, and now and then a map that stops the run.
fixture random_series(unsigned seed) {
  return [seed](const scratch_dir& dir) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int grid = pick(0, 1), nrows = pick(1, 12), ncols = pick(1, 15);
    const int nfirst = pick(0, 3), nlast = nfirst + pick(1, 10), angunits = pick(0, 1);
    dir.write("input.txt", input_txt(nfirst, nlast, grid, nrows, ncols, angunits, pick(0, 2)));
    const char* formats[] = {"%.5f", "%.3e", "%g", "%+.7f"};
    for (int n = nfirst; n <= nlast; ++n) {
      const int fate = pick(0, 39);
      if (fate == 0) continue;  // missing map file: an error in its turn
      std::vector<std::array<float, 3>> grains(std::size_t(pick(1, 40)));
      for (auto& g : grains)
        for (float& v : g)
          v = std::uniform_real_distribution<float>(0, angunits == 0 ? 360.0f : 6.28f)(rng);
      std::string s = pick(0, 1) ? "# header\n# header 2\n" : "";
      const int rows = nrows + (fate == 1 ? -1 : 0);  // one row short: an end of file
      for (int r = 0; r < rows; ++r) {
        const int points = grid == 0 && r % 2 == 0 ? ncols + 1 : ncols;
        for (int c = 0; c < points; ++c) {
          const auto& g = grains[std::size_t(pick(0, int(grains.size()) - 1))];
          char line[200], v[40];
          line[0] = '\0';
          for (float a : g) {
            std::snprintf(v, sizeof v, formats[pick(0, 3)], a);
            std::strcat(line, v);
            std::strcat(line, pick(0, 5) ? " " : " , ");
          }
          std::snprintf(v, sizeof v, "%.5f %.5f 1 0.5 0\n", c * 0.5, r * 0.4);
          std::strcat(line, v);
          s += line;
        }
      }
      if (fate == 2) s += "1 2 x 4 5\n";  // a bad number, read only when the map is short
      if (fate == 3) s.insert(s.find('\n') + 1, "0.1 0.2 bad 4 5\n");  // a bad number
      dir.write(map_name(n), s);
      if (pick(0, 9)) dir.write(segment_name(n), segment_text(pick(0, 20)));
    }
  };
}

TEST(ParallelRun, RandomSeriesAreTheSameOnOneCpuAndOnAll) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_same_on_one_cpu_and_all(random_series(seed));
  }
}

TEST(ParallelRun, GrainLimitInTheMiddleOfASeries) {
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(0, 7, 1, 100, 100));
    for (int n = 0; n <= 7; ++n) {
      dir.write(map_name(n), map_text(1, 100, 100, n == 3 ? 10000 : 50));
      if (n != 5) dir.write(segment_name(n), segment_text(4));  // 5 must not be created
    }
  });
}

TEST(ParallelRun, SegmentLimitInTheMiddleOfASeries) {
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(0, 6, 0, 20, 20));
    for (int n = 0; n <= 6; ++n) {
      dir.write(map_name(n), map_text(0, 20, 20, 30));
      dir.write(segment_name(n), segment_text(n == 2 ? 10001 : 7));
    }
  });
}

TEST(ParallelRun, MissingMapFileInTheMiddleOfASeries) {
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(3, 12, 1, 30, 30));
    for (int n = 3; n <= 12; ++n) {
      if (n != 6) dir.write(map_name(n), map_text(1, 30, 30, 20));
      if (n % 3) dir.write(segment_name(n), segment_text(5));  // later ones stay missing
    }
  });
}

TEST(ParallelRun, AWarningEveryMapRepeatsIsToldForTheFirstThenOnceForTheRest) {
  // A header's wrong NROWS in each of twelve maps, a missing segment file in four; map 9
  // stops the run: the maps before it are the series the warnings are summed over.
  const fixture series = [](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(0, 11, 1, 30, 30));
    for (int n = 0; n <= 11; ++n) {
      std::string map = "# NROWS: 40\n" + map_text(1, 30, 30, 20);
      if (n == 9) map.insert(map.find('\n', map.find("\n0.") + 1) + 1, "0.1 0.2 0.3 x 4\n");
      dir.write(map_name(n), map);
      if (n % 3) dir.write(segment_name(n), segment_text(6));
    }
  };
  expect_same_on_one_cpu_and_all(series);
  scratch_dir dir;
  series(dir);
  const test::run_result r = dir.run_tjmap();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "a_000.ang: warning: the header says NROWS 40 but line 9 of input.txt gives nrows 30\n"
      "s_000.txt: warning: does not exist: the map is drawn without segments\n"
      "a_001.ang to a_009.ang: warning: the same for 9 further maps: the header says NROWS 40 "
      "but line 9 of input.txt gives nrows 30\n"
      "s_003.txt to s_006.txt: warning: the same for 2 further maps: does not exist: the map is "
      "drawn without segments\n"
      "a_009.ang: line 4: expected a number, found 'x'\n",
      r.err);
}

TEST(ParallelRun, FailingMapInTheMiddleOfASeries) {
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(0, 9, 1, 30, 30));
    for (int n = 0; n <= 9; ++n) {
      std::string map = map_text(1, 30, 30, 20);
      if (n == 4) map.insert(map.find('\n') + 1, "0.1 0.2 0.3 # 4\n");
      dir.write(map_name(n), map);
      dir.write(segment_name(n), n == 7 ? segment_text(3) + "\n" : segment_text(3));
    }
  });
}

TEST(ParallelRun, PagesThatCannotSimplyBeReplaced) {
  // An existing page that is a link, a second name of a file or read-only is replaced
  // just as the run one map after another replaces it, whichever map gets there first.
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(0, 5, 1, 10, 10));
    for (int n = 0; n <= 5; ++n) {
      dir.write(map_name(n), map_text(1, 10, 10, 5));
      dir.write(segment_name(n), segment_text(2));
    }
    dir.write("target.ps", "old target\n");
    fs::create_symlink("target.ps", dir.path() / "map_a_001.ps");
    dir.write("other.ps", "old other\n");
    fs::create_hard_link(dir.path() / "other.ps", dir.path() / "map_a_002.ps");
    dir.write("map_a_004.ps", "read-only\n");
    fs::permissions(dir.path() / "map_a_004.ps", fs::perms::owner_read);
  });
}

TEST(ParallelRun, AsterisksAndTemporariesInTheMiddleOfASeries) {
  // A page with a number too wide for its field (a warning, status 3 at the end), a
  // temporary of a later page that is there already, a shared angname with a dot.
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    dir.write("input.txt", input_txt(0, 6, 1, 10, 10));
    for (int n = 0; n <= 6; ++n) {
      std::string map = map_text(1, 10, 10, 5);
      if (n == 2) map.insert(map.find('\n') + 1, "0.1 0.2 0.3 99999 1\n");
      dir.write(map_name(n), map);
      dir.write(segment_name(n), segment_text(2));
    }
    dir.write("map_a_004.ps.partial", "left from an earlier run\n");
  });
  expect_same_on_one_cpu_and_all([](const scratch_dir& dir) {
    std::string input = input_txt(0, 3, 1, 5, 5);
    input.replace(0, 1, "a.b");
    dir.write("input.txt", input);
    for (int n = 0; n <= 3; ++n) {
      char name[24];
      std::snprintf(name, sizeof name, "a.b_%03d.ang", n);
      dir.write(name, map_text(1, 5, 5, 3 + n));
    }
  });
}

TEST(ParallelRun, LargeMapsAreTheSameOnOneCpuAndOnAll) {
  // Large enough to be read and drawn on threads: a plain map, one whose last lines are
  // not plain, one that fails near its end, and one that meets the grain limit there.
  constexpr int size = 350;  // 122500 points, about 7 MB
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    expect_same_on_one_cpu_and_all([&](const scratch_dir& dir) {
      dir.write("input.txt", input_txt(0, 0, 1, size, size, 1, 2));
      std::string map = map_text(1, size, size, variant == 3 ? 10000 : 900);
      const std::size_t near_end = map.rfind('\n', map.size() - 200) + 1;
      if (variant == 1) map.insert(near_end, "1.5e-1, 2.5e-1, 3.5e-1 1 2 odd but readable\n");
      if (variant == 2) map.insert(near_end, "0.1 0.2 0.3 x 2\n");
      dir.write(map_name(0), map);
      dir.write(segment_name(0), segment_text(30));
    });
  }
}

}  // namespace
}  // namespace tjmap
