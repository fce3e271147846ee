/*
 * Turns the run parameters into the text of "input.txt" and puts that text on disk.
 * input_file_text builds it whole in memory, one add_line call per value, and write_input_file
 * then writes it through a replacement_file. The two share no state: the caller passes the text
 * from one to the other.
 */
#include "init/input_file.hpp"

#include "io/file_io.hpp"
#include "text/number_format.hpp"

namespace tjmap {
namespace {

// Doubling an inner quote keeps it from ending the name early: it's becomes 'it''s'.
std::string quoted(const std::string& name) {
  std::string q = "'";
  for (char c : name) {
    if (c == '\'') q += '\'';  // a doubled quote stands for one
    q += c;
  }
  return q + "'";
}

/// The value, padded to a column, then the name and its meaning.
void add_line(std::string& text, const std::string& value, const char* name, const char* meaning) {
  // The name starts in column 16: "1" is followed by 14 blanks. A value of 15 characters or more
  // still gets one blank, so that the two never run together.
  text += value;
  text.append(value.size() < 15 ? 15 - value.size() : 1, ' ');
  text += name;
  text += ": ";
  text += meaning;
  text += '\n';
}

}  // namespace

// tjmap goes by position and passes over the names, so the order of these calls is the format
// itself: a value moved or inserted here would be read as another parameter.
std::string input_file_text(const run_params& p) {
  std::string t;
  add_line(t, quoted(p.angname), "angname", "map files are angname_NNN.ang");
  add_line(t, shortest_text(p.segmode), "segmode",
           "0 every segment green, 1 groups of six and a legend");
  add_line(t, quoted(p.segname), "segname", "segment files are segname_NNN.txt");
  add_line(t, shortest_text(p.nfirst), "nfirst", "first map number");
  add_line(t, shortest_text(p.nlast), "nlast", "last map number");
  add_line(t, shortest_text(p.grid), "grid", "0 hexagonal, 1 square");
  add_line(t, shortest_text(p.xstep), "xstep", "step along a row");
  add_line(t, shortest_text(p.ystep), "ystep", "step between rows");
  add_line(t, shortest_text(p.nrows), "nrows", "rows of the map");
  add_line(t, shortest_text(p.ncolsodd), "ncolsodd", "points of odd rows");
  add_line(t, shortest_text(p.ncolseven), "ncolseven", "points of even rows, taken from every row");
  add_line(t, shortest_text(p.xoffset), "xoffset", "page x of map x 0, points");
  add_line(t, shortest_text(p.yoffset), "yoffset", "page y of map y 0, points");
  add_line(t, shortest_text(p.xscale), "xscale", "points per map unit across the page");
  add_line(t, shortest_text(p.yscale), "yscale",
           "points per map unit up the page (negative: y runs down)");
  add_line(t, shortest_text(p.angunits), "angunits", "0 angles in degrees, 1 in radians");
  return t;
}

bool write_input_file(const std::string& path, const std::string& text, bool replace) {
  replacement_file out(path, "cannot create");
  write_all(out.fd(), text.data(), text.size(), path, "cannot write");
  if (replace) {
    out.commit("cannot write", "cannot create");
    return true;
  }
  // Put in place only where no file is, so that an existing one is never replaced
  // unasked, even by another program racing this one.
  return out.commit_new("cannot write", "cannot create");
}

}  // namespace tjmap
