/*
 * Turns the argument list into an options record in one pass from left to right, and holds the
 * usage text. A bad argument ends the pass with a message and no record. Flags are only recorded:
 * none is acted on here, and combinations are not checked.
 */
#include "submit/options.hpp"

#include <charconv>

namespace tjmap::submit {

// The 8 and the 64 in the text repeat maps_per_task and max_tasks of chunks.hpp by hand, so change
// them together.
const char* const usage_text =
    "Usage: tjmap-submit [OPTIONS] [-- SBATCH-OPTIONS]\n"
    "Runs the tjmap series of the current folder as one Slurm job array and commits the\n"
    "pages in map order, with the console of one tjmap run in tjmap.out.\n"
    "\n"
    "  --wait       wait for the array, commit, print the console and exit with the\n"
    "               status one tjmap run would have had\n"
    "  --tasks N    split the maps into N array tasks (default: one per 8 maps, at most 64)\n"
    "  --keep       keep the working folders (.tjmap-submit-*) after the commit\n"
    "  --dry-run    print the chunks and the job script, submit nothing\n"
    "  --help       print this text\n"
    "  --version    print the version\n"
    "  -- ...       the rest goes to sbatch (partition, account, time limit)\n"
    "\n"
    "Without --wait the array and a commit job that runs after it are submitted and their\n"
    "job ids printed; the commit writes tjmap.out, and tjmap.err when there are messages.\n";

std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error) {
  options opts;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      opts.sbatch_args.assign(args.begin() + long(i) + 1, args.end());
      break;
    }
    if (a == "--wait") {
      opts.wait = true;
    } else if (a == "--keep") {
      opts.keep = true;
    } else if (a == "--dry-run") {
      opts.dry_run = true;
    } else if (a == "--help" || a == "-h") {
      opts.help = true;
    } else if (a == "--version") {
      opts.version = true;
    } else if (a == "--tasks" || a == "--commit") {
      // The next argument is the value whatever it looks like: --tasks --wait ends with the
      // message about '--wait', not with wait set.
      if (i + 1 == args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (a == "--commit") {
        opts.commit = value;
        continue;
      }
      const char* end = value.data() + value.size();
      auto [ptr, ec] = std::from_chars(value.data(), end, opts.tasks);
      // from_chars skips no blanks and takes no plus sign; ptr != end refuses 8x, and a number too
      // large for int is reported in ec.
      if (ec != std::errc() || ptr != end || opts.tasks < 1) {
        error = "--tasks needs a positive whole number, not '" + value + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "' (sbatch options go after --)";
      return std::nullopt;
    }
  }
  return opts;
}

}  // namespace tjmap::submit
