#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "host/video.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// The flow is found on frames whose sides lie between these; the search needs room for its pyramid.
constexpr int longest_flow_side = 480;
constexpr int shortest_flow_side = 64;

// A moved pixel that misses the current frame by up to the first many levels is trusted fully, and
// from the second on not at all. A miss also counts against its neighbours.
constexpr float trusted_miss = 6;
constexpr float rejected_miss = 22;
constexpr int miss_reach = 2;

// For each pixel of the current frame, the way to its place in the previous one, in pixels. It is
// found by dense inverse search (Kroeger, Timofte, Dai and Van Gool 2016).
cv::Mat backward_flow(const cv::Mat& previous, const cv::Mat& current) {
  const double scale =
      std::min(1.0, 1.0 * longest_flow_side / std::max(current.cols, current.rows));
  const cv::Size size(std::max(cvRound(current.cols * scale), shortest_flow_side),
                      std::max(cvRound(current.rows * scale), shortest_flow_side));
  const auto search = cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_FAST);
  search->setFinestScale(0);
  cv::Mat flow;
  search->calc(resized(current, size), resized(previous, size), flow);
  cv::multiply(flow, cv::Scalar(1.0 * current.cols / size.width, 1.0 * current.rows / size.height),
               flow);
  cv::resize(flow, flow, current.size(), 0, 0, cv::INTER_LINEAR);
  return flow;
}

// Turns the ways into the places that they lead to.
void add_positions(cv::Mat_<cv::Point2f> flow) {
  for_each_row(flow.rows, [&](int y) {
    for (int x = 0; x < flow.cols; ++x) flow(y, x) += cv::Point2f(cv::Point(x, y));
  });
}

cv::Mat moved(const cv::Mat& pixels, const cv::Mat& places) {
  cv::Mat result;
  cv::remap(pixels, result, places, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return result;
}

// The weight of the moved frame for each size of miss.
std::array<uchar, 256> weights_by_miss(float strength) {
  std::array<uchar, 256> weights{};
  for (int miss = 0; miss < 256; ++miss) {
    const float trust = (rejected_miss - static_cast<float>(miss)) / (rejected_miss - trusted_miss);
    weights[miss] = to_byte(255 * strength * std::min(trust, 1.0F));
  }
  return weights;
}

// A pixel's own miss or the mean miss around it, whichever is larger.
cv::Mat misses_between(const cv::Mat& predicted, const cv::Mat& actual) {
  cv::Mat own;
  cv::Mat around;
  cv::absdiff(predicted, actual, own);
  cv::blur(own, around, {2 * miss_reach + 1, 2 * miss_reach + 1});
  return cv::max(own, around);
}

}  // namespace

void apply_flow(Image previous_grey, Image current_grey, Image previous_stylised, Image current,
                double strength) {
  const Call call("apply_flow");
  const cv::Mat before = as_grey(call.read(previous_grey));
  const cv::Mat now = as_grey(call.read(current_grey));
  const cv::Mat stylised = as_colour(call.read(previous_stylised));
  const cv::Mat_<cv::Vec3b> frame = as_colour(call.read(current));
  for (const cv::Mat& other : {before, now, stylised}) call.check_same_size(other, frame);
  const auto share = static_cast<float>(call.clamped("strength", strength, 0, 1));
  if (share == 0) return;

  const cv::Mat_<cv::Point2f> places = backward_flow(before, now);
  add_positions(places);
  const cv::Mat_<uchar> misses = misses_between(moved(before, places), now);
  const auto weights = weights_by_miss(share);
  const cv::Rect2f seen_before(-1, -1, static_cast<float>(frame.cols + 1),
                               static_cast<float>(frame.rows + 1));
  cv::Mat_<cv::Vec3b> result = moved(stylised, places);
  for_each_row(frame.rows, [&](int y) {
    for (int x = 0; x < frame.cols; ++x) {
      const uchar weight = seen_before.contains(places(y, x)) ? weights[misses(y, x)] : 0;
      cv::Vec3b& pixel = result(y, x);
      for (int c = 0; c < 3; ++c) pixel[c] = mix_bytes(frame(y, x)[c], pixel[c], weight);
    }
  });
  call.write(current, result);
}

}  // namespace quorle::host
