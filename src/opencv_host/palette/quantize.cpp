#include "opencv_host/palette/quantize.h"

#include <array>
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
// `scale` brings the distances of the space in use to whole numbers that keep their order.
QUORLE_VECTORISED int nearest_entry(const Palette& palette, cv::Vec3f colour, float scale = 1) {
  int best = INT_MAX;
  for (int index = 0; index < static_cast<int>(palette.size()); ++index) {
    const float first = palette[index][0] - colour[0];
    const float second = palette[index][1] - colour[1];
    const float third = palette[index][2] - colour[2];
    const auto distance =
        static_cast<int>(std::min(scale * (first * first + second * second + third * third),
                                  static_cast<float>(INT_MAX / most_colours - 1)));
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

// CIE L*a*b* under D65, from 8-bit sRGB, blue first, with the lightness scaled down. Distances in
// it follow what the eye notices: in red, green and blue a light skin tone lies nearer a grey than
// a darker skin tone, and small changes of hue count for little against changes of brightness. A
// poster keeps shading in its few colours less than hue, so lightness counts for half.
class LabSpace {
  static constexpr float lightness_share = 0.7F;

 public:
  LabSpace() {
    for (int level = 0; level < 256; ++level) {
      const double v = level / 255.0;
      linear_[level] =
          static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
  }

  cv::Vec3f operator()(cv::Vec3b pixel) const {
    const float blue = linear_[pixel[0]];
    const float green = linear_[pixel[1]];
    const float red = linear_[pixel[2]];
    const float x = (0.4124F * red + 0.3576F * green + 0.1805F * blue) / 0.95047F;
    const float y = 0.2126F * red + 0.7152F * green + 0.0722F * blue;
    const float z = (0.0193F * red + 0.1192F * green + 0.9505F * blue) / 1.08883F;
    const float fy = cube_root(y);
    return {lightness_share * (116 * fy - 16), 500 * (cube_root(x) - fy),
            200 * (fy - cube_root(z))};
  }

 private:
  static float cube_root(float t) {
    return t > 0.008856F ? std::cbrt(t) : 7.787F * t + 16.0F / 116;
  }

  std::array<float, 256> linear_{};
};

const LabSpace& lab_space() {
  static const LabSpace space;
  return space;
}

// Lab distances are small numbers; this keeps a tenth of a unit apart when they become whole.
constexpr float lab_scale = 100;

struct Sample {
  cv::Vec3f lab;
  cv::Vec3f colour;
};

// Saturated colours are rare in most photos, yet an eye or a badge is read by its hue: each
// sample counts more the more colourful it is, so that a small vivid detail can win an entry.
// Beyond a chroma of 40 (a clear orange) the weight stops growing, or one large vivid area would
// take most entries.
float weight_of(cv::Vec3f lab) {
  const float chroma_squared = std::min(lab[1] * lab[1] + lab[2] * lab[2], 40.0F * 40);
  return 1 + chroma_squared / (30 * 30);
}

std::vector<Sample> lab_samples(const cv::Mat3b& photo) {
  std::vector<Sample> samples;
  const auto add = [&](cv::Vec3b pixel) { samples.push_back({lab_space()(pixel), pixel}); };
  if (photo.total() <= sample_count) {
    for (const cv::Vec3b& pixel : photo) add(pixel);
    return samples;
  }
  for (int index = 0; index < sample_count; ++index) {
    add(photo(static_cast<int>(hash_position(index, 0, 1) % photo.rows),
              static_cast<int>(hash_position(index, 1, 1) % photo.cols)));
  }
  return samples;
}

float squared_distance(cv::Vec3f a, cv::Vec3f b) {
  const cv::Vec3f d = a - b;
  return d.dot(d);
}

// k-means++ seeding (Arthur and Vassilvitskii 2007), its chances drawn from a generator with a
// constant seed, so that a photo always gets the same palette. Gives the chosen samples' indices.
std::vector<std::size_t> seeds_of(const std::vector<Sample>& samples,
                                  const std::vector<float>& weights, std::size_t colours) {
  std::vector<std::size_t> seeds{hash_position(0, 0, 7) % samples.size()};
  std::vector<float> nearest(samples.size());
  const auto bring_nearer = [&](std::size_t seed, bool first) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const float distance = weights[i] * squared_distance(samples[i].lab, samples[seed].lab);
      nearest[i] = first ? distance : std::min(nearest[i], distance);
    }
  };
  bring_nearer(seeds[0], true);
  while (seeds.size() < colours) {
    double total = 0;
    for (const float distance : nearest) total += distance;
    if (total <= 0) break;  // every sample already sits on a seed
    double target = total * unit_noise(static_cast<int>(seeds.size()), 0, 7);
    std::size_t chosen = 0;
    while (chosen + 1 < samples.size() && (target -= nearest[chosen]) >= 0) ++chosen;
    while (nearest[chosen] <= 0) --chosen;  // a rounding error landed on a taken sample
    seeds.push_back(chosen);
    bring_nearer(chosen, false);
  }
  return seeds;
}

// The entries, as centres in Lab that pixels are matched to and as the colours they are painted in.
struct Choice {
  Palette centres;
  Palette colours;
};

// Weighted Lloyd rounds in Lab. Each entry's colour is the plain mean of its members in the
// photo's own colours, so that a patch of one colour keeps it exactly.
Choice lab_palette(const cv::Mat3b& photo, int colours) {
  constexpr int rounds = 8;
  const std::vector<Sample> samples = lab_samples(photo);
  std::vector<float> weights;
  for (const Sample& sample : samples) weights.push_back(weight_of(sample.lab));
  Choice choice;
  for (const std::size_t seed : seeds_of(samples, weights, static_cast<std::size_t>(colours))) {
    choice.centres.push_back(samples[seed].lab);
    choice.colours.push_back(samples[seed].colour);
  }
  const std::size_t count = choice.centres.size();
  std::vector<int> entries(samples.size(), -1);
  for (int round = 0; round < rounds; ++round) {
    bool moved = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const int entry = nearest_entry(choice.centres, samples[i].lab, lab_scale);
      moved = moved || entry != entries[i];
      entries[i] = entry;
    }
    if (!moved) break;
    std::vector<cv::Vec3d> lab_sums(count), colour_sums(count);
    std::vector<double> totals(count), members(count);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const auto entry = static_cast<std::size_t>(entries[i]);
      lab_sums[entry] += cv::Vec3d(samples[i].lab) * weights[i];
      totals[entry] += weights[i];
      colour_sums[entry] += cv::Vec3d(samples[i].colour);
      ++members[entry];
    }
    // An entry that lost all its members keeps its place and colour.
    for (std::size_t entry = 0; entry < count; ++entry) {
      if (members[entry] == 0) continue;
      choice.centres[entry] = lab_sums[entry] / totals[entry];
      choice.colours[entry] = colour_sums[entry] / members[entry];
    }
  }
  return choice;
}

