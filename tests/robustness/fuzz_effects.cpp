// A libFuzzer target that varies the entry, its parameters, the picture and the assets together.
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <fuzzer/FuzzedDataProvider.h>
#include <opencv2/core.hpp>

#include "cli/samples.h"
#include "cli/stand_ins/sample_picture.h"
#include "fx.h"
#include "host/blend.h"
#include "robustness/verdict.h"

namespace quorle::testing {
namespace {

// An entry's job at its samples, and the names that it reads.
struct Subject {
  cli::Job job;
  std::vector<std::string> parameters;
  std::vector<std::string> assets;
};

// Runs the entry once at its samples and keeps what that run asked for; later calls return the
// kept subject at once. The map's nodes stay in place as it grows, so a reference handed out
// earlier stays good.
const Subject& subject_for(const Entry& entry) {
  static std::map<const Entry*, Subject> known;
  const auto [found, is_new] = known.try_emplace(&entry);
  Subject& subject = found->second;
  if (!is_new) return subject;

  cli::Job& job = subject.job;
  job.effect = entry.name;
  job.photos = {cli::in_memory(cli::sample_picture({48, 36}))};
  job.parameters = cli::samples_of(entry.name).parameters;
  if (entry.template_sizes != nullptr) job.parameters["output_resolution"] = "smallest";
  cli::JobReport report = cli::run_job(job);
  // The run reports just the names that it came to read, so the names with a sample are added to
  // them.
  for (const auto& sample : job.parameters) report.parameters_asked.insert(sample.first);
  report.parameters_asked.insert("split_overlap");
  // With this name out of the list, any_job cannot change it, and an entry with a template stays
  // at "smallest".
  report.parameters_asked.erase("output_resolution");
  report.assets_loaded.insert("userPhotoMask");
  subject.parameters.assign(report.parameters_asked.begin(), report.parameters_asked.end());
  subject.assets.assign(report.assets_loaded.begin(), report.assets_loaded.end());
  // Artwork is drawn once. What has the photo's size was made from it, and must follow it.
  for (const auto& [name, pixels] : report.stand_ins) {
    if (pixels.size() != cv::Size(48, 36)) job.assets[name] = cli::in_memory(pixels);
  }
  return subject;
}

cv::Mat any_picture(FuzzedDataProvider& data) {
  const cv::Size size(data.ConsumeIntegralInRange(1, 72), data.ConsumeIntegralInRange(1, 72));
  if (data.ConsumeBool()) return cli::sample_picture(size);
  cv::Mat pixels(size, data.PickValueInArray({CV_8UC3, CV_8UC1, CV_8UC4}));
  const int darkest = data.ConsumeIntegral<std::uint8_t>();
  // The upper bound of a uniform fill is exclusive, hence the + 1: with darkest at 200 and 200
  // drawn again, the range is 200 to 201 and the picture is flat; at 255 it is still not empty.
  cv::RNG(data.ConsumeIntegral<std::uint8_t>())
      .fill(pixels, cv::RNG::UNIFORM, darkest, data.ConsumeIntegralInRange(darkest, 255) + 1);
  return pixels;
}

// Counts of thousands are left out: they are merely slow, and would hide real faults behind
// timeouts.
Value any_value(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 5)) {
    case 0: return static_cast<double>(data.ConsumeIntegralInRange(-2, 5));
    // A signed byte over 32 gives -4 to 3.96875 in steps of 1/32, so fractions and small negatives
    // turn up often.
    case 1: return data.ConsumeIntegral<std::int8_t>() / 32.0;
    case 2: return static_cast<double>(data.ConsumeIntegralInRange(-20, 260));
    case 3:
      return data.PickValueInArray({1e-300, 1e-9, 1e-3, 3e6, -3e6, 3e9, -3e9, 1e39, 1.7e308,
                                    -1.7e308, HUGE_VAL, std::nan("")});
    case 4:
      return std::string(
          blend_mode_names[data.ConsumeIntegralInRange<std::size_t>(0, blend_mode_names.size() - 1)]
              .first);
    default: return data.ConsumeRandomLengthString(24);
  }
}

// Returns a reference into the items, which must outlive it. There must be at least one item,
// because the upper bound is size() - 1; subject_for sees to that by inserting a name into each of
// its lists.
template <typename Items>
const auto& any_of(const Items& items, FuzzedDataProvider& data) {
  return items[data.ConsumeIntegralInRange<std::size_t>(0, items.size() - 1)];
}

// Starts from a copy of the subject's job, so that no input alters what the next one begins with.
cli::Job any_job(FuzzedDataProvider& data) {
  static const auto entries = fx().callable();
  const Subject& subject = subject_for(*any_of(entries, data));
  cli::Job job = subject.job;
  job.photos = {cli::in_memory(any_picture(data))};
  if (data.ConsumeBool())
    job.assets[any_of(subject.assets, data)] = cli::in_memory(any_picture(data));
  if (data.ConsumeBool()) job.withheld.insert(any_of(host::optional_names, data).second);
  // Stops when the bytes run out: from then on the provider returns the lowest value of each
  // range, and further rounds would just set the first parameter to the same value again. A name
  // drawn twice keeps its last value.
  for (int changes = 0; changes < 6 && data.remaining_bytes() > 0; ++changes) {
    const std::string& name = any_of(subject.parameters, data);
    job.parameters[name] = name == "frames" ? 2.0 : any_value(data);
  }
  return job;
}

}  // namespace
}  // namespace quorle::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  cv::setNumThreads(1);
  FuzzedDataProvider data(bytes, size);
  const quorle::cli::Job job = quorle::testing::any_job(data);
  // Printed before the run, so that the case is known even if the process dies in it.
  if (std::getenv("QUORLE_FUZZ_TRACE") != nullptr) {
    std::cerr << job.effect << " on " << job.photos[0]().size();
    for (const auto& [name, value] : job.parameters)
      std::cerr << " -p " << name << '=' << quorle::to_text(value);
    std::cerr << '\n';
  }
  // A refusal with a clear error is a good end, and only a complaint aborts, which makes libFuzzer
  // keep the input. judge catches nothing but Error, so another exception ends the process too.
  const quorle::testing::Verdict verdict = quorle::testing::judge(job);
  if (verdict.complaint.empty()) return 0;
  std::cerr << verdict.complaint << '\n';
  std::abort();
}
