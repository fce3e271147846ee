#pragma once
// An HDF5 file open for reading, its groups and datasets found by path, and their values
// read with conversion to the native type asked for: a scalar stored as a number or a
// one-element array of any integer or real type, a string of fixed or variable length,
// per-point data in bounded blocks. Each failure is an io_error "PATH: DATASET: what".

#include <hdf5.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hdf5/direct_read.hpp"
#include "io/file_io.hpp"

namespace tjmap::h5 {

/// An HDF5 identifier and its one owner, closed with the function it was opened for.
class handle {
 public:
  using closer = herr_t (*)(hid_t);
  handle() = default;
  handle(hid_t id, closer close) : id_(id), close_(close) {}
  ~handle() { reset(); }
  handle(handle&& other) noexcept : id_(other.id_), close_(other.close_) { other.id_ = -1; }
  handle& operator=(handle&& other) noexcept;
  handle(const handle&) = delete;
  handle& operator=(const handle&) = delete;

  hid_t get() const { return id_; }
  bool valid() const { return id_ >= 0; }
  void reset();

 private:
  hid_t id_ = -1;
  closer close_ = nullptr;
};

class file;

/// A dataset open for reading, with the shape of its values.
class dataset {
 public:
  dataset(const file& f, std::string name, handle id);

  const std::string& name() const { return name_; }
  /// Its values: the product of its dimensions (1 for a scalar).
  long long size() const { return size_; }
  const std::vector<hsize_t>& dims() const { return dims_; }

  /// Whether it holds strings (else numbers, or values of another type).
  bool holds_text() const { return H5Tget_class(type_.get()) == H5T_STRING; }
  /// Whether it holds single-precision reals: a value read from it is best taken as the
  /// shortest decimal that the float stands for (0.1, not 0.100000001490116).
  bool holds_single() const {
    return H5Tget_class(type_.get()) == H5T_FLOAT && H5Tget_size(type_.get()) == 4;
  }
  /// Its one value as a real number (a scalar or a one-element array of numbers).
  double number() const;
  /// Its one value, which must be a whole number.
  long whole_number() const;
  /// Its text: a string scalar or the first string of an array, up to its first NUL,
  /// without trailing blanks.
  std::string text() const;
  /// Its count values as real numbers (small arrays such as lattice constants).
  std::vector<double> numbers(std::size_t count) const;

  /// Checks that it holds numbers, n of them, or n rows of width (n x width); where_from
  /// ends the message when the count differs ("where the header's 3 x 3 grid has 9").
  void expect_points(long n, int width, const std::string& where_from) const;
  /// Reads values [first, first + count) of a one-dimensional dataset (rows of an
  /// n x width one) as mem_type into out, which holds count * width of them.
  void read_block(hid_t mem_type, long first, long count, int width, void* out) const;
  /// Reads values [first, first + count) of a one-dimensional dataset (rows of an n x width
  /// one) as T (mem_type its native type) into out: straight from the file through raw
  /// when run (run_as) tells where they lie, which any thread may do, else through the
  /// library.
  template <typename T>
  void read_values(hid_t mem_type, const std::optional<number_run>& run, long first, long count,
                   int width, std::vector<char>& raw, T* out) const {
    if (run)
      read_run_values(raw_file(), path(), *run, (long long)first * width,
                      (long long)count * width, raw, out);
    else
      read_block(mem_type, first, count, width, out);
  }
  /// Where its `values` values lie in the file when they may be read there straight as
  /// mem_type (direct_read.hpp); none when the library must read them.
  std::optional<number_run> run_as(hid_t mem_type, long long values) const;
  /// The file, open for reading straight from it.
  const owned_fd& raw_file() const;
  const std::string& path() const;

  /// Throws io_error "PATH: NAME: what".
  [[noreturn]] void fail(const std::string& what) const;

 private:
  void expect_numbers() const;
  void read_whole(hid_t mem_type, void* out) const;
  std::string read_failure() const;

  const file* file_;
  std::string name_;
  handle id_;
  handle type_;
  std::vector<hsize_t> dims_;
  long long size_ = 0;
};

/// What an object path names.
enum class object_kind { none, group, dataset, other };

/// An HDF5 file open for reading.
class file {
 public:
  /// Opens the file at path. Throws io_error "PATH: ..." when it cannot be opened, is no
  /// HDF5 file, or HDF5 cannot open it (cut short or damaged).
  explicit file(const std::string& path);

  const std::string& path() const { return path_; }
  /// The file opened for reading straight from it, and its size in bytes.
  const owned_fd& raw() const { return raw_; }
  long long size() const { return size_; }
  /// What the path from the root names (each of its parts looked up in turn).
  object_kind kind(const std::string& name) const;
  bool has_group(const std::string& name) const { return kind(name) == object_kind::group; }
  bool has_dataset(const std::string& name) const { return kind(name) == object_kind::dataset; }
  /// The groups directly in a group ("" for the root), in name order.
  std::vector<std::string> groups_in(const std::string& group) const;
  /// The dataset at the path; throws io_error "PATH: NAME: ..." when there is none.
  dataset open(const std::string& name) const;
  /// The first of the names that is a dataset; throws naming the first when none is.
  dataset open_first(const std::vector<std::string>& names) const;

  /// Throws io_error "PATH: NAME: what".
  [[noreturn]] void fail(const std::string& name, const std::string& what) const;

 private:
  std::string path_;
  owned_fd raw_;
  long long size_ = 0;
  handle id_;
};

/// Silences HDF5's own printing of its errors while it lives, in this thread (each
/// failure is reported as an io_error instead), and restores what was set before.
class quiet_errors {
 public:
  quiet_errors();
  ~quiet_errors();
  quiet_errors(const quiet_errors&) = delete;
  quiet_errors& operator=(const quiet_errors&) = delete;

 private:
  H5E_auto2_t func_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace tjmap::h5
