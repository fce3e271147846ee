// Writes a benchmark case into a folder: input.txt, and for every map number a map file
// bench_NNN.ang and a segment file segs_NNN.txt, ready for a run of tjmap in that folder.
//
//   make_bench_case --out DIR [--size N] [--grains G] [--grid 1|0] [--maps M]
//                   [--segments S] [--seed S]
//   make_bench_case --out DIR --sections N [--size N] [--grains G] [--seed S] [--only A:B]
//
// With --sections, the maps are the sections of one volume (for tjmap-grains --volume):
// bench_000.ang on, no input.txt and no segment files.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "case_shape.hpp"
#include "map_file.hpp"
#include "random_stream.hpp"
#include "segment_file.hpp"
#include "text_file.hpp"

namespace {

using namespace tjbench;

struct case_options {
  std::string out;
  int size = 3000;
  int grains = 9999;
  int grid = 1;
  int maps = 1;
  int segments = 10000;
  std::uint64_t seed = 1;
  int sections = 0;              ///< of a volume; 0: maps of their own
  // A negative end stands for "up to the last section"; parse_options replaces it by the number of
  // sections.
  int only_first = 0, only_end = -1;  ///< the sections written, [first, end)
};

constexpr const char* usage =
    "usage: make_bench_case --out DIR [--size N] [--grains G] [--grid 1|0] [--maps M]\n"
    "                       [--segments S] [--seed S]\n"
    "  --size      points per row and rows (square grid), or rows and points of the longer\n"
    "              rows (hexagonal grid); default 3000\n"
    "  --grains    distinct orientations per map, laid out as Voronoi patches; default 9999\n"
    "  --grid      1 square, 0 hexagonal; default 1\n"
    "  --maps      number of maps, numbered from 000; default 1\n"
    "  --segments  segment lines per map; default 10000\n"
    "  --seed      seed of every random choice; default 1\n"
    "  --sections  the maps are the square sections of one volume of --grains Voronoi\n"
    "              grains, --size x --size points each, one x step apart\n"
    "  --only A:B  write sections A to B - 1 alone (several makers side by side)\n";

// Reads the whole text as one T. from_chars skips no blanks and takes no plus sign, and the end
// test refuses whatever it leaves behind, so 12x, an empty value and a number too large for T all
// end in the same error.
template <class T>
T parse_number(std::string_view name, std::string_view text) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size())
    throw std::runtime_error(std::string(name) + ": not a number: " + std::string(text));
  return v;
}

// Takes the arguments as pairs of name and value; a repeated option keeps its last value. The
// range checks wait until all pairs are read, since the limits depend on whether --sections was
// among them.
case_options parse_options(int argc, char** argv) {
  case_options o;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) throw std::runtime_error(std::string(name) + ": value missing");
    const std::string_view value = argv[i + 1];
    if (name == "--out")
      o.out = value;
    else if (name == "--size")
      o.size = parse_number<int>(name, value);
    else if (name == "--grains")
      o.grains = parse_number<int>(name, value);
    else if (name == "--grid")
      o.grid = parse_number<int>(name, value);
    else if (name == "--maps")
      o.maps = parse_number<int>(name, value);
    else if (name == "--segments")
      o.segments = parse_number<int>(name, value);
    else if (name == "--seed")
      o.seed = parse_number<std::uint64_t>(name, value);
    else if (name == "--sections")
      o.sections = parse_number<int>(name, value);
    else if (name == "--only") {
      const std::size_t colon = value.find(':');
      if (colon == std::string_view::npos) throw std::runtime_error("--only takes A:B");
      o.only_first = parse_number<int>(name, value.substr(0, colon));
      // 2:5 gives sections 2, 3 and 4. A second colon stays in this part and makes parse_number
      // throw, as an empty side does.
      o.only_end = parse_number<int>(name, value.substr(colon + 1));
    }
    else
      throw std::runtime_error("unknown option " + std::string(name));
  }
  if (o.out.empty()) throw std::runtime_error("--out is required");
  if (o.grid != 0 && o.grid != 1) throw std::runtime_error("--grid must be 0 or 1");
  if (o.size < 2 || o.size > 3000) throw std::runtime_error("--size must be between 2 and 3000");
  if (o.sections > 0) {
    if (o.sections > 1000) throw std::runtime_error("--sections must be at most 1000");
    if (o.grid != 1) throw std::runtime_error("--sections takes the square grid");
    if (o.grains < 1) throw std::runtime_error("--grains must be at least 1");
    if (o.only_end < 0) o.only_end = o.sections;
    // Returns before the checks below: --maps and --segments play no part with sections, and the
    // grains may exceed 9999.
    return o;
  }
  if (o.grains < 1 || o.grains > 9999)
    throw std::runtime_error("--grains must be between 1 and 9999");
  if (o.maps < 1 || o.maps > 1000) throw std::runtime_error("--maps must be between 1 and 1000");
  if (o.segments < 0 || o.segments > 10000)
    throw std::runtime_error("--segments must be between 0 and 10000");
  return o;
}

