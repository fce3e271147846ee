#pragma once
// The grain map of an ".ang" map: the map's own text with every data line's angles
// replaced by its grain's mean, written through replacement_file (whole or not at all, put
// in place only by commit), begun while the map is still being read.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "grains/angle_texts.hpp"
#include "maps/piece_progress.hpp"
#include "maps/text_map.hpp"
#include "io/file_io.hpp"
#include "reconstruct/reconstruction.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {

/// Writes the grain map of the map into out, which must be empty: the header lines as
/// they are, every data line with its text up to the end of the third angle replaced by
/// its grain's angles and the rest as it is, blank lines as they are. The map's pieces are
/// read again and rewritten on `threads` threads, each written at its place in out.
void write_grain_map(const text_map& map, const std::vector<int>& grain_of,
                     const std::vector<char>& angle_texts, const replacement_file& out,
                     int threads);

/// The same with the padding points of a hexagonal grid of equally long rows
/// (grains/row_padding.hpp) after their points' lines, the header's NCOLS_ODD telling the
/// odd rows' length with them. Written in order, every byte once.
struct odd_row_pads;
void write_padded_grain_map(const text_map& map, const odd_row_pads& pads,
                            const std::vector<int>& grain_of,
                            const std::vector<char>& angle_texts, const replacement_file& out,
                            int threads);

/// A grain map written while its grains are made: from the moment the map is read, every
/// line goes into out with the angles of grain 0 on a thread of its own (out's size and
/// the tails of its lines do not depend on the grains); finish() then writes each point's
/// grain's angles over them through memory, on threads. A name written in place (a device,
/// a pipe) takes its bytes once, in order: it is written whole by finish().
struct grain_handoff;

class grain_map_writer {
 public:
  /// Starts writing; map and out must outlive the writer. With progress, the pieces are
  /// taken as the reading tells them parsed (map is being read into meanwhile).
  grain_map_writer(const text_map& map, const replacement_file& out, int threads,
                   piece_progress* progress = nullptr);
  /// Stops and waits for the early writing (its failure, if any, is then left untold).
  ~grain_map_writer();
  grain_map_writer(const grain_map_writer&) = delete;
  grain_map_writer& operator=(const grain_map_writer&) = delete;

  /// Completes the grain map as write_grain_map writes it; throws the first failure of
  /// the writing ("PATH: WHAT: REASON").
  void finish(const std::vector<int>& grain_of, const std::vector<char>& angle_texts);

 private:
  static constexpr int early_workers = 3;
  const text_map& map_;
  const replacement_file& out_;
  int threads_;
  piece_progress* progress_;
  std::unique_ptr<grain_handoff> handoff_;
  std::unique_ptr<task_group> early_;  // the early writing, while it lasts
  std::exception_ptr early_failure_;
};

}  // namespace tjmap
