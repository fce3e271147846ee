/*
 * Builds the whole segment file in memory as one string, header lines first and then a line per
 * segment, and leaves writing it to the caller.
 */
#include "grains/segment_file.hpp"

#include "text/number_format.hpp"

namespace tjmap {

std::string segment_file_text(const segment_file_header& h, const reconstruction& r) {
  std::string t;
  t += "# Triple-junction segments of " + h.source + " (section " + std::to_string(h.section) +
       ")\n";
  t += "# Options: " + h.options + "\n";
  t += "# Grains: " + std::to_string(r.grains.size()) +
       ", junctions: " + std::to_string(r.junctions.size()) +
       ", segments: " + std::to_string(r.segments.size()) + "\n";
  t += "# Columns: grain1 grain2 end1grain end2grain section length x1 y1 x2 y2\n";
  for (const segment_record& s : r.segments) {
    for (const long v :
         {long(s.grain1), long(s.grain2), long(s.end1grain), long(s.end2grain), long(h.section)}) {
      append_integer(t, v);
      t += ' ';
    }
    // The last coordinate stays out of this loop so that the line ends in a newline with no space
    // before it.
    for (const double v : {s.length, s.x1, s.y1, s.x2}) {
      append_fixed(t, v, 6);
      t += ' ';
    }
    append_fixed(t, s.y2, 6);
    t += '\n';
  }
  return t;
}

}  // namespace tjmap
