#include "grains/angle_texts.hpp"

#include <cmath>
#include <cstring>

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
