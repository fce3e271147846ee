/*
 * Talks to Slurm through its command line clients. array_command and commit_command only build
 * argument lists; run_sbatch submits one and extracts the job id, which the commit job's
 * dependency, cancel_job and task_state then need. Output of the clients goes through files in the
 * working folder, under fixed names, so calls on one folder must not overlap.
 */
#include "submit/slurm.hpp"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "submit/job_scripts.hpp"
#include "submit/spawn.hpp"
#include "text/words.hpp"

namespace tjmap::submit {
namespace fs = std::filesystem;

namespace {

/// The first line of a command's output, without blanks around it.
std::string first_line(const std::string& text) {
  return std::string(trimmed(std::string_view(text).substr(0, text.find('\n'))));
}

/// Runs a Slurm client with its output in files of work; its first line, or "" when the
/// command failed.
std::string ask(const std::vector<std::string>& command, const fs::path& work) {
  // Both files are shared by all queries, so the answer is read before the next one starts.
  const redirect to{(work / "query.out").string(), (work / "query.err").string()};
  std::string error;
  if (run_program(command, to, error) != 0) return "";
  return first_line(read_small_file(to.out));
}

}  // namespace

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH stands for the current folder.
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    // X_OK also holds for a folder that may be searched, hence the second test.
    if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return true;
  }
  return false;
}

// The plan needs at least one chunk: size() is unsigned, and 0 - 1 would wrap. 3 chunks give
// --array=0-2, the indices of task_folder. The caller's options go before the script, because
// sbatch hands whatever follows the script to it as arguments.
std::vector<std::string> array_command(const series_plan& plan, const fs::path& script, bool wait,
                                       const std::vector<std::string>& sbatch_args) {
  std::vector<std::string> command = {
      "sbatch",
      "--parsable",
      "--job-name=tjmap",
      "--array=0-" + std::to_string(plan.chunks.size() - 1),
      "--chdir=" + plan.work.string(),
      // %a is not expanded in --chdir; the task script changes into its folder itself.
      "--output=" + slurm_literal((plan.work / "task_").string()) + "%a/slurm.out",
  };
  if (wait) command.push_back("--wait");
  command.insert(command.end(), sbatch_args.begin(), sbatch_args.end());
  command.push_back(script.string());
  return command;
}

// plan.job_id must be set by then. afterany starts the commit however the tasks ended, so that
// commit_series can still commit the maps before a failed task and name that task.
std::vector<std::string> commit_command(const series_plan& plan, const fs::path& script,
                                        const std::vector<std::string>& sbatch_args) {
  std::vector<std::string> command = {
      "sbatch",
      "--parsable",
      "--job-name=tjmap-commit",
      "--dependency=afterany:" + plan.job_id,
      "--chdir=" + plan.series.string(),
      "--output=/dev/null",
  };
  command.insert(command.end(), sbatch_args.begin(), sbatch_args.end());
  command.push_back(script.string());
  return command;
}

submission run_sbatch(const std::vector<std::string>& command, const fs::path& work) {
  const redirect to{(work / "sbatch.out").string(), (work / "sbatch.err").string()};
  submission result;
  const int status = run_program(command, to, result.error, true);
  // Any other status is judged by the printed id, not by its value: with --wait sbatch exits with
  // the job's own status, so a nonzero one can belong to a job that was accepted.
  if (status == not_started) return result;
  // --parsable prints "ID" or "ID;CLUSTER" as soon as the job is accepted.
  const std::string line = first_line(read_small_file(to.out));
  // "4711;east" gives "4711"; without a semicolon find returns npos and the whole line is kept.
  const std::string id = line.substr(0, line.find(';'));
  if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos) {
    result.job_id = id;
    return result;
  }
  std::string said = read_small_file(to.err);
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  result.error = "sbatch refused the job (exit status " + std::to_string(status) + ")" +
                 (said.empty() ? "" : ":\n" + said);
  return result;
}

void cancel_job(const std::string& job_id, const fs::path& work) { ask({"scancel", job_id}, work); }

std::string task_state(const std::string& job_id, int k, const fs::path& work) {
  if (job_id.empty()) return "";
  const std::string task = job_id + "_" + std::to_string(k);
  std::string state = ask(
      {"sacct", "--noheader", "--allocations", "--parsable2", "--format=State", "--jobs=" + task},
      work);
  // sacct gives nothing when it fails or has no record of the task, so squeue is asked next; ""
  // remains when neither knows.
  if (state.empty())
    state = ask({"squeue", "--noheader", "--states=all", "--format=%T", "--jobs=" + task}, work);
  return state;
}

}  // namespace tjmap::submit
