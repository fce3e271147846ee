#pragma once
// A scoped temporary directory for tests, with small helpers to write fixtures, read
// results back and run the tjmap binary inside it as a user would.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tjmap::test {

/// What a run of tjmap left on its two streams and its exit status.
struct run_result {
  std::string out;
  std::string err;
  int status = -1;
};

class scratch_dir {
 public:
  scratch_dir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tjmap-test-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
  }
  ~scratch_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  /// Writes content to the file name inside the directory, replacing it.
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  /// The whole content of the file name inside the directory.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  /// Runs the tjmap binary with no arguments in this directory, its standard output
  /// and error sent to the files given; returns its exit status (-1 if it did not exit).
  int run_tjmap_into(const std::string& out, const std::string& err) const {
    const std::string cmd = "cd '" + path_.string() + "' && '" TJMAP_BINARY "' >'" + out + "' 2>'" +
                            err + "' </dev/null";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  /// Runs the tjmap binary with no arguments in this directory.
  run_result run_tjmap() const {
    const std::string out = file(".stdout"), err = file(".stderr");
    run_result r;
    r.status = run_tjmap_into(out, err);
    r.out = read(".stdout");
    r.err = read(".stderr");
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tjmap::test
