/*
 * Runs one job and puts its pictures into files. Arguments and the output name are checked first,
 * then the effect runs and its pictures gather in `Output`. Files take their places only after the
 * run has succeeded, and warnings come last, from comparing what was given with what the run
 * reports it read.
 */
#include "cli/run_command.h"

#include "cli/output.h"
#include "cli/progress_bar.h"
#include "cli/samples.h"
#include "cli/usage_error.h"
#include "runtime/assets.h"

namespace quorle::cli {
namespace {

template <typename Given>
void warn_of_unread(std::string_view kind, const Given& given, const Names& read,
                    std::ostream& messages) {
  for (const auto& [name, value] : given) {
    if (!read.contains(name))
      messages << "quorle: warning: the " << kind << " \"" << name << "\" was never read\n";
  }
}

void warn(const Job& job, const JobArguments& arguments, JobReport report, std::ostream& messages) {
  // --mask gives a flag and an asset; the asset speaks for both.
  if (!arguments.mask.empty()) report.parameters_asked.insert("userPhotoHasMask");
  warn_of_unread("parameter", job.parameters, report.parameters_asked, messages);
  warn_of_unread("asset", job.assets, report.assets_loaded, messages);
  const std::string mask(mask_asset);
  if (!job.photos.empty() && report.assets_loaded.contains(mask) && !job.assets.contains(mask)) {
    messages << "quorle: warning: no --mask was given, so an oval stood in for \"" << mask
             << "\"\n";
  }
  const std::string landmarks = "points_str";
  // The sample landmarks fit the drawn sample picture, so this matters once photos are given. The
  // samples are looked up without the job's parameters, so that no choice drops them.
  if (!job.photos.empty() && !job.bare && !job.parameters.contains(landmarks) &&
      samples_of(job.effect).parameters.contains(landmarks)) {
    messages << "quorle: warning: no \"" << landmarks
             << "\" was given, so the landmarks of the sample picture's face stood in\n";
  }
  if (report.stored == 0)
    messages << "quorle: " << job.effect << " stored nothing, so no file was written\n";
}

// The job is a copy, so the callback that refers to the local bar goes no further. The bar is
// wiped on return, before warnings are printed, and also if the run throws.
JobReport run_with_bar(Job job, std::ostream& messages, bool terminal) {
  ProgressBar bar(messages);
  if (terminal) job.progress = [&](double done) { bar.show(done); };
  return run_job(job);
}

}  // namespace

void run_command(const std::string& effect, const JobArguments& arguments,
                 const std::string& output_name, std::ostream& messages, bool terminal) {
  Job job = job_from(effect, arguments);
  Output output(output_name);
  const auto photos = std::ssize(job.photos);
  if (photos > 1 && !output.numbered())
    throw UsageError("several photos need %d or %04d in the output's name");
  job.store = [&](const cv::Mat& picture) { output.store(picture); };

  const JobReport report = run_with_bar(job, messages, terminal);
  // Thrown before `commit`, so the pending files are removed: three photos and two stored pictures
  // end here.
  if (photos > 1 && report.stored < photos && effect != "test") {
    throw Error(concat(effect, ": it was given ", photos, " photos but stored ", report.stored,
                       "; run it on one photo at a time"));
  }
  output.commit();
  warn(job, arguments, report, messages);
}

}  // namespace quorle::cli
