#include "cli/job.h"

#include "cli/samples.h"
#include "cli/stand_ins/sample_picture.h"
#include "cli/stand_ins/stand_in.h"
#include "fx.h"
#include "opencv_host/core/forms.h"
#include "runtime/assets.h"

namespace quorle::cli {
namespace {

// Serves a job's assets to the host and takes its results.
class JobApplication {
 public:
  explicit JobApplication(const Job& job)
      : job_(job),
        samples_(job.bare ? Samples() : samples_of(job.effect, job.parameters)),
        photos_(job.photos),
        parameters_(job.parameters) {
    for (const auto& asset : job.assets) given_.insert(asset.first);
    if (photos_.empty() && given_.contains(photo_asset))
      photos_ = {job.assets.at(std::string(photo_asset))};
    // Neither call replaces an existing key, so the order sets the rank: the user's value, then
    // the frame count, then the sample's.
    if (photos_.size() > 1) parameters_.try_emplace("frames", static_cast<double>(photos_.size()));
    parameters_.insert(samples_.parameters.begin(), samples_.parameters.end());
  }

  JobReport run() {
    const opencv_host::Session session({
        .load = [this](const std::string& name) { return load(name); },
        .store = [this](const std::string&, const cv::Mat& picture) { store(picture); },
        .progress = job_.progress,
        .withheld = job_.withheld,
        .pixel_budget = job_.pixel_budget,
    });
    report_.parameters_asked = quorle::run(job_.effect, parameters_);
    report_.unclosed_scopes = session.unclosed_scopes();
    return report_;
  }

 private:
  // A photo asset given beside photos wins over them; given alone, it goes through `frame` and is
  // read once.
  opencv_host::Asset load(const std::string& name) {
    report_.assets_loaded.insert(name);
    const bool given = given_.contains(name);
    if (name == photo_asset && !photos_.empty() && (!given || job_.photos.empty()))
      return {frame()};
    if (given) return {job_.assets.at(name)()};
    const std::string painter = job_.bare ? std::string() : samples_.painter_of(name);
    return painter.empty() ? opencv_host::Asset() : stand_in(painter, name);
  }

  opencv_host::Asset stand_in(const std::string& painter, const std::string& name) {
    opencv_host::Asset asset;
    const auto photo = [&] {
      asset.changes_with_frame = photos_.size() > 1;
      return painter == "photo" ? frame() : host::as_colour(frame());
    };
    asset.pixels =
        paint_stand_in(painter, {job_.effect, name, parameters_, given_, photo, photos_.empty()});
    if (!asset.changes_with_frame) report_.stand_ins[name] = asset.pixels;
    return asset;
  }

  const cv::Mat& frame() {
    if (frame_.empty()) frame_ = photos_.empty() ? sample_picture() : photos_[frame_index_]();
    return frame_;
  }

  // The last frame stays for a run that asks for more.
  void store(const cv::Mat& picture) {
    if (job_.store) job_.store(picture);
    ++report_.stored;
    // With three photos the index goes 0, 1, 2 and stays. Emptying `frame_` makes `frame` read the
    // next photo.
    if (frame_index_ + 1 < photos_.size()) {
      ++frame_index_;
      frame_.release();
    }
  }

  // A reference, so the job must outlive this object.
  const Job& job_;
  Samples samples_;
  std::vector<PictureSource> photos_;
  Parameters parameters_;
  Names given_;
  std::size_t frame_index_ = 0;
  cv::Mat frame_;
  JobReport report_;
};

}  // namespace

JobReport run_job(const Job& job) { return JobApplication(job).run(); }

}  // namespace quorle::cli
