#include "submit/commit.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <optional>

#include "io/file_io.hpp"
#include "io/io_error.hpp"
#include "input/file_names.hpp"
#include "io/exit_status.hpp"
#include "submit/joined_messages.hpp"

namespace tjmap::submit {
namespace fs = std::filesystem;

namespace {

constexpr int banner_lines = 6;
constexpr std::string_view program_complete = "Program complete\n";
constexpr int exit_overflow = 3;  // a page had a field that overflowed; the run went on

/// tjmap's exit status as its task recorded it, or nothing when the task left none.
std::optional<int> read_status(const fs::path& task) {
  const std::string text = read_small_file(task / task_status);
  int status = -1;
  const char* end = text.data() + text.size();
  if (!text.empty() && text.back() == '\n') --end;
  auto [ptr, ec] = std::from_chars(text.data(), end, status);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return status;
}

/// Length of the banner at the top of a task's console (0 when it is shorter).
std::size_t banner_length(const std::string& console) {
  std::size_t at = 0;
  for (int i = 0; i < banner_lines; ++i) {
    const std::size_t nl = console.find('\n', at);
    if (nl == std::string::npos) return 0;
    at = nl + 1;
  }
  return at;
}

/// A regular file, not a link: in a task folder, something tjmap made there.
bool made_by_tjmap(const fs::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// Moves map n's page from the task folder into the series (tjmap writes nothing else).
void commit_map(const series_plan& plan, const fs::path& task, int n, const run_params& params) {
  const map_files files = name_map_files(n, params);
  if (!made_by_tjmap(task / files.psfile)) return;
  // A page name of the series that is a link keeps it, a device is written through.
  move_into_place((task / files.psfile).string(), (plan.series / files.psfile).string(),
                  "cannot move the page into place", files.psfile);
}

}  // namespace

commit_result commit_series(const series_plan& plan, const run_params& params,
                            const task_state_lookup& state_of) {
  commit_result result;
  // The banner is the same in every task; take it from the first that printed one, so
  // that even a series whose first task failed shows it.
  for (std::size_t k = 0; k < plan.chunks.size() && result.console.empty(); ++k) {
    const std::string out = read_small_file(task_folder(plan.work, int(k)) / task_stdout);
    result.console = out.substr(0, banner_length(out));
  }
  bool overflow = false;
  // tjmap's messages of the tasks committed, joined as one run gives them; then the
  // commit's own.
  std::string messages;
  auto with_messages = [&](commit_result& r, const std::string& own = "") -> commit_result& {
    r.diagnostics = joined_messages(messages) + own;
    return r;
  };
  for (std::size_t k = 0; k < plan.chunks.size(); ++k) {
    const fs::path task = task_folder(plan.work, int(k));
    const std::optional<int> status = read_status(task);
    if (!status || *status < exit_done || *status > exit_overflow) {
      std::string why = " ended without a result";
      if (status) {
        why = " ended with status " + std::to_string(*status);
      } else if (const std::string state = state_of(int(k)); !state.empty()) {
        why += " (Slurm state " + state + ")";
      }
      result.status = exit_io_error;
      return with_messages(result, "tjmap-submit: " + describe_task(int(k), plan.chunks[k]) +
                                       why + "; the maps before it are committed\n");
    }
    const std::string out = read_small_file(task / task_stdout);
    std::string body = out.substr(banner_length(out));
    const bool finished = *status == exit_done || *status == exit_overflow;
    if (finished && body.ends_with(program_complete))
      body.resize(body.size() - program_complete.size());
    try {
      for (int n = plan.chunks[k].first; n <= plan.chunks[k].last; ++n)
        commit_map(plan, task, n, params);
    } catch (const io_error& e) {
      messages += read_small_file(task / task_stderr);
      result.status = exit_io_error;
      return with_messages(result, std::string("tjmap-submit: ") + e.what() + "\n");
    }
    result.console += body;
    messages += read_small_file(task / task_stderr);
    if (!finished) {
      result.status = *status;
      return with_messages(result);
    }
    overflow = overflow || *status == exit_overflow;
  }
  result.console += program_complete;
  result.status = overflow ? exit_overflow : exit_done;
  return with_messages(result);
}

}  // namespace tjmap::submit
