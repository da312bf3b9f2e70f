// The hot primitives, each against the unit or against what OpenCV has for the same work.
#include <cmath>
#include <memory>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "host/denoise.h"
#include "host/morphology.h"
#include "host/retouch.h"
#include "host/sharpen.h"
#include "host/upscale.h"
#include "opencv_host/analysis/graph_segmentation.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/session.h"
#include "runtime/recipe.h"
#include "suite.h"

namespace quorle::bench {
namespace {

// `source` holds the picture in the form asked for, and `other` a picture that differs from it.
struct Operands {
  Image source;
  Image other;
  Image destination;
};

// Registers calls that share one picture. Registering a primitive makes no session or images: that
// waits until its factory is called, and only the call itself is handed to timed.
class Registrar {
 public:
  explicit Registrar(const cv::Mat& picture) : picture_(picture) {}

  // The depth applies to the source alone; the other operand and the destination keep the
  // picture's own depth.
  void primitive(const std::string& name, const std::string& yardstick,
                 const std::function<void(Operands)>& call, int depth = CV_8U) const {
    // The picture is captured by value because the factory may run after the registrar, a local of
    // add_primitives, is gone. Copying a cv::Mat shares its pixels, so this costs little.
    add("primitive/" + name, yardstick, [picture = picture_, call, depth]() -> Work {
      // The returned work holds this pointer too, so the session outlives the factory and is still
      // there at each call.
      const auto session = std::make_shared<opencv_host::Session>(opencv_host::Application());
      const host::Call store("benchmark");
      // The second operand is the negative, where 200 becomes 55, so two-picture calls do not get
      // the same picture twice.
      const Operands operands{store.add(host::with_depth(picture, depth)), store.add(~picture),
                              store.add(picture)};
      return timed([session, call, operands] { call(operands); });
    });
  }

  void yardstick(const std::string& name,
                 const std::function<void(const cv::Mat& in, cv::Mat& out)>& call) const {
    // The output is kept between runs, so OpenCV can write into the buffer it already has when
    // size and type match. It sits behind a pointer because the lambda's captures are const, while
    // the call needs a cv::Mat it can change.
    add_yardstick(name, [picture = picture_, call, out = std::make_shared<cv::Mat>()] {
      call(picture, *out);
    });
  }

