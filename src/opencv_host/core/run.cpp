/*
 * Serves assets to a run and takes its pictures back, through the session of the calling thread.
 * Loads go through a cache by name that also keeps one conversion per channel count, so a name
 * found there is not asked of the application again. Beginning and ending a run both replace the
 * whole run state, which empties that cache and restarts the progress.
 */
#include "host/run.h"

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/session_state.h"

namespace quorle::host {
namespace {

using opencv_host::CachedAsset;
using opencv_host::current_session;

// The reference points into a map node: later insertions leave it valid, erasing the asset does
// not.
CachedAsset& fetch(const Call& call, const std::string& name) {
  auto& session = current_session();
  if (const auto known = session.run.assets.find(name); known != session.run.assets.end()) {
    return known->second;
  }
  opencv_host::Asset asset;
  // Without a loader the asset stays empty and is reported as missing.
  if (session.application.load) asset = session.application.load(name);
  const cv::Mat& pixels = asset.pixels;
  if (pixels.empty()) call.fail("the asset \"", name, "\" is missing");
  if (pixels.dims != 2 ||
      (pixels.type() != CV_8UC1 && pixels.type() != CV_8UC3 && pixels.type() != CV_8UC4)) {
    call.fail("the asset \"", name, "\" is not an 8-bit picture of 1, 3 or 4 channels");
  }
  call.check_budget(concat("the asset \"", name, "\""), pixels.cols, pixels.rows);
  asset.changes_with_frame = asset.changes_with_frame || name == "userPhotoSrc";
  return session.run.assets[name] = {.supplied = asset};
}

Image load(const Call& call, std::string_view name, int channels) {
  CachedAsset& asset = fetch(call, std::string(name));
  // The first request for a channel count creates an empty matrix here, which marks the conversion
  // as still to be done.
  cv::Mat& converted = asset.by_channels[channels];
  if (converted.empty()) converted = with_channels(asset.supplied.pixels, channels);
  return call.add(converted);
}

}  // namespace

void begin_run() { current_session().run = {}; }

void end_run() noexcept {
  if (auto* session = opencv_host::current_session_or_null()) {
    // Read before the reset, which puts the depth back to 0.
    session->unclosed_scopes = session->run.progress.depth();
    session->run = {};
  }
}

Image load_image(std::string_view name) { return load(Call("load_image"), name, 3); }
Image load_image_bw(std::string_view name) { return load(Call("load_image_bw"), name, 1); }
Image load_image_alpha(std::string_view name) { return load(Call("load_image_alpha"), name, 4); }

void save_image(Image image, std::string_view name) {
  const cv::Mat picture = as_bytes(Call("save_image").read(image));
  auto& session = current_session();
  // Assets that change with the frame are dropped at each save, even with no store callback, so
  // the next load fetches them anew.
  std::erase_if(session.run.assets,
                [](const auto& asset) { return asset.second.supplied.changes_with_frame; });
  if (session.application.store) session.application.store(std::string(name), picture);
}

void begin_progress(double fraction) { current_session().run.progress.open(fraction); }

void end_progress() {
  auto& session = current_session();
  // A close without an open scope, or of one with no span, leaves the figure unchanged and is not
  // reported.
  const double before = session.run.progress.done();
  session.run.progress.close();
  const double after = session.run.progress.done();
  if (after != before && session.application.progress) session.application.progress(after);
}

bool offers(Optional primitive) {
  return !current_session().application.withheld.contains(primitive);
}

}  // namespace quorle::host
