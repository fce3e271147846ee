#pragma once
// Raw file input and output: one owner per open descriptor, read and write loops that
// retry after a signal, the buffer size every file goes through, and the one message of a
// failed file operation, "PATH: WHAT: REASON".

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

/// Opens a map at path for reading, as open_for_reading does, without waiting on a FIFO:
/// a name that is neither a regular file nor a directory (a FIFO, a device) would be read
/// for ever or never, and is refused, "PATH: cannot read: not a plain file".
owned_fd open_map_for_reading(const std::string& path);

/// Opens path for reading when it names a file: nothing when no file of that name exists
/// (a link to nothing counts as none); nothing is ever created. Failure: "PATH: cannot
/// open: REASON" (a directory is refused).
std::optional<owned_fd> open_if_present(const std::string& path);

/// Creates path for writing, or empties the file of that name; failure: "PATH: WHAT: REASON".
owned_fd create_for_writing(const std::string& path, const char* what);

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

/// The one way a file of a run is put in place. Its bytes go to a temporary of its own,
/// renamed over the name by commit() once every byte is written and the file is closed
/// without error; until then what was there is left as it was, and a replacement that
/// goes without a commit (a failure on the way) removes its temporary.
/// - A name that is a symbolic link is followed to its last target (a relative link from
///   the link's folder): the temporary is made beside that target and renamed onto it, so
///   the link stays.
/// - An existing regular file keeps its permission bits, and its owner and group where
///   the process may set them.
/// - A name that is neither a regular file nor a directory (a character device, a FIFO, a
///   socket), directly or through links, is written through in place, in order: no
///   temporary, no rename. A directory fails at the rename, naming it.
/// - The temporary is NAME.partial-XXXXXXXXXXXX, created exclusively under a name of this
///   process's own, so nothing else is ever emptied, reused or in the way. SIGINT and
///   SIGTERM remove every temporary of the process before it ends with the signal's status
///   (unless the program handles those signals itself).
/// Failures are "PATH: WHAT: REASON", PATH the name given.
class replacement_file {
 public:
  /// Opens the file the bytes go to: the temporary, or the name itself when it is written
  /// in place. Failure: "PATH: WHAT: REASON".
  replacement_file(std::string path, const char* what);
  /// The same, but only when the name would be replaced through a temporary: null, and
  /// nothing opened, when it would be written in place.
  static std::unique_ptr<replacement_file> with_temporary(std::string path, const char* what);
  ~replacement_file();
  replacement_file(const replacement_file&) = delete;
  replacement_file& operator=(const replacement_file&) = delete;

  const owned_fd& fd() const { return fd_; }
  /// The name given, which messages name.
  const std::string& path() const { return path_; }
  /// Where the bytes go until commit(): the temporary, or the target written in place.
  const std::string& temporary_path() const { return temporary_; }
  /// True when the bytes go straight to the name (no temporary): they must come in order.
  bool in_place() const { return in_place_; }
  /// The name the temporary is renamed onto: the last target of the name's links.
  const std::string& target_path() const { return target_; }

  /// Closes the file, leaving the rename to commit(); failure "PATH: WHAT_CLOSE: REASON"
  /// (the temporary is then removed when the owner goes).
  void close(const char* what_close);
  /// Closes the file when it is still open and renames the temporary over the name;
  /// failures, "PATH: WHAT_CLOSE: REASON" or "PATH: WHAT_RENAME: REASON", remove the
  /// temporary.
  void commit(const char* what_close, const char* what_rename);
  /// As commit(), but only when nothing is at the target's place: false, the temporary
  /// removed, when something is (a name written in place is there by definition: true).
  bool commit_new(const char* what_close, const char* what_rename);

  /// What the name of every temporary holds after the name it stands for.
  static constexpr const char* suffix = ".partial-";

  /// The names in one folder that may be temporaries, listed once for several files.
  struct folder_listing {
    bool listed = false;
    std::string folder;
    std::vector<std::string> names;
  };

  /// Removes the temporaries beside path's last target that a process ended without
  /// removing (one killed outright). Only while no other process may be writing path:
  /// it would lose its temporary. The folder is listed into listing, once for the files of
  /// one folder.
  static void remove_leftovers(const std::string& path, folder_listing& listing);

 private:
  replacement_file(std::string path, const char* what, bool allow_in_place);

  std::string path_;       // the name given
  std::string target_;     // the name the temporary is renamed onto
  std::string temporary_;  // the temporary, or target_ when in place
  owned_fd fd_;
  int slot_ = -1;  // the temporary's entry among those a signal removes
  bool in_place_ = false;
  bool declined_ = false;  // with_temporary found the name written in place: nothing opened
  bool committed_ = false;
};

/// Puts the finished file at from in place of the name to, as a replacement_file would
/// put its temporary (links followed, the mode of an existing file kept, a device written
/// through); from is gone afterwards. A target on another file system gets a copy through
/// a temporary beside it. Failure: "NAME: WHAT: REASON", NAME the name given for to in
/// messages.
void move_into_place(const std::string& from, const std::string& to, const char* what,
                     const std::string& name);

/// Writes all size bytes of data at byte offset `offset` of the file, leaving the
/// descriptor's own position alone (so threads may share it); failure: "PATH: WHAT: REASON".
void write_all_at(const owned_fd& fd, const char* data, std::size_t size, long long offset,
                  const std::string& path, const char* what);

/// Writes all size bytes of data; failure: "PATH: WHAT: REASON".
void write_all(const owned_fd& fd, const char* data, std::size_t size, const std::string& path,
               const char* what);

}  // namespace tjmap
