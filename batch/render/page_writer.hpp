#pragma once

#include <memory>
#include <string>

#include "io/file_io.hpp"
#include "render/page_layout.hpp"
#include "tables/row_progress.hpp"
#include "tables/run_tables.hpp"

namespace tjmap {

/// What a written page holds that its caller tells the user.
struct page_report {
  /// The first number written as asterisks, "x = 1e+30 of the dot of point (2, 5)"; such
  /// a page does not render. Empty when every number fitted its field.
  std::string first_overflow;
};

/// Writes the map's PostScript page and puts it in place of psfile, whole or not at all:
/// a coloured dot for every point of the map's shape whose grain is not at
/// phi1 = Phi = 0, the segment overlay, "showpage". Throws io_error naming the file when
/// it cannot be written; an earlier page of that name is then left as it was. A large
/// page is formatted on `threads` threads, with the same bytes.
page_report write_page(const std::string& psfile, const page_layout& layout, const point_map& map,
                       const grain_table& grains, const segment_table& segments, int threads = 1);

/// The same page written into file and closed, for its owner to put in place.
page_report write_page(replacement_file& file, const page_layout& layout, const point_map& map,
                       const grain_table& grains, const segment_table& segments, int threads = 1);

/// A page whose dots are drawn while its map is read, on threads of its own: started with
/// the file it goes to before the reading, told of the rows read through progress(), and
/// finished once the map and its segments are read; the same bytes as write_page.
class page_drawn_while_read {
 public:
  /// Starts the page in file (a temporary: its bytes are written at offsets) for a map of
  /// nrows rows of ncols points, read into map and grains. file must outlive the page.
  page_drawn_while_read(replacement_file& file, const page_layout& layout, const point_map& map,
                        const grain_table& grains, int nrows, int ncols, int threads);
  /// Gives the page up when it was not finished (its file is left to the caller).
  ~page_drawn_while_read();
  page_drawn_while_read(const page_drawn_while_read&) = delete;
  page_drawn_while_read& operator=(const page_drawn_while_read&) = delete;

  /// What the reader of the map tells.
  row_progress& progress();

  /// The map was read whole: waits for the dots, writes the overlay and "showpage" and
  /// closes the file (its owner puts it in place). Throws what writing the page met.
  page_report finish(const segment_table& segments);

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace tjmap
