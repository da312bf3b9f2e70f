#include "opencv_host/palette/quantize.h"

#include <atomic>
#include <cmath>
#include <span>
#include <vector>

#include "host/palette.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr int most_colours = 1024;
constexpr int sample_count = 12000;
constexpr int refinements = 4;

// Scattered, so that no pattern in the picture can hide between the samples.
std::vector<cv::Vec3f> subsample(const cv::Mat3b& photo) {
  if (photo.total() <= sample_count) return {photo.begin(), photo.end()};
  std::vector<cv::Vec3f> samples(sample_count);
  for (int index = 0; index < sample_count; ++index) {
    samples[index] = photo(static_cast<int>(hash_position(index, 0, 1) % photo.rows),
                           static_cast<int>(hash_position(index, 1, 1) % photo.cols));
  }
  return samples;
}

struct Cluster {
  explicit Cluster(std::span<cv::Vec3f> colours) : members(colours) {
    cv::Vec3d sum;
    for (const cv::Vec3f& colour : members) sum += colour;
    mean = sum / static_cast<double>(members.size());
    for (const cv::Vec3f& colour : members) scatter += (colour - mean).mul(colour - mean);
  }

  float error() const { return scatter[0] + scatter[1] + scatter[2]; }

  std::span<cv::Vec3f> members;
  cv::Vec3f mean;
  cv::Vec3f scatter;
};

// Cuts the cluster with the largest error in two, across its widest channel, until there are
// enough.
Palette palette_by_cutting(std::span<cv::Vec3f> samples, std::size_t colours) {
  std::vector<Cluster> clusters{Cluster(samples)};
  while (clusters.size() < colours) {
    Cluster& worst = *std::ranges::max_element(clusters, {}, &Cluster::error);
    const auto widest = std::ranges::max_element(worst.scatter.val) - worst.scatter.val;
    const std::span<cv::Vec3f> upper = std::ranges::partition(worst.members, [&](cv::Vec3f colour) {
      return colour.val[widest] < worst.mean.val[widest];
    });
    if (upper.empty() || upper.size() == worst.members.size()) break;
    worst = Cluster(worst.members.first(worst.members.size() - upper.size()));
    clusters.emplace_back(upper);
  }
  Palette palette;
  for (const Cluster& cluster : clusters) palette.push_back(cluster.mean);
  return palette;
}

// The index rides in the low bits of the squared distance, which makes the search a plain minimum.
QUORLE_VECTORISED int nearest_entry(const Palette& palette, cv::Vec3f colour) {
  int best = INT_MAX;
  for (int index = 0; index < static_cast<int>(palette.size()); ++index) {
    const float blue = palette[index][0] - colour[0];
    const float green = palette[index][1] - colour[1];
    const float red = palette[index][2] - colour[2];
    const auto distance = static_cast<int>(blue * blue + green * green + red * red);
    best = std::min(best, distance * most_colours + index);
  }
  return best % most_colours;
}

// One round of Lloyd's algorithm.
void refine(Palette& palette, const std::vector<cv::Vec3f>& samples) {
  Palette sums(palette.size());
  std::vector<float> counts(palette.size());
  for (const cv::Vec3f& sample : samples) {
    const int entry = nearest_entry(palette, sample);
    sums[entry] += sample;
    ++counts[entry];
  }
  for (std::size_t entry = 0; entry < palette.size(); ++entry) {
    if (counts[entry] > 0) palette[entry] = sums[entry] / counts[entry];
  }
}

// A photo visits few of the cells of a 64 x 64 x 64 colour cube, so each is searched for when it is
// first met. Threads that meet one together find the same answer.
cv::Mat in_palette(const cv::Mat3b& photo, const Palette& palette) {
  const std::vector<cv::Vec3b> colours(palette.begin(), palette.end());
  std::vector<std::atomic<std::uint16_t>> known(64 * 64 * 64);  // the entry plus 1, or 0
  cv::Mat3b result(photo.size());
  for_each_row(photo.rows, [&](int y) {
    std::transform(photo[y], photo[y] + photo.cols, result[y], [&](const cv::Vec3b& pixel) {
      auto& cell = known[(pixel[0] / 4 * 64 + pixel[1] / 4) * 64 + pixel[2] / 4];
      int entry = cell.load(std::memory_order_relaxed) - 1;
      if (entry < 0) {
        const auto centre = [&](int channel) {
          return static_cast<float>(pixel[channel] & ~3) + 1.5F;
        };
        entry = nearest_entry(palette, {centre(0), centre(1), centre(2)});
        cell.store(static_cast<std::uint16_t>(entry + 1), std::memory_order_relaxed);
      }
      return colours[entry];
    });
  });
  return result;
}

}  // namespace

Palette palette_of(const cv::Mat3b& photo, int colours) {
  std::vector<cv::Vec3f> samples = subsample(photo);
  Palette palette = palette_by_cutting(samples, colours);
  for (int round = 0; round < refinements; ++round) refine(palette, samples);
  return palette;
}

int entry_for(const Palette& palette, cv::Vec3f colour) { return nearest_entry(palette, colour); }

void quantize(Image source, Image destination, double colours) {
  const Call call("quantize");
  const cv::Mat original = as_bytes(call.read(source));
  const int wanted = cvRound(call.clamped("the number of colours", colours, 1, most_colours + 1));
  if (wanted > most_colours) return call.write(destination, original);

  const cv::Mat3b photo = as_colour(original);
  const cv::Mat result = in_palette(photo, palette_of(photo, wanted));
  call.write(destination,
             original.channels() == 1 ? as_grey(result) : with_alpha_of(result, original));
}

}  // namespace quorle::host
