#pragma once
// The grain map made from a map whose header tells the grain map's own (an HDF5 map),
// written while the map is read and its grains are made: its header at once, then every
// point's line with the angles of no grain as soon as the reading tells the point's piece
// read, on a thread of its own (the lines' tails do not depend on the grains); finish()
// then writes each point's grain's angles over them through memory, on threads. A name
// written in place (a device, a pipe) takes its bytes once, in order: finish() writes it
// whole.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "maps/ang_columns.hpp"
#include "maps/piece_progress.hpp"
#include "maps/text_map.hpp"
#include "threads/worker_pool.hpp"

namespace tjmap {

struct generated_handoff;

class generated_map_writer {
 public:
  /// Starts writing the grain map into out, which must be empty: header, then the lines of
  /// map.points with their columns, a piece of map.pieces at a time as progress tells it
  /// read. map, columns and out must outlive the writer; the points' coordinates and
  /// columns must not change once their piece is told read.
  generated_map_writer(const text_map& map, const ang_columns& columns, std::string header,
                       const replacement_file& out, int threads, piece_progress& progress);
  /// Stops and waits for the early writing (its failure, if any, is then left untold).
  ~generated_map_writer();
  generated_map_writer(const generated_map_writer&) = delete;
  generated_map_writer& operator=(const generated_map_writer&) = delete;

  /// Completes the grain map as write_generated_grain_map writes it; throws the first
  /// failure of the writing ("PATH: WHAT: REASON").
  void finish(const std::vector<int>& grain_of, const std::vector<char>& angle_texts);

  /// The workers that make the lines while the map is read and its grains made.
  static constexpr int early_workers = 5;

 private:
  const text_map& map_;
  const ang_columns& columns_;
  std::string header_;
  const replacement_file& out_;
  int threads_;
  piece_progress& progress_;
  std::unique_ptr<generated_handoff> handoff_;
  std::unique_ptr<task_group> early_;  // the early writing, while it lasts
  std::exception_ptr early_failure_;
};

}  // namespace tjmap