// A photo visits few of the cells of a 64 x 64 x 64 colour cube, so each is searched for when it is
// first met. Threads that meet one together find the same answer.
cv::Mat in_palette(const cv::Mat3b& photo, const Choice& choice) {
  std::vector<cv::Vec3b> colours;
  for (const cv::Vec3f& colour : choice.colours) colours.emplace_back(cv::Vec3b(colour));
  std::vector<std::atomic<std::uint16_t>> known(64 * 64 * 64);  // the entry plus 1, or 0
  cv::Mat3b result(photo.size());
  for_each_row(photo.rows, [&](int y) {
    std::transform(photo[y], photo[y] + photo.cols, result[y], [&](const cv::Vec3b& pixel) {
      auto& cell = known[(pixel[0] / 4 * 64 + pixel[1] / 4) * 64 + pixel[2] / 4];
      int entry = cell.load(std::memory_order_relaxed) - 1;
      if (entry < 0) {
        const auto centre_of = [&](int channel) {
          return static_cast<std::uint8_t>((pixel[channel] & ~3) | 2);
        };
        const cv::Vec3b centre(centre_of(0), centre_of(1), centre_of(2));
        entry = nearest_entry(choice.centres, lab_space()(centre), lab_scale);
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
  const cv::Mat result = in_palette(photo, lab_palette(photo, wanted));
  call.write(destination,
             original.channels() == 1 ? as_grey(result) : with_alpha_of(result, original));
}

}  // namespace quorle::host
