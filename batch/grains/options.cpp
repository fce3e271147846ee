/*
 * Turns the words of the tjmap-grains command line into a grains_options, and turns the options
 * back into text for the segment file's header. The parser walks the words once, left to right,
 * and stops at the first word that is no option, where MAPFILE is taken. Each value is checked as
 * it is read. The first refusal puts one sentence in why and returns nothing, so a caller sees
 * either a complete set of options or a reason. An option given twice keeps its last value.
 */
#include "grains/options.hpp"

#include <cmath>
#include <string_view>

#include "input/number_scan.hpp"
#include "maps/mapfile_option.hpp"
#include "maps/phase_blocks.hpp"
#include "text/number_format.hpp"

namespace tjmap {

// Both texts are const at namespace scope, which alone would make them local to this file; the
// extern declarations in the header give them external linkage.
const char* const grains_usage =
    "Usage: tjmap-grains [--angle DEG] [--min-points N] [--min-ci X | --min-mad X] "
    "[--symmetry CLASS] MAPFILE (--help tells more)";

// The ranges and defaults told here are written by hand. They have to agree with the checks in
// parse_grains_options and with the initial values in grains_options, so change them together.
const char* const grains_help =
    "Usage: tjmap-grains [--angle DEG] [--min-points N] [--min-ci X | --min-mad X]\n"
    "                    [--symmetry CLASS] [--scan NAME] [--csl brandon|palumbo-aust]\n"
    "                    [--max-sigma N] [--volume ZSTEP] MAPFILE\n"
    "\n"
    "Reconstructs the grains of every map of the series of MAPFILE (BASE_NNN.ang,\n"
    "BASE_NNN.ctf, or an HDF5 map BASE_NNN.h5oina or BASE_NNN.h5 of Oxford, EDAX or\n"
    "Bruker; the run of consecutive numbers present) and writes beside each map NNN:\n"
    "  BASE_grains_NNN.ang     the map with each point's angles replaced by its grain's\n"
    "                          mean orientation (0 0 0 for points of no grain); of a\n"
    "                          .ctf or HDF5 map, an .ang made from it, angles in radians\n"
    "  BASE_grains_tj_NNN.txt  the triple-junction segments, in the form tjmap reads\n"
    "  BASE_grains_NNN.csv     one row per grain: phase, points, area, centroid, mean\n"
    "                          angles, spread (degrees)\n"
    "  BASE_grains_boundaries_NNN.csv  one row per pair of grains sharing a boundary:\n"
    "                          its length, disorientation, CSL Sigma, special or not\n"
    "  BASE_grains_junctions_NNN.csv   one row per triple junction: its grains, their\n"
    "                          boundaries' Sigmas, J (how many of them are special)\n"
    "Neighbouring points of one phase are joined when their disorientation is below\n"
    "the threshold; smaller grains are dissolved into their neighbours. A boundary is\n"
    "special when of Sigma 1 (up to 15 degrees) or a CSL of a cubic phase up to\n"
    "--max-sigma; a second line per map counts the triple junctions by J.\n"
    "\n"
    "  --angle DEG        threshold angle in degrees, 0 < DEG < 180 (default 10)\n"
    "  --min-points N     grains of fewer points are dissolved (default 5; 1 keeps all)\n"
    "  --min-ci X         .ang, EDAX .h5: points whose confidence index (the seventh\n"
    "                     value, CI) is below X belong to no grain\n"
    "  --min-mad X        .ctf, Oxford and Bruker HDF5: points whose MAD is above X\n"
    "                     degrees belong to no grain\n"
    "  --symmetry CLASS   the class of every phase, instead of the header's: cubic,\n"
    "                     hexagonal, tetragonal, trigonal, orthorhombic, triclinic,\n"
    "                     monoclinic, tetragonal-low, trigonal-low, hexagonal-low or\n"
    "                     cubic-low\n"
    "  --scan NAME        HDF5: the scan group to read, of a file that holds several\n"
    "  --csl brandon|palumbo-aust\n"
    "                     the criterion of a CSL boundary: a deviation up to\n"
    "                     15 / Sigma^(1/2) degrees (brandon, the default) or\n"
    "                     15 / Sigma^(5/6) (palumbo-aust)\n"
    "  --max-sigma N      boundaries of Sigma 1 to N are special, 3 <= N <= 29\n"
    "                     (default 29); higher CSLs are not searched\n"
    "  --volume ZSTEP     the maps are the square sections of one volume, map NNN at\n"
    "                     z = (NNN - the first number) x ZSTEP: grains of voxels, each\n"
    "                     map's three files from them, and beside them\n"
    "                     BASE_volume.vti, BASE_triple_lines.vtp (VTK files),\n"
    "                     BASE_volume_grains.csv, BASE_triple_lines.csv and\n"
    "                     BASE_quadruple_points.csv\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "Then: tjmap-init BASE_grains_NNN.ang && tjmap\n"
    "Exit status: 0 written, 1 a map that cannot be read or a file that cannot be\n"
    "written, 2 a refused request.\n";

namespace {

// The result goes straight into v, so a caller that passes a field of the options has it set
// before its range is checked.
bool real_value(std::string_view s, float& v) { return parse_real(s.data(), s.size(), v); }

}  // namespace

// The angle and the least number of points are written even when they are the defaults, the others
// only when set. The order is fixed, so two command lines that give the same options in different
// orders yield the same text.
std::string grains_options::text() const {
  std::string t = "--angle " + general_text(angle) + " --min-points " + std::to_string(min_points);
  if (min_ci) t += " --min-ci " + general_text(*min_ci);
  if (min_mad) t += " --min-mad " + general_text(*min_mad);
  if (symmetry != 0) t += " --symmetry " + symmetry_name;
  if (scan) t += " --scan " + *scan;
  if (volume) t += " --volume " + general_text(*volume);
  return t;
}

std::optional<grains_options> parse_grains_options(int argc, char** argv, std::string& why) {
  grains_options o;
  // Declared outside the loop because its final position, the first word not consumed as an
  // option, is where MAPFILE is looked for.
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool takes_value = a == "--angle" || a == "--min-points" || a == "--min-ci" ||
                             a == "--min-mad" || a == "--symmetry" || a == "--scan" ||
                             a == "--csl" || a == "--max-sigma" || a == "--volume";
    // This one test makes every argv[++i] below stay within the arguments: for a lone "--angle",
    // argc is 2 and i + 1 is 2, so it is refused here. The word that follows is taken as the value
    // even if it begins with a dash, so a negative number can be given.
    if (takes_value && i + 1 == argc) {
      why = "option '" + std::string(a) + "' needs a value";
      return std::nullopt;
    }
    if (a == "--angle") {
      const std::string_view v = argv[++i];
      // The range is tested in the negated form so that a NaN, for which both comparisons are
      // false, is refused too. Both bounds are excluded: 0 and 180 are refused.
      if (!real_value(v, o.angle) || !(o.angle > 0 && o.angle < 180)) {
        why = "--angle takes degrees between 0 and 180, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--min-points") {
      const std::string_view v = argv[++i];
      std::int32_t n = 0;
      // Zero and negative numbers are refused; 1 is the least value, at which no grain is small
      // enough to be dissolved.
      if (!parse_int(v.data(), v.size(), n) || n < 1) {
        why = "--min-points takes a whole number of at least 1, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.min_points = n;
    } else if (a == "--min-ci") {
      const std::string_view v = argv[++i];
      float x = 0;
      // Only a NaN is refused besides text that is no number, since no comparison with it could
      // sort the points. No range is imposed.
      if (!real_value(v, x) || std::isnan(x)) {
        why = "--min-ci takes a number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.min_ci = x;
    } else if (a == "--min-mad") {
      const std::string_view v = argv[++i];
      float x = 0;
      // Handled as for --min-ci, but the two are kept in separate fields because they cut in
      // opposite directions: this one is an upper limit.
      if (!real_value(v, x) || std::isnan(x)) {
        why = "--min-mad takes a number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.min_mad = x;
    } else if (a == "--symmetry") {
      o.symmetry_name = argv[++i];
      o.symmetry = class_of_name(o.symmetry_name);
      // Code 0 marks an unknown name here, and in the options it means that no class overrides the
      // header's. Accepting it would silently drop the request.
      if (o.symmetry == 0) {
        why =
            "--symmetry takes cubic, hexagonal, tetragonal, trigonal, orthorhombic, "
            "triclinic, monoclinic, tetragonal-low, trigonal-low, hexagonal-low or "
            "cubic-low, not '" +
            o.symmetry_name + "'";
        return std::nullopt;
      }
    } else if (a == "--scan") {
      o.scan = argv[++i];
    } else if (a == "--csl") {
      const std::string_view v = argv[++i];
      // The criterion is written directly into the CSL rule; a name that is not known ends the
      // parse.
      if (!criterion_of_name(v, o.csl.criterion)) {
        why = "--csl takes brandon or palumbo-aust, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--max-sigma") {
      const std::string_view v = argv[++i];
      std::int32_t n = 0;
      // Both ends are allowed: 3 and 29 pass, 2 and 30 are refused.
      if (!parse_int(v.data(), v.size(), n) || n < 3 || n > 29) {
        why = "--max-sigma takes a whole number from 3 to 29, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.csl.max_sigma = n;
    } else if (a == "--volume") {
      const std::string_view v = argv[++i];
      float z = 0;
      // The negated test refuses zero, negative numbers and NaN; infinity would pass it and needs
      // its own test. The spacing is multiplied by a section's distance from the first: with 0.5,
      // maps 3, 4 and 5 lie at 0, 0.5 and 1, whereas infinity times 0 would give the first map no
      // height at all.
      if (!real_value(v, z) || !(z > 0) || std::isinf(z)) {
        why = "--volume takes the sections' spacing ZSTEP, a number above 0, not '" +
              std::string(v) + "'";
        return std::nullopt;
      }
      o.volume = z;
    } else if (a == "--help") {
      // The walk goes on after this, so a bad option that follows is still refused: "--help
      // --angle 0" returns nothing and sets why.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--") {
      // Steps past the "--" itself, so that the next word is offered as MAPFILE even if it begins
      // with a dash.
      ++i;
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      why = "unknown option '" + std::string(a) + "'";
      return std::nullopt;
    } else {
      // i stays on this word, which take_mapfile then reads. A lone "-" ends up here too, as the
      // test above asks for more than one character.
      break;
    }
  }
  // Comes before MAPFILE is asked for, so that --help and --version work without one. mapfile is
  // then left empty, and a caller must look at these two flags before using it.
  if (o.help || o.version) return o;
  if (!take_mapfile(argc, argv, i, o.mapfile, why)) return std::nullopt;
  return o;
}

}  // namespace tjmap
