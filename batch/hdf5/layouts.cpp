#include "hdf5/layouts.hpp"

namespace tjmap::h5 {

namespace {

layout_names oxford() {
  layout_names n;
  n.kind = h5_layout::oxford;
  n.columns = "X Cells";
  n.rows = "Y Cells";
  n.xstep = "X Step";
  n.ystep = "Y Step";
  n.phases = "Phases";
  n.euler = "Euler";
  n.phase = {"Phase"};
  n.x = {"X"};
  n.y = {"Y"};
  n.extras = {{"Band Contrast", {"Band Contrast"}},
              {"Band Slope", {"Band Slope"}},
              {"MAD", {"Mean Angular Deviation"}}};
  return n;
}

layout_names edax() {
  layout_names n;
  n.kind = h5_layout::edax;
  n.columns = "nColumns";
  n.rows = "nRows";
  n.xstep = "Step X";
  n.ystep = "Step Y";
  n.grid_type = "Grid Type";
  n.phases = "Phase";
  n.phi1 = {"Phi1"};
  n.Phi = {"Phi"};
  n.phi2 = {"Phi2"};
  n.phase = {"Phase", "PhaseData"};
  n.x = {"X Position"};
  n.y = {"Y Position"};
  n.extras = {{"IQ", {"IQ", "Image Quality"}},
              {"CI", {"CI", "Confidence Index"}},
              {"SEM Signal", {"SEM Signal"}},
              {"Fit", {"Fit"}}};
  return n;
}

layout_names bruker() {
  layout_names n;
  n.kind = h5_layout::bruker;
  n.columns = "NCOLS";
  n.rows = "NROWS";
  n.xstep = "XSTEP";
  n.ystep = "YSTEP";
  n.grid_type = "Grid Type";
  n.phases = "Phases";
  n.phi1 = {"phi1"};
  n.Phi = {"PHI"};
  n.phi2 = {"phi2"};
  n.degrees = true;
  n.phase = {"Phase"};
  n.x = {"X SAMPLE"};
  n.y = {"Y SAMPLE"};
  n.extras = {{"MAD", {"MAD"}}};
  return n;
}

}  // namespace

const layout_names& names_of(h5_layout kind) {
  static const layout_names all[] = {oxford(), edax(), bruker()};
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
