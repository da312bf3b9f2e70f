#include "opencv_host/face/detection.h"

#include <tuple>
#include <vector>

#include <opencv2/objdetect.hpp>

#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// The cascade's window is 24 pixels, so this finds faces down to a twentieth of the longer side.
constexpr int search_length = 480;
constexpr double scale_step = 1.2;
constexpr int fewest_hits = 4;

cv::CascadeClassifier load_cascade(const Call& call, const std::filesystem::path& file) {
  std::error_code unreadable;
  if (!std::filesystem::is_regular_file(file, unreadable))
    call.fail("the face cascade ", file, " is missing");
  try {
    cv::CascadeClassifier cascade;
    if (cascade.load(file.string())) return cascade;
  } catch (const cv::Exception&) {  // NOLINT(bugprone-empty-catch): reported below
  }
  call.fail(file, " is not a face cascade");
}

}  // namespace

std::optional<cv::Rect2d> find_face(const Call& call, const cv::Mat& photo,
                                    const std::filesystem::path& cascade_file) {
  cv::CascadeClassifier cascade = load_cascade(call, cascade_file);
  const cv::Mat small = reduced_to(as_grey(photo), search_length);
  std::vector<cv::Rect> faces;
  std::vector<int> hits;
  cascade.detectMultiScale(small, faces, hits, scale_step, fewest_hits);
  if (faces.empty()) return std::nullopt;

  // The list's order depends on the threads, so no tie may be left to it.
  const auto rank = [&](std::size_t i) {
    return std::tuple(hits[i], faces[i].width, faces[i].x, faces[i].y);
  };
  std::size_t best = 0;
  for (std::size_t i = 1; i < faces.size(); ++i) {
    if (rank(i) > rank(best)) best = i;
  }
  const cv::Rect2d face = faces[best];
  const double scale = static_cast<double>(small.cols) / photo.cols;
  return cv::Rect2d(face.tl() / scale, face.size() / scale);
}

}  // namespace quorle::host
