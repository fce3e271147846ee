#include "render/page_file.hpp"

#include <utility>

namespace tjmap {

page_file::page_file(std::string path)
    : page_file(path, create_for_writing(path, "cannot create the page file")) {}

page_file::page_file(std::string path, owned_fd fd)
    : path_(std::move(path)),
      fd_(std::move(fd)),
      buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {
  next_ = buffer_.get();
  limit_ = next_ + buffer_size;
}

void page_file::flush() {
  write_all(fd_, buffer_.get(), std::size_t(next_ - buffer_.get()), path_,
            "cannot write the page file");
  next_ = buffer_.get();
}

void page_file::write_through(const char* data, std::size_t size) {
  flush();
  write_all(fd_, data, size, path_, "cannot write the page file");
}

void page_file::close() {
  flush();
  fd_.close(path_, "cannot close the page file");
}

}  // namespace tjmap
