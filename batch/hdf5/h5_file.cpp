/*
 * Wraps the HDF5 C library for reading: identifiers that close themselves, and datasets whose type
 * and shape are fetched once on opening and checked before values are read. A file looks a path up
 * part by part, opens the dataset and hands over its identifier. The dataset keeps a pointer back
 * to the file for messages, the raw descriptor and the size, so the file must outlive it and stay
 * where it is. Both fail functions throw, so code after a check can rely on what was checked.
 */
#include "hdf5/h5_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hdf5/short_number.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "text/file_text.hpp"

namespace tjmap::h5 {

// Closes what this handle held before taking the other's identifier, and leaves the other at -1 so
// that its destructor closes nothing. Without the self check, reset would close the very
// identifier to be kept.
handle& handle::operator=(handle&& other) noexcept {
  if (this != &other) {
    reset();
    id_ = other.id_;
    close_ = other.close_;
    other.id_ = -1;
  }
  return *this;
}

// The identifier becomes -1 once closed, so a second reset, or the destructor after one, does
// nothing. Negative identifiers, which HDF5 returns on failure, are not passed to the closer.
void handle::reset() {
  if (id_ >= 0 && close_) close_(id_);
  id_ = -1;
}

namespace {

std::string shape_text(const std::vector<hsize_t>& dims) {
  if (dims.empty()) return "1";
  std::string s;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    if (i > 0) s += " x ";
    s += std::to_string(dims[i]);
  }
  return s;
}

/// What a dataset holds when it holds no numbers, for a message.
std::string kind_of_values(hid_t type) {
  switch (H5Tget_class(type)) {
    case H5T_INTEGER:
    case H5T_FLOAT:
      return "numbers";
    case H5T_STRING:
      return "text";
    case H5T_COMPOUND:
      return "compound records";
    case H5T_ENUM:
      return "enumerated values";
    case H5T_ARRAY:
      return "arrays";
    case H5T_VLEN:
      return "variable-length sequences";
    case H5T_REFERENCE:
      return "references";
    default:
      return "values of no number type";
  }
}

}  // namespace

dataset::dataset(const file& f, std::string name, handle id)
    : file_(&f), name_(std::move(name)), id_(std::move(id)) {
  type_ = handle(H5Dget_type(id_.get()), H5Tclose);
  handle space(H5Dget_space(id_.get()), H5Sclose);
  if (!type_.valid() || !space.valid()) fail("cannot be read: the file is damaged");
  const int rank = H5Sget_simple_extent_ndims(space.get());
  if (rank < 0) fail("cannot be read: the file is damaged");
  dims_.resize(std::size_t(rank));
  if (rank > 0) H5Sget_simple_extent_dims(space.get(), dims_.data(), nullptr);
  // A scalar counts as 1 value. A failed count is taken as 0, which number and text then refuse.
  const hssize_t n = H5Sget_simple_extent_npoints(space.get());
  size_ = n < 0 ? 0 : n;
}

void dataset::fail(const std::string& what) const { file_->fail(name_, what); }

void dataset::expect_numbers() const {
  const H5T_class_t c = H5Tget_class(type_.get());
  if (c != H5T_INTEGER && c != H5T_FLOAT)
    fail("holds " + kind_of_values(type_.get()) + " where numbers are expected");
}

// Reads the full extent, so out needs room for size_ values of mem_type; callers compare or
// allocate by size_ first.
void dataset::read_whole(hid_t mem_type, void* out) const {
  if (H5Dread(id_.get(), mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, out) < 0) fail(read_failure());
}

// Looks for the reason after a read has failed: the first filter of the dataset that the library
// cannot run is named. When there is none, or the filters cannot be listed, damage is the reason
// given.
std::string dataset::read_failure() const {
  handle plist(H5Dget_create_plist(id_.get()), H5Pclose);
  const int nfilters = plist.valid() ? H5Pget_nfilters(plist.get()) : 0;
  for (int i = 0; i < nfilters; ++i) {
    unsigned flags = 0, config = 0;
    std::size_t nvalues = 0;
    char name[64] = {};
    const H5Z_filter_t id = H5Pget_filter2(plist.get(), unsigned(i), &flags, &nvalues, nullptr,
                                           sizeof name, name, &config);
    if (id >= 0 && H5Zfilter_avail(id) <= 0)
      return "cannot be read: it is compressed with filter " + std::to_string(id) +
             (name[0] ? std::string(" (") + name + ")" : std::string()) +
             ", which this build's HDF5 library lacks";
  }
  return "cannot be read: the file is damaged or cut short";
}

