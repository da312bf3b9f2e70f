// One run of an effect with the command in the application's place.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "opencv_host/session.h"
#include "runtime/run.h"

namespace quorle::cli {

// Gives a picture when it is needed, so that a file is read no sooner.
using PictureSource = std::function<cv::Mat()>;

inline PictureSource in_memory(const cv::Mat& picture) {
  return [picture] { return picture; };
}

struct Job {
  std::string effect;
  // The frames of one video. With none, the drawn sample picture is the photo.
  std::vector<PictureSource> photos;
  // These win over the samples and the stand-ins.
  Parameters parameters;
  std::map<std::string, PictureSource> assets;
  // No samples and no stand-ins.
  bool bare = false;
  std::set<host::Optional> withheld;
  std::int64_t pixel_budget = opencv_host::default_pixel_budget;
  std::function<void(const cv::Mat& picture)> store;
  std::function<void(double done)> progress;
};

struct JobReport {
  int stored = 0;
  int unclosed_scopes = 0;
  Names parameters_asked;
  Names assets_loaded;
  // The stand-ins that were drawn and hold for every frame.
  std::map<std::string, cv::Mat> stand_ins;
};

JobReport run_job(const Job& job);

}  // namespace quorle::cli
