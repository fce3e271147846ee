/*
 * Writes random triple-junction segments whose values all come from one seeded random_stream, so
 * equal arguments give equal text and an added or moved draw changes the values after it.
 */
#include "segment_file.hpp"

#include <algorithm>

#include "random_stream.hpp"
#include "text_file.hpp"

namespace tjbench {
namespace {

/// A coordinate within `reach` of v, kept inside [0, limit].
std::int64_t near(std::int64_t v, std::int64_t reach, std::int64_t limit, random_stream& rng) {
  // The bound 2 * reach + 1 takes in both ends: for a reach of 2, below(5) gives 0 to 4 and d runs
  // from -2 to 2.
  const std::int64_t d = std::int64_t(rng.below(std::uint64_t(2 * reach + 1))) - reach;
  return std::clamp<std::int64_t>(v + d, 0, limit);
}

}  // namespace

void write_segment_file(const std::string& path, const case_shape& shape, int nsegments,
                        int ngrains, std::uint64_t seed) {
  random_stream rng(seed);
  const std::int64_t width = shape.width();
  const std::int64_t height = shape.height();
  text_file out(path);
  out.put(
      "# Triple-junction line segments\n"
      "# columns 1-3: the three grains; 4-6: misorientation angles across the boundaries (deg)\n"
      "# columns 7-8: x y of the first end; 9-10: x y of the second end (map units)\n");
  for (int s = 0; s < nsegments; ++s) {
    for (int g = 0; g < 3; ++g) out.integer(1 + std::int64_t(rng.below(std::uint64_t(ngrains))), 6);
    for (int a = 0; a < 3; ++a) {
      // fixed() adds no padding once a number fills its width, so this space keeps the columns
      // apart.
      out.put(' ');
      out.fixed(std::int64_t(rng.below(62800)), 3, 8);  // up to 62.8 degrees
    }
    // below() excludes its bound, so the + 1 lets an end fall on the far edge.
    const std::int64_t x1 = std::int64_t(rng.below(std::uint64_t(width) + 1));
    const std::int64_t y1 = std::int64_t(rng.below(std::uint64_t(height) + 1));
    const std::int64_t x2 = near(x1, 4 * shape.xstep, width, rng);
    const std::int64_t y2 = near(y1, 4 * shape.ystep, height, rng);
    for (const std::int64_t v : {x1, y1, x2, y2}) {
      out.put(' ');
      out.fixed(v, coordinate_decimals, 12);
    }
    out.put('\n');
  }
  out.close();
}

}  // namespace tjbench
