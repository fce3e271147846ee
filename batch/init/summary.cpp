/*
 * Tells the user what init_findings holds: the summary as aligned lines on standard output, the
 * warnings on standard error. The findings are complete when they arrive and are not changed here;
 * the wording follows their flags and counts. init_sequence calls print_summary, then
 * print_warnings, and writes "input.txt" after both, so the summary appears even when that writing
 * fails.
 */
#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <string_view>

#include "init/findings.hpp"
#include "io/console.hpp"
#include "tables/run_tables.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

/// "  name       value      from ...": one decided value.
void report(const char* name, const std::string& value, const std::string& from = "") {
  // Values start in column 14 and sources in column 26: "  nfirst" has 8 characters and gets 5
  // blanks. A line already at or past its column gets one blank, so long names push the source to
  // the right instead of touching it.
  std::string line = "  ";
  line += name;
  line.append(line.size() < 13 ? 13 - line.size() : 1, ' ');
  line += value;
  if (!from.empty()) {
    line.append(line.size() < 25 ? 25 - line.size() : 1, ' ');
    line += "from " + from;
  }
  say(line);
}

// look_at_map has the survey count up to max_grains + 1, so reaching the cap means the limit is
// passed but not by how much. That is why the summary then prints "more than" instead of the
// count.
bool over_grain_limit(const grid_survey& s) { return s.ndistinct >= s.distinct_cap; }

void print_series(const init_findings& f) {
  const run_params& p = f.params;
  report("angname", "'" + p.angname + "'", "the map file's name");
  std::string maps = numbered_name(p.angname, p.nfirst, ".ang");
  if (p.nlast > p.nfirst) maps += " to " + numbered_name(p.angname, p.nlast, ".ang");
  report("nfirst", std::to_string(p.nfirst), "the maps present: " + maps);
  report("nlast", std::to_string(p.nlast));
  // At most eight numbers are listed: with ten maps beyond the gap, eight are printed and ", ..."
  // stands for the other two.
  if (!f.range.beyond.empty()) {
    std::string beyond;
    for (std::size_t i = 0; i < f.range.beyond.size() && i < 8; ++i)
      beyond += (i ? ", " : "") + three_digits(f.range.beyond[i]);
    if (f.range.beyond.size() > 8) beyond += ", ...";
    say("  a gap in the numbers ends the run: maps " + beyond +
        " of this base lie beyond it and are not included");
  }
  if (f.segments_found) {
    report("segname", "'" + p.segname + "'", "the segment files present for every map");
  } else {
    // Here the candidates are none or at least two, since exactly one would have set
    // segments_found. The two wordings below rest on that, and p.segname is the default that
    // find_series made from the map's base and "_seg".
    const auto& fitting = f.segment_candidates;
    report("segname", "'" + p.segname + "'",
           fitting.empty() ? "a default name (none found)" : "a default name (several fit)");
    std::string why;
    if (fitting.empty()) {
      why = "no segment files SEG_NNN.txt are present for every map of the run";
    } else {
      why = "several bases of segment files fit (";
      for (std::size_t i = 0; i < fitting.size(); ++i) why += (i ? ", " : "") + fitting[i];
      why += "); edit segname to choose one";
    }
    say("  " + why + ": tjmap will find no segment files " +
        numbered_name(p.segname, p.nfirst, ".txt") + " and so on, and draw no segments");
  }
  report("segmode", std::to_string(p.segmode),
         f.grouped ? "--grouped: groups of six in red, green, blue, with a legend"
                   : "no --grouped: every segment green");
}

void print_grid(const init_findings& f) {
  const run_params& p = f.params;
  const grid_choice& g = f.grid;
  report("grid", std::to_string(p.grid) + (p.grid == 0 ? " hexagonal" : " square"), g.grid.from);
  report("nrows", std::to_string(p.nrows), g.nrows.from);
  report("ncolsodd", std::to_string(p.ncolsodd), g.ncolsodd.from);
  report("ncolseven", std::to_string(p.ncolseven), g.ncolseven.from);
  report("xstep", shortest_text(p.xstep), g.xstep.from);
  report("ystep", shortest_text(p.ystep), g.ystep.from);
  for (const auto& note : g.notes) say("  " + note);
  // look_at_map made this choice with a tolerance of 0.01 above 2 pi: a largest angle of 6.29
  // still counts as radians, 6.30 as degrees.
  report("angunits", p.angunits ? "1 radians" : "0 degrees",
         "the largest angle, " + shortest_text(f.survey.max_angle) +
             (p.angunits ? ", at most 2 pi" : ", above 2 pi") + " (the unindexed 4 pi set aside)");
}

