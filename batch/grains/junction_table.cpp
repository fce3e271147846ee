/*
 * Formats the junctions and their characters as CSV text, pairing the two vectors by index and
 * keeping twelve fields in every row.
 */
#include "grains/junction_table.hpp"

#include "text/number_format.hpp"

namespace tjmap {

std::string junction_table_text(const reconstruction& r,
                                const std::vector<junction_character>& junctions) {
  std::string t = "x,y,grains,grain1,grain2,grain3,grain4,sigma12,sigma13,sigma23,J,sigma_rule\n";
  t.reserve(t.size() + junctions.size() * 60);
  for (std::size_t k = 0; k < junctions.size(); ++k) {
    const junction_record& j = r.junctions[k];
    const junction_character& c = junctions[k];
    append_fixed(t, j.x, 6);
    t += ',';
    append_fixed(t, j.y, 6);
    t += ',';
    append_integer(t, long(j.grains.size()));
    // A missing fourth grain still gets its comma, so the later columns stay in place.
    for (std::size_t g = 0; g < 4; ++g) {
      t += ',';
      if (g < j.grains.size()) append_integer(t, j.grains[g]);
    }
    if (c.triple) {
      for (const int sigma : c.sigma) {
        t += ',';
        if (sigma >= 0) append_integer(t, sigma);
      }
      t += ',';
      append_integer(t, c.j);
      // The rule is told only for J = 3; below that the field is left empty.
      t += c.j < 3 ? "," : c.sigma_rule ? ",1" : ",0";
    } else {
      // Five empty fields stand for the three Sigmas, J and the rule.
      t += ",,,,,";
    }
    t += '\n';
  }
  return t;
}

}  // namespace tjmap
