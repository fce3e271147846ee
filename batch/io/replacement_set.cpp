#include "io/replacement_set.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/temporary_names.hpp"
#include "io/temporary_registry.hpp"

namespace tjmap {
namespace {

/// What stood at a name before a commit renamed onto it.
struct kept_file {
  bool existed = false;  // a regular file was there
  std::string aside;     // its second name while the commit lasts
  bool moved = false;    // it was renamed aside rather than linked (no second name there)
};

/// Gives the regular file at target a second name beside it for as long as the commit
/// lasts: a hard link, or where the file system has none, the file renamed aside. Nothing
/// for a name where no regular file is. Failure: "PATH: WHAT: REASON".
kept_file keep_aside(const replacement_file& f, const char* what) {
  kept_file k;
  struct stat st;
  const std::string& target = f.target_path();
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return k;
  k.existed = true;
  for (int attempt = 0;; ++attempt) {
    k.aside = temporary_name(target);
    if (::link(target.c_str(), k.aside.c_str()) == 0) return k;
    if (errno != EEXIST || attempt == 100) break;
  }
  k.aside = temporary_name(target);
  if (::rename(target.c_str(), k.aside.c_str()) != 0) throw_file_failure(f.path(), what, errno);
  k.moved = true;
  return k;
}

/// Puts back what stood at the file's target: renamed says whether the commit's rename
/// onto it was done.
void put_back(const replacement_file& f, const kept_file& k, bool renamed) {
  const std::string& target = f.target_path();
  if (!k.existed) {
    if (renamed) ::unlink(target.c_str());
  } else if (renamed || k.moved) {
    (void)::rename(k.aside.c_str(), target.c_str());
  } else {
    ::unlink(k.aside.c_str());
  }
}

}  // namespace

replacement_set::replacement_set(const std::string& name) : lock_path_(name + ".lock") {
  // The lock is the file of that name, whoever made it: a holder removes it before it lets
  // go, so a lock taken on a file no longer at the name is taken again on the new one. A
  // signal removes it as it removes the temporaries, once it is held.
  remove_temporaries_on_signals();
  for (;;) {
    const int fd = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) break;
    owned_fd lock(fd);
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) break;
    const signal_hold hold;  // held and entered for removal at once
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(lock_path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      lock_slot_ = remember_temporary(lock_path_);
      lock_ = std::move(lock);
      return;
    }
  }
  lock_path_.clear();  // no lock to be had here: the set goes without
}

replacement_set::~replacement_set() {
  members_.clear();  // their temporaries removed
  unlock();
}

void replacement_set::unlock() {
  if (!lock_.is_open()) return;
  ::unlink(lock_path_.c_str());  // while it is held: see the constructor
  forget_temporary(lock_slot_);
  lock_ = owned_fd();
}

replacement_file& replacement_set::add(std::string path, const char* what, const char* what_close,
                                       const char* what_rename) {
  if (lock_.is_open()) replacement_file::remove_leftovers(path, listing_);
  auto file = std::make_unique<replacement_file>(std::move(path), what);
  members_.push_back({std::move(file), what_close, what_rename});
  return *members_.back().file;
}

void replacement_set::commit() {
  for (const member& m : members_) m.file->close(m.what_close);
  {
    const signal_hold hold;
    std::vector<kept_file> kept(members_.size());
    std::size_t done = 0;  // members renamed
    try {
      for (; done < members_.size(); ++done) {
        const member& m = members_[done];
        if (m.file->in_place()) continue;
        kept[done] = keep_aside(*m.file, m.what_rename);
        m.file->commit(m.what_close, m.what_rename);
      }
    } catch (...) {
      for (std::size_t i = 0; i < members_.size() && i <= done; ++i)
        if (!members_[i].file->in_place()) put_back(*members_[i].file, kept[i], i < done);
      throw;
    }
    for (const kept_file& k : kept)
      if (!k.aside.empty()) ::unlink(k.aside.c_str());
  }
  unlock();
}

}  // namespace tjmap
