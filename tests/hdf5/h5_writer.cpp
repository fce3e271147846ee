/*
 * Writes HDF5 files through the C API, one dataset per call. The header's typed calls all end in
 * write, the two string calls in write_string; both create their dataset through links_, so a
 * path's missing groups appear with it. A failed create or write throws with the name it was
 * working on. Only the destructor closes the file, so a writer must be gone before its file is
 * read.
 */
#include "h5_writer.hpp"

#include <algorithm>

namespace tjmap::test {

namespace {

// Ids and statuses alike are negative on failure, so one test serves both.
void check(herr_t status, const std::string& what) {
  if (status < 0) throw std::runtime_error("HDF5 fixture: " + what);
}

}  // namespace

h5_writer::h5_writer(const std::string& path, bool create, bool chunked) : chunked_(chunked) {
  file_ = create ? H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT)
                 : H5Fopen(path.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
  check(file_, "cannot open " + path);
  links_ = H5Pcreate(H5P_LINK_CREATE);
  H5Pset_create_intermediate_group(links_, 1);
}

h5_writer::~h5_writer() {
  H5Pclose(links_);
  H5Fclose(file_);
}

void h5_writer::write(const std::string& name, hid_t file_type, hid_t mem_type,
                      const std::vector<hsize_t>& dims, const void* data) {
  const hid_t space = dims.empty() ? H5Screate(H5S_SCALAR)
                                   : H5Screate_simple(int(dims.size()), dims.data(), nullptr);
  const hid_t create = H5Pcreate(H5P_DATASET_CREATE);
  if (chunked_ && !dims.empty() && dims[0] > 1) {
    std::vector<hsize_t> chunk = dims;
    // A chunk may not be longer than a fixed dimension, hence the smaller of the two: 2500 values
    // make three chunks of 1000, the last half used.
    chunk[0] = std::min<hsize_t>(dims[0], 1000);
    H5Pset_chunk(create, int(chunk.size()), chunk.data());
    if (H5Zfilter_avail(H5Z_FILTER_DEFLATE) > 0) H5Pset_deflate(create, 4);
  }
  const hid_t d = H5Dcreate2(file_, name.c_str(), file_type, space, links_, create, H5P_DEFAULT);
  check(d, "cannot create " + name);
  check(H5Dwrite(d, mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data), "cannot write " + name);
  H5Dclose(d);
  H5Pclose(create);
  H5Sclose(space);
}

void h5_writer::write_string(const std::string& name, hid_t type, bool scalar, const void* data) {
  const hsize_t one = 1;
  const hid_t space = scalar ? H5Screate(H5S_SCALAR) : H5Screate_simple(1, &one, nullptr);
  const hid_t d = H5Dcreate2(file_, name.c_str(), type, space, links_, H5P_DEFAULT, H5P_DEFAULT);
  check(d, "cannot create " + name);
  check(H5Dwrite(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data), "cannot write " + name);
  H5Dclose(d);
  H5Sclose(space);
}

void h5_writer::text(const std::string& name, const std::string& s, std::size_t width) {
  std::string padded = s;
  // At least one byte, since HDF5 takes no string type of size 0; a width shorter than s does not
  // cut it.
  padded.resize(std::max(width, std::max<std::size_t>(s.size(), 1)), '\0');
  const hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, padded.size());
  H5Tset_strpad(type, H5T_STR_NULLPAD);
  write_string(name, type, false, padded.data());
  H5Tclose(type);
}

void h5_writer::variable_text(const std::string& name, const std::string& s) {
  const hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, H5T_VARIABLE);
  // For a variable-length string the data is a pointer to the characters, so the pointer's address
  // is passed.
  const char* p = s.c_str();
  write_string(name, type, true, &p);
  H5Tclose(type);
}

void h5_writer::group(const std::string& name) {
  const hid_t g = H5Gcreate2(file_, name.c_str(), links_, H5P_DEFAULT, H5P_DEFAULT);
  check(g, "cannot create group " + name);
  H5Gclose(g);
}

void h5_writer::remove(const std::string& name) {
  // Frees the name, so that a replacement can be written under it.
  check(H5Ldelete(file_, name.c_str(), H5P_DEFAULT), "cannot remove " + name);
}

}  // namespace tjmap::test
