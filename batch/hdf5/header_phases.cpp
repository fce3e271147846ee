/*
 * Turns the numbered subgroups of a header's phase group into a list of phases sorted by number.
 * read_phases walks the subgroups and hands each to read_phase, which picks the datasets to look
 * up by layout and tests each for presence before opening it, so that an absent one leaves its
 * field at the default. The crystal class comes from a stored Laue number or symbol, or from a
 * space group. The angles are brought to degrees last, once the layout's branch has filled its
 * lattice slots.
 */
#include "hdf5/header_phases.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <orientation/orientation.hpp>

#include "hdf5/laue_groups.hpp"
#include "hdf5/layouts.hpp"
#include "text/file_text.hpp"

namespace tjmap::h5 {

namespace {

/// The phase's number from its group's name; none when the name is no whole number.
std::optional<int> number_of(const std::string& name) {
  int k = 0;
  const auto r = std::from_chars(name.data(), name.data() + name.size(), k);
  // The parse must also reach the end of the name: "2b" yields 2 but stops early and is refused,
  // as are an empty name and a number too large for int.
  if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return std::nullopt;
  return k;
}

/// Lattice angles in degrees: three angles none above pi are radians (no cell has an
/// angle of a few degrees).
void angles_in_degrees(std::array<float, 6>& lattice) {
  const orientation::euler3 a{lattice[3], lattice[4], lattice[5]};
  // All three angles must lie in (0, 3.1416]: 1.5708 becomes about 90, while 90, 90, 120 stays as
  // stored. The zeros of an unstated lattice fail v > 0 and are left alone.
  if (std::all_of(a.begin(), a.end(), [](float v) { return v > 0 && v <= 3.1416f; })) {
    orientation::euler3 d{};
    orientation::radtod3(a, d);
    std::copy(d.begin(), d.end(), lattice.begin() + 3);
  }
}

// Writes from slot `at` on with no bounds check, so `at` plus the length of v must not exceed 6.
void take_lattice(std::array<float, 6>& lattice, std::size_t at, const std::vector<double>& v) {
  for (std::size_t i = 0; i < v.size(); ++i) lattice[at + i] = float(v[i]);
}

/// Reads the values of one phase group g that its layout names.
void read_phase(const file& f, const std::string& g, h5_layout kind, h5_phase& p,
                std::vector<std::string>& warnings) {
  auto has = [&](const char* name) { return f.has_dataset(g + "/" + name); };
  auto open = [&](const char* name) { return f.open(g + "/" + name); };
  switch (kind) {
    case h5_layout::oxford:
      if (has("Phase Name")) p.name = open("Phase Name").text();
      if (has("Laue Group")) {
        const dataset d = open("Laue Group");
        if (d.holds_text()) {
          const std::string t = d.text();
          const int group = laue_group_of_text(t);
          if (group == 0) d.fail("'" + escaped_text(t) + "' names no Laue group");
          p.laue_group = group;
        } else {
          p.laue_group = int(d.whole_number());
        }
      }
      if (has("Lattice Dimensions"))
        take_lattice(p.lattice, 0, open("Lattice Dimensions").numbers(3));
      if (has("Lattice Angles")) take_lattice(p.lattice, 3, open("Lattice Angles").numbers(3));
      break;
    case h5_layout::edax: {
      if (has("MaterialName")) p.name = open("MaterialName").text();
      if (has("Symmetry")) p.symmetry = int(open("Symmetry").whole_number());
      static const char* const constants[6] = {"Lattice Constant a",    "Lattice Constant b",
                                               "Lattice Constant c",    "Lattice Constant alpha",
                                               "Lattice Constant beta", "Lattice Constant gamma"};
      for (std::size_t i = 0; i < 6; ++i)
        if (has(constants[i])) p.lattice[i] = float(open(constants[i]).number());
      break;
    }
    case h5_layout::bruker:
      if (has("Name")) p.name = open("Name").text();
      if (has("IT")) {
        const long it = open("IT").whole_number();
        p.space_group = int(it);
        const int group = laue_group_of_space_group(int(it));
        // A number out of range costs only the class: space_group keeps it, laue_group stays empty
        // and the reading goes on.
        if (group > 0)
          p.laue_group = group;
        else
          warnings.push_back(g + "/IT: " + std::to_string(it) +
                             " is no space group number (1 to 230): the phase has no class");
      }
      if (has("LatticeConstants")) take_lattice(p.lattice, 0, open("LatticeConstants").numbers(6));
      break;
  }
  angles_in_degrees(p.lattice);
}

}  // namespace

std::vector<h5_phase> read_phases(const file& f, const std::string& group, h5_layout kind,
                                  std::vector<std::string>& warnings) {
  std::vector<h5_phase> phases;
  if (!f.has_group(group)) return phases;
  for (const std::string& name : f.groups_in(group)) {
    const std::optional<int> k = number_of(name);
    if (!k) {
      warnings.push_back(group + "/" + name + ": skipped: a phase group is named by its number");
      continue;
    }
    // This reference holds only until the next emplace_back, which may move the elements.
    h5_phase& p = phases.emplace_back();
    p.number = *k;
    read_phase(f, group + "/" + name, kind, p, warnings);
  }
  // Compares numbers, not names, so phase 10 follows phase 2.
  std::sort(phases.begin(), phases.end(),
            [](const h5_phase& a, const h5_phase& b) { return a.number < b.number; });
  return phases;
}

}  // namespace tjmap::h5
