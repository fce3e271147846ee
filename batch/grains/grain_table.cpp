/*
 * Formats a reconstruction's grains as CSV text in a single string, one row per grain in the order
 * of r.grains.
 */
#include "grains/grain_table.hpp"

#include "grains/angle_texts.hpp"
#include "grains/phase_number.hpp"
#include "text/number_format.hpp"

namespace tjmap {

std::string grain_table_text(const reconstruction& r, const map_layout& layout,
                             const std::vector<char>& angle_texts) {
  std::string t = "grain,phase,points,area,x,y,phi1,Phi,phi2,spread\n";
  // Each point stands for an xstep by ystep cell: with steps of 0.5, a grain of 8 points gets area
  // 2.000000.
  const double cell = double(layout.xstep) * double(layout.ystep);
  for (std::size_t g = 0; g < r.grains.size(); ++g) {
    const grain_record& gr = r.grains[g];
    const int phase = phase_number(layout, gr.phase);
    // The angle texts are looked up by this number, not by the index g.
    const int number = r.number(g);
    append_integer(t, long(number));
    t += ',';
    append_integer(t, phase);
    t += ',';
    append_integer(t, gr.npoints);
    t += ',';
    append_fixed(t, double(gr.npoints) * cell, 6);
    t += ',';
    append_fixed(t, gr.x, 6);
    t += ',';
    append_fixed(t, gr.y, 6);
    for (int i = 0; i < 3; ++i) t += ',' + angle_text_of(angle_texts, std::size_t(number), i);
    t += ',';
    // const1 is the half turn in spread's units, so a spread of const1 / 90 is written as 2.0000
    // degrees.
    append_fixed(t, double(gr.spread) * 180.0 / double(orientation::const1), 4);
    t += '\n';
  }
  return t;
}

}  // namespace tjmap
