#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "input/run_params.hpp"
#include "submit/chunks.hpp"

namespace tjmap::submit {

/// A series split for a job array. The working folder, private to one submission, lies
/// in the series folder and holds a copy of "input.txt", the plan and one folder per task.
struct series_plan {
  std::filesystem::path series;  ///< the series folder (absolute)
  std::filesystem::path work;    ///< its working folder (absolute)
  std::vector<chunk> chunks;     ///< task k runs chunks[k]
  std::string job_id;            ///< the array job, once submitted
  bool keep = false;             ///< leave the working folder after the commit
};

/// The folder in which task k runs tjmap, and the files it leaves there.
std::filesystem::path task_folder(const std::filesystem::path& work, int k);
inline constexpr const char* task_stdout = "tjmap.stdout";
inline constexpr const char* task_stderr = "tjmap.stderr";
/// Written last by a task, whole (renamed into place): tjmap's exit status.
inline constexpr const char* task_status = "status";

/// The name of the file in work that records the plan, and of the copy of "input.txt".
inline constexpr const char* plan_file = "plan";
inline constexpr const char* input_copy = "input.txt";

/// True when a file name of the series stays inside its folder: relative, no "..".
bool stays_inside(const std::string& name);

/// The first map file, segment file or page name of the plan that leaves the series
/// folder, or "" when there is none.
std::string name_outside(const run_params& params, int nfirst, int nlast);

/// Makes the task folders: each gets "input.txt" with its chunk's range, links to the
/// map and segment files of its chunk that exist, and the folders its names need.
void prepare_tasks(const series_plan& plan, const run_params& params);

/// Writes the plan into plan.work, whole (temporary file and rename).
void write_plan(const series_plan& plan);

/// Reads the plan of the working folder work. Throws io_error when it cannot.
series_plan read_plan(const std::filesystem::path& work);

/// Writes content into the file at path, whole: a temporary file beside it, renamed.
void write_file_whole(const std::filesystem::path& path, const std::string& content);

/// The whole content of a small file ("" when it cannot be read).
std::string read_small_file(const std::filesystem::path& path);

}  // namespace tjmap::submit
