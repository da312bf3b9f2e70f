#include <array>

#include <opencv2/imgproc.hpp>

#include "host/hand_drawing.h"
#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/prints/inking.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// The hand hatches in this many directions, and fades from one to the next as the form turns.
constexpr int directions = 12;
constexpr int analysis_length = 360;

// The way the strokes run, as a vector at twice their angle so that it can be interpolated: along
// the form where there is one, and up to the right, as a right hand hatches, where there is none.
std::array<cv::Mat, 2> stroke_field(const cv::Mat& tones, double size) {
  const cv::Mat small = reduced_to(tones, analysis_length);
  const StructureTensor tensor = structure_tensor(small, 1, 3 + size / 4);
  const cv::Mat energy = tensor.energy + 4;
  std::array<cv::Mat, 2> field{-tensor.difference / energy, -tensor.mixed / energy - 0.18};
  for (cv::Mat& plane : field) cv::resize(plane, plane, tones.size());
  return field;
}

struct Pencil {
  float length;  // of a stroke, in pixels
  float width;
  float pressure;
};

// From 0 to 1: noise drawn out into streaks along one of the directions.
QUORLE_INLINE float streaks(const Pencil& pencil, float x, float y, int direction) {
  // Series for the sine and cosine of the angle from the vertical: a table would not vectorise.
  const float turn =
      (static_cast<float>(direction) / directions - 0.5F) * std::numbers::pi_v<float>;
  const float square = turn * turn;
  const float along_x = -turn * (1 - square / 6 * (1 - square / 20));
  const float along_y = 1 - square / 2 * (1 - square / 12 * (1 - square / 30));
  const float across = (y * along_x - x * along_y) / pencil.width;
  const float lane = std::floor(across);
  const float along = (x * along_x + y * along_y) / pencil.length;
  const auto weight_of = [&](int index) __attribute__((always_inline)) {
    // Each lane's strokes start somewhere else.
    const float place = along + unit_noise(index, direction, 1);
    const float stroke = std::floor(place);
    const float first = unit_noise(index, static_cast<int>(stroke), direction);
    const float second = unit_noise(index, static_cast<int>(stroke) + 1, direction);
    return first + (second - first) * (place - stroke);
  };
  const float left = weight_of(static_cast<int>(lane));
  return left + (weight_of(static_cast<int>(lane) + 1) - left) * (across - lane);
}

// `angles` are the doubled ones, in radians; `surround` is the tone's wider average.
QUORLE_VECTORISED void hatch_row(Pencil pencil, const uchar* tones, const uchar* surround,
                                 const float* angles, int width, int y, float* __restrict cover) {
  for (int x = 0; x < width; ++x) {
    const float place = angles[x] * directions / (2 * std::numbers::pi_v<float>);
    const int first = static_cast<int>(place);
    const float fade = within_unit(2 * (place - static_cast<float>(first)) - 0.5F);
    const auto column = static_cast<float>(x);
    const auto row = static_cast<float>(y);
    const float mixed = (1 - fade) * (streaks(pencil, column, row, first % directions) - 0.5F) +
                        fade * (streaks(pencil, column, row, (first + 1) % directions) - 0.5F);
    // An average of two noises is fainter than either.
    const float grain = mixed / std::sqrt(fade * fade + (1 - fade) * (1 - fade));

    const float tone = tones[x];
    const float dark = 1 - tone / 255;
    const float shade = pencil.pressure * dark * (0.25F + 0.55F * dark);
    const float tooth = 0.07F * signed_noise(x, y, 2);
    const float stroke = within_unit(0.5F + 2.4F * (grain + tooth + 0.9F * shade - 0.42F));
    const float hatching =
        within_unit(4 * shade) * stroke * (0.4F + 0.45F * within_unit(shade)) + 0.12F * shade;
    const float valley = (static_cast<float>(surround[x]) - tone - 1) / (14 + 0.1F * tone);
    const float outline = 0.9F * within_unit(pencil.pressure * valley * (1 + 0.6F * grain));
    cover[x] = 1 - within_unit(1 - hatching) * (1 - outline);
  }
}

}  // namespace

void sketch_bw(Image source, Image destination, double size, double amplitude) {
  const Call call("sketch_bw");
  const cv::Mat photo = as_grey(call.read(source));
  size = call.clamped("the size", size, 0, 200);
  const double scale = std::max(0.6, std::max(photo.cols, photo.rows) / 1200.0);
  const double breadth = scale * (0.7 + 0.3 * std::sqrt(size));
  const Pencil pencil{.length = static_cast<float>(scale * (6 + 3.5 * size)),
                      .width = static_cast<float>(std::max(1.0, 0.8 * breadth)),
                      .pressure = static_cast<float>(
                          std::pow(call.clamped("the amplitude", amplitude, 0, 1e4) / 10, 0.3))};

  const cv::Mat tones = gaussian(photo, 0.5 * breadth);
  const cv::Mat surround = gaussian(photo, 1.8 * breadth);
  const std::array<cv::Mat, 2> field = stroke_field(photo, size);
  const Inks graphite{cv::Scalar::all(12), cv::Scalar::all(255)};
  call.write(destination, printed(photo.size(), graphite, [&](int y, float* cover) {
               cv::Mat1f angles;
               cv::phase(field[0].row(y), field[1].row(y), angles);
               hatch_row(pencil, tones.ptr(y), surround.ptr(y), angles[0], photo.cols, y, cover);
             }));
}

}  // namespace quorle::host
