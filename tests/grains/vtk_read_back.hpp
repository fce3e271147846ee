#pragma once
// VTK XML files read back by VTK's own readers (vtkXMLImageDataReader,
// vtkXMLPolyDataReader) through its Python module, where one is installed (Debian:
// python3-vtk9): a short script prints what the reader made of the file, array by array,
// and the test reads that.

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/folder_runs.hpp"
#include "support/scratch_dir.hpp"

namespace tjmap::test {

/// A Python that imports vtk: the system's first (a Python of one's own often lacks it).
inline std::optional<std::string> vtk_python() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(python) + " -c 'import vtk' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return std::string(python);
  }
  return std::nullopt;
}

/// What VTK read from a file.
struct vtk_data {
  std::array<int, 3> dimensions{};              ///< ImageData: points along each axis
  std::array<double, 3> origin{}, spacing{};    ///< ImageData
  std::vector<std::array<double, 3>> points;    ///< PolyData
  std::vector<std::vector<long>> verts, lines;  ///< PolyData: each cell's point ids
  struct array {
    std::string type;  ///< as VTK names it: "int", "float", "double", "unsigned_char"
    int components = 0;
    std::vector<double> values;  ///< tuple after tuple
  };
  std::map<std::string, array> cell_data;
  std::string errors;  ///< what the reader said on standard error
  int status = -1;
};

inline constexpr const char* vtk_dump_script = R"(
import sys, vtk
path = sys.argv[1]
image = path.endswith('.vti')
reader = vtk.vtkXMLImageDataReader() if image else vtk.vtkXMLPolyDataReader()
reader.SetFileName(path)
reader.Update()
data = reader.GetOutput()
out = []
if image:
    out.append('dimensions ' + ' '.join(str(v) for v in data.GetDimensions()))
    out.append('origin ' + ' '.join(repr(v) for v in data.GetOrigin()))
    out.append('spacing ' + ' '.join(repr(v) for v in data.GetSpacing()))
else:
    for i in range(data.GetNumberOfPoints()):
        out.append('point ' + ' '.join(repr(v) for v in data.GetPoint(i)))
    for name, cells in (('vert', data.GetVerts()), ('line', data.GetLines())):
        ids = vtk.vtkIdList()
        cells.InitTraversal()
        while cells.GetNextCell(ids):
            out.append(name + ' ' + ' '.join(str(ids.GetId(k)) for k in range(ids.GetNumberOfIds())))
cd = data.GetCellData()
for i in range(cd.GetNumberOfArrays()):
    a = cd.GetArray(i)
    out.append('array %s %s %d' % (a.GetName(), a.GetDataTypeAsString().replace(' ', '_'),
                                   a.GetNumberOfComponents()))
    out.append('values ' + ' '.join(repr(a.GetComponent(t, c)) for t in range(a.GetNumberOfTuples())
                                    for c in range(a.GetNumberOfComponents())))
print('\n'.join(out))
)";

/// Reads the file (".vti" or ".vtp") in dir with VTK's reader.
inline vtk_data read_with_vtk(const std::string& python, const scratch_dir& dir,
                              const std::string& name) {
  dir.write(".vtk_dump.py", vtk_dump_script);
  const run_result r = run_in(dir, python + " .vtk_dump.py '" + name + "'");
  vtk_data d;
  d.status = r.status;
  d.errors = r.err;
  std::istringstream in(r.out);
  std::string array_name;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "dimensions") {
      words >> d.dimensions[0] >> d.dimensions[1] >> d.dimensions[2];
    } else if (key == "origin") {
      words >> d.origin[0] >> d.origin[1] >> d.origin[2];
    } else if (key == "spacing") {
      words >> d.spacing[0] >> d.spacing[1] >> d.spacing[2];
    } else if (key == "point") {
      std::array<double, 3> p{};
      words >> p[0] >> p[1] >> p[2];
      d.points.push_back(p);
    } else if (key == "vert" || key == "line") {
      std::vector<long> ids;
      for (long id; words >> id;) ids.push_back(id);
      (key == "vert" ? d.verts : d.lines).push_back(ids);
    } else if (key == "array") {
      words >> array_name;
      words >> d.cell_data[array_name].type >> d.cell_data[array_name].components;
    } else if (key == "values") {
      for (double v; words >> v;) d.cell_data[array_name].values.push_back(v);
    }
  }
  std::filesystem::remove(dir.file(".vtk_dump.py"));
  return d;
}

}  // namespace tjmap::test
