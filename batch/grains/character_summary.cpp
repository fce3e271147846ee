/*
 * Counts junctions by kind and sums boundary lengths into a tally, then words a tally as one line
 * of text. Tallies hold plain counts and sums, and fractions are formed only when the text is
 * made, so several maps can be added together first and still give correct overall fractions.
 */
#include "grains/character_summary.hpp"

#include "text/number_format.hpp"

namespace tjmap {
namespace {

void append_fraction(std::string& t, double part, double whole) {
  append_fixed(t, whole > 0 ? part / whole : 0.0, 4);
}

}  // namespace

void character_tally::add(const character_tally& o) {
  triples += o.triples;
  for (int k = 0; k < 4; ++k) j[k] += o.j[k];
  quads += o.quads;
  against_rule += o.against_rule;
  length += o.length;
  sigma3_length += o.sigma3_length;
  special_length += o.special_length;
}

character_tally tally_character(const reconstruction& r,
                                const std::vector<boundary_character>& boundaries,
                                const std::vector<junction_character>& junctions) {
  character_tally t;
  for (const junction_character& jc : junctions) {
    if (!jc.triple) {
      ++t.quads;
      continue;
    }
    ++t.triples;
    // Needs jc.j from 0 to 3; the four counts then add up to triples.
    ++t.j[jc.j];
    // The condition adds 1 or 0.
    t.against_rule += jc.j == 3 && !jc.sigma_rule;
  }
  for (std::size_t k = 0; k < boundaries.size(); ++k) {
    const double length = r.boundaries[k].length;
    t.length += length;
    // With max_sigma at least 3, a Sigma 3 boundary is special too, so its length enters both sums
    // and the two fractions overlap.
    if (boundaries[k].measured && boundaries[k].sigma == 3) t.sigma3_length += length;
    if (boundaries[k].special) t.special_length += length;
  }
  return t;
}

std::string character_summary(const character_tally& t, const csl_rule& rule) {
  std::string s;
  s += std::to_string(t.triples);
  s += " triple junctions: ";
  for (int k = 0; k < 4; ++k) {
    s += k > 0 ? ", J" : "J";
    s += std::to_string(k);
    s += ' ';
    s += std::to_string(t.j[k]);
    s += " (";
    // The share is of the triple junctions alone: 3 of 8 gives 0.3750, whatever the number of
    // quads.
    append_fraction(s, double(t.j[k]), double(t.triples));
    s += ')';
  }
  s += "; ";
  s += std::to_string(t.quads);
  s += " junctions of four grains; ";
  s += std::to_string(t.against_rule);
  s += " J3 against the sigma rule; length fractions Sigma 3 ";
  append_fraction(s, t.sigma3_length, t.length);
  s += ", special ";
  append_fraction(s, t.special_length, t.length);
  s += " (";
  s += criterion_title(rule.criterion);
  s += ", Sigma 1 to ";
  s += std::to_string(rule.max_sigma);
  s += ')';
  return s;
}

}  // namespace tjmap
