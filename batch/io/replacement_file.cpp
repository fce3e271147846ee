#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "io/temporary_names.hpp"
#include "io/temporary_registry.hpp"

namespace tjmap {
namespace {

static_assert(std::string_view(replacement_file::suffix) == temporary_suffix);

/// What a name stands for once its links are followed.
struct target {
  std::string path;  // the last target: the name itself when it is no link
  enum class kind { absent, regular, directory, other } what = kind::absent;
  struct stat st = {};
};

/// Follows the links of path to the name they end at (relative links read from the
/// link's folder). A name that cannot be looked at is taken as absent: creating the
/// temporary beside it then fails with the reason.
target resolve(const std::string& path) {
  target t;
  t.path = path;
  for (int hops = 0; hops <= 40; ++hops) {
    if (::lstat(t.path.c_str(), &t.st) != 0) return t;
    if (!S_ISLNK(t.st.st_mode)) {
      t.what = S_ISREG(t.st.st_mode)   ? target::kind::regular
               : S_ISDIR(t.st.st_mode) ? target::kind::directory
                                       : target::kind::other;
      return t;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(t.path.c_str(), link, sizeof link);
    if (n <= 0 || std::size_t(n) >= sizeof link) return t;
    std::string next(link, std::size_t(n));
    if (next.front() != '/') {
      const std::size_t slash = t.path.rfind('/');
      if (slash != std::string::npos) next.insert(0, t.path, 0, slash + 1);
    }
    t.path = std::move(next);
  }
  t.what = target::kind::other;  // a loop of links: opening it fails with ELOOP
  t.path = path;
  return t;
}

/// Creates a temporary beside the target, named after it; its descriptor and name.
int create_beside(const std::string& target_path, std::string& name, int& slot) {
  for (int attempt = 0;; ++attempt) {
    name = temporary_name(target_path);
    const int fd = create_temporary(name, slot);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

/// Gives the new file of fd the owner, group and permission bits of the existing file
/// st describes, as far as the process may; the owner first, since a change of owner
/// clears the set-id bits.
void keep_mode(int fd, const struct stat& st) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return;
  if (now.st_uid != st.st_uid || now.st_gid != st.st_gid) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 && now.st_gid != st.st_gid)
      (void)::fchown(fd, uid_t(-1), st.st_gid);  // the group alone, when it is one of ours
  }
  (void)::fchmod(fd, st.st_mode & 07777);
}

/// A stream connected to the local socket at path, for writing; -1 with errno set.
int connect_to(const std::string& path) {
  sockaddr_un at = {};
  at.sun_family = AF_UNIX;
  if (path.size() >= sizeof at.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  path.copy(at.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

replacement_file::replacement_file(std::string path, const char* what)
    : replacement_file(std::move(path), what, true) {}

std::unique_ptr<replacement_file> replacement_file::with_temporary(std::string path,
                                                                   const char* what) {
  std::unique_ptr<replacement_file> file(new replacement_file(std::move(path), what, false));
  if (file->declined_) file.reset();
  return file;
}

replacement_file::replacement_file(std::string path, const char* what, bool allow_in_place)
    : path_(std::move(path)) {
  const target t = resolve(path_);
  target_ = t.path;
  if (t.what == target::kind::other) {
    if (!allow_in_place) {
      declined_ = true;
      return;
    }
    // Written through, as a program writing to the name directly would: no temporary.
    in_place_ = true;
    temporary_ = target_;
    const int fd =
        S_ISSOCK(t.st.st_mode) ? connect_to(target_) : ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw_file_failure(path_, what, errno);
    fd_ = owned_fd(fd);
    return;
  }
  const int fd = create_beside(target_, temporary_, slot_);
  if (fd < 0) throw_file_failure(path_, what, errno);
  fd_ = owned_fd(fd);
  if (t.what == target::kind::regular) keep_mode(fd, t.st);
}

replacement_file::~replacement_file() {
  if (committed_ || declined_ || in_place_) return;
  fd_ = owned_fd();  // closed before it is removed
  ::unlink(temporary_.c_str());
  forget_temporary(slot_);
}

void replacement_file::close(const char* what_close) {
  if (!fd_.is_open()) return;
  fd_.close(path_, what_close);  // a failure leaves the destructor to remove it
}

void replacement_file::commit(const char* what_close, const char* what_rename) {
  close(what_close);
  if (in_place_) {
    committed_ = true;
    return;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw_file_failure(path_, what_rename, errno);
  committed_ = true;
  forget_temporary(slot_);
}

bool replacement_file::commit_new(const char* what_close, const char* what_rename) {
  close(what_close);
  if (in_place_) {
    committed_ = true;
    return true;
  }
  // Atomically, where the file system can; else a hard link, which also never replaces.
  int done = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
  if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
    done = ::link(temporary_.c_str(), target_.c_str());
    if (done == 0) {
      ::unlink(temporary_.c_str());
    }
  }
  if (done != 0) {
    if (errno == EEXIST) return false;  // the destructor removes the temporary
    throw_file_failure(path_, what_rename, errno);
  }
  committed_ = true;
  forget_temporary(slot_);
  return true;
}

void replacement_file::remove_leftovers(const std::string& path, folder_listing& listing) {
  const target t = resolve(path);
  const std::size_t slash = t.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : t.path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? t.path : t.path.substr(slash + 1);
  if (!listing.listed || listing.folder != folder) {
    listing = folder_listing{true, folder, {}};
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;  // nothing can be created there either: the creation tells why
    while (const dirent* e = ::readdir(dir))
      if (std::string_view(e->d_name).find(temporary_suffix) != std::string_view::npos)
        listing.names.push_back(e->d_name);
    ::closedir(dir);
  }
  for (const std::string& name : listing.names)
    if (is_temporary_of(name, base)) (void)::unlink((folder + name).c_str());
}

void move_into_place(const std::string& from, const std::string& to, const char* what,
                     const std::string& name) {
  // Opened first: a mode taken from the target may not let its owner read it again.
  owned_fd in = open_for_reading(from);
  const target t = resolve(to);
  if (t.what != target::kind::other) {
    if (t.what == target::kind::regular) keep_mode(in.get(), t.st);
    if (::rename(from.c_str(), t.path.c_str()) == 0) return;
    if (errno != EXDEV) throw_file_failure(name, what, errno);
  }
  // Another file system, or a name written through: the bytes are copied.
  try {
    replacement_file out(to, what);
    auto buffer = std::make_unique_for_overwrite<char[]>(io_buffer_size);
    for (std::size_t n; (n = read_some(in, buffer.get(), io_buffer_size, from)) != 0;)
      write_all(out.fd(), buffer.get(), n, to, what);
    out.commit(what, what);
  } catch (const io_error& e) {
    // Named as the caller names the file.
    std::string message(e.message());
    if (message.starts_with(to + ": ")) message.replace(0, to.size(), name);
    throw io_error(message);
  }
  ::unlink(from.c_str());
}

}  // namespace tjmap
