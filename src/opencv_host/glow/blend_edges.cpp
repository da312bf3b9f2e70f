/*
 * Mixes an image with its blurred copy, keeping the sharp one near edges and the soft one in flat
 * areas, and adds a bloom where the blur is bright. An edge map, itself blurred so that sharpness
 * fades out gradually, steers the mix sample by sample. The alpha comes from the sharp image.
 */
#include <cmath>

#include "host/glow.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/edges/edge_strength.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr double edge_sigma = 1;
constexpr double edge_scale = 0.5;
constexpr double edge_margin = 3;  // The sigma by which sharpness spreads around an edge.
constexpr float bloom_strength = 0.6F;

QUORLE_VECTORISED void glow_row(const uchar* sharp, const uchar* soft, const uchar* edges,
                                int count, float half_edge, uchar* __restrict out) {
  for (int i = 0; i < count; ++i) {
    const float edge = edges[i] + 1.0F;
    // Half sharp where edge equals half_edge: a smoothness of 4 gives 16, reached at an edge value
    // of 15. The 1 added above keeps this from being 0/0 when smoothness is 0, which leaves
    // everything sharp.
    const float sharpness = edge * edge / (edge * edge + half_edge * half_edge);
    const float base = soft[i] + sharpness * static_cast<float>(sharp[i] - soft[i]);
    // Screened by the square, so that highlights bloom and shadows stay deep.
    const float light = soft[i] * (1.0F / 255);
    out[i] = static_cast<uchar>(base + (255 - base) * bloom_strength * light * light + 0.5F);
  }
}

}  // namespace

void blend_edges(Image image, Image blurred, Image destination, double smoothness) {
  const Call call("blend_edges");
  const cv::Mat pixels = call.read(image);
  const cv::Mat sharp = as_colour(pixels);
  const cv::Mat soft = as_colour(call.read(blurred));
  call.check_same_size(sharp, soft);
  // The root makes small values count as much as large ones.
  const auto half_edge =
      static_cast<float>(8 * std::sqrt(call.clamped("smoothness", smoothness, 0, 1e6)));
  const cv::Mat edges = as_colour(gaussian(
      edge_strength(as_grey(sharp), edge_sigma, edge_scale, Channels::largest), edge_margin));
  cv::Mat result(sharp.size(), CV_8UC3);
  for_each_row(sharp.rows, [&](int y) {
    // Rows are handled as plain samples, hence three per pixel and an edge map widened to colour.
    glow_row(sharp.ptr(y), soft.ptr(y), edges.ptr(y), 3 * sharp.cols, half_edge, result.ptr(y));
  });
  call.write(destination, with_alpha_of(result, pixels));
}

}  // namespace quorle::host
