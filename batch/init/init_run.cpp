#include "init/init_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>
#include <string>

#include "init/findings.hpp"
#include "init/input_file.hpp"
#include "init/options.hpp"
#include "input/ang_header.hpp"
#include "input/binary_check.hpp"
#include "input/line_counts.hpp"
#include "io/console.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "maps/map_header.hpp"
#include "tables/run_tables.hpp"

#ifndef TJMAP_VERSION
#define TJMAP_VERSION "unknown"
#endif

namespace tjmap {
namespace {

enum : int { init_written = 0, init_io_error = 1, init_refused = 2 };

constexpr float two_pi = 6.2831853f;

void tell(const std::string& line) { report_failure(line); }

/// Segment lines of an existing file (its lines after the header), without creating it.
int segment_lines(const std::string& path) {
  try {
    const file_lines lines = count_file_lines(open_for_reading(path), path);
    return lines.lines - lines.header_lines;
  } catch (const io_error&) {
    refuse_binary(path, "segment file");
    throw;
  }
}

/// The series around the map: its numbers and its segment files.
void find_series(init_findings& f) {
  run_params& p = f.params;
  p.angname = f.name.base;
  p.segmode = f.grouped ? 1 : 0;
  f.range = find_map_range(f.name);
  p.nfirst = f.range.nfirst;
  p.nlast = f.range.nlast;
  // Empty files count only when nothing else fits: earlier runs of tjmap left empty files
  // behind for the segments they did not find.
  const segment_bases segs = find_segment_bases(f.name.folder, p.nfirst, p.nlast);
  f.segment_candidates = segs.complete.empty() ? segs.empty : segs.complete;
  f.segments_found = f.segment_candidates.size() == 1;
  p.segname = f.segments_found ? f.segment_candidates.front() : f.name.base + "_seg";
  if (f.segments_found)
    for (int n = p.nfirst; n <= p.nlast; ++n) {
      const std::string file = numbered_name(p.segname, n, ".txt");
      f.segment_counts.push_back({file, segment_lines(f.name.folder + file)});
    }
}

/// The map itself: its header, one pass over its points, the grid, units and page.
void look_at_map(init_findings& f) {
  const std::string& mapfile = f.mapfile;
  // The header ends at the first line without a "#": no count of all lines is needed.
  const ang_header header = read_ang_header(mapfile);
  const int nheader = header.nheader;
  refuse_lone_cr_in_header(mapfile, nheader);  // as tjmap refuses it
  f.survey = survey_grid(mapfile, nheader, max_grains + 1);
  if (f.survey.npoints == 0)
    throw io_error(mapfile + ": no data line after its " + std::to_string(nheader) +
                   " header lines");
  f.grid = choose_grid(header, f.survey);
  run_params& p = f.params;
  p.grid = f.grid.grid.value;
  p.nrows = f.grid.nrows.value;
  p.ncolsodd = f.grid.ncolsodd.value;
  p.ncolseven = f.grid.ncolseven.value;
  p.xstep = f.grid.xstep.value;
  p.ystep = f.grid.ystep.value;
  p.angunits = f.survey.max_angle > two_pi + 0.01f ? 0 : 1;

  const grid_survey& s = f.survey;
  f.page = fit_page({s.xmin, s.xmax, s.ymin, s.ymax, std::max(p.xstep, p.ystep), p.nrows, p.ystep},
                    f.grouped);
  p.xoffset = f.page.xoffset;
  p.yoffset = f.page.yoffset;
  p.xscale = f.page.xscale;
  p.yscale = f.page.yscale;
}

int init_sequence(const init_options& o) {
  const auto name = parse_map_name(o.mapfile);
  if (const auto raw = parse_map_name(o.mapfile, ".ctf"); !name && raw) {
    // tjmap draws ".ang" maps only: a Channel Text File's grains go into one first.
    tell(o.mapfile +
         ": a Channel Text File: tjmap draws \".ang\" maps; make its grain map "
         "first (tjmap-grains " +
         o.mapfile + "), then run tjmap-init " + raw->folder +
         numbered_name(raw->base + "_grains", raw->number, ".ang"));
    return init_refused;
  }
  for (const char* extension : {".h5oina", ".h5"})
    if (const auto raw = parse_map_name(o.mapfile, extension); !name && raw) {
      // The same for a map in one of the vendors' HDF5 layouts.
      tell(o.mapfile +
           ": an HDF5 map: tjmap draws \".ang\" maps; make its grain map first (tjmap-grains " +
           o.mapfile + "), then run tjmap-init " + raw->folder +
           numbered_name(raw->base + "_grains", raw->number, ".ang"));
      return init_refused;
    }
  if (!name) {
    tell(o.mapfile +
         ": a map file is named BASE_NNN.ang (a base name, an underscore, three "
         "digits, .ang) so that tjmap can number its series; rename it, e.g. to " +
         suggested_map_name(o.mapfile));
    return init_refused;
  }
  // The map must be there, readable and text before anything is decided.
  refuse_binary(open_map_for_reading(o.mapfile), o.mapfile);
  const std::string input_path = name->folder + input_file_name;
  const std::string kept =
      input_path + ": exists and is kept; run tjmap-init --force to replace it";
  if (!o.force && ::access(input_path.c_str(), F_OK) == 0) {
    tell(kept);
    return init_refused;
  }

  init_findings f;
  f.mapfile = o.mapfile;
  f.name = *name;
  f.grouped = o.grouped;
  find_series(f);
  look_at_map(f);
  print_summary(f);
  print_warnings(f);

  if (!write_input_file(input_path, input_file_text(f.params), o.force)) {
    tell(kept);
    return init_refused;
  }
  say("wrote " + input_path +
      (name->folder.empty() ? "; now run tjmap here" : "; now run tjmap in " + name->folder));
  return init_written;
}

}  // namespace

int init_run(int argc, char** argv) {
  std::string why;
  const auto options = parse_options(argc, argv, why);
  if (!options) {
    tell("tjmap-init: " + why +
         "\nUsage: tjmap-init [--force] [--grouped] MAPFILE (--help tells more)");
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
