#include "submit/task_input.hpp"

#include <cstdint>
#include <fstream>

#include "input/free_form_reader.hpp"
#include "io/file_io.hpp"
#include "io/io_error.hpp"

namespace tjmap::submit {

range_lines find_range_lines(const std::string& path) {
  // The same reads as the parameter loader up to nlast: angname, segmode, segname,
  // nfirst, nlast. Each read consumes its line, so the reader's line is the value's line.
  free_form_reader in(path);
  std::string text;
  std::int32_t value = 0;
  range_lines at;
  if (!in.read_text(text) || !in.read_int(value) || !in.read_text(text) || !in.read_int(value))
    throw in.end_of_file("nfirst");
  at.nfirst_line = in.line_number();
  if (!in.read_int(value)) throw in.end_of_file("nlast");
  at.nlast_line = in.line_number();
  return at;
}

void write_task_input(const std::string& from, const std::string& to, const range_lines& at,
                      int first, int last) {
  std::ifstream in(from, std::ios::binary);
  if (!in) throw io_error(from + ": cannot open for reading");
  std::string text;  // a few lines
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    const bool ended = !in.eof();  // the last line may lack its line feed
    if (number == at.nfirst_line || number == at.nlast_line) {
      const bool cr = !line.empty() && line.back() == '\r';
      line = std::to_string(number == at.nfirst_line ? first : last) + (cr ? "\r" : "");
    }
    text += line;
    if (ended) text += '\n';
  }
  if (in.bad()) throw io_error(from + ": cannot read");
  replacement_file out(to, "cannot create");
  write_all(out.fd(), text.data(), text.size(), to, "cannot write");
  out.commit("cannot write", "cannot create");
}

}  // namespace tjmap::submit
