/*
 * Writes a volume as VTK ImageData with four values per voxel: grain number, phase, angles and
 * colour. The last three are worked out once per grain into tables indexed by grain number, and
 * the fills then copy them out through the voxel's grain number. The tables are complete before
 * the fills start, which may run on several threads and only read them.
 */
#include "grains/volume_image.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "grains/vtk_appended.hpp"
#include "render/ipf_colour.hpp"

namespace tjmap {
namespace {

/// A colour weight as a byte: 0 to 255, 0 where it is not finite.
std::uint8_t colour_byte(float w) {
  // Tested before the clamp, which would turn positive infinity into 255. A finite weight is
  // clamped and rounded: 0.5 gives 127.5 and so 128.
  if (!std::isfinite(w)) return 0;
  return std::uint8_t(std::lround(std::fmin(std::fmax(w, 0.0f), 1.0f) * 255.0f));
}

}  // namespace

void write_volume_image(const volume_model& v, const replacement_file& out, int threads) {
  const voxel_grid& grid = v.grid;
  const std::size_t ngrains = v.grains.grains.size();
  // Per grain number (0: no grain), its phase's number, its mean's angles and colour.
  std::vector<std::int32_t> phases(ngrains + 1, 0);
  // Entry 0 is never filled below, so voxels of no grain get zeros without a test in the fills.
  // Grain g + 1 has its three values from 3 * (g + 1) on.
  std::vector<float> angles(3 * (ngrains + 1), 0.0f);
  std::vector<std::uint8_t> colours(3 * (ngrains + 1), 0);
  for (std::size_t g = 0; g < ngrains; ++g) {
    const grain_record& grain = v.grains.grains[g];
    phases[g + 1] = v.phase_numbers[std::size_t(grain.phase)];
    orientation::euler3 e;
    orientation::qtoe(grain.mean, e);
    const rgb_weights w = ipf_colour(e);
    for (int i = 0; i < 3; ++i) angles[3 * (g + 1) + std::size_t(i)] = e[std::size_t(i)];
    colours[3 * (g + 1)] = colour_byte(w.red);
    colours[3 * (g + 1) + 1] = colour_byte(w.green);
    colours[3 * (g + 1) + 2] = colour_byte(w.blue);
  }
  const int* grain_of = v.grains.grain_of.data();
  const std::size_t n = std::size_t(grid.nvoxels());
  // The tuple sizes given here must match the bytes each fill writes: the stretches' buffers are
  // sized from them.
  const std::vector<appended_array> arrays = {
      {"Int32", "GrainIds", 1, n, 4,
       [&](std::size_t b, std::size_t e, char* o) { std::memcpy(o, grain_of + b, (e - b) * 4); }},
      {"Int32", "Phases", 1, n, 4,
       [&](std::size_t b, std::size_t e, char* o) {
         for (std::size_t i = b; i < e; ++i, o += 4) std::memcpy(o, phases.data() + grain_of[i], 4);
       }},
      {"Float32", "EulerAngles", 3, n, 12,
       [&](std::size_t b, std::size_t e, char* o) {
         for (std::size_t i = b; i < e; ++i, o += 12)
           std::memcpy(o, angles.data() + 3 * std::size_t(grain_of[i]), 12);
       }},
      {"UInt8", "IPFColor", 3, n, 3,
       [&](std::size_t b, std::size_t e, char* o) {
         for (std::size_t i = b; i < e; ++i, o += 3)
           std::memcpy(o, colours.data() + 3 * std::size_t(grain_of[i]), 3);
       }},
  };
  // VTK counts an extent in points, one more than the cells along an axis: 10 columns give "0 10",
  // 11 points and 10 cells.
  const std::string extent = "0 " + std::to_string(grid.columns()) + " 0 " +
                             std::to_string(grid.rows()) + " 0 " + std::to_string(grid.sections());
  const volume_geometry& at = v.geometry;
  std::string head = vtk_file_line("ImageData");
  head += "  <ImageData WholeExtent=\"" + extent + "\" Origin=\"" + vtk_number(at.origin[0]) + " " +
          vtk_number(at.origin[1]) + " " + vtk_number(at.origin[2]) + "\" Spacing=\"" +
          vtk_number(at.spacing[0]) + " " + vtk_number(at.spacing[1]) + " " +
          vtk_number(at.spacing[2]) + "\">\n";
  head += "    <Piece Extent=\"" + extent + "\">\n";
  head += "      <PointData>\n      </PointData>\n";
  head += "      <CellData Scalars=\"GrainIds\">\n";
  for (const std::string& e : data_array_elements(arrays, "        ")) head += e;
  head += "      </CellData>\n    </Piece>\n  </ImageData>\n";
  write_appended_file(out, head, arrays, threads, "cannot write the volume");
}

}  // namespace tjmap
