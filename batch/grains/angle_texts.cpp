#include "grains/angle_texts.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "input/number_scan.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

/// The angle as "%10.5f"; an angle that would not fit ten characters (none that qtoe
/// gives) is written as 0.
void put_angle(float v, char* out) {
  char buf[64];  // room for any float with five decimals
  if (put_fixed_right(buf, v, 10, 5) - buf != 10 || !std::isfinite(v))
    put_fixed_right(buf, 0.0f, 10, 5);
  std::memcpy(out, buf, 10);
}

/// The triple that tjmap numbers a grain by when it reads the text (its angles read as
/// floats, and turned into radians when they are degrees), as three keys: -0 is 0.
struct triple_key {
  std::uint32_t k[3];
  bool operator==(const triple_key&) const = default;
};

/// The triples taken so far, in one table made once (open addressing): no allocation per
/// grain.
class taken_triples {
 public:
  explicit taken_triples(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    slots_.assign(size, empty);
  }
  /// Takes t; false when it was taken before.
  bool take(const triple_key& t) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::uint32_t v : t.k) h = (h ^ v) * 0xff51afd7ed558ccdull;
    for (std::size_t i = std::size_t(h ^ (h >> 29)) & (slots_.size() - 1);;
         i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == t) return false;
      if (slots_[i] == empty) {
        slots_[i] = t;
        return true;
      }
    }
  }

 private:
  static constexpr triple_key empty{{~0u, ~0u, ~0u}};  // a NaN: no text reads as it
  std::vector<triple_key> slots_;
};

triple_key key_of(const char* text, bool degrees) {
  orientation::euler3 e;
  for (int i = 0; i < 3; ++i) {
    const char* p = text + 10 * i;
    std::size_t b = 0;
    while (b < 10 && p[b] == ' ') ++b;
    parse_real(p + b, 10 - b, e[std::size_t(i)]);
  }
  if (degrees) orientation::dtorad3(e, e);
  triple_key t;
  for (int i = 0; i < 3; ++i) t.k[i] = std::bit_cast<std::uint32_t>(e[std::size_t(i)] + 0.0f);
  return t;
}

/// Moves the "%10.5f" text at p by one unit of its last decimal, upward.
void nudge(char* p) {
  const bool negative = std::memchr(p, '-', 10) != nullptr;
  // Its digits as a count of units, moved by one; a negative text moves toward zero.
  long long units = 0;
  for (int i = 0; i < 10; ++i)
    if (p[i] >= '0' && p[i] <= '9') units = units * 10 + (p[i] - '0');
  units = negative ? -units + 1 : units + 1;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld.%05lld", units < 0 ? "-" : "",
                (units < 0 ? -units : units) / 100000, (units < 0 ? -units : units) % 100000);
  const std::size_t n = std::strlen(buf);
  if (n > 10) return;  // no angle comes near it
  std::memset(p, ' ', 10 - n);
  std::memcpy(p + 10 - n, buf, n);
}

}  // namespace

std::vector<char> grain_angle_texts(const reconstruction& r, bool degrees) {
  std::vector<char> texts((r.grains.size() + 1) * angle_text_width);
  for (int i = 0; i < 3; ++i) put_angle(0.0f, texts.data() + 10 * std::size_t(i));
  for (std::size_t g = 0; g < r.grains.size(); ++g) {
    orientation::euler3 e;
    orientation::qtoe(r.grains[g].mean, e);
    if (degrees) orientation::radtod3(e, e);
    char* out = texts.data() + (g + 1) * angle_text_width;
    for (int i = 0; i < 3; ++i) put_angle(e[std::size_t(i)], out + 10 * i);
  }
  // Every grain its own triple, as tjmap reads it: where a grain's text would read as the
  // triple of one before it, its last angle moves on by one unit of its last decimal until
  // it reads as its own.
  taken_triples taken(r.grains.size());
  for (std::size_t g = 1; g <= r.grains.size(); ++g) {
    char* text = texts.data() + g * angle_text_width;
    while (!taken.take(key_of(text, degrees))) nudge(text + 20);
  }
  return texts;
}

std::string angle_text_of(const std::vector<char>& texts, std::size_t grain, int i) {
  const char* p = texts.data() + grain * angle_text_width + std::size_t(i) * 10;
  std::size_t b = 0;
  while (b < 10 && p[b] == ' ') ++b;
  return std::string(p + b, 10 - b);
}

/// The text of grain 0 alone: what every line carries until the grains are known.
const std::vector<char>& placeholder_texts() {
  static const std::vector<char> texts = [] {
    std::vector<char> t(angle_text_width);
    for (int i = 0; i < 3; ++i) put_angle(0.0f, t.data() + 10 * i);
    return t;
  }();
  return texts;
}

}  // namespace tjmap
