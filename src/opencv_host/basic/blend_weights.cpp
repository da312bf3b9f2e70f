// Mixing two images by a weight: a mask or an alpha channel.
#include "host/blend.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

QUORLE_VECTORISED void mix_samples(const uchar* a, const uchar* b, const uchar* weight, uchar* out,
                                   std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) out[i] = mix_bytes(a[i], b[i], weight[i]);
}

// Adds to the sum and stops at white. With 200 already in the sum, room is 55, so a contribution
// of 90 adds only 55 and the byte ends at 255 instead of wrapping round.
QUORLE_VECTORISED void add_weighted(const uchar* tile, const uchar* weight, uchar* sum,
                                    int samples) {
  for (int i = 0; i < samples; ++i) {
    const uchar room = 255 - sum[i];
    sum[i] += std::min<uchar>(over_255(tile[i] * weight[i]), room);
  }
}

// Porter and Duff's "over" on straight alpha. Three channels count as opaque.
template <typename Top, typename Base, int channels>
QUORLE_VECTORISED void lay_row(const Top* __restrict top, Base* __restrict base, int width) {
  // Maps an alpha of 0 to 255 onto 0 to 1; float images can hold values beyond that range, so it
  // clamps first.
  const auto coverage = [](float alpha) { return std::min(std::max(alpha, 0.0F), 255.0F) / 255; };
  for (int x = 0; x < width; ++x, top += 4, base += channels) {
    float weight = coverage(top[3]);
    if constexpr (channels == 4) {
      // With a top alpha of 51 and a base alpha of 102, coverage is 0.2 and 0.4. Then joint is 0.2
      // + 0.4 * 0.8 = 0.52, and the top's colour gets 0.2 / 0.52, about 0.38. The old base alpha
      // has to be read here, before it is overwritten below.
      const float joint = weight + coverage(base[3]) * (1 - weight);
      // Where both are fully transparent, joint is 0; the floor turns 0 / 0 into a weight of 0,
      // and the base colour stays.
      weight /= std::max(joint, 1e-6F);
      base[3] = to_sample<Base>(joint * 255);
    }
    for (int c = 0; c < 3; ++c) {
      const float under = base[c];
      base[c] = to_sample<Base>(under + (static_cast<float>(top[c]) - under) * weight);
    }
  }
}

// Taking base by value copies only the matrix header, so the rows written here are the caller's
// own pixels.
template <typename Top, typename Base>
void lay_rows(const cv::Mat& top, cv::Mat base) {
  for_each_row(top.rows, [&](int y) {
    if (base.channels() == 4) {
      lay_row<Top, Base, 4>(top.ptr<Top>(y), base.ptr<Base>(y), top.cols);
    } else {
      lay_row<Top, Base, 3>(top.ptr<Top>(y), base.ptr<Base>(y), top.cols);
    }
  });
}

// Lays four channels over three or four of the same size, in place.
void lay_over(const cv::Mat& top, const cv::Mat& base) {
  // A float base needs a float top. A float top over bytes is not converted, so its fractions
  // still count in the mix.
  if (base.depth() == CV_32F) {
    lay_rows<float, float>(as_floats(top), base);
  } else if (top.depth() == CV_32F) {
    lay_rows<float, uchar>(top, base);
  } else {
    lay_rows<uchar, uchar>(top, base);
  }
}

cv::Rect bounds(const cv::Mat& pixels) { return {0, 0, pixels.cols, pixels.rows}; }

}  // namespace

void blend_mask(Image a, Image b, Image mask, Image destination) {
  const Call call("blend_mask");
  const cv::Mat first = call.read(a);
  const cv::Mat second = call.read(b);
  const cv::Mat weights = call.read(mask);
  call.check_same_size(first, second);
  call.check_same_size(first, weights);

  // Only three single-channel inputs are mixed as grey. Anything else is mixed as three channels,
  // which leaves alpha out of the mix; it is put back when the result is written.
  const int channels =
      std::max({first.channels(), second.channels(), weights.channels()}) == 1 ? 1 : 3;
  cv::Mat result =
      call.room_in(destination, first.size(), CV_8UC(channels), {&first, &second, &weights});
  // Converting strip by strip keeps a widened mask in the cache.
  for_each_strip(result.rows, [&](cv::Range rows) {
    const auto strip = [&](const cv::Mat& pixels) {
      return with_channels(as_bytes(pixels.rowRange(rows)), channels);
    };
    // Each strip goes through as one run of step * rows samples, so its rows must lie back to back
    // in all four matrices.
    mix_samples(strip(first).data, strip(second).data, strip(weights).data, result.ptr(rows.start),
                result.step * rows.size());
  });
  call.write(destination, with_alpha_of(result, second.channels() == 4 ? second : first));
}

void alpha_blend(Image top, Image base, Image destination) {
  const Call call("alpha_blend");
  const cv::Mat upper = with_channels(call.read(top), 4);
  call.check_same_size(upper, call.read(base));
  call.write(destination, as_colour(call.read(base)));
  lay_over(upper, call.edit(destination));
}

void overlayTo(Image source, Image destination, Rect from, Point to) {
  const Call call("overlayTo");
  const cv::Mat upper = call.read(source);
  const cv::Mat& canvas = call.edit(destination, 3);
  const cv::Rect wanted = call.pixels(rect_at(to, from.size()));
  // The shift leads from source to canvas coordinates. With from at (2, 3) and to at (10, 10) it
  // is (8, 7), so canvas pixel (10, 10) takes source pixel (2, 3).
  const cv::Point shift = wanted.tl() - call.pixels(from.origin());
  const cv::Rect covered = wanted & bounds(canvas) & (bounds(upper) + shift);
  if (!covered.empty()) lay_over(with_channels(upper(covered - shift), 4), canvas(covered));
}

void blendTo(Image tile, Image destination, Image mask, Rect to) {
  const Call call("blendTo");
  const cv::Mat pixels = as_colour(call.read(tile));
  const cv::Mat weights = as_colour(call.read(mask));
  call.write(destination, as_colour(call.read(destination)));
  cv::Mat& sum = call.edit(destination);
  const cv::Rect wanted = call.pixels(to);
  const cv::Rect covered =
      wanted & bounds(sum) & ((bounds(pixels) & bounds(weights)) + wanted.tl());
  // The offset into the tile is not zero where the rectangle starts off the canvas: at x = -5 the
  // first visible column is 0 and reads tile column 5.
  const cv::Point inside = covered.tl() - wanted.tl();
  for_each_row(covered.height, [&](int y) {
    add_weighted(pixels.ptr(inside.y + y, inside.x), weights.ptr(inside.y + y, inside.x),
                 sum.ptr(covered.y + y, covered.x), covered.width * 3);
  });
}

}  // namespace quorle::host
