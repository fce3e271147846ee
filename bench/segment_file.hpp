#pragma once

#include <cstdint>
#include <string>

#include "case_shape.hpp"

namespace tjbench {

/// Writes a segment file: a few "#" header lines, then nsegments lines of ten numbers
/// (three grain numbers, three angles in degrees, then the two ends x y x y). The ends are
/// short segments of up to four steps that lie inside the map.
void write_segment_file(const std::string& path, const case_shape& shape, int nsegments,
                        int ngrains, std::uint64_t seed);

}  // namespace tjbench
