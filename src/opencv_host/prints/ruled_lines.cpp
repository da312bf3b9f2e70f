#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/hand_drawing.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// The edges are found at this length whatever the picture's, and the layers' lengths hold there.
constexpr double analysis_length = 800;

// One going-over of the drawing.
struct Layer {
  int tile;          // the side of a neighbourhood with a Hough transform of its own
  int shortest;      // the shortest run of edge that earns a line
  int widest_gap;    // the longest break within such a run
  std::size_t most;  // lines to a neighbourhood, so that a busy texture does not turn black
  float overshoot;   // past each end, in lengths of the run
  float weight;      // in widths of the pen
  float opacity;
};

// Long, faint construction lines; the main planes; then the short strokes that make the likeness.
constexpr Layer layers[] = {
    {.tile = 200,
     .shortest = 30,
     .widest_gap = 7,
     .most = 10,
     .overshoot = 3,
     .weight = 0.75F,
     .opacity = 0.4F},
    {.tile = 115,
     .shortest = 14,
     .widest_gap = 3,
     .most = 16,
     .overshoot = 1,
     .weight = 0.9F,
     .opacity = 0.5F},
    {.tile = 50,
     .shortest = 5,
     .widest_gap = 2,
     .most = 24,
     .overshoot = 0.25F,
     .weight = 1,
     .opacity = 0.8F},
};

std::vector<cv::Rect> tiles_of(cv::Size size, int side) {
  std::vector<cv::Rect> tiles;
  for (int y = 0; y < size.height; y += side) {
    for (int x = 0; x < size.width; x += side)
      tiles.push_back(cv::Rect(x, y, side, side) & cv::Rect({}, size));
  }
  return tiles;
}

std::vector<cv::Vec4i> straight_runs(const cv::Mat& edges, const Layer& layer) {
  std::vector<cv::Vec4i> runs;
  cv::HoughLinesP(edges, runs, 1, std::numbers::pi / 90, layer.shortest / 2 + 3, layer.shortest,
                  layer.widest_gap);
  std::ranges::stable_sort(runs, std::greater{}, [](const cv::Vec4i& run) {
    return std::hypot(run[2] - run[0], run[3] - run[1]);
  });
  runs.resize(std::min(runs.size(), layer.most));
  return runs;
}

}  // namespace

void houghsketch(Image source, Image destination, const RuledLines& lines) {
  const Call call("houghsketch");
  const cv::Mat photo = as_grey(call.read(source));
  call.check_same_size(photo, call.read(destination));
  const double length = std::max(photo.cols, photo.rows);
  const double scale = std::min(2.0, analysis_length / length);
  // A larger picture gets no more lines, so they must be broader to weigh the same.
  const double growth = std::max(1.0, length / analysis_length);
  const auto pen = static_cast<float>(
      growth * call.clamped("the thickness", lines.thickness, 0, 1 + length / growth / 20));
  const cv::Vec3f colour = colour_of(call.scalar(lines.colour));

  cv::Mat edges;
  cv::Canny(gaussian(resized(photo, {cvCeil(photo.cols * scale), cvCeil(photo.rows * scale)}), 1),
            edges, call.clamped("a threshold", lines.minthresh, 0, 2000),
            call.clamped("a threshold", lines.maxthresh, 0, 2000));

  cv::Mat& canvas = call.edit(destination, 3);
  for (const Layer& layer : layers) {
    const std::vector<cv::Rect> tiles = tiles_of(edges.size(), layer.tile);
    draw_in_order(canvas, tiles.size(), [&](std::size_t index, Marks& marks) {
      const auto on_canvas = [&](int x, int y) {
        const cv::Point2f centre(0.5F, 0.5F);
        return (cv::Point2f(tiles[index].tl() + cv::Point(x, y)) + centre) / scale - centre;
      };
      for (const cv::Vec4i& run : straight_runs(edges(tiles[index]), layer)) {
        const cv::Point2f from = on_canvas(run[0], run[1]);
        const cv::Point2f to = on_canvas(run[2], run[3]);
        const auto overshoot = [&](std::uint32_t end) {
          return (to - from) * layer.overshoot * (0.5F + unit_noise(run[0], run[1], end));
        };
        const cv::Point2f path[] = {from - overshoot(0), from, to, to + overshoot(1)};
        const float width = pen * layer.weight;
        const float widths[] = {width / 4, width, width, width / 4};
        marks.line(path, widths, {colour, layer.opacity});
      }
    });
  }
}

}  // namespace quorle::host
