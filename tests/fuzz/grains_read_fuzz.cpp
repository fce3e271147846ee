// libFuzzer target for the grains program's reading of a raw map: the input's first byte
// picks the options (a minimum confidence index or MAD, --symmetry, one thread or three)
// and the layout (".ang" or a Channel Text File), the rest is the map file, read and laid
// out for the reconstruction as tjmap-grains does, and its data lines split one by one.
// Every outcome is a map, an io_error or a refusal; nothing else. Seed it with maps
// (examples/hexgrid, the raw maps of examples/run.sh, small .ctf maps) for libFuzzer to
// mutate.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "grains/generated_grain_map.hpp"
#include "maps/ctf_header.hpp"
#include "maps/ctf_map.hpp"
#include "maps/data_line.hpp"
#include "maps/map_header.hpp"
#include "maps/map_layout.hpp"
#include "maps/text_map.hpp"
#include "maps/refusal.hpp"
#include "io/io_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = "/tmp/grains_read_fuzz." + std::to_string(::getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const unsigned plan = data[0];
  std::optional<float> minimum;
  if (plan & 1) minimum = 0.1f;
  const int threads = plan & 2 ? 3 : 1;
  const bool ctf = plan & 4;
  const int symmetry = int(plan >> 3) % 12;  // 0: the header's classes

  // The line splitter alone, on every line of the input.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text += '\0';
  const char* p = text.data();
  const char* const end = text.data() + size - 1;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* const line_end = lf ? lf : end;
    const tjmap::data_line d = tjmap::split_data_line(p, line_end);
    if (d.kind == tjmap::data_line::values && tjmap::third_value_end(p, line_end) != d.cut)
      __builtin_trap();  // the writing must cut where the reading did
    p = line_end + 1;
  }

  try {
    tjmap::source_map m;
    tjmap::read_source_header(path, ctf ? tjmap::map_format::ctf : tjmap::map_format::ang, m);
    tjmap::source_options o;
    (ctf ? o.min_mad : o.min_ci) = minimum;
    o.symmetry = symmetry;
    tjmap::read_source_points(m, o, threads);
    if (ctf) {
      (void)tjmap::generated_grain_map_header("m.ctf", m);
      const std::size_t n = m.columns.phase.size();
      if (n != std::size_t(m.text.points.npoints()) || m.columns.iq.size() != n ||
          m.columns.sem.size() != n || m.columns.fit.size() != n)
        __builtin_trap();
    }
    const tjmap::map_layout& layout = m.layout;
    const tjmap::text_map& map = m.text;
    const tjmap::map_points& pts = map.points;
    if (pts.row_start.empty() || pts.row_start.back() != pts.npoints()) __builtin_trap();
    if (pts.row_offset.size() + 1 != pts.row_start.size()) __builtin_trap();
    for (std::uint8_t ph : pts.phase)
      if (ph >= pts.phase_class.size()) __builtin_trap();
    for (int c : pts.phase_class)
      if (c < 1 || c > 11) __builtin_trap();
    (void)layout;
  } catch (const tjmap::io_error&) {
  } catch (const tjmap::refusal&) {
  }
  return 0;
}
