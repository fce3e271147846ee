/*
 * Finds control bytes in a file's content and quotes that content for messages; a multi-byte
 * character is copied only when the UTF-8 decoder accepts it, and otherwise its bytes are escaped
 * one at a time.
 */
#include "text/file_text.hpp"

namespace tjmap {
namespace {

bool is_control(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') || c == 0x7f;
}

/// The length of the well-formed UTF-8 character of two bytes or more at p (the shortest
/// form, no surrogate, no C1 control, at most U+10FFFF), or 0.
std::size_t utf8_length(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  std::size_t n;
  unsigned min;
  unsigned v;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2, min = 0x80, v = c & 0x1fu;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3, min = 0x800, v = c & 0x0fu;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4, min = 0x10000, v = c & 0x07u;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xc0) != 0x80) return 0;
    v = (v << 6) | (p[i] & 0x3fu);
  }
  // The min test refuses overlong forms: e0 80 80 decodes to 0, below 0x800. The last test refuses
  // the C1 controls: c2 9b decodes to 0x9b.
  if (v < min || v > 0x10ffff || (v >= 0xd800 && v <= 0xdfff) || v < 0xa0) return 0;
  return n;
}

}  // namespace

std::size_t first_binary_byte(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (is_control(static_cast<unsigned char>(bytes[i]))) return i;
  return std::string_view::npos;
}

std::string escaped_text(std::string_view bytes, std::size_t most) {
  static constexpr char hex[] = "0123456789abcdef";
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string t;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = p[i];
    std::size_t n = 1;
    // A length of 0 marks a malformed sequence: this byte alone is escaped and the scan resumes at
    // the next.
    if (c >= 0x80) n = utf8_length(p + i, bytes.size() - i);
    // The limit counts source bytes, not the text written: a NUL uses up one but adds two
    // characters. A character that would cross it is left out whole.
    if (i + (n ? n : 1) > most) break;
    if (n > 1) {
      t.append(bytes.data() + i, n);
    } else if (c == '\t' || (c >= 0x20 && c < 0x7f)) {
      t += char(c);
    } else if (c == 0) {
      t += "\\0";
    } else {
      t += "\\x";
      t += hex[c >> 4];
      t += hex[c & 15];
    }
    i += n ? n : 1;
  }
  if (i < bytes.size()) t += "...";
  return t;
}

}  // namespace tjmap
