#include "hdf5/direct_read.hpp"

#include "hdf5/h5_file.hpp"

namespace tjmap::h5 {
namespace {

/// The kind of a stored number type laid out as this machine lays out its own.
std::optional<number_kind> kind_of(hid_t type) {
  if (H5Tget_order(type) != H5T_ORDER_LE) return std::nullopt;
  const std::size_t size = H5Tget_size(type);
  switch (H5Tget_class(type)) {
    case H5T_INTEGER: {
      if (H5Tget_precision(type) != size * 8 || H5Tget_offset(type) != 0) return std::nullopt;
      const bool is_signed = H5Tget_sign(type) == H5T_SGN_2;
      if (size == 1) return is_signed ? number_kind::i8 : number_kind::u8;
      if (size == 2) return is_signed ? number_kind::i16 : number_kind::u16;
      if (size == 4 && is_signed) return number_kind::i32;
      return std::nullopt;
    }
    case H5T_FLOAT:
      if (H5Tequal(type, H5T_IEEE_F32LE) > 0) return number_kind::f32;
      if (H5Tequal(type, H5T_IEEE_F64LE) > 0) return number_kind::f64;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

/// Whether the library converts the kind to the target as a C conversion does, nothing
/// out of the target's range: any number to a double, any but a double to a float, the
/// integers to an int.
bool converts_alike(number_kind kind, hid_t target) {
  const bool real = kind == number_kind::f32 || kind == number_kind::f64;
  if (H5Tequal(target, H5T_NATIVE_DOUBLE) > 0) return true;
  if (H5Tequal(target, H5T_NATIVE_FLOAT) > 0) return kind != number_kind::f64;
  return H5Tequal(target, H5T_NATIVE_INT) > 0 && !real;
}

}  // namespace

std::optional<number_run> number_run_of(hid_t dataset, hid_t type, hid_t target, long long values,
                                        long long file_bytes) {
  const std::optional<number_kind> kind = kind_of(type);
  if (!kind || !converts_alike(*kind, target) || values < 1) return std::nullopt;
  const handle plist(H5Dget_create_plist(dataset), H5Pclose);
  if (!plist.valid() || H5Pget_layout(plist.get()) != H5D_CONTIGUOUS ||
      H5Pget_external_count(plist.get()) != 0)
    return std::nullopt;
  const haddr_t offset = H5Dget_offset(dataset);
  if (offset == HADDR_UNDEF) return std::nullopt;
  const long long bytes = values * (long long)detail::size_of(*kind);
  // A run beyond the end of the file is the library's to tell (a file cut short).
  if ((long long)offset < 0 || (long long)offset > file_bytes - bytes) return std::nullopt;
  return number_run{(long long)offset, *kind};
}

}  // namespace tjmap::h5
