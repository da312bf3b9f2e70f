// Every entry at its sample values, with its stand-in assets drawn beforehand.
#include "cli/job.h"
#include "cli/samples.h"
#include "fx.h"
#include "suite.h"

namespace quorle::bench {
namespace {

Work prepare(const Entry& entry, const cv::Mat& picture) {
  cli::Job job{.effect = std::string(entry.name),
               .photos = {cli::in_memory(picture)},
               .parameters = cli::samples_of(entry.name).parameters};
  if (entry.template_sizes != nullptr) job.parameters["output_resolution"] = "hd";
  for (const auto& [name, pixels] : cli::run_job(job).stand_ins)
    job.assets[name] = cli::in_memory(pixels);
  job.bare = true;
  return [job] { return cli::run_job(job).stored; };
}

}  // namespace

void add_entries(const cv::Mat& picture) {
  for (const Entry* entry : fx().callable()) {
    add(concat("entry/", entry->name), unit, [=] { return prepare(*entry, picture); });
  }
}

void add_growth(const cv::Mat& larger_picture) {
  for (const Entry* entry : fx().callable()) {
    add(concat("growth/", entry->name), concat("entry/", entry->name),
        [=] { return prepare(*entry, larger_picture); });
  }
}

}  // namespace quorle::bench
