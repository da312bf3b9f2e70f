// Directional cubic convolution. The enlarged picture is two lattices of the source's size and the
// gaps between them: the source's own pixels at (even, even), and the centres of their squares at
// (odd, odd). Directions are judged on the luma alone, so the channels never disagree at an edge.
#include <cmath>
#include <vector>

#include "host/upscale.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// How many pixels away a source pixel can still change what is written.
constexpr int margin = 4;
constexpr int strip_rows = 32;

// One direction wins outright where the other varies this many times more.
constexpr float edge_ratio = 1.15F;

// One channel around a row of the source.
struct Lattices {
  const float* own;
  const float* centres;
  std::ptrdiff_t stride;

  // The sample that lies (dx, dy) enlarged pixels from the source's pixel x; both even or both odd.
  QUORLE_INLINE float at(int x, int dx, int dy) const {
    const float* lattice = (dx & 1) == 0 ? own : centres;
    const std::ptrdiff_t offset = (dy >> 1) * stride + x + (dx >> 1);
    return lattice[offset];
  }
};

// A kind of new pixel: where it lies from a source pixel, and the steps to its nearest known
// neighbours in the two directions along which it may be interpolated.
struct Step {
  int x;
  int y;
};
struct Gap {
  Step place;
  Step first;
  Step second;
};
constexpr Gap centre_gap{.place = {1, 1}, .first = {1, 1}, .second = {1, -1}};
constexpr Gap right_gap{.place = {1, 0}, .first = {1, 0}, .second = {0, 1}};
constexpr Gap lower_gap{.place = {0, 1}, .first = {1, 0}, .second = {0, 1}};

// How much the picture changes in the direction `along`, summed over 3 x 3 places around the gap.
template <Step place, Step along>
QUORLE_INLINE float variation(const Lattices& luma, int x) {
  constexpr bool diagonal = along.x != 0 && along.y != 0;
  float sum = 0;
#pragma GCC unroll 9
  for (int i = 0; i < 9; ++i) {
    const int u = i % 3 - 1;
    const int v = i / 3 - 1;
    // Once the centres are known, the known pixels form a grid that stands on a corner.
    const int dx = place.x + (diagonal ? 2 * u : u + v);
    const int dy = place.y + (diagonal ? 2 * v : u - v);
    sum +=
        std::abs(luma.at(x, dx + along.x, dy + along.y) - luma.at(x, dx - along.x, dy - along.y));
  }
  return sum;
}

// The share of the first direction in each gap of a row.
template <Gap gap>
QUORLE_VECTORISED void weigh(Lattices luma, float* __restrict shares, int width) {
  const auto fifth_power = [](float v) { return v * v * v * v * v; };
  for (int x = 0; x < width; ++x) {
    const float first = variation<gap.place, gap.first>(luma, x);
    const float second = variation<gap.place, gap.second>(luma, x);
    float share = (1 + fifth_power(second)) / (2 + fifth_power(first) + fifth_power(second));
    share = 1 + first > edge_ratio * (1 + second) ? 0 : share;
    shares[x] = 1 + second > edge_ratio * (1 + first) ? 1 : share;
  }
}

template <Step place, Step along>
QUORLE_INLINE float cubic(const Lattices& plane, int x) {
  const float near = plane.at(x, place.x - along.x, place.y - along.y) +
                     plane.at(x, place.x + along.x, place.y + along.y);
  const float far = plane.at(x, place.x - 3 * along.x, place.y - 3 * along.y) +
                    plane.at(x, place.x + 3 * along.x, place.y + 3 * along.y);
  return (9 * near - far) / 16;
}

template <Gap gap>
QUORLE_INLINE float interpolated(const Lattices& plane, int x, float share) {
  const float second = cubic<gap.place, gap.second>(plane, x);
  return second + (cubic<gap.place, gap.first>(plane, x) - second) * share;
}

QUORLE_VECTORISED void fill_centres(Lattices plane, const float* shares, float* __restrict centres,
                                    int width) {
  for (int x = 0; x < width; ++x) centres[x] = interpolated<centre_gap>(plane, x, shares[x]);
}

QUORLE_VECTORISED void fill_rows(Lattices plane, const float* right_shares,
                                 const float* lower_shares, float* __restrict even,
                                 float* __restrict odd, int width) {
  for (int x = 0; x < width; ++x) {
    even[2 * x] = plane.at(x, 0, 0);
    even[2 * x + 1] = interpolated<right_gap>(plane, x, right_shares[x]);
    odd[2 * x] = interpolated<lower_gap>(plane, x, lower_shares[x]);
    odd[2 * x + 1] = plane.at(x, 1, 1);
  }
}

struct Plane {
  explicit Plane(const cv::Mat& samples) : own(as_floats(samples)), centres(samples.size()) {}

  Lattices from(int x, int y) const { return {&own(y, x), &centres(y, x), own.cols}; }

  cv::Mat_<float> own;
  cv::Mat_<float> centres;
};

// The channels of a padded strip, and its luma last, with the centres that the gaps will need.
std::vector<Plane> planes_of(const cv::Mat& padded) {
  std::vector<cv::Mat> channels;
  cv::split(padded, channels);
  std::vector<Plane> planes(channels.begin(), channels.end());
  planes.emplace_back(with_channels(padded, 1));

  const int width = padded.cols - 3;
  std::vector<float> shares(width);
  for (int y = 1; y < padded.rows - 2; ++y) {
    weigh<centre_gap>(planes.back().from(1, y), shares.data(), width);
    for (Plane& plane : planes)
      fill_centres(plane.from(1, y), shares.data(), &plane.centres(y, 1), width);
  }
  return planes;
}

void enlarge_strip(const cv::Mat& strip, const cv::Mat& result) {
  // The border takes in the strip's real neighbours, and replicates only at the picture's edge.
  cv::Mat padded;
  cv::copyMakeBorder(strip, padded, margin, margin, margin, margin, cv::BORDER_REPLICATE);
  const std::vector<Plane> planes = planes_of(padded);

  std::vector<float> right_shares(strip.cols);
  std::vector<float> lower_shares(strip.cols);
  cv::Mat_<float> rows(2, result.cols);
  std::vector<cv::Mat> channels(strip.channels());
  for (int y = 0; y < strip.rows; ++y) {
    const Lattices luma = planes.back().from(margin, y + margin);
    weigh<right_gap>(luma, right_shares.data(), strip.cols);
    weigh<lower_gap>(luma, lower_shares.data(), strip.cols);
    for (int c = 0; c < strip.channels(); ++c) {
      fill_rows(planes[c].from(margin, y + margin), right_shares.data(), lower_shares.data(),
                rows[0], rows[1], strip.cols);
      rows.convertTo(channels[c], result.depth());
    }
    cv::merge(channels, result.rowRange(2 * y, 2 * y + 2));
  }
}

}  // namespace

void dcci2x(Image source, Image destination) {
  const Call call("dcci2x");
  const cv::Mat pixels = call.read(source);
  const cv::Mat result(call.pixels(size_of(source) * 2), pixels.type());
  for_each_strip(
      pixels.rows,
      [&](cv::Range rows) {
        enlarge_strip(pixels.rowRange(rows), result.rowRange(2 * rows.start, 2 * rows.end));
      },
      strip_rows);
  call.write(destination, result);
}

}  // namespace quorle::host
