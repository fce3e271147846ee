#pragma once
// The kinds of thing a user may have at the name of a file a program puts in place (a
// page, input.txt): made in a scratch folder before the program runs, and looked at
// afterwards. Targets of links lie in the folder's "elsewhere/"; a FIFO or a socket is read
// by a child into "elsewhere/received".

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_dir.hpp"

namespace tjmap::test {

enum class name_kind {
  plain,           // a regular file of mode 0640
  absent,          // nothing
  link,            // an absolute link to elsewhere/target
  relative_link,   // elsewhere/target, relative to the name's folder
  link_to_link,    // elsewhere/hop, itself a link to "target" beside it
  dangling_link,   // elsewhere/target, which does not exist
  link_to_device,  // /dev/null
  fifo,            // a FIFO, read by a child
  socket,          // a local socket, listened to by a child
  directory,       // a folder: the program fails, naming it
  read_only,       // a link into a folder where nothing may be created: a failure
  leftover,        // a plain name, beside temporaries an earlier run left
};

struct name_case {
  name_kind kind;
  const char* what;
  bool fails;  // the program cannot put the file in place
};

inline const name_case name_cases[] = {
    {name_kind::plain, "plain file", false},
    {name_kind::absent, "absent", false},
    {name_kind::link, "link", false},
    {name_kind::relative_link, "relative link", false},
    {name_kind::link_to_link, "link to a link", false},
    {name_kind::dangling_link, "dangling link", false},
    {name_kind::link_to_device, "link to /dev/null", false},
    {name_kind::fifo, "FIFO read by a child", false},
    {name_kind::socket, "socket listened to by a child", false},
    {name_kind::directory, "directory", true},
    {name_kind::read_only, "read-only folder", true},
    {name_kind::leftover, "leftover temporaries", false},
};

inline constexpr const char* earlier_content = "what was there before\n";

/// A name made as one kind, with what it needs until it is looked at afterwards.
class made_name {
 public:
  made_name(const scratch_dir& dir, std::string name, name_kind kind)
      : dir_(dir), name_(std::move(name)), kind_(kind) {
    namespace fs = std::filesystem;
    fs::create_directory(dir.path() / "elsewhere");
    const fs::path at = dir.path() / name_;
    switch (kind) {
      case name_kind::plain:
      case name_kind::leftover:
        dir.write(name_, earlier_content);
        fs::permissions(at, fs::perms(0640));
        if (kind == name_kind::leftover) {
          dir.write(name_ + ".partial", "left by an earlier run\n");
          dir.write(name_ + ".partial-0123456789ab", "left by an earlier run\n");
        }
        break;
      case name_kind::absent:
        break;
      case name_kind::link:
        dir.write("elsewhere/target", earlier_content);
        fs::create_symlink(dir.path() / "elsewhere/target", at);
        break;
      case name_kind::relative_link:
        dir.write("elsewhere/target", earlier_content);
        fs::create_symlink("elsewhere/target", at);
        break;
      case name_kind::link_to_link:
        dir.write("elsewhere/target", earlier_content);
        fs::create_symlink("target", dir.path() / "elsewhere/hop");
        fs::create_symlink("elsewhere/hop", at);
        break;
      case name_kind::dangling_link:
        fs::create_symlink("elsewhere/target", at);
        break;
      case name_kind::link_to_device:
        fs::create_symlink("/dev/null", at);
        break;
      case name_kind::fifo:
        ::mkfifo(at.c_str(), 0644);
        reader_ = ::fork();
        if (reader_ == 0) {
          const std::string copy =
              "cat '" + at.string() + "' > '" + (dir.path() / "elsewhere/received").string() + "'";
          ::execl("/bin/sh", "sh", "-c", copy.c_str(), static_cast<char*>(nullptr));
          ::_exit(127);
        }
        break;
      case name_kind::socket: {
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        at.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        const std::string received = (dir.path() / "elsewhere/received").string();
        reader_ = ::fork();
        if (reader_ == 0) {  // one connection, copied whole
          const int in = ::accept(listener_, nullptr, nullptr);
          const int out = ::open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          char buffer[65536];
          for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;)
            if (::write(out, buffer, std::size_t(n)) != n) ::_exit(1);
          ::_exit(0);
        }
        break;
      }
      case name_kind::directory:
        fs::create_directory(at);
        break;
      case name_kind::read_only:
        fs::create_directory(dir.path() / "elsewhere/ro");
        if (::geteuid() == 0) {
          // Permissions do not stop root: a read-only file system does.
          const std::string ro = (dir.path() / "elsewhere/ro").string();
          mounted_ =
              std::system(("mount -t tmpfs -o size=64k tmpfs '" + ro + "' 2>/dev/null").c_str()) ==
              0;
          dir.write("elsewhere/ro/target", earlier_content);
          if (mounted_)
            mounted_ = std::system(("mount -o remount,ro '" + ro + "' 2>/dev/null").c_str()) == 0;
        } else {
          dir.write("elsewhere/ro/target", earlier_content);
          fs::permissions(dir.path() / "elsewhere/ro", fs::perms(0555));
        }
        fs::create_symlink("elsewhere/ro/target", at);
        break;
    }
  }
  ~made_name() {
    finish();
    if (mounted_)
      (void)std::system(("umount '" + (dir_.path() / "elsewhere/ro").string() + "'").c_str());
    else if (kind_ == name_kind::read_only)
      std::filesystem::permissions(dir_.path() / "elsewhere/ro", std::filesystem::perms(0755));
  }
  made_name(const made_name&) = delete;
  made_name& operator=(const made_name&) = delete;

