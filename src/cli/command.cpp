/*
 * Parses the command line with CLI11 and runs the chosen subcommand. The options write into one
 * Request, and the subcommands' callbacks, which run inside app.parse, read it. Whatever they
 * throw therefore comes out of that same call, where the handlers turn it into a one-line message
 * and an exit status.
 */
#include "cli/command.h"

#include <algorithm>

#include <CLI/CLI.hpp>
#include <opencv2/core/utility.hpp>

#include "cli/describe.h"
#include "cli/run_command.h"
#include "cli/usage_error.h"
#include "host/error.h"

namespace quorle::cli {
namespace {

constexpr int failed_run = 1;
constexpr int bad_usage = 2;

struct Request {
  std::string effect;
  JobArguments job;
  std::string output;
  int threads = 0;
};

// The parser keeps references to the fields of `request`, so it must outlive the parse.
void add_run_options(CLI::App& run, Request& request) {
  // One value each time, so that such an option does not swallow the photos after it.
  const auto repeatable = [&](const char* name, const char* form, auto& values, const char* help) {
    run.add_option(name, values, help)->type_name(form)->allow_extra_args(false);
  };
  JobArguments& job = request.job;
  run.add_option("EFFECT", request.effect, "The effect's name")->required();
  run.add_option("PHOTO", job.photos, "A photo, or the frames of a video; none for a drawn sample");
  run.add_option("-o", request.output, "The result, .png or .jpg; %d or %04d numbers several")
      ->type_name("OUT")
      ->required();
  repeatable("-p", "NAME=VALUE", job.parameters, "A parameter");
  repeatable("-a", "NAME=FILE", job.assets, "An asset");
  repeatable("--assets", "DIR", job.asset_folders, "Every picture in DIR, under its stem");
  run.add_option("--mask", job.mask, "The subject mask, white on the subject")->type_name("FILE");
  run.add_flag("--bare", job.bare, "No sample values and no stand-ins: only what is given");
  repeatable("--without", "PRIMITIVE", job.withheld, "Withhold an optional primitive");
  // The range refuses 0, which leaves 0 in the Request to mean that the option was not given. The
  // empty description keeps the range out of the help.
  run.add_option("--threads", request.threads, "How many cores to use; all by default")
      ->type_name("N")
      ->check(CLI::Range(1, 1024).description(""));
}

// Line breaks become spaces, so that each failure takes one line. The status is passed through for
// the handlers to return directly.
int report(const std::exception& failure, int status, std::ostream& messages) {
  std::string line = failure.what();
  std::ranges::replace(line, '\n', ' ');
  messages << "quorle: " << line << '\n';
  return status;
}

}  // namespace

int command(const std::vector<std::string>& words, std::ostream& out, std::ostream& messages,
            bool terminal) {
  CLI::App app("Runs named image effects on photos and video frames.", "quorle");
  // Allowing no subcommand lets a bare `quorle` get through the parse and reach the help text
  // below, with the status for bad usage.
  app.require_subcommand(0, 1);
  Request request;
  app.add_subcommand("list", "One line for each effect")->callback([&] { list_entries(out); });
  app.add_subcommand("show", "An effect's parameters, sample values and assets")
      ->callback([&] { show_entry(callable_entry(request.effect), out); })
      ->add_option("EFFECT", request.effect, "The effect's name")
      ->required();
  CLI::App& run = *app.add_subcommand("run", "Run an effect");
  add_run_options(run, request);
  run.callback([&] {
    // Asking for 64 threads on a machine with 8 processors sets 8. Without the option OpenCV keeps
    // its own default.
    if (request.threads > 0) cv::setNumThreads(std::min(request.threads, cv::getNumberOfCPUs()));
    run_command(request.effect, request.job, request.output, messages, terminal);
  });

  try {
    // CLI11 takes a vector of words in reverse order, last word first.
    app.parse(std::vector(words.rbegin(), words.rend()));
    // Output may sit in a buffer until now. Without this check, a full disk or a closed pipe could
    // still end in status 0.
    if (!out.flush()) throw Error("cannot write to the standard output");
    if (!app.get_subcommands().empty()) return 0;
    messages << app.help();
    return bad_usage;
  } catch (const CLI::Success& help) {
    // A request for help arrives as an exception too. CLI::Success derives from CLI::ParseError,
    // so it must be caught first or help would count as bad usage.
    return app.exit(help, out, messages);
  } catch (const CLI::ParseError& failure) {
    return report(failure, bad_usage, messages);
  } catch (const UsageError& failure) {
    return report(failure, bad_usage, messages);
  } catch (const std::exception& failure) {
    // Last, because the broader type would otherwise take the usage errors and give them the
    // status of a failed run.
    return report(failure, failed_run, messages);
  }
}

}  // namespace quorle::cli
