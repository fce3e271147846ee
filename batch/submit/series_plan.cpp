/*
 * Sets up the folders in which the array tasks run tjmap, and keeps the plan on disk.
 * prepare_tasks gives each chunk a folder with its own input, links and mirrored folders;
 * write_plan records the chunks, and read_plan rebuilds them from that record and the working
 * folder's path. Task k belongs to chunks[k] by position alone, so the order of the chunks must
 * survive the round trip.
 */
#include "submit/series_plan.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "input/file_names.hpp"
#include "submit/task_input.hpp"
#include "text/file_text.hpp"

namespace tjmap::submit {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& path, const std::string& what, std::error_code ec) {
  throw io_error(path.string() + ": " + what + ": " + ec.message());
}

/// Creates in task the folders that name's directory part needs, where the series has them,
/// so that tjmap finds in the task folder the folders it would find in the series folder.
void mirror_folders(const series_plan& plan, const fs::path& task, const std::string& name) {
  const fs::path parent = fs::path(name).parent_path();
  std::error_code ec;
  // A plain file name has an empty parent and needs no folder; an error from is_directory counts
  // as not there.
  if (parent.empty() || !fs::is_directory(plan.series / parent, ec)) return;
  fs::create_directories(task / parent, ec);
  if (ec) fail(task / parent, "cannot create the folder", ec);
}

/// Links name in the task folder to the series' file, when that exists; a missing file is
/// left missing, as tjmap finds it in the series.
void link_input(const series_plan& plan, const fs::path& task, const std::string& name) {
  mirror_folders(plan, task, name);
  std::error_code ec;
  if (!fs::exists(plan.series / name, ec)) return;
  // The target is absolute because plan.series is; a relative one would be resolved from the
  // link's own folder, not from the series.
  fs::create_symlink(plan.series / name, task / name, ec);
  if (ec) fail(task / name, "cannot link", ec);
}

}  // namespace

fs::path task_folder(const fs::path& work, int k) { return work / ("task_" + std::to_string(k)); }

bool stays_inside(const std::string& name) {
  const fs::path p(name);
  if (p.is_absolute()) return false;
  // Whole parts are compared, so "a..b" passes, while "x/../y" is refused even though it leads
  // back inside.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string name_outside(const run_params& params, int nfirst, int nlast) {
  for (int n = nfirst; n <= nlast; ++n) {
    const map_files files = name_map_files(n, params);
    for (const std::string* name : {&files.angfile, &files.segfile, &files.psfile})
      if (!stays_inside(*name)) return *name;
  }
  return "";
}

void prepare_tasks(const series_plan& plan, const run_params& params) {
  const fs::path input = plan.series / input_file_name;
  const range_lines at = find_range_lines(input.string());
  for (std::size_t k = 0; k < plan.chunks.size(); ++k) {
    const chunk& c = plan.chunks[k];
    const fs::path task = task_folder(plan.work, int(k));
    std::error_code ec;
    fs::create_directory(task, ec);
    if (ec) fail(task, "cannot create the folder", ec);
    write_task_input(input.string(), (task / input_file_name).string(), at, c.first, c.last);
    for (int n = c.first; n <= c.last; ++n) {
      const map_files files = name_map_files(n, params);
      link_input(plan, task, files.angfile);
      link_input(plan, task, files.segfile);
      // A page is output, so only its folder is made. A link here would make commit_map skip the
      // page, as it moves regular files only.
      mirror_folders(plan, task, files.psfile);
    }
  }
}

void write_file_whole(const fs::path& path, const std::string& content) {
  replacement_file out(path.string(), "cannot create");
  write_all(out.fd(), content.data(), content.size(), out.path(), "cannot write");
  out.commit("cannot write", "cannot move into place");
}

std::string read_small_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open yields no characters, so callers cannot tell a missing file from an
  // empty one.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_plan(const series_plan& plan) {
  std::string text = "keep " + std::to_string(plan.keep ? 1 : 0) + "\n";
  // Left out when there is no id, since read_plan refuses a job line with no word after it.
  if (!plan.job_id.empty()) text += "job " + plan.job_id + "\n";
  for (const chunk& c : plan.chunks)
    text += "task " + std::to_string(c.first) + " " + std::to_string(c.last) + "\n";
  write_file_whole(plan.work / plan_file, text);
}

series_plan read_plan(const fs::path& work) {
  series_plan plan;
  plan.work = fs::absolute(work).lexically_normal();
  // A trailing slash survives normalising: "/s/w/" has no file name, and its parent is "/s/w".
  // Without this step the series would become "/s/w" instead of "/s".
  if (!plan.work.has_filename()) plan.work = plan.work.parent_path();
  plan.series = plan.work.parent_path();
  std::ifstream in(plan.work / plan_file);
  if (!in) throw io_error((plan.work / plan_file).string() + ": cannot open for reading");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "keep") {
      int keep = 0;
      words >> keep;
      plan.keep = keep != 0;
    } else if (key == "job") {
      words >> plan.job_id;
    } else if (key == "task") {
      chunk c;
      words >> c.first >> c.last;
      plan.chunks.push_back(c);
    }
    // Catches a missing or non-numeric field, such as "task 5", and also an empty line, where
    // reading the key fails. A line with an unknown key passes and is ignored.
    if (words.fail())
      throw io_error((plan.work / plan_file).string() + ": unreadable line '" +
                     escaped_text(line) + "'");
  }
  return plan;
}

}  // namespace tjmap::submit
