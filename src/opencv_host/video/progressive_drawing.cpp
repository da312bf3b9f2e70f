// The first call finishes the outlines and the shading, and gives every pixel three countdowns: to
// its outline, its shading and its colour. Each call then counts down and shows what is due.
#include "host/progressive_drawing.h"

#include <cmath>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "opencv_host/basic/resize.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"

namespace quorle::host {
namespace {

// The steps at which the phases end.
constexpr float outlines_done = 80;
constexpr float shading_done = 150;
constexpr float colour_done = 240;

// Colour soaks in over this many steps, which divide 255.
constexpr int soaking_steps = 5;

// The drawing is planned at no more than this size, and its marks are measured against it.
constexpr double planning_side = 1000;

cv::Mat blurred(const cv::Mat& pixels, double sigma) {
  cv::Mat result;
  cv::GaussianBlur(pixels, result, {}, sigma);
  return result;
}

// Dark lines on white, where the picture is darker than its surroundings.
cv::Mat outlines_of(const cv::Mat& grey) {
  constexpr double gain = 26;
  constexpr double ignored_contrast = 1.2;
  constexpr double graphite = 45;
  const cv::Mat levels = as_floats(grey);
  const cv::Mat lines =
      255 + gain * (blurred(levels, 0.9) - blurred(levels, 1.8) + ignored_contrast);
  return cv::max(as_bytes(lines), graphite);
}

// The step at which the pencil passes each pixel. It follows the edges, the longest first, and
// leaves the specks between them for last.
cv::Mat_<uchar> outline_steps(const cv::Mat& grey) {
  cv::Mat edges;
  cv::Canny(blurred(grey, 1.5), edges, 20, 50);
  std::vector<std::vector<cv::Point>> lines;
  cv::findContours(edges, lines, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
  std::ranges::stable_sort(lines, std::greater(), [](const auto& line) { return line.size(); });

  const float pace = outlines_done / static_cast<float>(cv::countNonZero(edges) + 1);
  cv::Mat_<uchar> steps(grey.size(), to_byte(outlines_done));
  int drawn = 0;
  for (const auto& line : lines) {
    for (const cv::Point point : line) {
      if (std::exchange(edges.at<uchar>(point), 0) != 0)
        steps(point) = to_byte(1 + pace * static_cast<float>(drawn++));
    }
  }
  cv::erode(steps, steps, cv::getStructuringElement(cv::MORPH_RECT, {9, 9}));
  return steps;
}

// Coordinates along and across strokes that rise to the right.
struct Slant {
  Slant(float x, float y) : along(0.8F * x - 0.6F * y), across(0.6F * x + 0.8F * y) {}

  float along;
  float across;
};

// Hatching on white, crossed in the darkest parts.
uchar hatched(float x, float y, float darkness) {
  const Slant rising(x, y);
  const Slant falling(-y, x);
  const float first = smooth_noise(rising.along / 26, rising.across / 1.3F, 1);
  const float second = smooth_noise(falling.along / 20, falling.across / 1.3F, 2);
  const float pressure = std::max(darkness - 0.2F, 0.0F) * (0.25F + 0.9F * first) +
                         std::max(darkness - 0.6F, 0.0F) * 0.7F * second;
  return to_byte(255 * (1 - 0.85F * pressure));
}

// When a pixel is shaded, from 0 for the first to 1 for the last.
float shading_turn(float x, float y, float darkness, float way_across) {
  const Slant slant(x, y);
  const float scribble = smooth_noise(slant.along / 45, slant.across / 3, 3);
  return 0.45F * (1 - darkness) + 0.4F * way_across + 0.15F * scribble;
}

// The same for colour: a broad, bristly brush goes to and fro from the top-left corner on.
float colour_turn(float x, float y, cv::Size2f size) {
  constexpr float sweeps = 12;
  const Slant slant(x, y);
  const float bristles = smooth_noise(slant.along / 70, slant.across / 2.5F, 4) - 0.5F;
  const float wobble = smooth_noise(slant.along / 160, slant.across / 90, 5) - 0.5F;
  const float place = sweeps * slant.across / Slant(size.width, size.height).across;
  const float sweep =
      std::floor(std::clamp(place + 0.3F * bristles + 0.5F * wobble, 0.0F, sweeps - 1));
  const float start = Slant(0, size.height).along;
  const float way = std::clamp(
      (slant.along - start) / (Slant(size.width, 0).along - start) + 0.1F * bristles, 0.0F, 1.0F);
  return (sweep + (static_cast<int>(sweep) % 2 == 0 ? way : 1 - way)) / sweeps;
}

// Spreads the turns over the steps from `first` to `last`, so that each step does as much work.
cv::Mat paced(const cv::Mat& turns, float first, float last) {
  cv::Mat steps;
  cv::equalizeHist(turns, steps);
  steps.convertTo(steps, CV_8U, (last - first) / 255, first);
  return steps;
}

void plan(const Call& call, const DrawingBuffers& buffers) {
  const cv::Mat picture = call.read(buffers.picture);
  call.check_same_size(picture, call.read(buffers.grey));
  const double to_plan = planning_side / std::max(picture.cols, picture.rows);
  const cv::Size size = call.pixels(size_of(buffers.picture) * std::min(to_plan, 1.0));
  const cv::Mat grey = resized(as_grey(picture), size);
  const cv::Mat_<uchar> tones = resized(as_grey(call.read(buffers.grey)), size);

  cv::Mat_<uchar> shading(size);
  cv::Mat_<uchar> shading_turns(size);
  cv::Mat_<uchar> colour_turns(size);
  for_each_row(size.height, [&](int row) {
    for (int column = 0; column < size.width; ++column) {
      const auto x = static_cast<float>(column);
      const auto y = static_cast<float>(row);
      const float darkness = 1 - static_cast<float>(tones(row, column)) / 255;
      const float way_across = (x + y) / static_cast<float>(size.width + size.height);
      shading(row, column) = hatched(x, y, darkness);
      shading_turns(row, column) = to_byte(255 * shading_turn(x, y, darkness, way_across));
      colour_turns(row, column) = to_byte(255 * colour_turn(x, y, size));
    }
  });
  cv::Mat countdowns;
  cv::merge(
      std::vector<cv::Mat>{outline_steps(grey), paced(shading_turns, outlines_done, shading_done),
                           paced(colour_turns, shading_done + soaking_steps, colour_done)},
      countdowns);
  cv::resize(countdowns, countdowns, picture.size(), 0, 0, cv::INTER_LINEAR);
  call.write(buffers.edges, countdowns);
  call.write(buffers.grey, resized(shading, picture.size()));
  call.write(buffers.outer, resized(outlines_of(grey), picture.size()));
  call.write(buffers.background, resized(as_colour(call.read(buffers.background)), picture.size()));
}

struct Layers {
  cv::Mat paper;
  cv::Mat outlines;
  cv::Mat shading;
  cv::Mat colours;
};

// Counts a row down and draws it. Returns its longest wait.
QUORLE_VECTORISED int advance_row(const Layers& layers, int y, uchar steps,
                                  uchar* __restrict countdowns, uchar* __restrict draft) {
  const uchar* paper = layers.paper.ptr(y);
  const uchar* outlines = layers.outlines.ptr(y);
  const uchar* shading = layers.shading.ptr(y);
  const uchar* colours = layers.colours.ptr(y);
  const int width = layers.paper.cols;
  uchar longest = 0;
  for (int i = 0; i < 3 * width; ++i) {
    countdowns[i] -= std::min(countdowns[i], steps);
    longest = std::max(longest, countdowns[i]);
  }
  for (int x = 0; x < width; ++x) {
    const uchar line = outlines[x] | (countdowns[3 * x] == 0 ? 0 : 255);
    const uchar shade = shading[x] | (countdowns[3 * x + 1] == 0 ? 0 : 255);
    const uchar pencil = over_255(line * shade);
    const auto dry = static_cast<uchar>(std::min<int>(countdowns[3 * x + 2], soaking_steps) *
                                        (255 / soaking_steps));
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c)
      draft[3 * x + c] = mix_bytes(colours[3 * x + c], over_255(paper[3 * x + c] * pencil), dry);
  }
  return longest;
}

}  // namespace

int ptl(const DrawingBuffers& buffers, int steps) {
  const Call call("ptl");
  call.positive("steps", steps);
  // The edge buffer is grey until it holds the countdowns.
  if (call.read(buffers.edges).type() != CV_8UC3) plan(call, buffers);

  const Layers layers{.paper = as_colour(call.read(buffers.background)),
                      .outlines = as_grey(call.read(buffers.outer)),
                      .shading = as_grey(call.read(buffers.grey)),
                      .colours = as_colour(call.read(buffers.untouched))};
  cv::Mat& countdowns = call.edit(buffers.edges);
  for (const cv::Mat& layer : {layers.paper, layers.outlines, layers.shading, layers.colours})
    call.check_same_size(layer, countdowns);

  cv::Mat draft(countdowns.size(), CV_8UC3);
  std::vector<int> waits(draft.rows);
  for_each_row(draft.rows, [&](int y) {
    waits[y] =
        advance_row(layers, y, cv::saturate_cast<uchar>(steps), countdowns.ptr(y), draft.ptr(y));
  });
  call.write(buffers.draft, draft);
  return std::ranges::max(waits);
}

}  // namespace quorle::host
