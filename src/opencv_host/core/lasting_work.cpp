#include "opencv_host/core/lasting_work.h"

#include <algorithm>

#include "opencv_host/core/session_state.h"

namespace quorle::host {
namespace {

bool same_pixels(const cv::Mat& a, const cv::Mat& b) {
  return a.u == b.u && a.data == b.data && a.size == b.size && a.type() == b.type() &&
         a.step == b.step;
}

// Whether the pixels are those of an asset that is not asked for anew with each frame. While
// the run holds them, nobody changes them: whoever edits an image that shares them gets a copy.
bool lasts_the_run(const opencv_host::RunState& run, const cv::Mat& pixels) {
  return std::ranges::any_of(run.assets, [&](const auto& named) {
    const opencv_host::CachedAsset& asset = named.second;
    return !asset.supplied.changes_with_frame &&
           std::ranges::any_of(asset.by_channels,
                               [&](const auto& form) { return same_pixels(form.second, pixels); });
  });
}

}  // namespace

cv::Mat once_a_run(const cv::Mat& pixels, std::string_view work, cv::Vec2d setting,
                   const std::function<cv::Mat()>& make) {
  auto* session = opencv_host::current_session_or_null();
  if (session == nullptr || pixels.u == nullptr || !lasts_the_run(session->run, pixels)) {
    return make();
  }
  auto& kept = session->run.asset_work;
  const auto found = std::ranges::find_if(kept, [&](const opencv_host::AssetWork& done) {
    return done.work == work && done.setting == setting && same_pixels(done.source, pixels);
  });
  if (found != kept.end()) return found->result;
  const cv::Mat result = make();
  // A result that is the source itself needs no keeping.
  if (result.u != pixels.u) kept.push_back({std::string(work), setting, pixels, result});
  return result;
}

}  // namespace quorle::host