// The shortest decimal text that reads back as the same float. to_chars writes no terminating
// zero, so the string is cut at end; a float needs far fewer than 32 characters, hence the ignored
// error code.
std::string shortest(float v) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  (void)ec;
  return std::string(text, end);
}

void write_input_txt(const std::string& path, const case_options& o, const case_shape& s) {
  // The page is about 540 points wide and high, with the legend above the map.
  const double extent = double(std::max(s.width(), s.height())) * 1e-5;
  // One scale serves both axes, so the map keeps its proportions: an extent of 1500 map units
  // gives 540 / 1500 = 0.36 points per unit.
  const std::string scale = shortest(float(540.0 / extent));
  // Rounding to float before printing drops the noise of the multiplication: 43301 steps of 10^-5
  // come out as 0.43301.
  const std::string xstep = shortest(float(double(s.xstep) * 1e-5));
  const std::string ystep = shortest(float(double(s.ystep) * 1e-5));
  auto line = [](std::string value, std::string_view description) {
    // Pads the value to 16 columns; one of 16 characters or more still gets a blank, so value and
    // description never run together.
    value.resize(std::max<std::size_t>(value.size() + 1, 16), ' ');
    return value + std::string(description) + "\n";
  };
  text_file out(path);
  out.put(line("bench", "angname: map files bench_NNN.ang"));
  out.put(line("0", "segmode: 0 = every segment green"));
  out.put(line("segs", "segname: segment files segs_NNN.txt"));
  out.put(line("0", "nfirst"));
  out.put(line(std::to_string(o.maps - 1), "nlast"));
  out.put(line(std::to_string(o.grid), "grid: 0 = HEX, 1 = SQR"));
  out.put(line(xstep, "xstep"));
  out.put(line(ystep, "ystep"));
  out.put(line(std::to_string(s.nrows), "nrows"));
  out.put(line(std::to_string(s.ncolsodd), "ncolsodd"));
  out.put(line(std::to_string(s.ncolseven), "ncolseven"));
  out.put(line("36", "xoffset"));
  out.put(line("36", "yoffset"));
  out.put(line(scale, "xscale"));
  out.put(line(scale, "yscale"));
  out.put(line("1", "angunits: angles in radians"));
  out.close();
}

/// The map number as the tool spells it in file names: three digits, 000 to 999.
std::string three_digits(int n) {
  // 42 gives 0, 4, 2. Past 999 the first character would no longer be a digit, which the limits of
  // 1000 in parse_options rule out.
  return {char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const case_options o = parse_options(argc, argv);
    const case_shape shape = case_shape::make(o.grid, o.size);
    // Comes after the options are checked, so a refused option creates no folder. A folder that
    // exists already is no error.
    std::filesystem::create_directories(o.out);
    const std::string dir = o.out + "/";
    if (o.sections > 0) {
      // The whole volume is drawn from the seed whatever part --only asks for, so several
      // processes given the same --sections, --size, --grains and --seed write sections that fit
      // together.
      const volume_case volume(shape, o.sections, o.grains, o.seed);
      // Clamps the range to the sections that exist; an empty range writes nothing and still
      // succeeds.
      for (int k = std::max(0, o.only_first); k < std::min(o.sections, o.only_end); ++k)
        volume.write_section(dir + "bench_" + three_digits(k) + ".ang", k);
      return 0;
    }
    write_input_txt(dir + "input.txt", o, shape);
    for (int n = 0; n < o.maps; ++n) {
      // Every map has its own patches and orientations.
      const std::uint64_t map_seed = random_stream::mix(o.seed * 1000 + std::uint64_t(n));
      // n stays below 1000, so neighbouring seeds get separate ranges before mixing: seed 1 uses
      // 1000 to 1999, seed 2 starts at 2000. Map n does not depend on how many maps are asked for.
      write_map_file(dir + "bench_" + three_digits(n) + ".ang", shape, o.grains, map_seed);
      // The complement gives the segment file a seed different from its map's, yet still fixed by
      // --seed and n.
      write_segment_file(dir + "segs_" + three_digits(n) + ".txt", shape, o.segments, o.grains,
                         ~map_seed);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_case: %s\n%s", e.what(), usage);
    return 1;
  }
}