 private:
  cv::Mat picture_;
};

void add_blends(const Registrar& suite, const cv::Mat& picture) {
  // Wrapping the expression in cv::Mat computes the negative once, at registration; otherwise the
  // inversion could be timed along with the addition.
  suite.yardstick("cv::add", [other = cv::Mat(~picture)](const cv::Mat& in, cv::Mat& out) {
    cv::add(in, other, out);
  });
  for (const auto& [name, mode] : blend_mode_names) {
    suite.primitive(concat("blend ", name), "cv::add", [mode = mode](Operands o) {
      host::blend(o.source, o.other, o.destination, mode);
    });
  }
  // The source serves as the third argument as well, so no separate image has to be prepared.
  suite.primitive("blend_mask", "cv::add",
                  [](Operands o) { host::blend_mask(o.source, o.other, o.source, o.destination); });
}

// The OpenCV calls run with their default strengths, and the primitives are given the same
// numbers, such as 60 and 0.45 for stylization, so that both sides do comparable work. Change them
// together or the ratios lose their meaning.
void add_domain_transform(const Registrar& suite) {
  suite.yardstick("cv::edgePreservingFilter",
                  [](const cv::Mat& in, cv::Mat& out) { cv::edgePreservingFilter(in, out); });
  suite.yardstick("cv::detailEnhance",
                  [](const cv::Mat& in, cv::Mat& out) { cv::detailEnhance(in, out); });
  suite.yardstick("cv::stylization",
                  [](const cv::Mat& in, cv::Mat& out) { cv::stylization(in, out); });
  suite.yardstick("cv::pencilSketch", [](const cv::Mat& in, cv::Mat& out) {
    // cv::pencilSketch yields two pictures; the grey one is dropped, and the colour one goes to
    // the output that is kept.
    cv::Mat grey;
    cv::pencilSketch(in, grey, out);
  });
  suite.primitive("stylize", "cv::stylization",
                  [](Operands o) { host::stylize(o.source, o.destination, 60, 0.45); });
  suite.primitive("pencilsketch", "cv::pencilSketch", [](Operands o) {
    host::pencilsketch(o.source, o.destination, {60, 0.07, 0.02});
  });
  suite.primitive("wash", "cv::edgePreservingFilter",
                  [](Operands o) { host::wash(o.source, o.destination, 60, 0.4); });
  suite.primitive("details", "cv::detailEnhance",
                  [](Operands o) { host::details(o.source, o.destination, 10, 0.15); });
}

void add_smoothing(const Registrar& suite) {
  // The wide range of sizes shows whether the cost grows with the size of the blur.
  for (const double size : {1, 3, 10, 30, 200}) {
    suite.primitive(concat("blur ", size), unit,
                    [=](Operands o) { host::blur(o.source, o.destination, size); });
  }
  suite.primitive(
      "anisotropic_smooth", unit,
      [](Operands o) { host::anisotropic_smooth(o.source, o.destination, fine_diffusion); },
      CV_32F);
  suite.primitive("cimg_blur_bilateral", unit,
                  [](Operands o) { host::cimg_blur_bilateral(o.source, o.destination, 10, 7); });
  suite.primitive("cimg_blur_anisotropic", unit,
                  [](Operands o) { blur_along_curves(o.source, o.destination, 60); });
  suite.primitive("dcci2x", unit, [](Operands o) { host::dcci2x(o.source, o.destination); });
  suite.primitive("deblur", unit, [](Operands o) {
    host::deblur(o.source, o.destination, {.amplitude = 2, .iterations = 10});
  });
  // As the finishing chain and the pencil boost call it.
  suite.primitive("normalize_local 10", unit, [](Operands o) {
    host::normalize_local(o.source, o.destination, {20, 10, 5, 20});
  });
  suite.primitive("normalize_local 25", unit, [](Operands o) {
    host::normalize_local(o.source, o.destination, {3, 25, 0.04, 0.02});
  });
}

void add_resizes(const Registrar& suite, const cv::Mat& picture) {
  for (const int depth : {CV_8U, CV_32F}) {
    for (const double factor : {0.2, 0.5, 0.8, 1.3, 2.0}) {
      // For a 1920 x 1080 picture, factor 0.2 asks for 384 x 216 and 1.3 for 2496 x 1404. The
      // destination operand starts at the picture's size, not at this one.
      const Size size{picture.cols * factor, picture.rows * factor};
      suite.primitive(
          concat("resize ", factor, depth == CV_8U ? "" : " float"), unit,
          [=](Operands o) { host::resize(o.source, o.destination, size); }, depth);
    }
  }
}

void add_rank_filters(const Registrar& suite) {
  for (const double size : {2, 40}) {
    suite.primitive(concat("erosion round ", size), unit, [=](Operands o) {
      host::erosion(o.source, o.destination, host::Element::circle, size);
    });
  }
  suite.primitive("median 3", unit, [](Operands o) { host::median(o.source, o.destination, 3); });
}

// An ellipse of a twentieth of the picture's area, off its centre, over detail on the sample
// picture: pi (s w / 2) (s h / 2) = w h / 20.
cv::Mat twentieth_hole(cv::Size size) {
  // From the equation above, s is the root of 0.2 / pi, about 0.252, and half of it scales each
  // side to a half axis. At 1920 x 1080 the half axes are 242 and 136, an area of about 103,400 of
  // 2,073,600 pixels, or 5%.
  const double scale = std::sqrt(0.2 / CV_PI) / 2;
  cv::Mat hole(size, CV_8U, cv::Scalar(0));
  // Multiplying before dividing matters in whole numbers, as 62 / 100 alone would be 0. At 1920 x
  // 1080 the centre is (1190, 453), which leaves the whole ellipse inside the picture.
  cv::ellipse(hole, cv::Point(size.width * 62 / 100, size.height * 42 / 100),
              cv::Size(cvRound(scale * size.width), cvRound(scale * size.height)), 0, 0, 360,
              cv::Scalar(255), cv::FILLED);
  return hole;
}

// The fill, as the effect asks for it, with the picture drawn only if the benchmark runs.
void add_inpaint(const std::string& name, const std::function<cv::Mat()>& picture) {
  add("primitive/" + name, unit, [picture]() -> Work {
    const auto session = std::make_shared<opencv_host::Session>(opencv_host::Application());
    const host::Call store("benchmark");
    // Drawn here, before the timed work is built, so that making the picture is not part of the
    // fill's time; the hole then takes its size from it.
    const cv::Mat pixels = picture();
    const Image photo = store.add(pixels);
    const Image hole = store.add(twentieth_hole(pixels.size()));
    const Image result = store.add(pixels);
    return timed([session, photo, hole, result] { host::inpaint(photo, hole, result, 5); });
  });
}

}  // namespace

// The second argument is a function so that the large picture is made only when its benchmark is
// prepared. It is copied into that benchmark, but whatever it refers to must live until the
// benchmarks have run.
void add_primitives(const cv::Mat& picture, const std::function<cv::Mat()>& photo_size_picture) {
  const Registrar suite(picture);
  // The unit is a Gaussian blur of sigma 3; the empty size lets OpenCV derive the kernel, 19
  // pixels wide for 8-bit pictures.
  suite.yardstick(unit, [](const cv::Mat& in, cv::Mat& out) { cv::GaussianBlur(in, out, {}, 3); });
  add_blends(suite, picture);
  add_domain_transform(suite);
  add_smoothing(suite);
  // Works on the captured cv::Mat and ignores the operands, though these are still prepared as for
  // any other primitive.
  suite.primitive("graph segmentation", unit,
                  [=](Operands) { host::segment_graph(picture, 0.8, 300, 50); });
  add_resizes(suite, picture);
  add_rank_filters(suite);
  add_inpaint("inpaint 1920 x 1080, 5% hole", [picture] { return picture; });
  add_inpaint("inpaint 4000 x 3000, 5% hole", photo_size_picture);
}

}  // namespace quorle::bench
