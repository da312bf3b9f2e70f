// Running primitives, steps and whole entries on pictures in memory.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/job.h"
#include "support/pictures.h"

namespace quorle::testing {

using Assets = std::map<std::string, cv::Mat>;

// A host session and a run, inside which a test may call primitives and steps.
class Workbench {
 public:
  explicit Workbench(Parameters parameters = {}, Assets supplied = {});

  Assets assets;
  std::vector<cv::Mat> stored;
  std::vector<double> progress;

 private:
  opencv_host::Session session_;
  Run run_;
};

// Into and out of the current session's image store.
Image image_of(const cv::Mat& pixels);
cv::Mat pixels_of(Image image);

// What `primitive(image, image)` makes of the pixels. It needs no Workbench.
cv::Mat applied(const cv::Mat& pixels,
                const std::function<void(Image source, Image destination)>& primitive);

// `parameters`, with `more` added or put in their place.
Parameters with(Parameters parameters, const Parameters& more);

// A job as the command would make it: the entry's samples and stand-ins, except for what is given.
cli::Job job_for(const std::string& effect, const cv::Mat& photo, const Parameters& parameters = {},
                 const Assets& assets = {});

// Every picture that a job stores, and the last one that such a job stores.
std::vector<cv::Mat> stored_by(cli::Job job);
cv::Mat render(const std::string& effect, const cv::Mat& photo, const Parameters& parameters = {},
               const Assets& assets = {});

// Whether `work` throws an `Error` whose message holds `culprit`.
::testing::AssertionResult fails_naming(const std::string& culprit,
                                        const std::function<void()>& work);

}  // namespace quorle::testing
