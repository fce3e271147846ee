/*
 * Turns a volume's junctions and grains into one VTK PolyData file and three comma-separated
 * tables. The PolyData goes to its file as a text head followed by binary arrays, which small fill
 * functions make a range at a time; the tables are built whole as strings and returned. Positions
 * and lengths come from the model's geometry in both forms, so they agree. The model is only read
 * here, and its junctions must be complete before any of these functions runs, except the grain
 * table's, which does not use them.
 */
#include "grains/triple_line_files.hpp"

#include <cstring>
#include <vector>

#include "grains/angle_texts.hpp"
#include "grains/vtk_appended.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

// Each coordinate brings its own comma in front, so this follows straight after a column that has
// been written without one.
void put_position(std::string& t, const std::array<double, 3>& p) {
  for (int i = 0; i < 3; ++i) {
    t += ',';
    append_fixed(t, p[std::size_t(i)], 6);
  }
}

// Copies the bytes of v to o and moves o past them. The copy needs no alignment of o. The width
// written is that of T, which is why callers cast to the type their array declares.
template <class T>
void put(char*& o, T v) {
  std::memcpy(o, &v, sizeof v);
  o += sizeof v;
}

}  // namespace

void write_triple_line_polydata(const volume_model& v, const replacement_file& out, int threads) {
  const volume_junctions& j = v.junctions;
  const std::size_t npoints = j.points.size(), nlines = j.lines.size();
  // The file's points are the quadruple points' vertices followed by the lines' vertices, and its
  // cells are the points followed by the lines. With 2 quadruple points and 3 lines, cells 0 and 1
  // are vertex cells and cell 2 is the first line.
  const std::size_t nvertices = npoints + j.vertices.size(), ncells = npoints + nlines;
  auto vertex_of = [&](std::size_t i) {
    return i < npoints ? j.points[i].vertex : j.vertices[i - npoints];
  };
  // The grains of cell c: a quadruple point's, then a line's.
  auto grain = [&](std::size_t c, int k) {
    if (c < npoints) return j.points[c].grains[k];
    return k < 3 ? j.lines[c - npoints].grains[k] : 0;
  };
  // The order of this list fixes both the offsets in the head and the order of the bytes in the
  // file. A fill gets any range b to e and may run on a worker, so it works from the index alone
  // and keeps nothing between calls.
  std::vector<appended_array> arrays = {
      {"Float64", "Points", 3, nvertices, 24,
       [&](std::size_t b, std::size_t e, char* o) {
         for (std::size_t i = b; i < e; ++i)
           for (double x : v.geometry.vertex_position(v.grid, vertex_of(i))) put(o, x);
       }},
      {"Int64", "connectivity", 1, npoints, 8,
       [](std::size_t b, std::size_t e, char* o) {
         for (std::size_t i = b; i < e; ++i) put(o, std::int64_t(i));
       }},
      {"Int64", "offsets", 1, npoints, 8,
       [](std::size_t b, std::size_t e, char* o) {
         for (std::size_t i = b; i < e; ++i) put(o, std::int64_t(i + 1));
       }},
      {"Int64", "connectivity", 1, j.vertices.size(), 8,
       [&](std::size_t b, std::size_t e, char* o) {
         // The lines' vertices come after the npoints quadruple points in Points, hence the shift.
         for (std::size_t i = b; i < e; ++i) put(o, std::int64_t(npoints + i));
       }},
      {"Int64", "offsets", 1, nlines, 8,
       [&](std::size_t b, std::size_t e, char* o) {
         // An offset is the end of a line in the lines' connectivity, one past its last vertex,
         // and VTK starts the next line there. Lines of 3 and 4 vertices, the first at 0, give 3
         // and 7.
         for (std::size_t l = b; l < e; ++l)
           put(o, std::int64_t(j.lines[l].first + j.lines[l].nvertices));
       }},
  };
  // k is captured by value because the fills run after this loop has ended; the rest outlives them
  // and is taken by reference.
  for (int k = 0; k < 4; ++k)
    arrays.push_back({"Int32", "Grain" + std::to_string(k + 1), 1, ncells, 4,
                      [&, k](std::size_t b, std::size_t e, char* o) {
                        for (std::size_t c = b; c < e; ++c) put(o, std::int32_t(grain(c, k)));
                      }});
  arrays.push_back({"Int32", "Grains", 1, ncells, 4, [&](std::size_t b, std::size_t e, char* o) {
                      for (std::size_t c = b; c < e; ++c)
                        put(o, std::int32_t(c < npoints ? j.points[c].ngrains : 3));
                    }});
  arrays.push_back({"Float64", "Length", 1, ncells, 8, [&](std::size_t b, std::size_t e, char* o) {
                      for (std::size_t c = b; c < e; ++c)
                        put(o, c < npoints ? 0.0 : v.geometry.length(j.lines[c - npoints]));
                    }});
  // The elements are picked by position below: 0 is Points, 1 and 2 the vertex cells, 3 and 4 the
  // lines, 5 onwards the cell data. An array put in anywhere but the end shifts these numbers.
  const std::vector<std::string> elements = data_array_elements(arrays, "        ");
  std::string head = vtk_file_line("PolyData");
  head += "  <PolyData>\n    <Piece NumberOfPoints=\"" + std::to_string(nvertices) +
          "\" NumberOfVerts=\"" + std::to_string(npoints) + "\" NumberOfLines=\"" +
          std::to_string(nlines) + "\" NumberOfStrips=\"0\" NumberOfPolys=\"0\">\n";
  head += "      <Points>\n" + elements[0] + "      </Points>\n";
  head += "      <Verts>\n" + elements[1] + elements[2] + "      </Verts>\n";
  head += "      <Lines>\n" + elements[3] + elements[4] + "      </Lines>\n";
  head += "      <CellData Scalars=\"Grain1\">\n";
  for (std::size_t k = 5; k < elements.size(); ++k) head += elements[k];
  head += "      </CellData>\n    </Piece>\n  </PolyData>\n";
  write_appended_file(out, head, arrays, threads, "cannot write the triple lines");
}

