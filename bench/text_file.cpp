/*
 * Text collects in buffer_, which flush() writes out and rewinds; close() must end the work, as
 * the destructor closes the file without flushing.
 */
#include "text_file.hpp"

#include <stdexcept>

namespace tjbench {
namespace {

constexpr std::size_t buffer_size = std::size_t(4) << 20;

}  // namespace

text_file::text_file(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "wb")), buffer_(new char[buffer_size]) {
  if (file_ == nullptr) throw std::runtime_error(path + ": cannot create");
  // Stdio's own buffer would only copy the text again.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  pos_ = buffer_.get();
  end_ = pos_ + buffer_size;
}

text_file::~text_file() {
  if (file_ != nullptr) std::fclose(file_);
}

void text_file::flush() {
  const std::size_t n = std::size_t(pos_ - buffer_.get());
  if (n != 0 && std::fwrite(buffer_.get(), 1, n, file_) != n)
    throw std::runtime_error(path_ + ": write failed");
  pos_ = buffer_.get();
}

void text_file::close() {
  flush();
  const int rc = std::fclose(file_);
  // Cleared before the throw, so that the destructor does not close the file twice.
  file_ = nullptr;
  if (rc != 0) throw std::runtime_error(path_ + ": close failed");
}

}  // namespace tjbench
