#pragma once
// Raw file input and output: one owner per open descriptor, read and write loops that
// retry after a signal, the buffer size every file goes through, and the one message of a
// failed file operation, "PATH: WHAT: REASON".

#include <cstddef>
#include <string>

namespace tjmap {

/// Size of the buffer that every file of a run is read or written through.
inline constexpr std::size_t io_buffer_size = std::size_t(1) << 20;

/// Throws io_error "PATH: WHAT: REASON", the reason being the text of error (an errno).
[[noreturn]] void throw_file_failure(const std::string& path, const char* what, int error);

/// An open file descriptor and its one owner: closed when the owner goes (failures then
/// are not reported) or by close() (failures reported). Moves, never copies.
class owned_fd {
 public:
  owned_fd() = default;
  explicit owned_fd(int fd) : fd_(fd) {}
  ~owned_fd();
  owned_fd(owned_fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  owned_fd& operator=(owned_fd&& other) noexcept;
  owned_fd(const owned_fd&) = delete;
  owned_fd& operator=(const owned_fd&) = delete;

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }

  /// Closes the descriptor; throws "PATH: WHAT: REASON" when the close fails.
  void close(const std::string& path, const char* what);

 private:
  int fd_ = -1;
};

/// Opens path for reading; failure: "PATH: cannot open: REASON".
owned_fd open_for_reading(const std::string& path);

/// Opens path for reading, creating it empty when it does not exist; failure:
/// "PATH: cannot open or create: REASON" (a directory is refused).
owned_fd open_or_create(const std::string& path);

/// Creates path for writing, or empties the file of that name; failure: "PATH: WHAT: REASON".
owned_fd create_for_writing(const std::string& path, const char* what);

/// Creates path for writing; fails when a file of that name exists already (so nothing of
/// anyone else's is ever emptied). Failure: "PATH: WHAT: REASON".
owned_fd create_new_for_writing(const std::string& path, const char* what);

/// Renames from to to, replacing to; false when that fails (nothing changed).
bool rename_file(const std::string& from, const std::string& to);

/// Removes the file at path, when there is one; failures are not reported.
void remove_file(const std::string& path);

/// Reads at most size bytes into out; returns how many came, 0 at the end of the file.
/// Failure: "PATH: cannot read: REASON".
std::size_t read_some(const owned_fd& fd, char* out, std::size_t size, const std::string& path);

/// Reads at most size bytes from byte offset `offset` of the file into out, leaving the
/// descriptor's own position alone (so threads may share it); 0 at the end of the file.
/// Failure: "PATH: cannot read: REASON".
std::size_t read_some_at(const owned_fd& fd, char* out, std::size_t size, long long offset,
                         const std::string& path);

/// Size in bytes of the open file, or of the file at path; -1 when it is no plain file.
long long file_size(const owned_fd& fd);
long long file_size(const std::string& path);

/// A file that replaces PATH whole or not at all: written as "PATH.partial" in the same
/// folder and renamed over PATH by commit(), once every byte is written and the file is
/// closed without error. Until then an earlier PATH is left as it was; when the owner
/// goes without a commit (a failure on the way) the temporary file is removed. A run
/// killed while writing leaves at most the temporary file.
class replacement_file {
 public:
  /// Creates or empties the temporary file; failure: "PATH.partial: WHAT: REASON".
  replacement_file(std::string path, const char* what);
  ~replacement_file();
  replacement_file(const replacement_file&) = delete;
  replacement_file& operator=(const replacement_file&) = delete;

  const owned_fd& fd() const { return fd_; }
  /// The name the bytes go to until commit().
  const std::string& temporary_path() const { return temporary_; }

  /// Closes the temporary file and renames it over PATH; failures, "PATH.partial: cannot
  /// close ...: REASON" or "PATH: cannot replace ...: REASON", remove the temporary file.
  void commit(const char* what_close, const char* what_rename);

  /// The suffix of the temporary name.
  static constexpr const char* suffix = ".partial";

 private:
  std::string path_;
  std::string temporary_;
  owned_fd fd_;
  bool committed_ = false;
};

/// Writes all size bytes of data at byte offset `offset` of the file, leaving the
/// descriptor's own position alone (so threads may share it); failure: "PATH: WHAT: REASON".
void write_all_at(const owned_fd& fd, const char* data, std::size_t size, long long offset,
                  const std::string& path, const char* what);

/// Writes all size bytes of data; failure: "PATH: WHAT: REASON".
void write_all(const owned_fd& fd, const char* data, std::size_t size, const std::string& path,
               const char* what);

}  // namespace tjmap
