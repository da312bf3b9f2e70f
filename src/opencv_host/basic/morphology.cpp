/*
 * Takes the lowest, highest or middle sample around each pixel. Erosion and dilation share one
 * path: `rank_primitive` turns the size into a radius, `rank_filter` chooses the sample type, and
 * `rank_rows` builds each row of the result in a `RankRow`. `eroded` and `dilated` join that path
 * at `rank_filter`. The median is left to OpenCV, strip by strip.
 */
#include "opencv_host/basic/morphology.h"

#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

struct Lower {
  template <typename Sample>
  QUORLE_INLINE Sample operator()(Sample a, Sample b) const {
    return a < b ? a : b;
  }
};

struct Higher {
  template <typename Sample>
  QUORLE_INLINE Sample operator()(Sample a, Sample b) const {
    return a > b ? a : b;
  }
};

// How far the element reaches sideways, `offset` rows from its centre. It never grows with that.
int reach_at(Element element, int radius, int offset) {
  // With radius 5, three rows from the centre, the circle reaches 4 pixels. The offset must not
  // exceed the radius, or the root is of a negative number.
  if (element == Element::circle)
    return cvRound(std::sqrt(1.0 * radius * radius - 1.0 * offset * offset));
  // The remaining element is a plus: its full width on the centre row, and a single pixel on the
  // others.
  return element == Element::square || offset == 0 ? radius : 0;
}

template <typename Sample, typename Pick>
QUORLE_VECTORISED void pick_of_three(const Sample* a, const Sample* b, const Sample* c,
                                     Sample* __restrict out, int samples, Pick pick) {
  for (int i = 0; i < samples; ++i) out[i] = pick(pick(a[i], b[i]), c[i]);
}

// A row in the making, with room on both sides for its repeated ends.
template <typename Sample, typename Pick>
class RankRow {
 public:
  // The margin must hold the largest shift in `spread`. The width of the picture is enough,
  // because `rank_rows` cuts the reaches to it.
  RankRow(const cv::Mat& pixels, int radius)
      : channels_(pixels.channels()),
        samples_(pixels.cols * channels_),
        margin_(std::min(radius, pixels.cols) * channels_),
        row_(samples_ + 2 * margin_),
        next_(row_) {}

  void start(const Sample* in) { std::copy_n(in, samples_, row()); }
  void take_in(const Sample* a, const Sample* b) { step(a, b); }
  void store(Sample* out) { std::copy_n(row(), samples_, out); }

  // Each step triples the stretch that a sample stands for.
  void spread(int pixels) {
    for (int reach = 0; reach < pixels;) {
      // A sample that stands for `2 * reach + 1` pixels can move by that much and leave no gap.
      // Spreading by 7 takes strides of 1, 3 and 3.
      const int stride = std::min(2 * reach + 1, pixels - reach);
      const int shift = stride * channels_;
      // The ends are repeated outwards, each pixel copied from its inner neighbour, which is
      // already filled. This is done anew for each stride, as `step` writes only the middle of the
      // row.
      for (int i = 0; i < shift; ++i) {
        row()[-1 - i] = row()[channels_ - 1 - i];
        row()[samples_ + i] = row()[samples_ + i - channels_];
      }
      step(row() - shift, row() + shift);
      reach += stride;
    }
  }

 private:
  Sample* row() { return row_.data() + margin_; }

  void step(const Sample* a, const Sample* b) {
    // The output may not overlap the inputs, so the result goes to the spare row and the two are
    // swapped. Pointers from an earlier `row()` then point into the spare.
    pick_of_three(row(), a, b, next_.data() + margin_, samples_, Pick());
    row_.swap(next_);
  }

  // The constructor computes each of these from the ones before, so their order matters.
  int channels_;
  int samples_;
  int margin_;
  std::vector<Sample> row_;
  std::vector<Sample> next_;
};

