#include "grains/grain_table.hpp"

#include "grains/angle_texts.hpp"
#include "grains/text_append.hpp"

namespace tjmap {

std::string grain_table_text(const reconstruction& r, const map_layout& layout,
                             const std::vector<char>& angle_texts) {
  std::string t = "grain,phase,points,area,x,y,phi1,Phi,phi2,spread\n";
  const double cell = double(layout.xstep) * double(layout.ystep);
  for (std::size_t g = 0; g < r.grains.size(); ++g) {
    const grain_record& gr = r.grains[g];
    const int phase = gr.phase >= 0 && std::size_t(gr.phase) < layout.phase_numbers.size()
                          ? layout.phase_numbers[std::size_t(gr.phase)]
                          : gr.phase;
    put_int(t, long(g + 1));
    t += ',';
    put_int(t, phase);
    t += ',';
    put_int(t, gr.npoints);
    t += ',';
    put_fixed(t, double(gr.npoints) * cell, 6);
    t += ',';
    put_fixed(t, gr.x, 6);
    t += ',';
    put_fixed(t, gr.y, 6);
    for (int i = 0; i < 3; ++i) t += ',' + angle_text_of(angle_texts, g + 1, i);
    t += ',';
    put_fixed(t, double(gr.spread) * 180.0 / double(orientation::const1), 4);
    t += '\n';
  }
  return t;
}

}  // namespace tjmap
