// How an application meets the OpenCV host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <opencv2/core/mat.hpp>

#include "host/run.h"

namespace quorle::opencv_host {

// Room for a 16-fold canvas of a 12-megapixel photo.
inline constexpr std::int64_t default_pixel_budget = std::int64_t{1} << 28;

// OpenCV's warps address pixels with 16 bits, so no image may be longer than this.
inline constexpr int longest_side = 32766;

struct Asset {
  // 8-bit grey, blue-green-red, or that with alpha; empty when there is no such asset. The host
  // never changes these pixels.
  cv::Mat pixels;
  // An asset is asked for once in a run, or, with this set, anew after each store. "userPhotoSrc"
  // always is.
  bool changes_with_frame = false;
};

// What the application supplies and receives. All calls come on the thread of the run, and an
// exception from one of them fails the run.
struct Application {
  std::function<Asset(const std::string& name)> load;
  // The picture may be kept for as long as needed, but not changed: clone it first.
  std::function<void(const std::string& name, const cv::Mat& picture)> store;
  // A figure from 0 to 1 that never goes back. May be left empty.
  std::function<void(double done)> progress;
  std::set<host::Optional> withheld;
  // The most pixels that any one image may have.
  std::int64_t pixel_budget = default_pixel_budget;
};

struct SessionState;

// Serves the runs on this thread from an application, for as long as it lives.
class Session {
 public:
  explicit Session(Application application);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // How many progress scopes the last run left open.
  int unclosed_scopes() const;

 private:
  std::unique_ptr<SessionState> state_;
  SessionState* outer_;
};

}  // namespace quorle::opencv_host
