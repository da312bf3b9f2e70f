// The looks that are made of the domain transform.
#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "host/smooth.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/edges/edge_strength.h"
#include "opencv_host/smooth/domain_transform.h"

namespace quorle::host {
namespace {

// Both settings, held where nothing is smoothed any more or everything is.
struct Sigmas {
  Sigmas(const Call& call, double sigma_s, double sigma_r)
      : space(call.clamped("sigma_s", sigma_s, 1e-2, 1e5)),
        range(call.clamped("sigma_r", sigma_r, 1e-4, 1e4)),
        smooth(sigma_s > 0 && sigma_r > 0) {}

  double space;
  double range;
  // Judged by the settings as given, because the clamped ones are above 0: a `sigma_s` of 0 makes
  // `space` 0.01, yet nothing is to be smoothed.
  bool smooth;
};

// Writes `look(colour, sigmas)` of the source in the source's channels.
template <typename Look>
void restyle(const Call& call, Image source, Image destination, const Sigmas& sigmas, Look look) {
  const cv::Mat pixels = as_bytes(call.read(source));
  if (!sigmas.smooth) return call.write(destination, pixels);
  // A look takes and returns three channels; grey or the source's alpha is restored only
  // afterwards.
  const cv::Mat result = look(as_colour(pixels), sigmas);
  call.write(destination, pixels.channels() == 1 ? as_grey(result) : with_alpha_of(result, pixels));
}

cv::Mat washed(const cv::Mat& colour, const Sigmas& sigmas) {
  FinePixels pixels = fine_from_colour(colour);
  // The constructor keeps the steps in matrices of its own, so the same pixels can serve as the
  // guide first and then be overwritten by the filter.
  DomainTransform(pixels, sigmas.space, sigmas.range).filter_recursively(pixels);
  return colour_from_fine(pixels);
}

cv::Mat3f lab_of(const cv::Mat& colour) {
  // OpenCV builds its tables at the first conversion, without a lock: let one thread do that.
  [[maybe_unused]] static const bool tables_built = [] {
    cv::Mat3f pixel(1, 1, cv::Vec3f());
    cv::cvtColor(pixel, pixel, cv::COLOR_BGR2Lab);
    return true;
  }();
  cv::Mat3f lab;
  // For floats the conversion expects channels from 0 to 1, and gives a lightness from 0 to 100.
  colour.convertTo(lab, CV_32F, 1.0 / 255);
  cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);
  return lab;
}

cv::Mat detailed(const cv::Mat& colour, const Sigmas& sigmas) {
  constexpr float gain = 3;
  // Lightness runs to 100 only, which leaves room to measure its steps more finely.
  constexpr float levels_per_unit = 2.5F;
  // This makes 320 steps a unit, so a lightness of 100 becomes 32000, just within the 32767 that a
  // short can hold.
  constexpr float fine_per_unit = levels_per_unit * fine_per_level;
  constexpr int strip_rows = 4;

  FinePixels base(colour.size());
  const auto take_lightness = [&](cv::Range rows) {
    const cv::Mat3f lab = lab_of(colour.rowRange(rows));
    std::transform(lab[0], lab[0] + lab.total(), base[rows.start], [](const cv::Vec3f& pixel) {
      return cv::Vec4s(cv::saturate_cast<short>(pixel[0] * fine_per_unit), 0, 0, 0);
    });
  };
  for_each_strip(colour.rows, take_lightness, strip_rows);
  // The range grows with the stored lightness, so that it means the same share of its units: a
  // `range` of 0.1 becomes 0.25, or 63.75 levels, which are 25.5 units of lightness.
  DomainTransform(base, sigmas.space, sigmas.range * levels_per_unit).filter_recursively(base);

  cv::Mat result(colour.size(), CV_8UC3);
  const auto amplify = [&](cv::Range rows) {
    cv::Mat3f lab = lab_of(colour.rowRange(rows));
    cv::Vec3f* pixel = lab[0];
    const cv::Vec4s* smooth = base[rows.start];
    for (std::size_t i = 0, count = lab.total(); i < count; ++i) {
      // Adding twice the difference from the smooth base leaves it three times as large: a
      // lightness of 60 over a base of 55 becomes 70. The chroma stays as it was.
      pixel[i][0] += (gain - 1) * (pixel[i][0] - smooth[i][0] * (1 / fine_per_unit));
    }
    cv::cvtColor(lab, lab, cv::COLOR_Lab2BGR);
    // The strip already has the right size and type, so this writes straight into `result`; values
    // pushed outside 0 to 1 are saturated.
    lab.convertTo(result.rowRange(rows), CV_8U, 255);
  };
  for_each_strip(colour.rows, amplify, strip_rows);
  return result;
}

cv::Mat stylized(const cv::Mat& colour, const Sigmas& sigmas) {
  FinePixels pixels = fine_from_colour(colour);
  DomainTransform(pixels, sigmas.space, sigmas.range).filter_by_boxes(pixels);
  // The edges are taken before rounding, which would draw the contours of the levels.
  const cv::Mat levels = map_strips(pixels, CV_32FC3, [](const cv::Mat& in, cv::Mat& out) {
    cv::Mat3s samples(in.size());
    cv::mixChannels(in, samples, {0, 0, 1, 1, 2, 2});
    samples.convertTo(out, CV_32F, 1.0 / fine_per_level);
  });
  const cv::Mat edges = edge_strength(levels, 0, 1, Channels::summed);
  cv::Mat result = colour_from_fine(pixels);
  for_each_strip(result.rows, [&](cv::Range rows) {
    cv::Mat strip = result.rowRange(rows);
    // Inverted, an edge of 0 keeps the colour and one of 255 turns it black; an edge of 51 leaves
    // 204/255, so 200 becomes 160.
    cv::multiply(strip, with_channels(~edges.rowRange(rows), 3), strip, 1.0 / 255);
  });
  return result;
}

// The chroma of `colour` at the luma `grey`.
void tint(const cv::Mat& grey, const cv::Mat& colour, cv::Mat out) {
  cv::Mat luma_and_chroma;
  cv::cvtColor(colour, luma_and_chroma, cv::COLOR_BGR2YCrCb);
  cv::insertChannel(grey, luma_and_chroma, 0);
  // Though passed by value, `out` shares the caller's pixels, and they are filled in place because
  // size and type already match.
  cv::cvtColor(luma_and_chroma, out, cv::COLOR_YCrCb2BGR);
}

}  // namespace

