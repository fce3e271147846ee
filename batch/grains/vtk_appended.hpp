#pragma once
// VTK XML files whose arrays are appended raw binary data (the format ParaView and VTK's
// own readers take): the XML head names each array and its offset, then "_" and every
// array's bytes, each after its length as a little-endian UInt64 (header_type="UInt64").
// The bytes are made a stretch at a time on worker threads and written in order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/file_io.hpp"

namespace tjmap {

/// One array of the appended data.
struct appended_array {
  std::string type;            ///< VTK's name of its element type: "Int32", "Float64", ...
  std::string name;            ///< the array's Name
  int components = 1;          ///< its NumberOfComponents
  std::size_t count = 0;       ///< its tuples
  std::size_t tuple_size = 0;  ///< bytes of a tuple
  /// Writes tuples [begin, end) at out, little-endian.
  std::function<void(std::size_t begin, std::size_t end, char* out)> fill;

  std::uint64_t bytes() const { return std::uint64_t(count) * tuple_size; }
};

/// The DataArray element of each array (at its offset in the appended data), each on a
/// line of its own after indent.
std::vector<std::string> data_array_elements(const std::vector<appended_array>& arrays,
                                             const std::string& indent);

/// Writes head (the XML up to the AppendedData element), the arrays' bytes and the end of
/// the file into out, the bytes made on `threads` threads; a failure is "PATH: WHAT: REASON".
void write_appended_file(const replacement_file& out, const std::string& head,
                         const std::vector<appended_array>& arrays, int threads, const char* what);

/// The first line of a VTK XML file of the type given ("ImageData", "PolyData").
std::string vtk_file_line(const char* type);

/// The shortest text that reads back as v, as the XML attributes hold numbers.
std::string vtk_number(double v);

}  // namespace tjmap
