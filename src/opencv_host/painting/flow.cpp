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
  float another_colour;  // the distance in colour at which a streak ends
  float shimmer;         // how much lighter or darker than the photo one may be
};
constexpr Streaks layers[] = {{4, 5, 12, 10, 0, 52, 0.22F}, {1.8F, 2, 7, 3, 9, 32, 0.1F}};

// What shows between the streaks is the photo, this much darker.
constexpr double ground = 0.7;

}  // namespace

void flow(Image source, Image destination) {
  const Call call("flow");
  const cv::Mat photo = as_colour(call.read(source));
  const float scale = unit_on(photo);
  const FlowField field(photo, 4.5F * scale, 2.5F);
  cv::Mat canvas = map_strips(
      photo, CV_8UC3, [](const cv::Mat& in, cv::Mat& out) { in.convertTo(out, CV_8U, ground); });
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
        return change.dot(change) < layer.another_colour * layer.another_colour;
      };
      Path path;
      trace_streamline(field, seed.at, course, goes_on, path);
      // Among small features the shimmer would read as more of them.
      const float light = layer.shimmer * seed.swing(0) / (1 + field.slope_at(seed.at) / 30);
      marks.tapered_line(path, layer.width * scale * (1 + 0.3F * seed.swing(1)),
                         {colour * (1.04F + 0.8F * light) + cv::Vec3f::all(70 * light)});
    });
  }
  call.write(destination, canvas);
}

}  // namespace quorle::host
