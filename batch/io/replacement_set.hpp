#pragma once
// The files of one result put in place as one: every file is written to a temporary of
// its own (replacement_file), and commit() puts them all in place, or none of them. Two
// processes that write the same set take turns, and what one killed outright left behind
// is cleared by the next.

#include <memory>
#include <string>
#include <vector>

#include "io/file_io.hpp"

namespace tjmap {

/// A set of replacement files committed together.
/// - commit() closes every file first (a failure there leaves every name as it was), then
///   renames the temporaries over their names one by one, keeping each file it replaces
///   aside (a second name of it) until all are renamed: a rename that fails puts every
///   name renamed before it back as it was (a name that was absent is absent again), and
///   the failure is thrown. Names written in place (a device) cannot be taken back.
/// - SIGINT and SIGTERM that come during the renames wait until they are done (or taken
///   back), then end the process as they would have.
/// - The set is locked by the name given (an advisory lock on NAME.lock beside it, which
///   the set removes when it is done): a second set of that name, in this process or
///   another, waits until the first is done. While it holds the lock, each name added
///   loses the temporaries that a process killed outright left beside it. Where the lock
///   file cannot be made (a folder that cannot be written), the set works without it.
class replacement_set {
 public:
  /// Takes the lock of the set named name, waiting while another holds it.
  explicit replacement_set(const std::string& name);
  /// Without a commit: every temporary removed, every name left as it was.
  ~replacement_set();
  replacement_set(const replacement_set&) = delete;
  replacement_set& operator=(const replacement_set&) = delete;

  /// Adds the file at path, created as replacement_file(path, what) creates it, after the
  /// temporaries left for it are removed; what_close and what_rename name the failures of
  /// commit() for it ("PATH: WHAT: REASON"). Failure: "PATH: WHAT: REASON", and the set
  /// is as it was.
  replacement_file& add(std::string path, const char* what, const char* what_close,
                        const char* what_rename);

  /// Puts every file added in place, or none (see above); the lock is let go after it.
  void commit();

 private:
  struct member {
    std::unique_ptr<replacement_file> file;
    const char* what_close;
    const char* what_rename;
  };
  void unlock();

  std::vector<member> members_;
  replacement_file::folder_listing listing_;  // the folder's names, listed once for the set
  std::string lock_path_;
  owned_fd lock_;
  int lock_slot_ = -1;  // the lock file's entry among the files a signal removes
};

}  // namespace tjmap
