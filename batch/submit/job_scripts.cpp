/*
 * Composes the shell scripts of the array tasks and of the commit job, quoting each path so that
 * the shell reads it as plain text.
 */
#include "submit/job_scripts.hpp"

#include "submit/series_plan.hpp"

namespace tjmap::submit {

std::string shell_word(std::string_view text) {
  std::string word = "'";
  for (char c : text) {
    // Inside apostrophes nothing can be escaped, so the quote is closed, an escaped apostrophe
    // added and the quote reopened.
    if (c == '\'')
      word += "'\\''";
    else
      word += c;
  }
  return word + "'";
}

std::string slurm_literal(std::string_view text) {
  std::string pattern;
  for (char c : text) {
    pattern += c;
    if (c == '%') pattern += '%';
  }
  return pattern;
}

std::string task_script(const std::filesystem::path& work, const std::filesystem::path& tjmap) {
  const std::string status = task_status;
  // The index stays outside the apostrophes so that the shell expands it. Renaming the finished
  // .partial file means a reader finds either no status or a complete one.
  return "#!/bin/sh\n"
         "# One task of a tjmap series: tjmap on the task's chunk of maps, in its own folder.\n"
         "cd " +
         shell_word((work / "task_").string()) + "\"$SLURM_ARRAY_TASK_ID\" || exit 1\n" +
         shell_word(tjmap.string()) + " >" + task_stdout + " 2>" + task_stderr + " </dev/null\n" +
         "status=$?\n"
         "echo \"$status\" >" +
         status + ".partial && mv -f " + status + ".partial " + status +
         "\n"
         "exit \"$status\"\n";
}

std::string commit_script(const std::filesystem::path& work,
                          const std::filesystem::path& tjmap_submit) {
  return "#!/bin/sh\n"
         "# Commits a tjmap series once its array has ended.\n"
         "exec " +
         shell_word(tjmap_submit.string()) + " --commit " + shell_word(work.string()) + "\n";
}

}  // namespace tjmap::submit
