// libFuzzer target for tjmap-grains on one map, from the reading of the raw map through the
// reconstruction to the writing of its files. The input's first byte picks the
// options of the reading (a minimum confidence index or MAD, --symmetry, one thread or
// three) and the format (".ang" or a Channel Text File), its second the --angle and
// --min-points; the rest is the map file. The map is read and laid out alone (its layout
// checked), then made into its files as tjmap-grains makes them. Every outcome is the map's
// files or an io_error or a refusal, nothing else; a map that fails leaves no file of its
// own, one that does not leaves its files and no temporary or lock, a grain table of a row
// per grain, and a grain map that tjmap's reader takes, with a line per point. Seed it
// with maps (examples/hexgrid, the raw maps of examples/run.sh, small .ctf maps, each with
// two bytes before it) for libFuzzer to mutate.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "grains/generated_grain_map.hpp"
#include "grains/map_grains.hpp"
#include "grains/options.hpp"
#include "input/ang_header.hpp"
#include "input/grid_survey.hpp"
#include "io/console.hpp"
#include "io/io_error.hpp"
#include "maps/data_line.hpp"
#include "maps/map_source.hpp"
#include "maps/refusal.hpp"
#include "maps/series.hpp"
#include "reconstruct/reconstruction.hpp"

namespace {

/// The line splitter alone, on every line of the text: the writing must cut where the
/// reading did.
void check_line_splits(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text += '\0';
  const char* p = text.data();
  const char* const end = text.data() + size;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* const line_end = lf ? lf : end;
    const tjmap::data_line d = tjmap::split_data_line(p, line_end);
    if (d.kind == tjmap::data_line::values && tjmap::third_value_end(p, line_end) != d.cut)
      __builtin_trap();
    p = line_end + 1;
  }
}

/// The map read and laid out as the reconstruction takes it, checked; false when it is
/// refused or cannot be read.
bool check_layout(const std::string& path, bool ctf, const tjmap::source_options& o, int threads) {
  try {
    tjmap::source_map m;
    tjmap::read_source_header(path, ctf ? tjmap::map_format::ctf : tjmap::map_format::ang, m);
    tjmap::read_source_points(m, o, threads);
    if (ctf) {
      (void)tjmap::generated_grain_map_header("m.ctf", m);
      const std::size_t n = m.columns.phase.size();
      if (n != std::size_t(m.text.points.npoints()) || m.columns.iq.size() != n ||
          m.columns.sem.size() != n || m.columns.fit.size() != n)
        __builtin_trap();
    }
    const tjmap::map_points& pts = m.text.points;
    if (pts.row_start.empty() || pts.row_start.back() != pts.npoints()) __builtin_trap();
    if (pts.row_offset.size() + 1 != pts.row_start.size()) __builtin_trap();
    for (std::uint8_t ph : pts.phase)
      if (ph >= pts.phase_class.size()) __builtin_trap();
    for (int c : pts.phase_class)
      if (c < 1 || c > 11) __builtin_trap();
    if (m.layout.phase_numbers.size() != pts.phase_class.size()) __builtin_trap();
    return true;
  } catch (const tjmap::io_error&) {
  } catch (const tjmap::refusal&) {
  }
  return false;
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

long lines_of(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  long n = 0;
  for (int c; (c = std::fgetc(f)) != EOF;) n += c == '\n';
  std::fclose(f);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const std::string folder = [] {
    const std::string f = "/tmp/grains_map_fuzz." + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(f);
    return f;
  }();
  const unsigned plan = data[0], run = data[1];
  const bool ctf = plan & 4;
  const std::string map = ctf ? "f_001.ctf" : "f_001.ang";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (std::FILE* f = std::fopen((folder + map).c_str(), "wb")) {
    std::fwrite(data + 2, 1, size - 2, f);
    std::fclose(f);
  } else {
    return 0;
  }
  check_line_splits(data + 2, size - 2);

  tjmap::grains_options o;
  if (plan & 1) (ctf ? o.min_mad : o.min_ci) = 0.1f;
  o.symmetry = int(plan >> 3) % 12;  // 0: the header's classes
  o.angle = float(2 + run % 40);
  o.min_points = 1 + long(run / 40);
  const tjmap::source_options so{o.min_ci, o.min_mad, o.symmetry};
  const int threads = plan & 2 ? 3 : 1;
  const bool laid_out = check_layout(folder + map, ctf, so, threads);

  tjmap::map_name name{folder, "f", 1, ctf ? ".ctf" : ".ang"};
  tjmap::reconstruction r;
  tjmap::held_console held;
  bool written = false;
  try {
    const tjmap::console_hold hold(held);
    tjmap::character_tally tally;
    tjmap::grains_of_map(name, 1, o, so, threads, r, tally);
    written = true;
  } catch (const tjmap::io_error&) {
  } catch (const tjmap::refusal&) {
  }
  held.clear();
  if (written != laid_out) __builtin_trap();  // the run reads the map as the layout did
  const std::vector<std::string> left = names_in(folder);
  if (!written) {
    if (left != std::vector<std::string>{map}) __builtin_trap();  // none of its files
    return 0;
  }
  // Its files, and no temporary or lock left.
  for (const char* file : {"f_grains_001.ang", "f_grains_001.csv", "f_grains_tj_001.txt"})
    if (!std::binary_search(left.begin(), left.end(), std::string(file))) __builtin_trap();
  for (const std::string& n : left)
    if (n.find(".partial") != std::string::npos || n.ends_with(".lock")) __builtin_trap();
  if (lines_of(folder + "f_grains_001.csv") != long(r.grains.size()) + 1) __builtin_trap();
  // tjmap's reader takes the grain map whole: a line of five numbers per point.
  try {
    const std::string grain_map = folder + "f_grains_001.ang";
    const tjmap::ang_header header = tjmap::read_ang_header(grain_map);
    const tjmap::grid_survey s = tjmap::survey_grid(grain_map, header.nheader, 0);
    if (s.npoints != long(r.grain_of.size())) __builtin_trap();
  } catch (const tjmap::io_error&) {
    __builtin_trap();
  }
  return 0;
}
