#include <opencv2/imgproc.hpp>

#include "host/edges.h"
#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// In levels of the Sobel magnitude at a blur of one pixel. Grain below the floor stays black.
constexpr float floor_of_edges = 14;
constexpr float gain = 1.6F;

QUORLE_VECTORISED
void magnitudes(const short* dx, const short* dy, float scale, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    const float slope = std::sqrt(static_cast<float>(dx[i] * dx[i] + dy[i] * dy[i])) * scale;
    out[i] = std::min(std::max(slope - floor_of_edges, 0.0F) * gain, 255.0F);
  }
}

// Most edges are steps in all channels alike, and would be white. Holding back the channels that
// are weak in the source gives them its hue.
void colour_row(const cv::Vec3b* colours, const cv::Vec3f* edges, int width, cv::Vec3b* out) {
  for (int x = 0; x < width; ++x) {
    const float per_strongest =
        1.0F / (std::max({colours[x][0], colours[x][1], colours[x][2]}) + 20.0F);
    const float strongest_edge = std::max({edges[x][0], edges[x][1], edges[x][2]});
    for (int c = 0; c < 3; ++c) {
      const float share = (colours[x][c] + 20.0F) * per_strongest;
      out[x][c] = to_byte((edges[x][c] + strongest_edge) / 2 * share * share * share);
    }
  }
}

}  // namespace

void strong_sobel(Image source, Image destination) {
  const Call call("strong_sobel");
  const cv::Mat photo = as_colour(call.read(source));
  const float sigma = std::max(1.3F * unit_on(photo), 1.0F);
  const cv::Mat blurred = gaussian(photo, sigma);
  call.write(destination, map_strips(blurred, CV_8UC3, [&](const cv::Mat& in, cv::Mat& out) {
               cv::Mat dx;
               cv::Mat dy;
               cv::Sobel(in, dx, CV_16S, 1, 0);
               cv::Sobel(in, dy, CV_16S, 0, 1);
               cv::Mat3f edges(1, in.cols);
               for (int y = 0; y < in.rows; ++y) {
                 magnitudes(dx.ptr<short>(y), dy.ptr<short>(y), sigma, 3 * in.cols,
                            edges.ptr<float>());
                 colour_row(in.ptr<cv::Vec3b>(y), edges[0], in.cols, out.ptr<cv::Vec3b>(y));
               }
             }));
}

}  // namespace quorle::host
