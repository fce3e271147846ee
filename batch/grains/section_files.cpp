/*
 * Writes the grain map, segment file and grain table of one section of a volume.
 * write_section_files cuts the section out of the volume's grains, fills and closes the three
 * files and hands them back; commit then puts them in place, so a caller can hold them until it is
 * ready.
 */
#include "grains/section_files.hpp"

#include "grains/grain_file_names.hpp"
#include "grains/generated_grain_map.hpp"
#include "grains/grain_map_rewrite.hpp"
#include "grains/grain_table.hpp"
#include "grains/segment_file.hpp"
#include "grains/tjmap_limits.hpp"

namespace tjmap {
namespace {

std::string file_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file is returned still open; the caller closes it.
std::unique_ptr<replacement_file> text_file(const std::string& path, const std::string& text,
                                            const char* what_create, const char* what_write) {
  auto file = std::make_unique<replacement_file>(path, what_create);
  write_all(file->fd(), text.data(), text.size(), file->path(), what_write);
  return file;
}

}  // namespace

// Needs all three files set, as write_section_files leaves them. They are put in place one after
// another, not in a single step.
void section_files::commit() {
  map->commit("cannot close the grain map", "cannot put the grain map in place");
  segments->commit("cannot close the segment file", "cannot put the segment file in place");
  table->commit("cannot close the grain table", "cannot put the grain table in place");
}

section_files write_section_files(const volume_sections& v, long k) {
  const source_map& m = v.stack.sections[std::size_t(k)];
  // k counts sections from 0, while file names carry the map's number: with a first number of 7,
  // section 2 is map 9.
  const int number = v.series.range.nfirst + int(k);
  const map_name& name = v.series.name;
  const grain_file_names names = grain_file_names_of(name, number);
  const std::string& grain_map = names.grain_map;
  const std::string& segments = names.segments;
  const std::string& table = names.table;
  reconstruction section;
  view_section(v.grains, v.tallies[std::size_t(k)], k, v.stack.plane, 1, section);
  // The angles in the map's own units where its text is rewritten, else in radians.
  const bool degrees = m.rewritable() && m.layout.degrees;
  const std::vector<char>& texts = degrees ? v.degree_texts : v.radian_texts;

  section_files f;
  f.map =
      std::make_unique<replacement_file>(name.folder + grain_map, "cannot create the grain map");
  // A rewritable map keeps its own text with new angles; for another, the text is built from its
  // columns and the plane shared by the stack.
  if (m.rewritable())
    write_grain_map(m.text, section.grain_of, texts, *f.map, 1);
  else
    write_generated_grain_map(v.stack.plane, m.columns,
                              generated_grain_map_header(file_part(m.path), m), section.grain_of,
                              texts, *f.map, 1);
  f.segments = text_file(name.folder + segments,
                         segment_file_text({file_part(m.path), v.options.text(), number}, section),
                         "cannot create the segment file", "cannot write the segment file");
  // A copy, because the section's own layout must stay as it was read. The phase indices of the
  // grains refer to the volume's list, which can differ from this map's.
  map_layout layout = m.layout;  // its steps, with the volume's phases
  layout.phase_numbers = v.stack.phase_numbers;
  f.table = text_file(name.folder + table, grain_table_text(section, layout, texts),
                      "cannot create the grain table", "cannot write the grain table");
  // Closing all three before returning brings out a failure to close while none of them is in
  // place yet.
  f.map->close("cannot close the grain map");
  f.segments->close("cannot close the segment file");
  f.table->close("cannot close the grain table");
  warn_of_tjmap_limits(m.path, name.folder + segments, long(section.grains.size()),
                       long(section.segments.size()), v.options);
  return f;
}

}  // namespace tjmap
