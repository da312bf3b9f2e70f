// The head is cut out by graph cuts over colour models (Rother, Kolmogorov and Blake 2004), seeded
// by the egg: sure head at its core, sure ground far outside it and below the chin, the rest left
// to the cut. The cut runs on a reduced copy, which is plenty for an outline that is then
// feathered.
#include "opencv_host/retouch/head_outline.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr double jaw_taper = 0.4;
// The cut is made on a copy whose longer side has about this many pixels. The outline is then
// feathered over about one and a half of them, which hides their steps; the cut's time grows
// faster than their number.
constexpr double planned_side = 128;
// The cut settles within two rounds of refitting the colour models; further rounds move the outline
// by a reduced pixel here and there, which the feathering hides, at half the cost of the first
// round each.
constexpr int rounds = 2;
// In sizes of the egg: the core that is surely head, and how far out the head may reach.
constexpr double sure_head = 0.55;
constexpr double widest_head = 1.2;
// A cut that keeps less than this share of the egg, or more than the last, missed the head.
constexpr double least_kept = 0.45;
constexpr double most_kept = 1.3;

// Reach of the egg at every pixel of `area`, at `scale` pixels per pixel of the photo.
cv::Mat1f reaches(const Outline& outline, cv::Rect area, double scale, cv::Size size) {
  cv::Mat1f result(size);
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; ++x) {
      const cv::Point2d p(area.x + (x + 0.5) / scale, area.y + (y + 0.5) / scale);
      result(y, x) = static_cast<float>(outline.reach(p));
    }
  });
  return result;
}

cv::Mat1b smooth_step(const cv::Mat1f& reach, double inner, double outer) {
  cv::Mat1b weights(reach.size());
  for_each_row(reach.rows, [&](int y) {
    for (int x = 0; x < reach.cols; ++x) {
      const double t = std::clamp((1 + outer - reach(y, x)) / (inner + outer), 0.0, 1.0);
      weights(y, x) = cv::saturate_cast<uchar>(255 * t * t * (3 - 2 * t));
    }
  });
  return weights;
}

// The head as the cut finds it, 255 on it, at the reduced size; empty when the cut misses.
cv::Mat1b cut_out(const cv::Mat3b& picture, const cv::Mat1f& reach, double chin_row) {
  cv::Mat1b seeds(picture.size());
  for (int y = 0; y < seeds.rows; ++y) {
    for (int x = 0; x < seeds.cols; ++x) {
      const float r = reach(y, x);
      seeds(y, x) = y > chin_row || r > widest_head ? cv::GC_BGD
                    : r > 1                         ? cv::GC_PR_BGD
                    : r > sure_head                 ? cv::GC_PR_FGD
                                                    : cv::GC_FGD;
    }
  }
  // The colour models start from k-means, which draws on OpenCV's generator: it starts from the
  // same state every time, so that the cut does too.
  cv::RNG& generator = cv::theRNG();
  const cv::RNG kept = generator;
  generator.state = 0x1234'5678;
  cv::Mat background;
  cv::Mat foreground;
  cv::grabCut(picture, seeds, {}, background, foreground, rounds, cv::GC_INIT_WITH_MASK);
  generator = kept;

  cv::Mat1b head = (seeds == cv::GC_FGD) | (seeds == cv::GC_PR_FGD);
  // Only what hangs together with the core is head.
  cv::Mat labels;
  cv::connectedComponents(head, labels, 8, CV_32S);
  cv::Point core;
  cv::minMaxLoc(reach, nullptr, nullptr, &core);
  const int label = labels.at<int>(core);
  if (label == 0) return {};
  head = labels == label;
  const double egg = cv::countNonZero(reach <= 1);
  const double kept_share = cv::countNonZero(head) / std::max(egg, 1.0);
  if (kept_share < least_kept || kept_share > most_kept) return {};
  return head;
}

}  // namespace

Outline::Outline(cv::Rect2d head)
    : centre(head.x + head.width / 2, head.y + 0.5 * head.height),
      half(0.6 * head.width, 0.55 * head.height) {}

double Outline::reach(cv::Point2d p) const {
  const double down = (p.y - centre.y) / half.y;
  const double narrowing = down > 0 ? 1 - jaw_taper * std::min(down, 1.0) : 1;
  const double across = (p.x - centre.x) / (half.x * narrowing);
  return std::sqrt(across * across + down * down);
}

cv::Mat1b head_weights(const cv::Mat3b& photo, const Outline& outline) {
  cv::Mat1b weights = filled(photo.size(), CV_8U, {});
  const cv::Point2d reach_out = outline.half * (widest_head + 0.1);
  const cv::Rect area = cv::Rect(cv::Point(outline.centre - reach_out),
                                 cv::Point(outline.centre + reach_out) + cv::Point(2, 2)) &
                        cv::Rect({}, photo.size());
  if (area.empty()) return weights;

  const double scale = std::min(1.0, planned_side / std::max(area.width, area.height));
  const cv::Size planned(std::max(1, cvRound(area.width * scale)),
                         std::max(1, cvRound(area.height * scale)));
  cv::Mat3b picture;
  cv::resize(photo(area), picture, planned, 0, 0, cv::INTER_AREA);
  const cv::Mat1f reach = reaches(outline, area, scale, planned);
  const cv::Mat1b head = cut_out(picture, reach, (outline.chin().y - area.y) * scale);

  // The edge fades over a few hundredths of the head's width.
  const double feather = 0.03 * outline.half.x;
  cv::Mat1b fine;
  if (head.empty()) {
    fine = smooth_step(reaches(outline, area, 1, area.size()), 0.14, 0.04);
  } else {
    cv::Mat enlarged;
    cv::resize(head, enlarged, area.size(), 0, 0, cv::INTER_LINEAR);
    fine = gaussian(enlarged, feather);
  }
  fine.copyTo(weights(area));
  return weights;
}

}  // namespace quorle::host