std::string triple_line_table_text(const volume_model& v) {
  std::string t = "line,grain1,grain2,grain3,edges,length,x1,y1,z1,x2,y2,z2\n";
  const volume_junctions& j = v.junctions;
  for (std::size_t l = 0; l < j.lines.size(); ++l) {
    const triple_line& line = j.lines[l];
    append_integer(t, long(l + 1));
    for (int g : line.grains) {
      t += ',';
      append_integer(t, g);
    }
    t += ',';
    append_integer(t, line.edges());
    t += ',';
    append_fixed(t, v.geometry.length(line), 6);
    put_position(t, v.geometry.vertex_position(v.grid, j.vertices[std::size_t(line.first)]));
    // The last vertex is at first + nvertices - 1, so a line must have at least one: first 10 with
    // 4 vertices ends at 13.
    put_position(t, v.geometry.vertex_position(
                        v.grid, j.vertices[std::size_t(line.first + line.nvertices - 1)]));
    t += '\n';
  }
  return t;
}

std::string quadruple_point_table_text(const volume_model& v) {
  std::string t = "x,y,z,grains,grain1,grain2,grain3,grain4,grain5,grain6,grain7,grain8\n";
  for (const quadruple_point& p : v.junctions.points) {
    const std::array<double, 3> at = v.geometry.vertex_position(v.grid, p.vertex);
    append_fixed(t, at[0], 6);
    t += ',';
    append_fixed(t, at[1], 6);
    t += ',';
    append_fixed(t, at[2], 6);
    t += ',';
    append_integer(t, p.ngrains);
    // All eight commas are written whatever the number of grains, so that every row has the
    // columns of the header.
    for (int k = 0; k < 8; ++k) {
      t += ',';
      if (k < p.ngrains) append_integer(t, p.grains[k]);
    }
    t += '\n';
  }
  return t;
}

// Must stay clear of v.junctions: grains_of_volume calls this while another thread may still be
// filling them.
std::string volume_grain_table_text(const volume_model& v) {
  std::string t = "grain,phase,voxels,volume,x,y,z,phi1,Phi,phi2,spread,first,last\n";
  const double voxel = v.geometry.spacing[0] * v.geometry.spacing[1] * v.geometry.spacing[2];
  for (std::size_t g = 0; g < v.grains.grains.size(); ++g) {
    const grain_record& gr = v.grains.grains[g];
    const grain_extent& e = v.extents[g];
    append_integer(t, long(g + 1));
    t += ',';
    append_integer(t, v.phase_numbers[std::size_t(gr.phase)]);
    t += ',';
    append_integer(t, gr.npoints);
    t += ',';
    append_fixed(t, double(gr.npoints) * voxel, 6);
    for (double c : {gr.x, gr.y, e.z}) {
      t += ',';
      append_fixed(t, c, 6);
    }
    for (int i = 0; i < 3; ++i) t += ',' + angle_text_of(v.angle_texts, g + 1, i);
    t += ',';
    // The spread is held in radians and written in degrees.
    append_fixed(t, double(gr.spread) * 180.0 / double(orientation::const1), 4);
    t += ',';
    // The extents count sections from the volume's first: with first_section 5, an e.first of 2 is
    // written as 7.
    append_integer(t, v.first_section + e.first);
    t += ',';
    append_integer(t, v.first_section + e.last);
    t += '\n';
  }
  return t;
}

}  // namespace tjmap
