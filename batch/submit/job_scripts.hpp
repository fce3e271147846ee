#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tjmap::submit {

/// text as one word of a POSIX shell: in apostrophes, an apostrophe inside as '\''.
std::string shell_word(std::string_view text);

/// text as a Slurm file name pattern that means text itself ("%" doubled).
std::string slurm_literal(std::string_view text);

/// The script of every array task: changes into its own task folder (failing when it
/// cannot), runs tjmap there with its console and messages in files, then records
/// tjmap's exit status, whole, as the last thing it does.
std::string task_script(const std::filesystem::path& work, const std::filesystem::path& tjmap);

/// The script of the commit job: tjmap-submit --commit on the working folder.
std::string commit_script(const std::filesystem::path& work,
                          const std::filesystem::path& tjmap_submit);

}  // namespace tjmap::submit
