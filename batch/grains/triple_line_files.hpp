#pragma once
// The triple lines and quadruple points of a volume as VTK XML PolyData
// (BASE_triple_lines.vtp) and as tables (BASE_triple_lines.csv,
// BASE_quadruple_points.csv); and the table of the volume's grains
// (BASE_volume_grains.csv).

#include <string>

#include "grains/volume_model.hpp"
#include "io/file_io.hpp"

namespace tjmap {

/// Writes the PolyData into out, which must be empty: each quadruple point a vertex cell
/// (Verts), then each triple line a polyline through its vertices (Lines), in the tables'
/// order; CellData Grain1 to Grain4 (Int32: a point's first four grains, a line's three,
/// 0 past them), Grains (Int32: how many grains) and Length (Float64: a line's length, 0
/// for a point); points in Float64.
void write_triple_line_polydata(const volume_model& v, const replacement_file& out, int threads);

/// line,grain1,grain2,grain3,edges,length,x1,y1,z1,x2,y2,z2: a row per line, numbered from
/// 1, its first vertex and its last.
std::string triple_line_table_text(const volume_model& v);

/// x,y,z,grains,grain1,...,grain8: a row per quadruple point, its grains ascending, the
/// columns past them empty.
std::string quadruple_point_table_text(const volume_model& v);

/// grain,phase,voxels,volume,x,y,z,phi1,Phi,phi2,spread,first,last: a row per grain, its
/// centroid, mean angles, spread (degrees) and the numbers of the first and last sections
/// that hold it.
std::string volume_grain_table_text(const volume_model& v);

}  // namespace tjmap
