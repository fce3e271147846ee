#pragma once
// A map in one of the vendors' HDF5 layouts (Oxford ".h5oina", EDAX OIM and Bruker Esprit
// ".h5") as one more source of points: its datasets read by the HDF5 reader, each point's
// angles, grid coordinates and phase, which points may belong to a grain, its phases as the
// layout takes them, and what its generated grain map carries: the columns, and a header
// describing the file, its phases and those columns.

#include <string>

#include "maps/piece_progress.hpp"
#include "reconstruct/reconstruction.hpp"

namespace tjmap {

struct source_map;
struct source_options;

/// Refuses (refusal) --min-ci for a layout without a confidence index (Oxford, Bruker) and
/// --min-mad for one without a MAD (EDAX), naming the layout; the file is opened to tell
/// it. Throws io_error as read_h5_source does when the file cannot be told.
void check_h5_options(const std::string& path, const source_options& o);

/// Reads the header of the HDF5 map at m.path (the scan o.scan names, or the file's only
/// one) into m.h5, and what the grain map made from it carries: its description, its phases,
/// the grid its header states and the columns. Throws as read_h5_source, and refuses an option
/// its layout has no column for.
void read_h5_source_header(source_map& m, const source_options& o);

/// Reads the points of the HDF5 map whose header m holds into m, laid out on `threads`
/// threads (the same for any number); with progress, its blocks (m.text.pieces) are told as
/// they are read. A point belongs to no grain when its
/// angles are NaN, when it is of phase 0 in the Oxford and Bruker layouts, when its CI is
/// below o.min_ci (EDAX) or its MAD, in degrees, above o.min_mad (Oxford, Bruker), and by
/// the rules of every map (the unindexed marker, phi1 = Phi = 0). Throws io_error naming the
/// file and the dataset when it cannot be read, refusal (exit status 2) for a file of
/// several scans without o.scan or with one it lacks, an option its layout has no column
/// for, and what the layout refuses (a phase without a class).
void read_h5_source(source_map& m, const source_options& o, int threads, piece_progress* progress);

/// Point i of a laid-out HDF5 map as messages name it, by the file's own address:
/// "point 7 (row 2, column 3) at x 1.5, y 0.5" (the row and column once the rows are known).
std::string h5_point_name(const map_points& points, long i);

}  // namespace tjmap
