#pragma once
// One data line of a raw map, as the grains program reads it: its values by column (the
// three angles, x, y, and where present the confidence index in column 7 and the phase in
// column 8), and where the third angle ends, which is where the grain map's rewriting of
// the line stops. The reading and the writing of a map both split lines here, so both
// see the same lines as data lines and cut them at the same place.

#include <cstddef>

#include "input/number_scan.hpp"
#include "input/plain_line.hpp"

namespace tjmap {

/// What one line holds.
struct data_line {
  enum kind_t { blank, values, bad } kind = blank;
  float v[5] = {};          ///< phi1, Phi, phi2, x, y
  double xy[2] = {};        ///< x and y again, in double precision: the text's value
  float ci = 0;             ///< column 7, when columns >= 7 and ci_read
  float phase = 0;          ///< column 8, when columns >= 8 and phase_read
  bool ci_read = false;     ///< column 7 is a number
  bool phase_read = false;  ///< column 8 is a number
  int columns = 0;          ///< values on the line, counted up to 8
  std::size_t cut = 0;      ///< bytes from the line's start to the end of the third angle
  bool lone_cr = false;     ///< bad: a carriage return without a line feed after it
  int bad_column = 0;       ///< bad: the column (from 1) that could not be read
};

namespace data_line_detail {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// True at the end of a value: a blank, a comma, the line's end or a carriage return
/// before it.
inline bool ends_value(const char* p, const char* end) {
  if (p == end) return true;
  const char c = *p;
  return is_blank(c) || c == ',' || c == '\n' || (c == '\r' && (p + 1 == end || p[1] == '\n'));
}

}  // namespace data_line_detail

/// Splits the line [line, end) (end at its line feed or at the end of the file; the byte
/// at end must be readable and no digit). Values are separated by blanks (tabs count as
/// blanks) or by a comma with optional blanks around it; a carriage return just before
/// the line feed belongs to the line end. The confidence index is read only when want_ci
/// is set.
inline data_line split_data_line(const char* line, const char* end, bool want_ci = true) {
  using namespace data_line_detail;
  data_line d;
  const char* p = line;
  bool after_comma = false;
  // A plain line's first five values are taken by the quick splitter; from the sixth on,
  // and for any other line from the first, the values are taken one by one below.
  if (plain_five f; split_plain_five(line, end, f) && ends_value(f.value[4].end, end) &&
                    plain_float(f.value[0], d.v[0]) && plain_float(f.value[1], d.v[1]) &&
                    plain_float(f.value[2], d.v[2]) && plain_double(f.value[3], d.xy[0]) &&
                    plain_double(f.value[4], d.xy[1])) {
    d.v[3] = float(d.xy[0]);
    d.v[4] = float(d.xy[1]);
    d.columns = 5;
    d.cut = std::size_t(f.value[2].end - line);
    p = f.value[4].end;
    while (p < end && is_blank(*p)) ++p;
    after_comma = p < end && *p == ',';
    if (after_comma) ++p;
  } else {
    d = data_line{};
  }
  for (;;) {
    while (p < end && is_blank(*p)) ++p;
    if (p < end && *p == '\r' && p + 1 == end) ++p;
    if (p == end) {
      if (after_comma) {
        d.kind = data_line::bad;
        d.bad_column = d.columns + 1;
      }
      break;
    }
    if (*p == '\r' && p[1] != '\n') {
      d.kind = data_line::bad;
      d.lone_cr = true;
      return d;
    }
    const char* const token = p;
    const int column = d.columns + 1;
    if (column > 5 && (column != 7 || !want_ci) && column != 8) {  // a value not read here
      const char* q = p;
      while (!ends_value(q, end)) {
        if (*q == '\r') {
          d.kind = data_line::bad;
          d.lone_cr = true;
          return d;
        }
        ++q;
      }
      if (q == p) {  // an empty value between two commas
        d.kind = data_line::bad;
        d.bad_column = column;
        return d;
      }
      ++d.columns;
      p = q;
      while (p < end && is_blank(*p)) ++p;
      after_comma = p < end && *p == ',';
      if (after_comma) ++p;
      continue;
    }
    float value = 0;
    bool read = true;
    // Coordinates are read in double precision, as the text gives them: positions are made
    // from them. A form the quick path leaves aside goes through the full conversion.
    double exact = 0;
    const bool coordinate = column == 4 || column == 5;
    const char* q = coordinate ? scan_plain_double(p, exact) : scan_plain_real(p, value);
    if (q && coordinate && ends_value(q, end)) {
      value = float(exact);
    } else if (!q || !ends_value(q, end)) {
      exact = 0;
      q = token;
      while (!ends_value(q, end)) {
        if (*q == '\r') {  // a lone carriage return inside a value
          d.kind = data_line::bad;
          d.lone_cr = true;
          return d;
        }
        ++q;
      }
      // The first five must be numbers; the confidence index and the phase are looked
      // at only by who needs them.
      read = q != token && parse_real(token, std::size_t(q - token), value);
      if (q == token || (!read && column <= 5)) {
        d.kind = data_line::bad;
        d.bad_column = column;
        return d;
      }
      exact = value;
    }
    ++d.columns;
    if (column <= 5) {
      d.v[column - 1] = value;
      if (coordinate) d.xy[column - 4] = exact;
    } else if (column == 7) {
      d.ci = value;
      d.ci_read = read;
    } else if (column == 8) {
      d.phase = value;
      d.phase_read = read;
    }
    if (column == 3) d.cut = std::size_t(q - line);
    if (column == 8) break;  // nothing further on is read
    p = q;
    while (p < end && is_blank(*p)) ++p;
    after_comma = p < end && *p == ',';
    if (after_comma) ++p;
  }
  if (d.kind != data_line::bad && d.columns > 0)
    d.kind = d.columns >= 5 ? data_line::values : data_line::bad;
  if (d.kind == data_line::bad && d.bad_column == 0) d.bad_column = d.columns + 1;
  return d;
}

/// Where the third value of a line of values ends (the same cut as split_data_line's):
/// the writing of a grain map needs nothing more of a line it rewrites.
inline std::size_t third_value_end(const char* line, const char* end) {
  using namespace data_line_detail;
  const char* p = line;
  for (int column = 1; column <= 3; ++column) {
    while (p < end && is_blank(*p)) ++p;
    while (!ends_value(p, end)) ++p;
    if (column < 3) {
      while (p < end && is_blank(*p)) ++p;
      if (p < end && *p == ',') ++p;
    }
  }
  return std::size_t(p - line);
}

}  // namespace tjmap
