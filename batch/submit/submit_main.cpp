// tjmap-submit: runs the tjmap series of the current folder as one Slurm job array and
// commits the result, so that the folder and the console (tjmap.out) are those of one
// tjmap run in it.
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "io/file_io.hpp"
#include "io/exit_status.hpp"
#include "input/run_params.hpp"
#include "submit/chunks.hpp"
#include "submit/commit.hpp"
#include "submit/job_scripts.hpp"
#include "submit/options.hpp"
#include "submit/series_plan.hpp"
#include "submit/slurm.hpp"
#include "submit/spawn.hpp"

#ifndef TJMAP_VERSION
#define TJMAP_VERSION "unknown"
#endif

namespace fs = std::filesystem;
using namespace tjmap;
using namespace tjmap::submit;

namespace {

constexpr const char* console_file = "tjmap.out";
constexpr const char* messages_file = "tjmap.err";
constexpr const char* script_file = "task.sh";
constexpr const char* commit_script_file = "commit.sh";

int fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "tjmap-submit: %s\n", message.c_str());
  return exit_io_error;
}

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

fs::path own_executable() { return fs::read_symlink("/proc/self/exe"); }

/// A run that needs no cluster: tjmap refuses its input, or the range holds no map. tjmap
/// itself runs here, touching no map; its console, held in memory (a few lines), goes to
/// tjmap.out and standard output.
int run_in_place(const fs::path& tjmap) {
  const int held = ::memfd_create("tjmap console", MFD_CLOEXEC);
  if (held < 0) return fail(std::string("cannot hold the console: ") + std::strerror(errno));
  const owned_fd console_fd(held);
  std::string error;
  redirect to;
  to.out_fd = held;
  const int status = run_program({tjmap.string()}, to, error);
  if (status == not_started) return fail(error);
  std::string console;
  char buffer[4096];
  for (std::size_t n, at = 0; (n = read_some_at(console_fd, buffer, sizeof buffer,
                                                static_cast<long long>(at), console_file)) != 0;
       at += n)
    console.append(buffer, n);
  try {
    write_file_whole(console_file, console);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  print(console);
  return status;
}

/// Writes the outcome of a commit: tjmap.out always; the messages on standard error when
/// someone waits for them, else into tjmap.err when there are any.
int finish_commit(const series_plan& plan, const commit_result& result, bool attached) {
  try {
    write_file_whole(plan.series / console_file, result.console);
    if (!attached && !result.diagnostics.empty())
      write_file_whole(plan.series / messages_file, result.diagnostics);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  std::error_code ec;
  if (!plan.keep) fs::remove_all(plan.work, ec);
  if (!attached) return result.status;
  print(result.console);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs(result.diagnostics.c_str(), stderr);
    return fail("standard output: cannot write the console messages");
  }
  std::fputs(result.diagnostics.c_str(), stderr);
  return result.status;
}

commit_result commit(const series_plan& plan) {
  const run_params params = load_runparams((plan.work / input_copy).string());
  return commit_series(plan, params, [&](int k) { return task_state(plan.job_id, k, plan.work); });
}

/// The commit job: the array of the working folder has ended. Nobody reads its standard
/// error, so a failure of the commit itself goes into tjmap.err as well.
int run_commit_job(const std::string& work) {
  try {
    const series_plan plan = read_plan(work);
    return finish_commit(plan, commit(plan), false);
  } catch (const std::exception& e) {
    std::error_code ec;
    const fs::path series = fs::absolute(work, ec).lexically_normal().parent_path();
    try {
      write_file_whole(series / messages_file, std::string("tjmap-submit: ") + e.what() + "\n");
    } catch (const std::exception&) {
    }
    return fail(e.what());
  }
}

void print_dry_run(const series_plan& plan, const fs::path& tjmap, const options& opts) {
  std::printf("%zu task(s) in one array:\n", plan.chunks.size());
  for (std::size_t k = 0; k < plan.chunks.size(); ++k)
    std::printf("  %s\n", describe_task(int(k), plan.chunks[k]).c_str());
  std::printf("\nsbatch command:\n ");
  for (const std::string& word :
       array_command(plan, plan.work / script_file, opts.wait, opts.sbatch_args))
    std::printf(" %s", shell_word(word).c_str());
  std::printf("\n\ntask script:\n%s", task_script(plan.work, tjmap).c_str());
}

int submit_series(const options& opts, const fs::path& tjmap, const run_params& params) {
  series_plan plan;
  plan.series = fs::current_path();
  plan.keep = opts.keep;
  const int nmaps = params.nlast - params.nfirst + 1;
  plan.chunks =
      split_range(params.nfirst, params.nlast, opts.tasks ? opts.tasks : default_tasks(nmaps));
  if (const std::string name = name_outside(params, params.nfirst, params.nlast); !name.empty())
    return fail(name + ": a file outside the series folder; the tasks cannot share it");
  if (opts.dry_run) {
    plan.work = plan.series / ".tjmap-submit-XXXXXX";
    print_dry_run(plan, tjmap, opts);
    return exit_done;
  }
  if (!on_path("sbatch")) return fail("sbatch is not on PATH: submitting needs Slurm's client");

  catch_interruptions();
  std::string templ = (plan.series / ".tjmap-submit-XXXXXX").string();
  if (!::mkdtemp(templ.data())) return fail(templ + ": cannot create the working folder");
  plan.work = templ;
  std::error_code ec;
  try {
    prepare_tasks(plan, params);
    fs::copy_file(plan.series / input_file_name, plan.work / input_copy);
    write_file_whole(plan.work / script_file, task_script(plan.work, tjmap));
    write_plan(plan);
  } catch (const std::exception& e) {
    fs::remove_all(plan.work, ec);
    return fail(e.what());
  }

  if (interrupted()) {
    fs::remove_all(plan.work, ec);
    return fail("interrupted before anything was submitted");
  }
  const submission array = run_sbatch(
      array_command(plan, plan.work / script_file, opts.wait, opts.sbatch_args), plan.work);
  if (array.job_id.empty()) {
    fs::remove_all(plan.work, ec);
    return fail(array.error);
  }
  plan.job_id = array.job_id;
  if (interrupted()) {
    // Stopped while waiting: the array goes too, and nothing of it is committed.
    cancel_job(plan.job_id, plan.work);
    fs::remove_all(plan.work, ec);
    return fail("interrupted; the array job " + plan.job_id + " was cancelled");
  }
  if (opts.wait) {
    try {
      return finish_commit(plan, commit(plan), true);
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }

  try {
    write_plan(plan);
    write_file_whole(plan.work / commit_script_file, commit_script(plan.work, own_executable()));
  } catch (const std::exception& e) {
    cancel_job(plan.job_id, plan.work);
    fs::remove_all(plan.work, ec);
    return fail(e.what());
  }
  const submission committer =
      run_sbatch(commit_command(plan, plan.work / commit_script_file, opts.sbatch_args), plan.work);
  if (committer.job_id.empty()) {
    cancel_job(plan.job_id, plan.work);
    fs::remove_all(plan.work, ec);
    return fail(committer.error + "\n(the array job " + plan.job_id + " was cancelled)");
  }
  std::printf("array job %s: %zu task(s), maps %03d to %03d\n", plan.job_id.c_str(),
              plan.chunks.size(), params.nfirst, params.nlast);
  std::printf("commit job %s: writes %s when the array has ended\n", committer.job_id.c_str(),
              console_file);
  return exit_done;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto opts = parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!opts) return fail(error + " (see --help)");
  if (opts->help) {
    print(usage_text);
    return exit_done;
  }
  if (opts->version) {
    print("tjmap-submit " TJMAP_VERSION "\n");
    return exit_done;
  }
  if (!opts->commit.empty()) return run_commit_job(opts->commit);

  const fs::path tjmap = own_executable().parent_path() / "tjmap";
  if (::access(tjmap.c_str(), X_OK) != 0) return fail(tjmap.string() + ": tjmap is not there");

  // tjmap's own reading and checks of input.txt decide whether there is anything to
  // submit; when they refuse it, or no map is in the range, tjmap runs here and says so.
  bool in_place = false;
  run_params params;
  try {
    params = load_runparams();
    in_place = check_runparams(params).has_value() || params.nfirst > params.nlast;
  } catch (const std::exception&) {
    in_place = true;
  }
  if (in_place && opts->dry_run) {
    std::printf("nothing to submit: tjmap refuses input.txt or its range holds no map\n");
    return exit_done;
  }
  if (in_place) return run_in_place(tjmap);
  try {
    return submit_series(*opts, tjmap, params);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
