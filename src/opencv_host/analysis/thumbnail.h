#pragma once

#include <algorithm>
#include <cmath>

#include <opencv2/core/mat.hpp>

#include "opencv_host/core/luma.h"
#include "opencv_host/core/whole_picture.h"

namespace quorle::host {

// The unit of the marks drawn on a picture, in pixels: 1 on about 1000 x 640, and at least a half.
// It grows more slowly than the picture's sides, so that a large picture keeps more of its detail.
inline float picture_scale(cv::Size size) {
  return std::max(0.5F, std::pow(static_cast<float>(size.area()) / 640000, 0.4F));
}

// The unit on the picture that these pixels are, or are a tile of.
inline float unit_on(const cv::Mat& pixels) {
  return picture_scale(whole_picture(pixels.size()).size());
}

// A reduced 8-bit colour copy of a picture that is read at the picture's own coordinates.
class Thumbnail {
 public:
  // Each of its pixels is the mean of a square of about `cell` pixels a side, at least 1.
  Thumbnail(const cv::Mat& picture, float cell);

  const cv::Mat& pixels() const { return pixels_; }
  float cell() const { return cell_; }
  cv::Size picture_size() const { return picture_size_; }

  cv::Point2f to_picture(cv::Point2f own) const { return own * cell_ + first_centre_; }
  cv::Point2f from_picture(cv::Point2f at) const { return (at - first_centre_) * per_cell_; }

  // Its pixel under a finite position, or the nearest one.
  cv::Point pixel_at(cv::Point2f at) const {
    const cv::Point2f own = from_picture(at);
    return {cvRound(std::clamp(own.x, 0.0F, last_.x)), cvRound(std::clamp(own.y, 0.0F, last_.y))};
  }

  cv::Vec3f colour_at(cv::Point2f at) const {
    const auto& pixel = pixels_.at<cv::Vec3b>(pixel_at(at));
    return {static_cast<float>(pixel[0]), static_cast<float>(pixel[1]),
            static_cast<float>(pixel[2])};
  }
  float tone_at(cv::Point2f at) const { return luma_of(colour_at(at)); }

 private:
  cv::Mat pixels_;
  cv::Size picture_size_;
  float cell_;
  float per_cell_;
  cv::Point2f first_centre_;
  cv::Point2f last_;
};

}  // namespace quorle::host
