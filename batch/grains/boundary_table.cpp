/*
 * Writes the boundaries as CSV text, taking grains and length from the reconstruction and the rest
 * from the character at the same index. Both lists must therefore have the same order and length.
 */
#include "grains/boundary_table.hpp"

#include "grains/phase_number.hpp"
#include "text/number_format.hpp"

namespace tjmap {

std::string boundary_table_text(const reconstruction& r,
                                const std::vector<boundary_character>& boundaries,
                                const map_layout& layout) {
  std::string t = "grain1,grain2,phase1,phase2,length,angle,axis1,axis2,axis3,sigma,deviation,special\n";
  // An estimate of 80 bytes a row; longer rows only cost a reallocation.
  t.reserve(t.size() + boundaries.size() * 80);
  for (std::size_t k = 0; k < boundaries.size(); ++k) {
    const boundary_record& b = r.boundaries[k];
    const boundary_character& c = boundaries[k];
    append_integer(t, b.grain1);
    t += ',';
    append_integer(t, b.grain2);
    t += ',';
    append_integer(t, phase_number(layout, r.grains[std::size_t(b.grain1 - 1)].phase));
    t += ',';
    append_integer(t, phase_number(layout, r.grains[std::size_t(b.grain2 - 1)].phase));
    t += ',';
    append_fixed(t, b.length, 6);
    t += ',';
    if (c.measured) {
      append_fixed(t, c.angle, 4);
      for (const float a : c.axis) {
        t += ',';
        append_fixed(t, a, 6);
      }
      t += ',';
      append_integer(t, c.sigma);
      t += ',';
      // The comma before it is already written, so sigma 0 leaves an empty field and the columns
      // stay in place.
      if (c.sigma != 0) append_fixed(t, c.deviation, 4);
    } else {
      // Five commas part the six empty fields from angle to deviation.
      t += ",,,,,";
    }
    t += c.special ? ",1\n" : ",0\n";
  }
  return t;
}

}  // namespace tjmap
