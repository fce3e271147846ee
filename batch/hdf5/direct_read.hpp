#pragma once
// The values of a dataset read straight from the file, on threads, where the library would
// only copy them: a contiguous, unfiltered dataset of plain little-endian numbers is one
// run of bytes at a known place. Each value is converted as the library converts it (a C
// conversion), so the values are the same either way; a dataset that is not such a run, or
// a conversion the library makes otherwise (one that could overflow), is left to the library.

#include <hdf5.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "io/io_error.hpp"

namespace tjmap::h5 {

/// The stored number types read directly.
enum class number_kind { u8, i8, u16, i16, i32, f32, f64 };

/// Where a dataset's values lie in the file.
struct number_run {
  long long offset = 0;  ///< of the first value
  number_kind kind = number_kind::u8;
};

/// The run of the dataset's `values` values, of stored type `type`, when they may be read
/// straight from the file (of file_bytes bytes) as target (H5T_NATIVE_FLOAT, _DOUBLE or _INT)
/// and come out as the library would convert them.
std::optional<number_run> number_run_of(hid_t dataset, hid_t type, hid_t target, long long values,
                                        long long file_bytes);

namespace detail {

template <typename S, typename T>
void convert(const char* raw, std::size_t count, T* out) {
  for (std::size_t i = 0; i < count; ++i) {
    S v;
    std::memcpy(&v, raw + i * sizeof(S), sizeof(S));
    out[i] = T(v);
  }
}

template <typename T>
void convert(number_kind kind, const char* raw, std::size_t count, T* out) {
  switch (kind) {
    case number_kind::u8:
      return convert<std::uint8_t>(raw, count, out);
    case number_kind::i8:
      return convert<std::int8_t>(raw, count, out);
    case number_kind::u16:
      return convert<std::uint16_t>(raw, count, out);
    case number_kind::i16:
      return convert<std::int16_t>(raw, count, out);
    case number_kind::i32:
      return convert<std::int32_t>(raw, count, out);
    case number_kind::f32:
      return convert<float>(raw, count, out);
    case number_kind::f64:
      return convert<double>(raw, count, out);
  }
}

inline std::size_t size_of(number_kind kind) {
  switch (kind) {
    case number_kind::u8:
    case number_kind::i8:
      return 1;
    case number_kind::u16:
    case number_kind::i16:
      return 2;
    case number_kind::i32:
    case number_kind::f32:
      return 4;
    case number_kind::f64:
      return 8;
  }
  return 1;
}

}  // namespace detail

/// Reads values [first, first + count) of the run at fd (the file at path) through raw,
/// converted to T, into out. Safe from several threads at once.
template <typename T>
void read_run_values(const owned_fd& fd, const std::string& path, const number_run& run,
                     long long first, long long count, std::vector<char>& raw, T* out) {
  const std::size_t size = detail::size_of(run.kind);
  raw.resize(std::size_t(count) * size);
  for (std::size_t done = 0; done < raw.size();) {
    const std::size_t got =
        read_some_at(fd, raw.data() + done, raw.size() - done,
                     run.offset + first * (long long)size + (long long)done, path);
    if (got == 0) throw io_error(path + ": cannot read: the file became shorter while it was read");
    done += got;
  }
  detail::convert(run.kind, raw.data(), std::size_t(count), out);
}

}  // namespace tjmap::h5