void print_page(const init_findings& f) {
  const run_params& p = f.params;
  report("xoffset", std::to_string(p.xoffset));
  report("yoffset", std::to_string(p.yoffset));
  report("xscale", shortest_text(p.xscale));
  report("yscale", shortest_text(p.yscale));
  // One number serves both directions, because fit_page gives yscale the same size as xscale and
  // changes at most its sign.
  say("  page: US Letter inside half-inch margins, " + shortest_text(f.page.xscale) +
      " points per map unit: " +
      (f.page.full_scale ? "one point per step, the dots touch"
                         : "scaled down from one point per step to fit, the dots stand apart"));
  // The flag alone tells the direction: fit_page makes yscale positive in grouped mode and
  // negative otherwise.
  say(f.grouped ? "  y runs up the page (first row at the bottom), since the legend is placed "
                  "above the map's top edge"
                : "  the first row is at the top of the page, as EBSD software shows a map");
}

void print_what_tjmap_meets(const init_findings& f) {
  const grid_survey& s = f.survey;
  const std::string distinct =
      over_grain_limit(s) ? "more than " + std::to_string(max_grains) : std::to_string(s.ndistinct);
  say("tjmap will meet: " + std::to_string(s.npoints) + " points, " + distinct +
      " distinct orientations, " + std::to_string(s.nunindexed) + " unindexed points (4 pi)");
  const auto& counts = f.segment_counts;
  // Without segment files the list is empty, and this branch then prints nothing.
  if (counts.size() <= 6) {
    for (const auto& c : counts)
      say("  " + c.file + ": " + std::to_string(c.nsegments) + " segment lines");
  } else {
    // At least seven counts come here, so both starting values are replaced before they are
    // printed.
    int least = INT_MAX, most = INT_MIN;
    for (const auto& c : counts) {
      least = std::min(least, c.nsegments);
      most = std::max(most, c.nsegments);
    }
    say("  segment lines per file: " + std::to_string(least) + " to " + std::to_string(most));
  }
  // The survey passed over the named map alone, so its grid is an assumption for the rest of the
  // run.
  if (f.range.nlast > f.range.nfirst)
    say("  the grid was read from " + numbered_name(f.name.base, f.name.number, ".ang") +
        "; the other maps of the run are taken to share it");
}

}  // namespace

void print_summary(const init_findings& f) {
  say("tjmap-init: " + f.mapfile);
  print_series(f);
  print_grid(f);
  print_page(f);
  print_what_tjmap_meets(f);
}

namespace {

/// The advice of a map over tjmap's grain limit: raw points are made into grains first; a
/// grain map (as tjmap-grains names them) is made again with fewer, larger grains.
std::string grain_limit_advice(const init_findings& f) {
  const std::string limit = "more than " + std::to_string(max_grains) +
                            " distinct orientations: tjmap will stop at its grain limit; ";
  // A base counts as a grain map's when something stands before "_grains"; a base that is just
  // "_grains" would leave an empty raw name and is advised as raw points.
  constexpr std::string_view grains = "_grains";
  const std::string& base = f.name.base;
  if (base.size() <= grains.size() || !base.ends_with(grains))
    return limit + "make grains of the raw points first: tjmap-grains " + f.mapfile +
           ", then tjmap-init " + f.name.folder +
           numbered_name(base + "_grains", f.name.number, ".ang");
  // The raw map it was made from, by tjmap-grains's names: an ".ang" or a Channel Text File.
  const std::string raw_base = base.substr(0, base.size() - grains.size());
  // For scan_grains_001.ang this gives scan_001.ang. It stays the name in the advice when neither
  // raw file is found.
  std::string raw = f.name.folder + numbered_name(raw_base, f.name.number, ".ang");
  std::error_code ec;
  // The error_code form does not throw on a failed lookup, which counts as absent, so the advice
  // is still given. With both files present the ".ang" is named.
  if (!std::filesystem::exists(raw, ec)) {
    const std::string ctf = f.name.folder + numbered_name(raw_base, f.name.number, ".ctf");
    if (std::filesystem::exists(ctf, ec)) raw = ctf;
  }
  return limit + "a grain map holds one orientation per grain, so make fewer, larger grains: " +
         "run tjmap-grains again with a larger --angle (it joins more points into each grain) " +
         "or --min-points (it dissolves more small grains), as tjmap-grains --angle 15 " + raw +
         ", then tjmap-init " + f.mapfile;
}

}  // namespace

// Warnings do not stop the run or alter its exit status: init_sequence goes on to write
// "input.txt" after them.
void print_warnings(const init_findings& f) {
  std::fflush(stdout);  // keep both streams in order on one terminal
  for (const auto& w : f.grid.warnings) warn(f.mapfile, w);
  if (over_grain_limit(f.survey)) warn(f.mapfile, grain_limit_advice(f));
  // Counts exist only when one segment base was found, so no flag is tested here. A file with
  // exactly max_segments lines passes.
  for (const auto& c : f.segment_counts)
    if (c.nsegments > max_segments)
      warn(f.name.folder + c.file, std::to_string(c.nsegments) +
                                       " segment lines: tjmap stops at more than " +
                                       std::to_string(max_segments));
}

}  // namespace tjmap
