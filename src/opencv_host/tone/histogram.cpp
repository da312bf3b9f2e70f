/*
 * Remaps levels by their rank in a histogram, in two ways. Equalizing works on luma alone and then
 * moves each colour to its new luma, which keeps the hue. Matching treats the channels separately:
 * each gets a table built from its own cumulative shares and the reference's, and one lookup
 * applies them together.
 */
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/tone.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"

namespace quorle::host {
namespace {

// The colour moved from one luma to another. Where it would leave the cube it pales instead, since
// clipping a channel would turn the hue.
cv::Vec3b relit(cv::Vec3b colour, int luma, int new_luma) {
  const int above = std::max({colour[0], colour[1], colour[2]}) - luma;
  const int below = luma - std::min({colour[0], colour[1], colour[2]});
  float chroma = 1;
  if (above > 255 - new_luma)
    chroma = static_cast<float>(255 - new_luma) / static_cast<float>(above);
  // At most one of the two limits can apply, since both together would need channels more than 255
  // apart. Colour 200, 100, 50 going from luma 120 to 200 has 80 above but room for 55, so chroma
  // is 0.6875 and the result 255, 186, 152.
  if (below > new_luma) chroma = static_cast<float>(new_luma) / static_cast<float>(below);
  const auto channel = [&](int c) {
    return cv::saturate_cast<uchar>(static_cast<float>(new_luma) +
                                    chroma * static_cast<float>(colour[c] - luma));
  };
  return {channel(0), channel(1), channel(2)};
}

// For each level, the share of a channel's samples that are no brighter.
std::array<double, 256> cumulative_shares(const cv::Mat& pixels, int channel) {
  std::array<int, 256> counts{};
  const auto step = static_cast<std::size_t>(pixels.channels());
  const std::size_t end = pixels.total() * step;
  // Steps through the samples as one flat run, so the rows must follow each other without gaps.
  for (auto i = static_cast<std::size_t>(channel); i < end; i += step) ++counts[pixels.data[i]];
  std::partial_sum(counts.begin(), counts.end(), counts.begin());
  std::array<double, 256> shares{};
  // After the running sum the last count is the total, so the last share is exactly 1.
  std::ranges::transform(counts, shares.begin(),
                         [&](int count) { return count / static_cast<double>(counts.back()); });
  return shares;
}

// Each level goes to the wanted level that holds the middle of its ranks.
cv::Mat matching_table(const std::array<double, 256>& given,
                       const std::array<double, 256>& wanted) {
  cv::Mat_<uchar> table(1, 256);
  for (int level = 0; level < 256; ++level) {
    // A level that covers ranks 0.2 to 0.6 looks for 0.4 and takes the first wanted level whose
    // share reaches it. The rank never exceeds 1, which the last wanted share equals, so the
    // search always ends on a valid level.
    const double rank = (given[level] + (level > 0 ? given[level - 1] : 0)) / 2;
    table(level) = static_cast<uchar>(std::ranges::lower_bound(wanted, rank) - wanted.begin());
  }
  return table;
}

}  // namespace

void equalize(Image source, Image destination) {
  const Call call("equalize");
  const cv::Mat pixels = call.read(source);
  const cv::Mat luma = as_grey(pixels);
  cv::Mat even;
  cv::equalizeHist(luma, even);
  // With one channel the equalized luma is already the whole answer.
  if (pixels.channels() == 1) return call.write(destination, even);
  const cv::Mat_<cv::Vec3b> colour = as_colour(pixels);
  cv::Mat_<cv::Vec3b> result(colour.size());
  for_each_row(colour.rows, [&](int y) {
    for (int x = 0; x < colour.cols; ++x) {
      result(y, x) = relit(colour(y, x), luma.ptr(y)[x], even.ptr(y)[x]);
    }
  });
  call.write(destination, with_alpha_of(result, pixels));
}

void hist_match(Image source, Image reference, Image destination) {
  const Call call("hist_match");
  const cv::Mat pixels = call.read(source);
  const cv::Mat model = call.read(reference);
  // If either picture has colour, both are widened to three channels, so that the tables pair up
  // channel by channel.
  const int channels = pixels.channels() == 1 && model.channels() == 1 ? 1 : 3;
  const cv::Mat given = with_channels(as_bytes(pixels), channels);
  const cv::Mat wanted = with_channels(as_bytes(model), channels);
  std::vector<cv::Mat> tables(channels);
  for_each_index(channels, [&](int c) {
    tables[c] = matching_table(cumulative_shares(given, c), cumulative_shares(wanted, c));
  });
  cv::Mat table, result;
  // Merging gives one table with a channel per source channel, so cv::LUT sends each through its
  // own curve.
  cv::merge(tables, table);
  cv::LUT(given, table, result);
  call.write(destination, with_alpha_of(result, pixels));
}

}  // namespace quorle::host
