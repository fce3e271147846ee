#pragma once
// Writes HDF5 files for the tests through the HDF5 C API: datasets by path (their groups
// made as needed) of the number and string types the vendors use, and the removal or
// replacement of one, to damage a file.

#include <hdf5.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tjmap::test {

template <typename T>
hid_t native_type();
template <>
inline hid_t native_type<float>() {
  return H5T_NATIVE_FLOAT;
}
template <>
inline hid_t native_type<double>() {
  return H5T_NATIVE_DOUBLE;
}
template <>
inline hid_t native_type<int>() {
  return H5T_NATIVE_INT;
}
template <>
inline hid_t native_type<std::int8_t>() {
  return H5T_NATIVE_SCHAR;
}
template <>
inline hid_t native_type<std::uint8_t>() {
  return H5T_NATIVE_UCHAR;
}

class h5_writer {
 public:
  /// Creates the file at path (replacing it), or opens it to change it. With chunked, every
  /// dataset of more than one value is stored in compressed chunks (as the library alone
  /// reads them), else contiguous.
  explicit h5_writer(const std::string& path, bool create = true, bool chunked = false);
  ~h5_writer();
  h5_writer(const h5_writer&) = delete;
  h5_writer& operator=(const h5_writer&) = delete;

  /// A dataset of the values, one-dimensional or of the dims given, stored as file_type
  /// (-1: as they are in memory).
  template <typename T>
  void values(const std::string& name, const std::vector<T>& v, std::vector<hsize_t> dims = {},
              hid_t file_type = -1) {
    if (dims.empty()) dims = {hsize_t(v.size())};
    write(name, file_type < 0 ? native_type<T>() : file_type, native_type<T>(), dims, v.data());
  }
  /// A scalar dataset (no dimensions).
  template <typename T>
  void scalar(const std::string& name, T v, hid_t file_type = -1) {
    write(name, file_type < 0 ? native_type<T>() : file_type, native_type<T>(), {}, &v);
  }
  /// A one-element array, as the EDAX layout stores its header values.
  template <typename T>
  void one(const std::string& name, T v, hid_t file_type = -1) {
    values(name, std::vector<T>{v}, {1}, file_type);
  }
  /// A one-element array of a fixed-length string padded with NULs to width (0: its
  /// length).
  void text(const std::string& name, const std::string& s, std::size_t width = 0);
  /// A scalar variable-length string.
  void variable_text(const std::string& name, const std::string& s);
  void group(const std::string& name);
  void remove(const std::string& name);

 private:
  void write(const std::string& name, hid_t file_type, hid_t mem_type,
             const std::vector<hsize_t>& dims, const void* data);
  void write_string(const std::string& name, hid_t type, bool scalar, const void* data);

  hid_t file_ = -1;
  hid_t links_ = -1;  // link creation: intermediate groups made as needed
  bool chunked_ = false;
};

}  // namespace tjmap::test