void wash(Image source, Image destination, double sigma_s, double sigma_r) {
  const Call call("wash");
  restyle(call, source, destination, {call, sigma_s, sigma_r}, washed);
}

void details(Image source, Image destination, double sigma_s, double sigma_r) {
  const Call call("details");
  restyle(call, source, destination, {call, sigma_s, sigma_r}, detailed);
}

void stylize(Image source, Image destination, double sigma_s, double sigma_r) {
  const Call call("stylize");
  restyle(call, source, destination, {call, sigma_s, sigma_r}, stylized);
}

void pencilsketch(Image source, Image destination, Pencil pencil) {
  const Call call("pencilsketch");
  const Sigmas sigmas(call, pencil.sigma_s, pencil.sigma_r);
  const double shade = call.clamped("shade_factor", pencil.shade_factor, 0, 1);
  const cv::Mat colour = as_colour(call.read(source));
  // Unlike in `restyle`, the result has three channels whatever the source had, here as well as
  // below.
  if (!sigmas.smooth) return call.write(destination, colour);
  const cv::Mat extents =
      DomainTransform(fine_from_colour(colour), sigmas.space, sigmas.range).box_extents();
  cv::Mat result(colour.size(), CV_8UC3);
  for_each_strip(colour.rows, [&](cv::Range rows) {
    cv::Mat grey;
    // Boxes stay small near edges, which makes these dark, and grow wide in flat areas. With a
    // shade of 0.02 the factor is 5.1: an extent of 20 gives 102, and 50 or more saturates at
    // white.
    extents.rowRange(rows).convertTo(grey, CV_8U, 255 * shade);
    if (pencil.bw) {
      cv::cvtColor(grey, result.rowRange(rows), cv::COLOR_GRAY2BGR);
    } else {
      tint(grey, colour.rowRange(rows), result.rowRange(rows));
    }
  });
  call.write(destination, result);
}

}  // namespace quorle::host