double dataset::number() const {
  expect_numbers();
  // Checked before the read, which would otherwise write size_ values into the single v. A 1 x 1
  // array passes too, since only the product of the dimensions counts.
  if (size_ != 1) fail("holds " + shape_text(dims_) + " values where one is expected");
  double v = 0;
  read_whole(H5T_NATIVE_DOUBLE, &v);
  return v;
}

long dataset::whole_number() const {
  const double v = number();
  // The negated comparison also catches NaN, which compares false with everything. Below 1e15 a
  // double holds whole numbers exactly, so 3.0 gives 3 while 3.5 is refused.
  if (!(std::fabs(v) < 1e15) || v != std::floor(v)) fail(short_number(v) + " is no whole number");
  return long(v);
}

std::vector<double> dataset::numbers(std::size_t count) const {
  expect_numbers();
  // Only the total is compared: a 3 x 3 dataset passes for a count of 9, its values coming row by
  // row.
  if (size_ != (long long)count)
    fail("holds " + shape_text(dims_) + " values where " + std::to_string(count) + " are expected");
  std::vector<double> v(count);
  read_whole(H5T_NATIVE_DOUBLE, v.data());
  return v;
}

std::string dataset::text() const {
  if (H5Tget_class(type_.get()) != H5T_STRING)
    fail("holds " + kind_of_values(type_.get()) + " where text is expected");
  if (size_ < 1) fail("holds no text");
  // Read through a copy of the stored type, so that no character set is converted.
  handle mem(H5Tcopy(type_.get()), H5Tclose);
  std::string s;
  if (H5Tis_variable_str(type_.get()) > 0) {
    // For variable-length strings the library allocates each text and stores a pointer to it here;
    // a null first pointer leaves s empty.
    std::vector<char*> all(std::size_t(size_), nullptr);
    read_whole(mem.get(), all.data());
    if (all[0]) s = all[0];
    handle space(H5Dget_space(id_.get()), H5Sclose);
#if H5_VERSION_GE(1, 12, 0)
    // The texts belong to the library's allocation and must go back through it; s already holds
    // its own copy.
    H5Treclaim(mem.get(), space.get(), H5P_DEFAULT, all.data());
#else
    H5Dvlen_reclaim(mem.get(), space.get(), H5P_DEFAULT, all.data());
#endif
  } else {
    const std::size_t width = H5Tget_size(type_.get());
    // The strings lie back to back, width bytes each, and one that fills its width has no NUL. The
    // search therefore stops at width, or the next string would be joined on.
    std::vector<char> all(width * std::size_t(size_) + 1, '\0');
    read_whole(mem.get(), all.data());
    s.assign(all.data(), strnlen(all.data(), width));
  }
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.pop_back();
  return s;
}

void dataset::expect_points(long n, int width, const std::string& where_from) const {
  expect_numbers();
  // The rank must match as well: width 1 refuses an n x 1 dataset, and width 3 refuses 3 x n
  // unless n is 3. read_block relies on this rank.
  const bool fits = width == 1
                        ? dims_.size() == 1 && dims_[0] == hsize_t(n)
                        : dims_.size() == 2 && dims_[0] == hsize_t(n) && dims_[1] == hsize_t(width);
  if (!fits) {
    const std::string expected =
        width == 1 ? std::to_string(n) : std::to_string(n) + " x " + std::to_string(width);
    fail(shape_text(dims_) + " values where " + expected + " are expected (" + where_from + ")");
  }
}

// Selects rows in the file and packs them into flat memory: first 100, count 10 and width 3 read
// rows 100 to 109 into 30 values. HDF5 takes one entry of start and extent per dimension, so the
// second is unused for a one-dimensional dataset, and the rank must be 1 or 2.
void dataset::read_block(hid_t mem_type, long first, long count, int width, void* out) const {
  handle file_space(H5Dget_space(id_.get()), H5Sclose);
  const hsize_t start[2] = {hsize_t(first), 0};
  const hsize_t extent[2] = {hsize_t(count), hsize_t(width)};
  const hsize_t values = hsize_t(count) * hsize_t(width);
  handle mem_space(H5Screate_simple(1, &values, nullptr), H5Sclose);
  if (!file_space.valid() || !mem_space.valid() ||
      H5Sselect_hyperslab(file_space.get(), H5S_SELECT_SET, start, nullptr, extent, nullptr) < 0 ||
      H5Dread(id_.get(), mem_type, mem_space.get(), file_space.get(), H5P_DEFAULT, out) < 0)
    fail(read_failure());
}

