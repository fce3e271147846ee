#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "submit/series_plan.hpp"

namespace tjmap::submit {

/// True when the program name is found, executable, on PATH.
bool on_path(const std::string& name);

/// What a submission gives: the job id, or an error that says why there is none.
struct submission {
  std::string job_id;
  std::string error;
};

/// The sbatch command for the array of plan, its task script at script. With wait,
/// sbatch returns when every task has ended.
std::vector<std::string> array_command(const series_plan& plan, const std::filesystem::path& script,
                                       bool wait, const std::vector<std::string>& sbatch_args);

/// The sbatch command for the commit job, started once the array job_id has ended.
std::vector<std::string> commit_command(const series_plan& plan,
                                        const std::filesystem::path& script,
                                        const std::vector<std::string>& sbatch_args);

/// Runs an sbatch command (its output in files of the working folder) and reads the job
/// id it printed. sbatch's own exit status is not trusted beyond that: with --wait it
/// also tells how the tasks ended, which the commit reads from the tasks themselves.
submission run_sbatch(const std::vector<std::string>& command, const std::filesystem::path& work);

/// Cancels a job; best effort.
void cancel_job(const std::string& job_id, const std::filesystem::path& work);

/// Slurm's state of task k of the array job_id ("CANCELLED", "TIMEOUT"), asked of the
/// accounting (sacct) and else of the controller (squeue); "" when neither knows it.
std::string task_state(const std::string& job_id, int k, const std::filesystem::path& work);

}  // namespace tjmap::submit
