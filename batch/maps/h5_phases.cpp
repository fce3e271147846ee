/*
 * Turns the phases read from an HDF5 map's header into the blocks that the point layout takes, and
 * into the descriptions that the grain map's header prints. h5_blocks comes first, and
 * h5_source_phases then walks its blocks side by side with the map's phases, so the two lists must
 * keep the same order and length. The layout kind decides which field states a phase's class, and
 * a nonzero symmetry overrides that class throughout. The remaining functions only word the source
 * and its columns.
 */
#include "maps/h5_phases.hpp"

#include "maps/phase_blocks.hpp"

namespace tjmap {
namespace {

/// The dataset of a phase group that states its class, in each layout.
const char* class_dataset(h5_layout kind) {
  switch (kind) {
    case h5_layout::oxford:
      return "Laue Group";
    case h5_layout::edax:
      return "Symmetry";
    case h5_layout::bruker:
      return "IT";
  }
  return "";
}

/// Where the class of the phase comes from, for the grain map's header.
std::string class_info(h5_layout kind, const h5_phase& p) {
  switch (kind) {
    case h5_layout::oxford:
      if (p.laue_group) return "Laue group " + std::to_string(*p.laue_group) + " of the source";
      break;
    case h5_layout::edax:
      if (p.symmetry) return "Symmetry " + std::to_string(*p.symmetry) + " of the source";
      break;
    case h5_layout::bruker:
      if (p.space_group) return "space group " + std::to_string(*p.space_group) + " of the source";
      break;
  }
  // Reached when the layout's own field is empty, so the text names the dataset that was looked
  // for, as in "no Symmetry in the source: cubic".
  return std::string("no ") + class_dataset(kind) + " in the source: cubic";
}

/// The library's class code of the phase as its file states it; cubic where it states none.
int stated_class(h5_layout kind, const h5_phase& p) {
  if (kind == h5_layout::edax)
    return p.symmetry ? class_of_symmetry_code(*p.symmetry) : orientation::class_cubic;
  // A Laue group wins over a space group. A Bruker phase with a space group but no Laue group gets
  // 0, no class, rather than cubic.
  if (p.laue_group) return class_of_laue_group(*p.laue_group);
  return kind == h5_layout::bruker && p.space_group ? 0 : orientation::class_cubic;
}

}  // namespace

h5_phase_blocks h5_blocks(const h5_map& h, int symmetry) {
  h5_phase_blocks b;
  // 0 means that no class was asked for, and each block's own statement then counts.
  b.symmetry = symmetry;
  if (h.phases.empty()) {
    b.blocks.emplace_back();  // phase 1; every phase the points name is one of its own
    if (symmetry == 0) {
      b.symmetry = orientation::class_cubic;
      b.warnings.push_back(h.phases_group +
                           ": missing: the map describes no phase, and each is taken as cubic "
                           "(--symmetry gives another class)");
    }
    return b;
  }
  for (const h5_phase& p : h.phases) {
    phase_block& k = b.blocks.emplace_back();
    k.number = p.number;
    k.name = p.name;
    const bool stated =
        h.layout == h5_layout::edax ? bool(p.symmetry) : p.laue_group || p.space_group;
    if (h.layout == h5_layout::edax) {
      k.symmetry = p.symmetry;
    } else if (p.laue_group) {
      k.laue_group = p.laue_group;
    } else if (p.space_group) {
      // A space group that gave no Laue group is kept as group 0, with class_text saying why, so
      // it is not mistaken for a phase that states nothing and taken as cubic.
      k.laue_group = 0;
      k.class_text = "its space group " + std::to_string(*p.space_group) + " is none of 1 to 230";
    }
    if (!stated) {
      // The block is given cubic's symmetry code as if the file had stated it. The warning is only
      // for symmetry 0, since a requested class replaces this one anyway.
      k.symmetry = symmetry_code_of_class(orientation::class_cubic);
      if (symmetry == 0)
        b.warnings.push_back(h.phases_group + "/" + std::to_string(p.number) + "/" +
                             class_dataset(h.layout) + ": missing: phase " +
                             std::to_string(p.number) + " is taken as cubic");
    }
  }
  return b;
}

std::vector<source_phase> h5_source_phases(const h5_map& h, const h5_phase_blocks& b,
                                           int symmetry) {
  std::vector<source_phase> phases;
  // Index i serves both lists: h5_blocks adds one block per phase in order, or a single block when
  // there are no phases, which the branch below handles before h.phases[i] is read.
  for (std::size_t i = 0; i < b.blocks.size(); ++i) {
    source_phase& s = phases.emplace_back();
    s.number = b.blocks[i].number;
    if (h.phases.empty()) {
      // A file that describes no phase: its one phase, of the class every phase takes.
      s.info = symmetry != 0 ? "not described in the source" : "not described in the source: cubic";
      // Never 0 here, because h5_blocks replaces 0 with cubic when the file describes no phase.
      s.class_code = b.symmetry;
      continue;
    }
    const h5_phase& p = h.phases[i];
    s.name = p.name;
    s.info = class_info(h.layout, p);
    s.class_code = symmetry != 0 ? symmetry : stated_class(h.layout, p);
    s.lattice = p.lattice;
  }
  return phases;
}

std::string h5_source_kind(const h5_map& h) {
  switch (h.layout) {
    case h5_layout::oxford:
      return "an Oxford .h5oina map, slice " + h.scan;
    case h5_layout::edax:
      return "an EDAX OIM HDF5 map, scan '" + h.scan + "'";
    case h5_layout::bruker:
      return "a Bruker Esprit HDF5 map, scan '" + h.scan + "'";
  }
  return "";
}

std::string h5_columns_text(h5_layout kind) {
  switch (kind) {
    case h5_layout::oxford:
      return "IQ (the source's Band Contrast) CI (1; -1 where not indexed: phase 0 or no "
             "angles) Phase SEM (Band Slope) Fit (MAD, degrees)";
    case h5_layout::edax:
      return "IQ CI Phase SEM (SEM Signal) Fit, as the source stores them";
    case h5_layout::bruker:
      return "IQ (0) CI (1; -1 where not indexed: phase 0 or no angles) Phase SEM (0) Fit "
             "(MAD, degrees)";
  }
  return "";
}

}  // namespace tjmap
