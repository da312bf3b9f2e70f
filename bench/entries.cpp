// Every entry at its sample values, with its stand-in assets drawn beforehand, styling a short
// video the way an application would: one run, one frame after another. The first frame also pays
// for what is set up once, so a frame's cost is taken from those after it.
#include <chrono>

#include "cli/job.h"
#include "cli/samples.h"
#include "fx.h"
#include "suite.h"

namespace quorle::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The seconds from the end of the first frame to the end of the last, shared out among the frames
// after the first. An entry may store several pictures a frame; one that stores fewer than a
// picture a frame is timed whole, per picture.
double seconds_per_frame(const std::vector<Clock::time_point>& stored, Clock::time_point start,
                         std::size_t frames) {
  const std::size_t count = stored.size();
  if (frames > 1 && count >= frames && count % frames == 0) {
    const Clock::time_point first_frame = stored[(count / frames) - 1];
    return std::chrono::duration<double>(stored.back() - first_frame).count() /
           static_cast<double>(frames - 1);
  }
  const double whole = std::chrono::duration<double>(Clock::now() - start).count();
  return whole / static_cast<double>(std::max<std::size_t>(count, 1));
}

Work prepare(const Entry& entry, const std::vector<cv::Mat>& frames) {
  cli::Job job{.effect = std::string(entry.name),
               .photos = {cli::in_memory(frames.front())},
               .parameters = cli::samples_of(entry.name).parameters};
  if (entry.template_sizes != nullptr) job.parameters["output_resolution"] = "hd";
  for (const auto& [name, pixels] : cli::run_job(job).stand_ins)
    job.assets[name] = cli::in_memory(pixels);
  job.bare = true;
  job.photos.clear();
  for (const cv::Mat& frame : frames) job.photos.push_back(cli::in_memory(frame));
  return [job, frames = frames.size()]() mutable {
    std::vector<Clock::time_point> stored;
    job.store = [&stored](const cv::Mat&) { stored.push_back(Clock::now()); };
    const Clock::time_point start = Clock::now();
    cli::run_job(job);
    return seconds_per_frame(stored, start, frames);
  };
}

}  // namespace

void add_entries(const std::vector<cv::Mat>& frames) {
  for (const Entry* entry : fx().callable()) {
    add(concat("entry/", entry->name), unit, [=] { return prepare(*entry, frames); });
  }
}

void add_growth(const std::vector<cv::Mat>& larger_frames) {
  for (const Entry* entry : fx().callable()) {
    add(concat("growth/", entry->name), concat("entry/", entry->name),
        [=] { return prepare(*entry, larger_frames); });
  }
}

}  // namespace quorle::bench
