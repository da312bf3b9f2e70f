// Scope guards for progress and for temporary images.
#pragma once

#include <exception>

#include "host/image.h"
#include "host/run.h"

namespace quorle {

// A progress scope worth `share` of the enclosing one.
class Stage {
 public:
  explicit Stage(double share) { host::begin_progress(share); }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Work that failed is not reported as done. That also lets a progress callback throw to cancel.
  ~Stage() noexcept(false) {
    if (std::uncaught_exceptions() == exceptions_) host::end_progress();
  }

  // Ends this stage and begins the one that follows it.
  void next(double share) const {
    host::end_progress();
    host::begin_progress(share);
  }

 private:
  int exceptions_ = std::uncaught_exceptions();
};

inline void empty_stage(double share) { const Stage stage(share); }

// Releases every image that was made while it lived.
class ImageScope {
 public:
  ImageScope() = default;
  ImageScope(const ImageScope&) = delete;
  ImageScope& operator=(const ImageScope&) = delete;
  ~ImageScope() { host::del_images_from(first_); }

 private:
  Image first_ = host::next_image();
};

// Runs `step` that many times, each in an equal share of the enclosing stage.
template <typename Step>
void repeat(int times, const Step& step) {
  for (int done = 0; done < times; ++done) {
    const Stage stage(1.0 / times);
    step();
  }
}

}  // namespace quorle
