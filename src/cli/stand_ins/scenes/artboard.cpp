/*
 * Paints figures given in "hd" coordinates onto the pixels of one wanted asset. A scene can issue
 * the strokes for its picture and its masks alike: on and mask return a copy of the board turned
 * to another asset, and strokes for which drawing() is false return before they touch a pixel. The
 * copies share one pixel buffer, so the order of calls is the order of the layers. Fills, lines
 * and rims meet in draw, which finds the area touched, works out coverage and shade for it, and
 * blends them in.
 */
#include "cli/stand_ins/scenes/artboard.h"

#include <opencv2/imgproc.hpp>

#include "cli/stand_ins/shading.h"
#include "scenes/scene.h"

namespace quorle::cli::sets {
namespace {

// OpenCV draws with this many bits of a pixel.
constexpr int subpixel_bits = 4;

// The "hd" pixels between two samples of a shade.
constexpr double shade_pitch = 6;

// The rectangle has whole-number sides, and even a single point gets a width and height of 1, so
// shade_of can divide by them.
cv::Rect2d bounds_of(const Figure& figure) {
  std::vector<cv::Point2f> points;
  for (const Outline& outline : figure.outlines) {
    for (const Point point : outline) points.emplace_back(cv::Point2d(point.x, point.y));
  }
  return cv::boundingRect(points);
}

// Rounding up keeps at least one pixel for a side that is not empty: 100 at a pitch of 6 gives 17.
// A pitch below 1 counts as 1, so the result is never larger than the input.
cv::Size coarser(cv::Size size, double pitch) {
  return {cvCeil(size.width / std::max(pitch, 1.0)), cvCeil(size.height / std::max(pitch, 1.0))};
}

cv::Mat enlarged(const cv::Mat& coarse, cv::Size size) {
  if (coarse.size() == size) return coarse;
  cv::Mat fine;
  cv::resize(coarse, fine, size);
  return fine;
}

// How much of each pixel of `area` the figure covers. A soft edge is drawn small and enlarged.
cv::Mat coverage_of(const Figure& figure, double width, double softness, cv::Rect area,
                    cv::Point2d scale) {
  // The drawing shrinks as the blur grows, which keeps the blur cheap: a softness of 12 at scale 1
  // is drawn at a quarter of the size and blurred by about 3 pixels.
  cv::Mat coverage = cv::Mat::zeros(coarser(area.size(), softness * scale.x / 3), CV_8UC1);
  // Sizes were rounded up, so the true ratio is taken from them and not from the pitch.
  const cv::Point2d shrink(1.0 * coverage.cols / area.width, 1.0 * coverage.rows / area.height);
  std::vector<std::vector<cv::Point>> polygons;
  for (const Outline& outline : figure.outlines) {
    auto& polygon = polygons.emplace_back();
    for (const Point point : outline) {
      // OpenCV has pixel centres at whole numbers, while here they lie at halves, hence the 0.5.
      const cv::Point2d at((point.x * scale.x - area.x) * shrink.x - 0.5,
                           (point.y * scale.y - area.y) * shrink.y - 0.5);
      polygon.emplace_back(at * (1 << subpixel_bits));
    }
  }
  const double thickness = width * scale.x * shrink.x;
  if (width > 0) {
    // A line thinner than a pixel is drawn fainter instead.
    cv::polylines(coverage, polygons, false, 255 * std::min(thickness, 1.0),
                  std::max(1, cvFloor(thickness)), cv::LINE_AA, subpixel_bits);
  } else {
    // The outlines are filled together, so one that lies inside another cuts a hole.
    cv::fillPoly(coverage, polygons, 255, cv::LINE_AA, subpixel_bits);
  }
  if (softness > 0) cv::GaussianBlur(coverage, coverage, {}, softness * scale.x * shrink.x);
  return enlarged(coverage, area.size());
}

cv::Mat shade_of(const Paint& paint, cv::Rect2d bounds, cv::Rect area, cv::Point2d scale) {
  // The shade is computed on a coarse grid and enlarged, so detail finer than about 6 "hd" pixels
  // is lost.
  const cv::Size grid = coarser(area.size(), shade_pitch * scale.x);
  const auto sample = [&](float column, float row) {
    const cv::Point2d hd((area.x + (column + 0.5) * area.width / grid.width) / scale.x,
                         (area.y + (row + 0.5) * area.height / grid.height) / scale.y);
    // A shade gets the "hd" place and the place as a fraction of the figure's bounds. The fraction
    // goes below 0 or above 1 in the margin around the figure.
    const cv::Vec4f spot =
        cv::Vec4d(hd.x, hd.y, (hd.x - bounds.x) / bounds.width, (hd.y - bounds.y) / bounds.height);
    return paint.shade({spot[0], spot[1], spot[2], spot[3]});
  };
  return enlarged(shaded(grid, sample), area.size());
}

// Lays the shade on the pixels, or the flat colour when there is no shade.
void lay(cv::Mat pixels, const cv::Mat& coverage, const cv::Mat& shade, cv::Vec3b flat,
         double opacity) {
  const int strength = cvRound(opacity * 257);  // 255 x 257 is one in 16 bits
  host::for_each_row(pixels.rows, [&](int y) {
    const uchar* covered = coverage.ptr(y);
    // A step of 0 keeps the pointer on the flat colour, so one loop serves both cases.
    const cv::Vec3b* colour = shade.empty() ? &flat : shade.ptr<cv::Vec3b>(y);
    const int colour_step = shade.empty() ? 0 : 1;
    cv::Vec3b* out = pixels.ptr<cv::Vec3b>(y);
    for (int x = 0; x < pixels.cols; ++x, colour += colour_step) {
      const int weight = covered[x] * strength;
      if (weight == 0xffff) {
        out[x] = *colour;
      } else if (weight != 0) {
        for (int c = 0; c < 3; ++c) {
          // The change may be negative, and the byte sum then wraps to the right value: going from
          // 200 to 100 at a weight of 32640 gives -50, stored as 206, and 200 + 206 wraps to 150.
          // This needs an opacity from 0 to 1.
          out[x][c] += static_cast<uchar>((((*colour)[c] - out[x][c]) * weight + 0x8000) >> 16);
        }
      }
    }
  });
}

}  // namespace

Artboard::Artboard(std::string_view asset, const cv::Mat& pixels, Size hd_size)
    : wanted_(asset),
      current_(scenes::template_asset),
      pixels_(pixels),
      hd_size_(hd_size),
      scale_(pixels.cols / hd_size.width, pixels.rows / hd_size.height) {}

Artboard Artboard::on(std::string_view asset) const {
  Artboard turned = *this;
  turned.current_ = asset;
  return turned;
}

Artboard Artboard::mask(int number) const {
  return number == 0 ? on(scenes::template_mask_asset) : on(scenes::numbered_mask(number));
}

void Artboard::fill(const Figure& figure, const Paint& paint, Brush brush) const {
  draw(figure, 0, paint, brush);
}

void Artboard::line(const Figure& figure, double width, const Paint& paint, Brush brush) const {
  draw(figure, width, paint, brush);
}

void Artboard::rim(Figure figure, double width, const Paint& paint, Brush brush) const {
  // Lines are drawn open, so the first point is repeated to close the ring; an outline must not be
  // empty. The figure is taken by value because it is changed here.
  for (Outline& outline : figure.outlines) outline.push_back(outline.front());
  draw(figure, width, paint, brush);
}

void Artboard::draw(const Figure& figure, double width, const Paint& paint, Brush brush) const {
  if (!drawing()) return;
  const cv::Rect2d bounds = bounds_of(figure);
  // The margin holds half the line, three deviations of the blur and two pixels for smooth edges:
  // a width of 4 and a softness of 2 at scale 1 give 10.
  const double reach = width / 2 + 3 * brush.softness + 2 / scale_.x;
  const cv::Rect area =
      cv::Rect(
          cv::Point2d((bounds.x - reach) * scale_.x, (bounds.y - reach) * scale_.y),
          cv::Point2d((bounds.br().x + reach) * scale_.x, (bounds.br().y + reach) * scale_.y)) &
      cv::Rect({}, pixels_.size());
  if (area.empty()) return;
  // The area is a view into the board's pixels, so lay writes straight to them.
  lay(pixels_(area), coverage_of(figure, width, brush.softness, area, scale_),
      paint.shade ? shade_of(paint, bounds, area, scale_) : cv::Mat(), paint.flat, brush.opacity);
}

void Artboard::letters(const std::string& text, Point centre, double height, Hex ink) const {
  if (!drawing()) return;
  constexpr int font = cv::FONT_HERSHEY_TRIPLEX;
  const int thickness = std::max(1, cvRound(height * scale_.y / 14));
  const double font_scale = cv::getFontScaleFromHeight(font, cvRound(height * scale_.y), thickness);
  const cv::Size size = cv::getTextSize(text, font, font_scale, thickness, nullptr);
  // putText starts from the lower left corner of the text, so half the height is added to centre
  // it.
  const cv::Point2d corner(centre.x * scale_.x - size.width / 2.0,
                           centre.y * scale_.y + size.height / 2.0);
  cv::putText(pixels_, text, corner, font, font_scale, colour_of(ink), thickness, cv::LINE_AA);
}

void Artboard::grain(double levels) const {
  if (!drawing()) return;
  // One tile of noise, repeated: no eye finds its period.
  constexpr int side = 251;
  // The noise is stored around 128, as bytes cannot be negative, and the 128 is taken off again
  // when it is added. All three channels get the same value, which changes brightness and not hue.
  const cv::Mat tile = shaded({side, side}, [&](float x, float y) {
    return cv::Vec3f::all(128 + static_cast<float>(levels) * (2 * clouds(x, y, 2.2F, 2, 3) - 1));
  });
  cv::Mat pixels = pixels_;
  host::for_each_row(pixels.rows, [&](int y) {
    const uchar* noise = tile.ptr(y % side);
    for (int first = 0; first < pixels.cols; first += side) {
      uchar* out = pixels.ptr(y, first);
      const int samples = 3 * std::min(side, pixels.cols - first);
      for (int i = 0; i < samples; ++i) {
        out[i] = static_cast<uchar>(std::clamp(out[i] + noise[i] - 128, 0, 255));
      }
    }
  });
}

}  // namespace quorle::cli::sets
