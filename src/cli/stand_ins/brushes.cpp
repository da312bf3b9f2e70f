// Strokes of brush and pencil, running from left to right, and what goes with them.
#include "opencv_host/painting/brushes.h"

#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"
#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::cli {
namespace {

// Assets that end in the same digit, such as a sprite and its gloss, show the same stroke.
cv::Mat oil_stroke(const Commission& commission) {
  return host::brush_stroke(host::Brush::bristle, commission.asset.back());
}

// White on the crests of that stroke's furrows.
cv::Mat oil_gloss(const Commission& commission) {
  const cv::Mat4b stroke = oil_stroke(commission);
  return shaded(stroke.size(), [&](float x, float y) {
    const cv::Vec4b& paint = stroke(cvRound(y), cvRound(x));
    return cv::Vec4f(255, 255, 255, paint[3] * smooth_step(137, 152, paint[0]));
  });
}

// Three quick pencil lines side by side.
cv::Mat pencil_hatch(const Commission&) {
  host::Marks marks;
  for (const host::Path& line :
       {host::Path{{16, 9}, {80, 6}, {150, 8}}, host::Path{{3, 21}, {84, 18}, {172, 21}},
        host::Path{{26, 33}, {96, 31}, {164, 34}}}) {
    marks.tapered_line(host::evenly_spaced(host::curve_through(line), 6), 3.8F, {rgb(30, 30, 30)});
  }
  cv::Mat hatch = cv::Mat::zeros(40, 176, CV_8UC4);
  marks.draw_on(hatch);
  return hatch;
}

// A table that leaves a light smudge of the tones for pencil lines to go over.
cv::Mat smudge_table(const Commission&) {
  return shaded({256, 1}, [](float x, float) { return 70 + 174 * smooth_step(-70, 180, x); });
}

// The tooth of paper, as a little light to add.
cv::Mat paper_tooth(const Commission&) {
  return shaded({256, 256}, [](float x, float y) { return 26 * clouds(x, y, 1.6F, 2, 31) - 4; });
}

// Winding dark lines of even width and spacing, like brain coral: noise, from which a few rounds of
// short-range growth and long-range inhibition leave one wavelength. They meet the edges squarely,
// so mirrored copies join.
cv::Mat coral(const Commission& commission) {
  constexpr int rounds = 9;
  // Finer on a small photo, so that its features are not lost between two lines.
  const double grain = 0.45 + 0.5 * host::picture_scale(commission.photo().size());
  cv::Mat field;
  shaded({384, 384}, [](float x, float y) {
    return 255 * host::unit_noise(cvRound(x), cvRound(y), 33);
  }).convertTo(field, CV_32F);
  for (int round = 0; round < rounds; ++round) {
    const cv::Mat grown =
        (host::gaussian(field, 0.9 * grain) - host::gaussian(field, 1.5 * grain)) * 6;
    field = cv::max(cv::min(grown, 100), -100);
  }
  cv::Mat picture;
  host::gaussian(field, 0.6 * grain).convertTo(picture, CV_8U, 1.27, 128);
  return picture;
}

constexpr Painter painters[] = {
    {"oil_stroke", oil_stroke},     {"oil_gloss", oil_gloss},     {"pencil_hatch", pencil_hatch},
    {"smudge_table", smudge_table}, {"paper_tooth", paper_tooth}, {"coral", coral},
};

}  // namespace

Painters brush_painters() { return painters; }

}  // namespace quorle::cli
