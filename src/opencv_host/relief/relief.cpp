#include "host/relief.h"

#include <cmath>
#include <vector>

#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/whole_picture.h"
#include "opencv_host/relief/slopes.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// The finest relief is about a pixel wide at this length, and grows with longer pictures.
constexpr double reference_length = 1200;

double longer_side(const cv::Mat& pixels) {
  const cv::Rect whole = whole_picture(pixels.size());
  return std::max(whole.width, whole.height);
}

// What a row needs on its way from the heights to the colours: its slopes, and then for each pixel
// the factor on its colour and the white that is added.
struct RowOfLight : Slopes {
  explicit RowOfLight(int width) : Slopes(width), gain(width), white(width) {}
  std::vector<float> gain;
  std::vector<float> white;
};

template <int channels>
QUORLE_INLINE void apply_light(const uchar* __restrict in, const RowOfLight& row, int width,
                               uchar* __restrict out) {
  const float* gain = row.gain.data();
  const float* white = row.white.data();
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < channels; ++c) {
      const uchar sample = in[x * channels + c];
      out[x * channels + c] = c == 3 ? sample : to_byte(sample * gain[x] + white[x]);
    }
  }
}

QUORLE_VECTORISED void apply_light(const cv::Mat& photo, int y, const RowOfLight& row, uchar* out) {
  if (photo.channels() == 1) apply_light<1>(photo.ptr(y), row, photo.cols, out);
  if (photo.channels() == 3) apply_light<3>(photo.ptr(y), row, photo.cols, out);
  if (photo.channels() == 4) apply_light<4>(photo.ptr(y), row, photo.cols, out);
}

// The photo under the light that `shade(y, row)` works out from each row's slopes.
template <typename Shade>
cv::Mat lit(const cv::Mat& photo, const cv::Mat1f& heights, const Shade& shade) {
  cv::Mat result(photo.size(), photo.type());
  for_each_strip(photo.rows, [&](cv::Range rows) {
    RowOfLight row(photo.cols);
    for (int y = rows.start; y < rows.end; ++y) {
      row.find(heights, y);
      shade(y, row);
      apply_light(photo, y, row, result.ptr(y));
    }
  });
  return result;
}

struct Phong {
  cv::Point3f lamp;  // in pixels
  float steepness;   // the surface's slope for one level per pixel
  float ambient;
  float diffuse;
  float shadow_depth;
  float highlight;
  float shininess;
};

QUORLE_VECTORISED void shade_phong(Phong light, int y, RowOfLight& row) {
  const int width = static_cast<int>(row.gain.size());
  const float* across = row.across.data();
  const float* down = row.down.data();
  float* __restrict gain = row.gain.data();
  float* __restrict white = row.white.data();
  const float to_y = light.lamp.y - static_cast<float>(y);
  for (int x = 0; x < width; ++x) {
    const float to_x = light.lamp.x - static_cast<float>(x);
    const float per_distance =
        1 / std::sqrt(to_x * to_x + to_y * to_y + light.lamp.z * light.lamp.z);
    const float normal_x = -light.steepness * across[x];
    const float normal_y = -light.steepness * down[x];
    const float normal_z = 1 / std::sqrt(normal_x * normal_x + normal_y * normal_y + 1);
    const float facing =
        (normal_x * to_x + normal_y * to_y + light.lamp.z) * per_distance * normal_z;
    const float lambert = facing > 0 ? facing : 0;
    gain[x] = light.ambient + light.diffuse * lambert / (1 + light.shadow_depth * (1 - lambert));

    // The viewer looks straight down. Schlick's fraction stands in for the power of the cosine.
    const float halfway = (facing + normal_z) / std::sqrt(2 + 2 * light.lamp.z * per_distance);
    const float cosine = halfway > 0 ? (halfway < 1 ? halfway : 1) : 0;
    white[x] = light.highlight * cosine / (light.shininess * (1 - cosine) + cosine);
  }
}

