#include "opencv_host/face/detection.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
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

// Reading a cascade takes longer than a search with it, and a video asks for the same one every
// frame, so each thread keeps those it has read, until their file changes. A classifier keeps
// working state while it searches, so threads do not share one.
cv::CascadeClassifier& kept_cascade(const Call& call, const std::filesystem::path& file) {
  struct Kept {
    std::filesystem::file_time_type written;
    std::uintmax_t size;
    cv::CascadeClassifier cascade;
  };
  thread_local std::map<std::string, Kept> kept;
  std::error_code unreadable;
  const std::filesystem::file_time_type written =
      std::filesystem::last_write_time(file, unreadable);
  const std::uintmax_t size = unreadable ? 0 : std::filesystem::file_size(file, unreadable);
  const auto found = kept.find(file.string());
  if (!unreadable && found != kept.end() && found->second.written == written &&
      found->second.size == size)
    return found->second.cascade;
  Kept fresh{written, size, load_cascade(call, file)};
  return kept.insert_or_assign(file.string(), std::move(fresh)).first->second.cascade;
}

}  // namespace

std::optional<cv::Rect2d> find_face(const Call& call, const cv::Mat& photo,
                                    const std::filesystem::path& cascade_file) {
  cv::CascadeClassifier& cascade = kept_cascade(call, cascade_file);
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
