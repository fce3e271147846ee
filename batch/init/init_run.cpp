#include "init/init_run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "console.hpp"
#include "init/grid_choice.hpp"
#include "init/input_file.hpp"
#include "init/map_series.hpp"
#include "init/options.hpp"
#include "init/page_fit.hpp"
#include "init/real_text.hpp"
#include "input/ang_header.hpp"
#include "input/grid_survey.hpp"
#include "input/line_counts.hpp"
#include "input/map_data.hpp"
#include "io_error.hpp"
#include "main/run_params.hpp"

#ifndef TJMAP_VERSION
#define TJMAP_VERSION "unknown"
#endif

namespace tjmap {
namespace {

enum : int { init_written = 0, init_io_error = 1, init_refused = 2 };

constexpr float two_pi = 6.2831853f;

void tell(const std::string& line) {
  std::fflush(stdout);  // keep both streams in order on one terminal
  std::fprintf(stderr, "%s\n", line.c_str());
}

void warn(const std::string& file, const std::string& what) { tell(file + ": warning: " + what); }

std::string three_digits(int n) { return numbered_name("", n, "").substr(1); }

/// "  name       value   from ...": one decided value of the summary.
void report(const char* name, const std::string& value, const std::string& from = "") {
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

/// Lines and header lines of an existing file, without creating it.
std::pair<int, int> segment_file_counts(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw io_error(path + ": cannot open: " + std::strerror(errno));
  const int lines = count_lines(fd, path);
  return {lines, count_header_lines(path, lines)};
}

int init_sequence(const init_options& o) {
  const std::string& mapfile = o.mapfile;
  const auto name = parse_map_name(mapfile);
  if (!name) {
    tell(mapfile + ": a map file is named BASE_NNN.ang (a base name, an underscore, three "
         "digits, .ang) so that tjmap can number its series; rename it, e.g. to " +
         suggested_map_name(mapfile));
    return init_refused;
  }
  // The map must be there and readable before anything is decided.
  const int probe = ::open(mapfile.c_str(), O_RDONLY | O_CLOEXEC);
  if (probe < 0) throw io_error(mapfile + ": cannot open: " + std::strerror(errno));
  ::close(probe);

  const std::string input_path = name->folder + input_file_name;
  if (!o.force && ::access(input_path.c_str(), F_OK) == 0) {
    tell(input_path + ": exists and is kept; run tjmap-init --force to replace it");
    return init_refused;
  }

  run_params p;
  p.angname = name->base;
  p.segmode = o.grouped ? 1 : 0;

  // The series: consecutive numbers around the named map.
  const map_range range = find_map_range(*name);
  p.nfirst = range.nfirst;
  p.nlast = range.nlast;

  // Segment files: one base present for every map of the range.
  const segment_bases segs = find_segment_bases(name->folder, p.nfirst, p.nlast);
  // Empty files count only when nothing else fits: a run of tjmap leaves empty files
  // behind for the segments it did not find.
  const std::vector<std::string>& fitting = segs.complete.empty() ? segs.empty : segs.complete;
  const bool segments_found = fitting.size() == 1;
  p.segname = segments_found ? fitting.front() : name->base + "_seg";

  // The map itself: its header, then one pass over its points.
  // The header ends at the first line without a "#": no count of all lines is needed.
  const int nheader = count_header_lines(mapfile, INT_MAX);
  const ang_header header = read_ang_header(mapfile, nheader);
  const grid_survey survey = survey_grid(mapfile, nheader, max_grains + 1);
  if (survey.npoints == 0)
    throw io_error(mapfile + ": no data line after its " + std::to_string(nheader) +
                   " header lines");
  const grid_choice grid = choose_grid(header, survey);
  p.grid = grid.grid.value;
  p.nrows = grid.nrows.value;
  p.ncolsodd = grid.ncolsodd.value;
  p.ncolseven = grid.ncolseven.value;
  p.xstep = grid.xstep.value;
  p.ystep = grid.ystep.value;
  p.angunits = survey.max_angle > two_pi + 0.01f ? 0 : 1;

  map_extent extent{survey.xmin, survey.xmax, survey.ymin, survey.ymax,
                    std::max(p.xstep, p.ystep), p.nrows, p.ystep};
  const page_layout page = fit_page(extent, o.grouped);
  p.xoffset = page.xoffset;
  p.yoffset = page.yoffset;
  p.xscale = page.xscale;
  p.yscale = page.yscale;

  // The summary.
  say("tjmap-init: " + mapfile);
  report("angname", "'" + p.angname + "'", "the map file's name");
  std::string maps = numbered_name(p.angname, p.nfirst, ".ang");
  if (p.nlast > p.nfirst) maps += " to " + numbered_name(p.angname, p.nlast, ".ang");
  report("nfirst", std::to_string(p.nfirst), "the maps present: " + maps);
  report("nlast", std::to_string(p.nlast));
  if (!range.beyond.empty()) {
    std::string beyond;
    for (std::size_t i = 0; i < range.beyond.size() && i < 8; ++i)
      beyond += (i ? ", " : "") + three_digits(range.beyond[i]);
    if (range.beyond.size() > 8) beyond += ", ...";
    say("  a gap in the numbers ends the run: maps " + beyond +
        " of this base lie beyond it and are not included");
  }
  if (segments_found) {
    report("segname", "'" + p.segname + "'", "the segment files present for every map");
  } else {
    report("segname", "'" + p.segname + "'",
           fitting.empty() ? "a default name (none found)" : "a default name (several fit)");
    std::string why = fitting.empty()
                          ? "no segment files SEG_NNN.txt are present for every map of the run"
                          : "several bases of segment files fit (";
    if (!fitting.empty()) {
      for (std::size_t i = 0; i < fitting.size(); ++i) why += (i ? ", " : "") + fitting[i];
      why += "); edit segname to choose one";
    }
    say("  " + why + ": tjmap will create empty segment files " +
        numbered_name(p.segname, p.nfirst, ".txt") + " and so on, and draw no segments");
  }
  report("segmode", std::to_string(p.segmode),
         o.grouped ? "--grouped: groups of six in red, green, blue, with a legend"
                   : "no --grouped: every segment green");
  report("grid", std::to_string(p.grid) + (p.grid == 0 ? " hexagonal" : " square"),
         grid.grid.from);
  report("nrows", std::to_string(p.nrows), grid.nrows.from);
  report("ncolsodd", std::to_string(p.ncolsodd), grid.ncolsodd.from);
  report("ncolseven", std::to_string(p.ncolseven), grid.ncolseven.from);
  report("xstep", real_text(p.xstep), grid.xstep.from);
  report("ystep", real_text(p.ystep), grid.ystep.from);
  for (const auto& note : grid.notes) say("  " + note);
  report("angunits", p.angunits ? "1 radians" : "0 degrees",
         "the largest angle, " + real_text(survey.max_angle) +
             (p.angunits ? ", at most 2 pi" : ", above 2 pi") + " (the unindexed 4 pi set aside)");
  const std::string scale = real_text(page.xscale);
  report("xoffset", std::to_string(p.xoffset));
  report("yoffset", std::to_string(p.yoffset));
  report("xscale", real_text(p.xscale));
  report("yscale", real_text(p.yscale));
  say("  page: US Letter inside half-inch margins, " + scale + " points per map unit: " +
      (page.full_scale ? "one point per step, the dots touch"
                       : "scaled down from one point per step to fit, the dots stand apart"));
  say(o.grouped ? "  y runs up the page (first row at the bottom), since the legend is placed "
                  "above the map's top edge"
                : "  the first row is at the top of the page, as EBSD software shows a map");

  const std::string distinct = survey.ndistinct >= survey.distinct_cap
                                   ? "more than " + std::to_string(max_grains)
                                   : std::to_string(survey.ndistinct);
  say("tjmap will meet: " + std::to_string(survey.npoints) + " points, " + distinct +
      " distinct orientations, " + std::to_string(survey.nunindexed) +
      " unindexed points (4 pi)");
  if (segments_found) {
    int least = INT_MAX, most = -1;
    for (int n = p.nfirst; n <= p.nlast; ++n) {
      const std::string seg = name->folder + numbered_name(p.segname, n, ".txt");
      const auto [lines, headers] = segment_file_counts(seg);
      const int nsegments = lines - headers;
      least = std::min(least, nsegments);
      most = std::max(most, nsegments);
      if (p.nlast - p.nfirst < 6)
        say("  " + numbered_name(p.segname, n, ".txt") + ": " + std::to_string(nsegments) +
            " segment lines");
      if (nsegments > max_segments)
        warn(seg, std::to_string(nsegments) + " segment lines: tjmap stops at more than " +
                      std::to_string(max_segments));
    }
    if (p.nlast - p.nfirst >= 6)
      say("  segment lines per file: " + std::to_string(least) + " to " + std::to_string(most));
  }

  for (const auto& w : grid.warnings) warn(mapfile, w);
  if (survey.ndistinct >= survey.distinct_cap)
    warn(mapfile, "more than " + std::to_string(max_grains) +
                      " distinct orientations: tjmap will stop at its grain limit; average the "
                      "grains first (one orientation per grain)");
  if (range.nlast > range.nfirst)
    say("  the grid was read from " + numbered_name(p.angname, name->number, ".ang") +
        "; the other maps of the run are taken to share it");

  if (!write_input_file(input_path, input_file_text(p), o.force)) {
    tell(input_path + ": exists and is kept; run tjmap-init --force to replace it");
    return init_refused;
  }
  say("wrote " + input_path + (name->folder.empty()
                                   ? "; now run tjmap here"
                                   : "; now run tjmap in " + name->folder));
  return init_written;
}

}  // namespace

int init_run(int argc, char** argv) {
  std::string why;
  const auto options = parse_options(argc, argv, why);
  if (!options) {
    tell("tjmap-init: " + why + "\nUsage: tjmap-init [--force] [--grouped] MAPFILE (--help tells more)");
    return init_refused;
  }
  if (options->help) {
    std::fputs(init_help, stdout);
    return init_written;
  }
  if (options->version) {
    say("tjmap-init " TJMAP_VERSION);
    return init_written;
  }
  int status;
  try {
    status = init_sequence(*options);
  } catch (const std::exception& e) {  // io_error, or memory that could not be had
    tell(e.what());
    status = init_io_error;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    tell("standard output: cannot write the summary");
    return init_io_error;
  }
  return status;
}

}  // namespace tjmap
