/*
 * Gathers a page in one buffer and sends it to the descriptor behind out_, which belongs to the
 * page's own replacement_file, to the caller's, or is given_fd_. The constructor used decides
 * which of them close() finishes. Writers at offsets call flush_for_writes_at() first, then
 * write_at(), then go_on_at() before buffering more.
 */
#include "render/page_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tjmap {

// The path has been moved away by then, so path_, out_ and takes_writes_at_ are set from
// replacement_, which must stay declared before them.
page_file::page_file(std::string path)
    : replacement_(
          std::make_unique<replacement_file>(std::move(path), "cannot create the page file")),
      path_(replacement_->path()),
      out_(&replacement_->fd()),
      takes_writes_at_(!replacement_->in_place()),
      buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {
  next_ = buffer_.get();
  limit_ = next_ + buffer_size;
}

page_file::page_file(replacement_file& file)
    : into_(&file),
      path_(file.path()),
      out_(&file.fd()),
      takes_writes_at_(!file.in_place()),
      buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {
  next_ = buffer_.get();
  limit_ = next_ + buffer_size;
}

page_file::page_file(std::string path, owned_fd fd)
    : path_(std::move(path)),
      given_fd_(std::move(fd)),
      out_(&given_fd_),
      buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {
  next_ = buffer_.get();
  limit_ = next_ + buffer_size;
}

void page_file::flush() {
  write_all(*out_, buffer_.get(), std::size_t(next_ - buffer_.get()), path_,
            "cannot write the page file");
  next_ = buffer_.get();
}

long long page_file::flush_for_writes_at() {
  // Without this the offset would leave out the bytes still buffered.
  flush();
  const off_t at = ::lseek(out_->get(), 0, SEEK_CUR);
  if (at < 0) throw_file_failure(path_, "cannot write the page file", errno);
  return static_cast<long long>(at);
}

void page_file::write_at(const char* data, std::size_t size, long long offset) const {
  write_all_at(*out_, data, size, offset, path_, "cannot write the page file");
}

void page_file::go_on_at(long long offset) {
  // Moves only the descriptor: bytes still in the buffer would go out at the new offset.
  if (::lseek(out_->get(), off_t(offset), SEEK_SET) < 0)
    throw_file_failure(path_, "cannot write the page file", errno);
}

void page_file::close() {
  flush();
  if (replacement_)
    replacement_->commit("cannot close the page file", "cannot replace the page file");
  else if (into_)
    into_->close("cannot close the page file");
  else
    given_fd_.close(path_, "cannot close the page file");
}

}  // namespace tjmap
