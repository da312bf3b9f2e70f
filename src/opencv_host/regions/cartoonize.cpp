// After Winnemoeller, Olsen and Gooch 2006, with the flow-smoothed lines of Kang, Lee and Chui
// 2007. Colour and ink are smooth fields on the study, and are cut into bands and lines only at the
// photo's size, which keeps their edges crisp.
#include "host/flat_colour.h"
#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr float band_height = 36;
constexpr float shadow_level = 3 * band_height;
const cv::Vec3f ink(26, 18, 22);

// Positive on the dark side of an edge, and averaged along the edge so that lines do not break.
cv::Mat1f line_field(const Study& study, const cv::Mat3b& smooth, double sigma) {
  const cv::Mat grey = as_floats(as_grey(smooth));
  const cv::Mat1f valleys = gaussian(grey, 1.6 * sigma) - gaussian(grey, sigma);
  const cv::Mat2f tangents = OrientationField(smooth, 1, 3).tangents();
  constexpr int reach = 3;
  cv::Mat1f field(valleys.size());
  for_each_row(field.rows, [&](int y) {
    for (int x = 0; x < field.cols; ++x) {
      const cv::Point2f along = tangents(y, x);
      float sum = 0;
      for (int step = -reach; step <= reach; ++step)
        sum += (reach + 1 - std::abs(step)) *
               valleys(study.pixel_at(cv::Point2f(x, y) + step * along));
      field(y, x) = sum / ((reach + 1) * (reach + 1));
    }
  });
  return gaussian(field, 0.5);
}

// The level of the band that `luma` lies in, with a narrow slope between two bands.
QUORLE_INLINE float banded(float luma) {
  const float bands = luma / band_height;
  const auto below = static_cast<float>(static_cast<int>(bands + 0.5F));
  return band_height * (below - 0.5F + ramp(-0.04F, 0.04F, bands - below));
}

QUORLE_VECTORISED void paint_row(const cv::Vec3f* colours, const float* lines, int count,
                                 float shadow, float crispness, cv::Vec3b* out) {
  constexpr float faintest_line = 1.9F;
  for (int x = 0; x < count; ++x) {
    const float luma = luma_of(colours[x]);
    const float level = banded(luma);
    const float light =
        1.05F - shadow * ramp(shadow_level + 2 * band_height, shadow_level - band_height, level);
    const float inked = ramp(-0.5F, 0.5F, (lines[x] - faintest_line) * crispness);
    for (int c = 0; c < 3; ++c) {
      const float paint = (level + 1.2F * (colours[x][c] - luma)) * light;
      out[x][c] = to_byte(paint + (ink[c] - paint) * inked);
    }
  }
}

}  // namespace

void cartoonize(Image source, Image destination, double line_size, double shadow_intensity) {
  const Call call("cartoonize");
  const Study study(call.read(source));
  const double size = call.clamped("line_size", line_size, 0, 1000);
  const double intensity = call.clamped("shadow_intensity", shadow_intensity, 0, 1e4);
  const auto shadow = static_cast<float>(intensity / (intensity + 70));

  const cv::Mat3b calm = flattened(study.picture, 6, 0.25);
  const cv::Mat3f colours = study.enlarged(gaussian(as_floats(flattened(calm, 24, 0.35)), 0.7));
  // The finest lines fade away rather than break up.
  const cv::Mat1f lines =
      study.enlarged(line_field(study, calm, 0.25 * std::sqrt(size + 2)) * std::min(size / 2, 1.0));
  cv::Mat3b cartoon(study.photo.size());
  for_each_row(cartoon.rows, [&](int y) {
    paint_row(colours[y], lines[y], cartoon.cols, shadow, 0.55F * study.grain, cartoon[y]);
  });
  call.write(destination, cartoon);
}

}  // namespace quorle::host
