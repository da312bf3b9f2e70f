#include "host/brushwork.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/painting/scatter.h"
#include "opencv_host/painting/streamline.h"

namespace quorle::host {
namespace {

// In units. Broad streaks cover everything; fine ones follow where the slope is steep enough.
struct Streaks {
  float width;
  float step;
  int steps;
  float pitch;
  float least_slope;
};
constexpr Streaks layers[] = {{4, 5, 12, 10, 0}, {2, 3.5F, 8, 5, 14}};

// The distance in colour at which a streak ends, and how much lighter or darker one may be.
constexpr float another_colour = 52;
constexpr float shimmer = 0.2F;

}  // namespace

void flow(Image source, Image destination) {
  const Call call("flow");
  const cv::Mat photo = as_colour(call.read(source));
  const float scale = picture_scale(photo.size());
  const FlowField field(photo, 6 * scale, 3);
  cv::Mat canvas = map_strips(photo, CV_8UC3, [](const cv::Mat& in, cv::Mat& out) {
    in.convertTo(out, CV_8U, 1 - 1.5 * shimmer);
  });
  for (const Streaks& layer : layers) {
    const Thumbnail colours(photo, layer.width * scale / 2);
    const Scatter seeds(photo.size(), layer.pitch * scale, layer.steps);
    const Course course{.step = layer.step * scale, .steps = layer.steps, .bend = 0.6F};
    draw_in_order(canvas, seeds.size(), [&](std::size_t i, Marks& marks) {
      const Seed seed = seeds[i];
      if (field.slope_at(seed.at) < layer.least_slope) return;
      const cv::Vec3f colour = colours.colour_at(seed.at);
      const auto goes_on = [&](cv::Point2f at, int) {
        const cv::Vec3f change = colours.colour_at(at) - colour;
        return change.dot(change) < another_colour * another_colour;
      };
      Path path;
      trace_streamline(field, seed.at, course, goes_on, path);
      const float light = shimmer * seed.swing(0);
      marks.tapered_line(path, layer.width * scale * (1 + 0.3F * seed.swing(1)),
                         {colour * (1.04F + 0.8F * light) + cv::Vec3f::all(70 * light)});
    });
  }
  call.write(destination, canvas);
}

}  // namespace quorle::host
