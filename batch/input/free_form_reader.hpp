#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/file_io.hpp"
#include "io/io_error.hpp"

namespace tjmap {

/// The UTF-8 byte-order mark that some editors put at the start of a text file: passed
/// over there by every reader and counter of lines.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

/// Reads values in free form from a text file, through a bounded buffer.
///
/// One read takes its values from the first line not yet consumed. Lines that hold only
/// blanks are passed over; the values of one read are all on one line; the rest of the
/// line that holds the last value is consumed unread, so any line may carry a
/// description after its values. Values are separated by blanks (tabs count as blanks)
/// or by a comma with optional blanks around it; a value also ends at a slash or at the
/// line end. A line ends at a line feed. Outside quotes a carriage return counts as a
/// blank, so one just before a line feed (or before the end of the file) belongs to the
/// line end. A UTF-8 byte-order mark at the very start of the file is passed over: it
/// belongs to no value, and line numbers are unchanged.
///
/// Numbers: an integer is an optionally signed run of digits that fits 32 bits; a real is
/// an integer, a decimal number or either with an exponent written with E or D (any
/// case), or NaN, Inf or Infinity (any case, optionally signed), converted correctly
/// rounded to single precision. Texts: a quoted string in apostrophes or double quotes
/// (a doubled quote inside stands for one), or the run of characters up to the first
/// blank, comma, slash or line end; trailing blanks are not part of the text. A text
/// that holds a NUL byte is a read error.
///
/// Forms that are not defined here are read errors: an empty value between two commas,
/// a repeat count such as 3*0.5, a slash before the last value of a read.
///
/// A read error throws io_error "NAME: line N: expected WHAT, found 'TOKEN'". The end of
/// the file before the last value of a read is not an error of the reader: the read
/// returns false and the caller, who knows what was being read, throws end_of_file().
class free_form_reader {
 public:
  /// Opens the file at path for reading; throws io_error naming it when that fails.
  explicit free_form_reader(const std::string& path);
  /// Reads the file already open as file (named name in messages), from its start; a
  /// reader of a file's pieces hands a line it does not take over this way (resume_at),
  /// without opening the file again.
  free_form_reader(const std::string& name, owned_fd file);
  ~free_form_reader();
  free_form_reader(const free_form_reader&) = delete;
  free_form_reader& operator=(const free_form_reader&) = delete;

  /// Consumes n whole lines unread. Returns false when the file ends first.
  bool skip_lines(long n);

  /// Reads n reals into values[0..n), all from one line: blank lines before the first
  /// are passed over, but a line that ends before the n-th value is a read error,
  /// "NAME: line N: K numbers, expected n (NAMES)" (the parenthesis only when names is
  /// not empty). False when the file ends before the first value.
  bool read_reals(float* values, int n, std::string_view names = {});
  /// Reads one real.
  bool read_real(float& value);
  /// Reads one optionally signed 32-bit integer.
  bool read_int(std::int32_t& value);
  /// Reads one text value.
  bool read_text(std::string& value);

  /// Byte offset in the file of the first character not yet consumed: between reads, the
  /// start of the next line.
  long long position() const;
  /// Goes on reading from the line that starts at byte offset `offset` of the file, with
  /// lines_done lines before it: as if every line before had been consumed by reads.
  void resume_at(long long offset, long lines_done);

  /// Number (from 1) of the last line this reader has consumed, wholly or in part.
  long line_number() const;
  /// True when the lines passed over just before the end of the file were blank lines.
  bool ended_in_blank_lines() const;

  /// An io_error for the end of the file met while `expected` was still to be read:
  /// "NAME: end of file after line N, before EXPECTED".
  io_error end_of_file(std::string_view expected) const;

 private:
  struct impl;
  impl* impl_;
};

}  // namespace tjmap
