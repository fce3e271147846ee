#include "input/parallel_points.hpp"

#include <cstring>

#include "input/plain_line.hpp"

namespace tjmap {
namespace {

constexpr long long piece_size = 512 * 1024;  // bytes of the file whose lines make a piece
constexpr std::size_t read_more = 64 * 1024;  // read after a piece for its last line

/// The five numbers of the ordinary line [line, lf) (lf at its line feed) into v; false
/// when the line is anything else.
bool read_ordinary_line(const char* line, const char* lf, float v[5]) {
  plain_five f;
  if (!split_plain_five(line, lf, f)) return false;
  for (int i = 0; i < 5; ++i)
    if (!plain_float(f.value[i], v[i])) return false;
  return true;
}

}  // namespace

parallel_points::parallel_points(const std::string& path, long long start, long start_lines,
                                 bool degrees, int threads)
    : path_(path),
      fd_(open_for_reading(path)),
      start_(start),
      size_(file_size(fd_)),
      start_lines_(start_lines),
      degrees_(degrees),
      line_offset_(start) {
  npieces_ = size_ > start_ ? long((size_ - start_ + piece_size - 1) / piece_size) : 0;
  if (threads < 1) threads = 1;
  pieces_ = std::vector<piece>(std::size_t(threads + 3));
  try {
    for (int i = 0; i < threads; ++i) workers_.start([this] { work(); });
  } catch (...) {
    stop_workers();
    throw;
  }
}

parallel_points::~parallel_points() { stop_workers(); }

void parallel_points::stop_workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  free_.notify_all();
  workers_.wait();
}

void parallel_points::finish(long long offset) {
  ended_ = true;
  offset_ = offset;
  lines_ = start_lines_ + handed_;
  next_ = here_end_ = nullptr;
  stop_workers();
}

bool parallel_points::next_piece(data_point& p) {
  for (;;) {
    if (ended_) return false;
    if (current_) {
      handed_ += long(current_->points.size());
      if (current_->stopped) {
        finish(current_->stop_offset >= 0 ? current_->stop_offset : line_offset_);
        return false;
      }
      if (current_->end_offset >= 0) line_offset_ = current_->end_offset;
      {
        std::lock_guard lock(mutex_);
        current_->ready = false;
        ++released_;
      }
      free_.notify_one();  // one room is free: one worker may go on
      current_ = nullptr;
      ++taken_;
    }
    if (taken_ == npieces_) {
      finish(line_offset_);
      return false;
    }
    piece& pc = pieces_[std::size_t(taken_ % long(pieces_.size()))];
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return pc.ready && pc.index == taken_; });
    }
    current_ = &pc;
    next_ = pc.points.data();
    here_end_ = next_ + pc.points.size();
    if (next_ < here_end_) {
      p = *next_++;
      return true;
    }
  }
}

void parallel_points::work() {
  for (;;) {
    long index;
    {
      std::unique_lock lock(mutex_);
      free_.wait(lock, [&] {
        return stopping_ || next_index_ >= npieces_ ||
               next_index_ < released_ + long(pieces_.size());
      });
      if (stopping_ || next_index_ >= npieces_) return;
      index = next_index_++;
    }
    piece& pc = pieces_[std::size_t(index % long(pieces_.size()))];
    convert(pc, index);
    {
      std::lock_guard lock(mutex_);
      pc.index = index;
      pc.ready = true;
    }
    ready_.notify_one();  // only the caller waits here
  }
}

void parallel_points::convert(piece& pc, long index) {
  pc.points.clear();
  pc.end_offset = -1;
  pc.stop_offset = -1;
  pc.stopped = false;
  const long long lo = start_ + index * piece_size;
  const long long hi = lo + piece_size < size_ ? lo + piece_size : size_;
  // From the byte before the piece, so that a line starting at lo is seen to start there.
  const long long from = index == 0 ? lo : lo - 1;
  std::vector<char>& text = pc.text;
  std::size_t have = 0;
  // Reads more of the file after what is held; false at its end. A sentinel line feed
  // always follows the data, so every scan stops.
  auto read_on = [&](std::size_t want) {
    text.resize(have + want + 1);
    const std::size_t n =
        read_some_at(fd_, text.data() + have, want, from + static_cast<long long>(have), path_);
    have += n;
    text[have] = '\n';
    return n > 0;
  };
  long long line_start = -1;  // absolute offset of the line being looked at
  try {
    read_on(std::size_t(hi - from) + read_more);
    std::size_t at = 0;  // index in text of the first line starting at or after lo
    if (index > 0) {
      const void* lf = std::memchr(text.data(), '\n', have);
      if (!lf) {
        // No line starts in this piece as far as was read: the piece may be one long line.
        while (!(lf = std::memchr(text.data(), '\n', have)) && read_on(read_more)) {
        }
        if (!lf) return;
      }
      at = std::size_t(static_cast<const char*>(lf) - text.data()) + 1;
    }
    pc.points.reserve(std::size_t(piece_size / 40));
    while (from + static_cast<long long>(at) < hi) {
      line_start = from + static_cast<long long>(at);
      const char* lf = static_cast<const char*>(std::memchr(text.data() + at, '\n', have - at));
      while (!lf) {  // the line goes on past what was read
        if (!read_on(read_more)) {
          // A last line without a line feed: left to the free-form reader.
          pc.stopped = true;
          pc.stop_offset = line_start;
          return;
        }
        lf = static_cast<const char*>(std::memchr(text.data() + at, '\n', have - at));
      }
      float v[5];
      if (!read_ordinary_line(text.data() + at, lf, v)) {
        pc.stopped = true;
        pc.stop_offset = line_start;
        return;
      }
      data_point d{{v[0], v[1], v[2]}, v[3], v[4]};
      if (degrees_) orientation::dtorad3(d.angles, d.angles);
      pc.points.push_back(d);
      at = std::size_t(lf - text.data()) + 1;
    }
    pc.end_offset = from + static_cast<long long>(at);
  } catch (...) {
    // A read that failed: the free-form reader meets it again and tells it.
    pc.stopped = true;
    pc.stop_offset = line_start;
  }
}

}  // namespace tjmap