// The element's rows are taken in from the widest to the narrowest, and in between what has been
// gathered is spread by the difference. So the cost grows with the radius and not with the area.
template <typename Sample, typename Pick>
cv::Mat rank_rows(const cv::Mat& pixels, Element element, int radius) {
  cv::Mat result(pixels.size(), pixels.type());
  const auto row_at = [&](int y) { return pixels.ptr<Sample>(std::clamp(y, 0, pixels.rows - 1)); };
  // Rows further off than this are the repeated top or bottom row, which is already in with a
  // reach at least as wide.
  std::vector<int> reaches(std::min(radius, pixels.rows - 1) + 1);
  for (int offset = 0; int& reach : reaches)
    reach = std::min(reach_at(element, radius, offset++), pixels.cols);
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    RankRow<Sample, Pick> row(pixels, radius);
    for (int y = rows.start; y < rows.end; ++y) {
      row.start(row_at(y));
      for (int offset = 1; offset < std::ssize(reaches); ++offset) {
        // A row taken in at some offset goes through all later spreads, which add up to its own
        // reach. A circle of radius 2 has the reaches 2, 2, 0: the centre and its neighbours are
        // spread by 2, and the outermost rows not at all.
        row.spread(reaches[offset - 1] - reaches[offset]);
        row.take_in(row_at(y - offset), row_at(y + offset));
      }
      row.spread(reaches.back());
      row.store(result.ptr<Sample>(y));
    }
  });
  return result;
}

template <typename Pick>
cv::Mat rank_filter(const cv::Mat& pixels, Element element, int radius) {
  if (radius <= 0) return pixels;
  CV_Assert(pixels.depth() == CV_8U || pixels.depth() == CV_32F);
  return pixels.depth() == CV_8U ? rank_rows<uchar, Pick>(pixels, element, radius)
                                 : rank_rows<float, Pick>(pixels, element, radius);
}

template <typename Pick>
void rank_primitive(const Call& call, Image source, Image destination, Element element,
                    double size) {
  const cv::Mat pixels = call.read(source);
  // The upper limit loses nothing, for at that radius every element already reaches past the
  // picture in its directions.
  const int radius = cvRound(call.clamped("size", size, 0, pixels.cols + pixels.rows));
  call.write(destination, rank_filter<Pick>(pixels, element, radius));
}

}  // namespace

cv::Mat eroded(const cv::Mat& pixels, Element element, int radius) {
  return rank_filter<Lower>(pixels, element, radius);
}

cv::Mat dilated(const cv::Mat& pixels, Element element, int radius) {
  return rank_filter<Higher>(pixels, element, radius);
}

void erosion(Image source, Image destination, Element element, double size) {
  rank_primitive<Lower>(Call("erosion"), source, destination, element, size);
}

void dilation(Image source, Image destination, Element element, double size) {
  rank_primitive<Higher>(Call("dilation"), source, destination, element, size);
}

void median(Image source, Image destination, int window) {
  const Call call("median");
  const cv::Mat pixels = as_bytes(call.read(source));
  // OpenCV wants an odd window, and takes at most 255 here. An even one grows by a pixel: 4 gives
  // radius 2 and a window of 5.
  const int radius = std::clamp(window / 2, 0, 127);
  cv::Mat result(pixels.size(), pixels.type());
  // OpenCV's median does not look past a view, so each strip brings the rows around it along.
  for_each_strip(
      pixels.rows,
      [&](cv::Range rows) {
        // For rows 100 to 132 and radius 10 the strip starts at row 90, so its rows 10 to 42 are
        // the ones to keep.
        const int first = std::max(rows.start - radius, 0);
        cv::Mat strip;
        cv::medianBlur(pixels.rowRange(first, std::min(rows.end + radius, pixels.rows)), strip,
                       2 * radius + 1);
        strip.rowRange(rows - first).copyTo(result.rowRange(rows));
      },
      std::max(32, 4 * radius));
  call.write(destination, result);
}

}  // namespace quorle::host