// Here values counts single numbers, not rows: an n x 3 dataset has 3n. The file's size goes along
// so that a run past its end is refused.
std::optional<number_run> dataset::run_as(hid_t mem_type, long long values) const {
  return number_run_of(id_.get(), type_.get(), mem_type, values, file_->size());
}

const owned_fd& dataset::raw_file() const { return file_->raw(); }

const std::string& dataset::path() const { return file_->path(); }

file::file(const std::string& path)
    : path_(path), raw_(open_for_reading(path)) {  // "PATH: cannot open: REASON", as for any map
  size_ = file_size(raw_);
#if H5_VERSION_GE(1, 12, 0)
  const htri_t hdf5 = H5Fis_accessible(path.c_str(), H5P_DEFAULT);
#else
  const htri_t hdf5 = H5Fis_hdf5(path.c_str());
#endif
  if (hdf5 <= 0) throw io_error(path + ": not an HDF5 file");
  id_ = handle(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
  if (!id_.valid())
    throw io_error(path + ": an HDF5 file that cannot be opened: cut short or damaged");
}

void file::fail(const std::string& name, const std::string& what) const {
  throw io_error(path_ + ": " + escaped_text(name) + ": " + what);
}

object_kind file::kind(const std::string& name) const {
  // Each part in turn: HDF5 fails, rather than answers no, for a link under a missing group.
  for (std::size_t end = name.find('/');; end = name.find('/', end + 1)) {
    // For "1/EBSD/Data" the lookups are "1", "1/EBSD" and then the full name, which substr gives
    // when end is npos.
    const std::string part = name.substr(0, end);
    if (H5Lexists(id_.get(), part.c_str(), H5P_DEFAULT) <= 0) return object_kind::none;
    if (end == std::string::npos) break;
  }
  handle object(H5Oopen(id_.get(), name.c_str(), H5P_DEFAULT), H5Oclose);
  // A link can exist while its target does not, as a dangling soft link does; that counts as none.
  if (!object.valid()) return object_kind::none;
  switch (H5Iget_type(object.get())) {
    case H5I_GROUP:
      return object_kind::group;
    case H5I_DATASET:
      return object_kind::dataset;
    default:
      return object_kind::other;
  }
}

std::vector<std::string> file::groups_in(const std::string& group) const {
  const std::string where = group.empty() ? "/" : group;
  handle g(H5Gopen2(id_.get(), where.c_str(), H5P_DEFAULT), H5Gclose);
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g.get(), &info) < 0)
    throw io_error(path_ + ": " + (group.empty() ? "its root group" : group) +
                   ": cannot be read: the file is damaged");
  std::vector<std::string> names;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    // With no buffer this only asks for the length, which leaves out the NUL. The second call
    // writes the NUL too, hence the extra byte, dropped again by resize.
    const ssize_t len =
        H5Lget_name_by_idx(g.get(), ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    if (len < 0) continue;
    std::string name(std::size_t(len) + 1, '\0');
    H5Lget_name_by_idx(g.get(), ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(), name.size(),
                       H5P_DEFAULT);
    name.resize(std::size_t(len));
    // Links to datasets are left out here. A name in the root gets no leading slash, which would
    // make kind look up an empty first part.
    if (has_group(group.empty() ? name : group + "/" + name)) names.push_back(name);
  }
  return names;
}

dataset file::open(const std::string& name) const {
  switch (kind(name)) {
    case object_kind::dataset:
      break;
    case object_kind::none:
      // Throws, so control does not run on into the default case.
      fail(name, "missing");
    default:
      fail(name, "is no dataset");
  }
  handle id(H5Dopen2(id_.get(), name.c_str(), H5P_DEFAULT), H5Dclose);
  if (!id.valid()) fail(name, "cannot be read: the file is damaged");
  return dataset(*this, name, std::move(id));
}

// Settles on the first name that exists, whatever it names: a group there makes open throw instead
// of trying the next. When none exists, the error names the first, so the list must not be empty.
dataset file::open_first(const std::vector<std::string>& names) const {
  for (const std::string& name : names)
    if (kind(name) != object_kind::none) return open(name);
  return open(names.front());
}

// The current handler is saved before it is replaced. Objects must end in the reverse order of
// their making, as locals do, or the wrong handler is restored.
quiet_errors::quiet_errors() {
  H5Eget_auto2(H5E_DEFAULT, &func_, &data_);
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

quiet_errors::~quiet_errors() { H5Eset_auto2(H5E_DEFAULT, func_, data_); }

}  // namespace tjmap::h5
