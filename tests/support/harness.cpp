/*
 * Runs code under test on pictures in memory, along two paths. A `Workbench` holds a session open
 * so that primitives can be called directly, with `image_of` and `pixels_of` carrying pixels in
 * and out. The other path builds a job, runs it through `cli::run_job` and collects what it
 * stores. Errors pass through that path uncaught, which lets `fails_naming` inspect them.
 */
#include "support/harness.h"

#include "opencv_host/core/call.h"
#include "opencv_host/core/session_state.h"

namespace quorle::testing {

// The callbacks hold `this`, so the bench must stay where it was built. The members they use are
// declared before the session and therefore outlive it. An asset name that was not supplied yields
// an empty picture, and is added to `assets`.
Workbench::Workbench(Parameters parameters, Assets supplied)
    : assets(std::move(supplied)),
      session_(
          {.load = [this](const std::string& name) { return opencv_host::Asset{assets[name]}; },
           .store = [this](const std::string&,
                           const cv::Mat& picture) { stored.push_back(picture); },
           .progress = [this](double done) { progress.push_back(done); }}),
      run_(std::move(parameters)) {}

// Copying a `cv::Mat` shares its pixels, so both directions clone: a primitive cannot alter the
// caller's picture, nor a later one the result.
Image image_of(const cv::Mat& pixels) { return host::Call("image_of").add(pixels.clone()); }
cv::Mat pixels_of(Image image) { return host::Call("pixels_of").read(image).clone(); }

cv::Mat applied(const cv::Mat& pixels,
                const std::function<void(Image source, Image destination)>& primitive) {
  std::optional<opencv_host::Session> own_session;
  // A session is opened only if none is current, and it lasts until the pixels have been read
  // back.
  if (opencv_host::current_session_or_null() == nullptr)
    own_session.emplace(opencv_host::Application());
  const Image image = image_of(pixels);
  primitive(image, image);
  return pixels_of(image);
}

Parameters with(Parameters parameters, const Parameters& more) {
  for (const auto& [name, value] : more) parameters.insert_or_assign(name, value);
  return parameters;
}

cli::Job job_for(const std::string& effect, const cv::Mat& photo, const Parameters& parameters,
                 const Assets& assets) {
  cli::Job job{.effect = effect, .photos = {cli::in_memory(photo)}, .parameters = parameters};
  for (const auto& [name, pixels] : assets) job.assets[name] = cli::in_memory(pixels);
  return job;
}

std::vector<cv::Mat> stored_by(cli::Job job) {
  std::vector<cv::Mat> stored;
  // The job is the function's own copy, so this reference to a local vector does not outlive the
  // call in the caller's job.
  job.store = [&](const cv::Mat& picture) { stored.push_back(picture); };
  cli::run_job(job);
  return stored;
}

cv::Mat render(const std::string& effect, const cv::Mat& photo, const Parameters& parameters,
               const Assets& assets) {
  const auto stored = stored_by(job_for(effect, photo, parameters, assets));
  // A job that stored nothing gives an empty picture, which `alike` rejects.
  return stored.empty() ? cv::Mat() : stored.back().clone();
}

::testing::AssertionResult fails_naming(const std::string& culprit,
                                        const std::function<void()>& work) {
  try {
    work();
  } catch (const Error& failure) {
    if (std::string(failure.what()).find(culprit) != std::string::npos)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << failure.what() << "\" does not name " << culprit;
  }
  // Reached only if the work returned normally; exceptions other than `Error` go on to the test
  // framework.
  return ::testing::AssertionFailure() << "it did not fail, though " << culprit << " is at fault";
}

}  // namespace quorle::testing
