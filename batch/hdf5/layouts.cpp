#include "hdf5/layouts.hpp"

namespace tjmap::h5 {

const layout_names& names_of(h5_layout kind) {
  // Each layout's names, as its maker publishes them: the header's grid, the phases'
  // group, the angles, the phase and the coordinates, and the extra columns.
  static const layout_names all[] = {
      {h5_layout::oxford, "X Cells", "Y Cells", "X Step", "Y Step", "", "Phases", "Euler",
       {}, {}, {}, false, {"Phase"}, {"X"}, {"Y"},
       {{"Band Contrast", {"Band Contrast"}},
        {"Band Slope", {"Band Slope"}},
        {"MAD", {"Mean Angular Deviation"}}}},
      {h5_layout::edax, "nColumns", "nRows", "Step X", "Step Y", "Grid Type", "Phase", "",
       {"Phi1"}, {"Phi"}, {"Phi2"}, false, {"Phase", "PhaseData"}, {"X Position"},
       {"Y Position"},
       {{"IQ", {"IQ", "Image Quality"}},
        {"CI", {"CI", "Confidence Index"}},
        {"SEM Signal", {"SEM Signal"}},
        {"Fit", {"Fit"}}}},
      {h5_layout::bruker, "NCOLS", "NROWS", "XSTEP", "YSTEP", "Grid Type", "Phases", "",
       {"phi1"}, {"PHI"}, {"phi2"}, true, {"Phase"}, {"X SAMPLE"}, {"Y SAMPLE"},
       {{"MAD", {"MAD"}}}},
  };
  return all[int(kind)];
}

std::optional<h5_layout> layout_of(const file& f, const std::string& scan) {
  // Either the angles or the column count tells, so that a file lacking one of them is
  // still read as its layout and the missing dataset named.
  const std::string data = scan + "/EBSD/Data/", header = scan + "/EBSD/Header/";
  for (h5_layout kind : {h5_layout::oxford, h5_layout::bruker, h5_layout::edax}) {
    const layout_names& n = names_of(kind);
    const std::string& angle = n.euler.empty() ? n.phi1.front() : n.euler;
    if (f.kind(data + angle) != object_kind::none ||
        f.kind(header + n.columns) != object_kind::none)
      return kind;
  }
  return std::nullopt;
}

}  // namespace tjmap::h5