  /// False when the case cannot be made here (a read-only file system needs mounting).
  bool usable() const { return kind_ != name_kind::read_only || mounted_ || ::geteuid() != 0; }

  /// Ends the FIFO's reader (after the program has run).
  void finish() {
    if (reader_ <= 0) return;
    // A reader that never met a writer is let go by one that writes nothing.
    const std::string at = (dir_.path() / name_).string();
    if (kind_ == name_kind::fifo) {
      const int fd = ::open(at.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    } else if (::waitpid(reader_, nullptr, WNOHANG) == 0) {
      sockaddr_un addr = {};
      addr.sun_family = AF_UNIX;
      at.copy(addr.sun_path, sizeof addr.sun_path - 1);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
      ::close(fd);
    }
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    int status = 0;
    ::waitpid(reader_, &status, 0);
    reader_ = -1;
  }

  /// What the program left where its bytes go: the name's last target, the device, or
  /// what the FIFO's reader got. Call finish() first.
  std::string content() const {
    switch (kind_) {
      case name_kind::link:
      case name_kind::relative_link:
      case name_kind::link_to_link:
      case name_kind::dangling_link:
        return dir_.read("elsewhere/target");
      case name_kind::read_only:
        return dir_.read("elsewhere/ro/target");
      case name_kind::fifo:
      case name_kind::socket:
        return dir_.read("elsewhere/received");
      case name_kind::link_to_device:
      case name_kind::directory:
        return "";
      default:
        return dir_.read(name_);
    }
  }

  /// What is wrong with the name afterwards: it is no longer of its kind (a link replaced
  /// by a file, a device gone, the mode lost), or a temporary is left in the folder.
  /// Empty when all is well.
  std::string faults() const {
    namespace fs = std::filesystem;
    const fs::path at = dir_.path() / name_;
    std::string wrong;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(at, ec);
    switch (kind_) {
      case name_kind::plain:
      case name_kind::leftover:
        if (!fs::is_regular_file(st))
          wrong += "no longer a regular file; ";
        else if ((st.permissions() & fs::perms::mask) != fs::perms(0640))
          wrong += "mode not kept; ";
        if (kind_ == name_kind::leftover &&
            (dir_.read(name_ + ".partial") != "left by an earlier run\n" ||
             dir_.read(name_ + ".partial-0123456789ab") != "left by an earlier run\n"))
          wrong += "an earlier run's temporary was touched; ";
        break;
      case name_kind::absent:
        if (fs::exists(st) && !fs::is_regular_file(st)) wrong += "not a regular file; ";
        break;
      case name_kind::link:
      case name_kind::relative_link:
      case name_kind::link_to_link:
      case name_kind::dangling_link:
      case name_kind::read_only:
        if (!fs::is_symlink(st)) wrong += "the link is gone; ";
        if (kind_ == name_kind::link_to_link && !fs::is_symlink(dir_.path() / "elsewhere/hop"))
          wrong += "the second link is gone; ";
        break;
      case name_kind::link_to_device:
        if (!fs::is_symlink(st)) wrong += "the link is gone; ";
        if (!fs::is_character_file("/dev/null")) wrong += "/dev/null is no device; ";
        break;
      case name_kind::fifo:
        if (!fs::is_fifo(st)) wrong += "the FIFO is gone; ";
        break;
      case name_kind::socket:
        if (!fs::is_socket(st)) wrong += "the socket is gone; ";
        break;
      case name_kind::directory:
        if (!fs::is_directory(st)) wrong += "the folder is gone; ";
        break;
    }
    for (const auto& e : fs::recursive_directory_iterator(dir_.path(), ec)) {
      const std::string file = e.path().filename().string();
      if (file.find(".partial") != std::string::npos &&
          !(kind_ == name_kind::leftover &&
            (file == name_ + ".partial" || file == name_ + ".partial-0123456789ab")))
        wrong += "a temporary is left: " + file + "; ";
    }
    return wrong;
  }

 private:
  const scratch_dir& dir_;
  std::string name_;
  name_kind kind_;
  pid_t reader_ = -1;
  int listener_ = -1;
  bool mounted_ = false;
};

}  // namespace tjmap::test
