// libFuzzer target for the free-form reader: the input's first byte picks a sequence of
// reads (reals, integers, texts, skipped lines), the rest is the file they read. Every
// outcome is a value, a false at the end of the file, or an io_error; nothing else.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "input/free_form_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = "/tmp/free_form_fuzz." + std::to_string(::getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  unsigned plan = data[0];
  try {
    tjmap::free_form_reader in(path);
    for (int step = 0; step < 64; ++step, plan = plan * 5 + 1) {
      bool more = true;
      switch (plan % 5) {
        case 0: {
          float v[10];
          more = in.read_reals(v, int(plan % 10) + 1);
          break;
        }
        case 1: {
          std::int32_t i;
          more = in.read_int(i);
          break;
        }
        case 2: {
          std::string s;
          more = in.read_text(s);
          break;
        }
        case 3:
          more = in.skip_lines(long(plan % 3));
          break;
        default: {
          float x;
          more = in.read_real(x);
        }
      }
      if (in.line_number() < 0) __builtin_trap();
      if (!more) {
        (void)in.end_of_file("a value");
        break;
      }
    }
  } catch (const tjmap::io_error&) {
  }
  return 0;
}