struct Embossing {
  float depth;       // levels of light per level of slope
  float flattening;  // the share of the photo's own light and shade that gives way to the relief
};

// The surface takes one middle tone, more of it the deeper the relief, and each slope is lit from
// the top left. Moving all channels alike keeps the colours.
QUORLE_VECTORISED void shade_embossed(Embossing embossing, const float* grey, RowOfLight& row) {
  // The relief levels off towards this many levels, so that a deep one keeps some colour.
  constexpr float limit = 160;
  constexpr float middle = 128;
  const int width = static_cast<int>(row.white.size());
  const float* across = row.across.data();
  const float* down = row.down.data();
  float* __restrict gain = row.gain.data();
  float* __restrict white = row.white.data();
  for (int x = 0; x < width; ++x) {
    gain[x] = 1;
    const float slope = embossing.depth * (across[x] + down[x]);
    const float relief = slope * limit / (limit + std::abs(slope));
    white[x] = embossing.flattening * (middle - grey[x]) + relief;
  }
}

}  // namespace

void light_relief(Image source, Image destination, const Lighting& lighting) {
  const Call call("light_relief");
  const cv::Mat photo = as_bytes(call.read(source));
  const auto setting = [&](std::string_view name, double value, double low, double high) {
    return static_cast<float>(call.clamped(name, value, low, high));
  };
  const cv::Rect2f whole = whole_picture(photo.size());
  const double length = longer_side(photo);
  const double detail = std::max(1.0, length / reference_length);
  const double sigma =
      0.8 * detail + setting("the smoothness", lighting.light_smoothness, 0, 100) * length / 400;
  const float darkness = setting("the darkness", lighting.darkness, 0, 2);
  const float exposure = 1 - 0.35F * darkness;
  const float spread = setting("the specular size", lighting.specular_size, 0, 10);
  const Phong light{
      .lamp = {setting("the light's x", lighting.x, -100, 100) * whole.width + whole.x,
               setting("the light's y", lighting.y, -100, 100) * whole.height + whole.y,
               setting("the light's z", lighting.z, 0.05, 1000) * static_cast<float>(length / 2)},
      // A blur flattens the slopes; this gives most of their height back.
      .steepness = static_cast<float>(0.11 * detail * std::pow(sigma / detail, 0.75)),
      .ambient = 0.4F * exposure * setting("the ambient light", lighting.ambient_light, 0, 10),
      .diffuse = 0.9F * exposure,
      .shadow_depth = darkness,
      .highlight = 100 * setting("the specular lightness", lighting.specular_lightness, 0, 10),
      // At a size of 1 the sheen spreads over every slope that faces the lamp, as on frosted glass.
      .shininess = 1 + 14 * std::max(0.0F, 1 - 0.8F * spread) / (0.04F + spread)};
  const cv::Mat1f heights = gaussian(as_floats(as_grey(photo)), sigma);
  call.write(destination,
             lit(photo, heights, [&](int y, RowOfLight& row) { shade_phong(light, y, row); }));
}

void emboss(Image source, Image destination, double amount) {
  const Call call("emboss");
  const cv::Mat photo = as_bytes(call.read(source));
  const double strength = call.clamped("the amount", amount, 0, 1000);
  if (strength == 0) return call.write(destination, photo);
  const double detail = std::max(1.0, longer_side(photo) / reference_length);
  const cv::Mat1f grey = as_floats(as_grey(photo));
  const Embossing embossing{
      .depth = static_cast<float>(3 * detail * strength),
      // Barely any at 1, half at 7, and never so much that the photo's tones are lost.
      .flattening = static_cast<float>(0.6 * strength * strength / (strength * strength + 9))};
  // The bevels are a few pixels wide, so that a slope reads as a lit surface and not as a
  // sharpened edge.
  const cv::Mat1f heights = gaussian(grey, 1.2 * detail);
  call.write(destination, lit(photo, heights, [&](int y, RowOfLight& row) {
               shade_embossed(embossing, grey[y], row);
             }));
}

}  // namespace quorle::host
