#pragma once
// The volume as VTK XML ImageData (BASE_volume.vti), one cell per voxel, for the 3D
// viewers of the field.

#include "grains/volume_model.hpp"
#include "io/file_io.hpp"

namespace tjmap {

/// Writes the ImageData into out, which must be empty: extent the voxels, Origin the first
/// voxel's corner, Spacing the steps; CellData GrainIds (Int32, 0 for no grain), Phases
/// (Int32, the number of its grain's phase, 0 for no grain), EulerAngles (Float32 x 3, its grain's
/// mean in radians, 0 0 0 for none) and IPFColor (UInt8 x 3, the mean's colour in tjmap's key,
/// black for none), appended raw. The bytes are made on `threads` threads.
void write_volume_image(const volume_model& v, const replacement_file& out, int threads);

}  // namespace tjmap
