/*
 * Draws a photo as thin tapering hairs on a plain ground. A map of ink demand is worked out first;
 * scattered seeds then survive by chance according to the demand where they fall, and the
 * survivors are traced both ways along the flow field. The same map decides where a hair ends and
 * how wide it is along its length. The variation between hairs comes from numbered draws on their
 * seeds, so a new use needs a number of its own to stay independent.
 */
#include <numbers>

#include "host/brushwork.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/drawing/marks.h"
#include "opencv_host/painting/scatter.h"
#include "opencv_host/painting/streamline.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// In units.
constexpr float step_length = 3;
constexpr float shortest_reach = 6;

// How much ink each place asks for, from 0 to 1: by its tone, and more where it is darker than its
// surroundings, which brings out the features. Tones above `highlights` ask for ink again.
class InkDemand {
 public:
  InkDemand(const cv::Mat& photo, bool light_on_dark, float level, float highlights)
      : photo_(photo, unit_on(photo)),
        around_(gaussian(as_grey(photo_.pixels()), 6 * unit_on(photo) / photo_.cell())),
        demand_(photo_.pixels().size()) {
    for_each_row(demand_.rows, [&](int y) {
      for (int x = 0; x < demand_.cols; ++x) {
        const cv::Point2f at = photo_.to_picture(cv::Point(x, y));
        const float tone = photo_.tone_at(at);
        // At a level of 200, a tone of 50 gives 1 - 50 / 200 = 0.75 on a light ground, as a tone
        // of 205 does on a dark one.
        const float shade = std::max(1 - (light_on_dark ? 255 - tone : tone) / level, 0.0F);
        const float dip = (around_(y, x) - tone) * (light_on_dark ? -1 : 1);
        const float wanted = shade + std::clamp(dip / 70, -0.25F, 0.5F);
        // With `highlights` at 255 the second term cannot rise above 0, which turns it off.
        demand_(y, x) = std::clamp(std::max(wanted, (tone - highlights) / 110), 0.0F, 1.0F);
      }
    });
  }

  float at(cv::Point2f place) const { return demand_(photo_.pixel_at(place)); }
  cv::Vec3f colour_at(cv::Point2f place) const { return photo_.colour_at(place); }

 private:
  // Declared first because the other two are initialised from it.
  Thumbnail photo_;
  cv::Mat1b around_;
  cv::Mat1f demand_;
};

// Hairs cover only part of the ground, so each has to be stronger than the colour it stands for.
cv::Vec3f strengthened(cv::Vec3f colour, float ground) {
  const float luma = luma_of(colour);
  return cv::Vec3f::all(luma * (luma > ground ? 1.15F : 0.62F)) +
         (colour - cv::Vec3f::all(luma)) * 1.5F;
}

}  // namespace

void strokes(Image source, Image destination, const Hairs& hairs) {
  const Call call("strokes");
  const auto within = [&](std::string_view name, double value, double low, double high) {
    return static_cast<float>(call.clamped(name, value, low, high));
  };
  const cv::Mat photo = as_colour(call.read(source));
  const float scale = unit_on(photo);
  const cv::Vec3f pen = colour_of(call.scalar(hairs.pen));
  const cv::Scalar ground = call.scalar(hairs.ground);
  const float ground_luma = luma_of(colour_of(ground));
  const bool light_on_dark = ground_luma < (hairs.same_color ? luma_of(pen) : 80);
  const float fill = within("maxfill", hairs.maxfill, 0, 1e4);
  const float crossing = within("maxgap", hairs.maxgap, 0, 1e3) / step_length;
  const float reach = shortest_reach + within("maxend", hairs.maxend, 0, 400);
  const float curviness = within("maxcurviness", hairs.maxcurviness, 0, 360);
  const float bend = std::tan(std::min(curviness, 45.0F) * std::numbers::pi_v<float> / 180);
  const float curl = curviness * curviness / (curviness + 300) / 100;

  // The ink on the deepest shadow, in coats, sets how closely hairs of that width must lie. Long
  // hairs seldom reach their full length.
  const float width = (0.8F + within("the sparseness", hairs.sparseness, -10, 200) / 40) * scale;
  const float coats = 1.3F + 4.5F * fill / (fill + 40);
  // A hair's area divided by the coats is the area of one cell, and its root the side. The inner
  // divisor shortens the hair: a reach of 100 counts as 50.
  const float pitch = std::sqrt(width * 2 * reach / (1 + reach / 100) * scale / coats);

  const FlowField field(photo, 5 * scale);
  const InkDemand demand(photo, light_on_dark, within("the level", hairs.level, 1, 500),
                         hairs.same_color || light_on_dark ? 255 : ground_luma);
  const Scatter seeds(photo.size(), pitch, 0);
  cv::Mat canvas = filled(photo.size(), CV_8UC3, ground);
  draw_in_order(canvas, seeds.size(), [&](std::size_t i, Marks& marks) {
    const Seed seed = seeds[i];
    const float wanted = demand.at(seed.at);
    // The survivors also get thinner as demand falls, so the root keeps light tones from fading
    // twice: a demand of 0.25 keeps about half the seeds, and 0 keeps none.
    if (seed.chance(0) >= std::sqrt(wanted)) return;
    const Course course{.step = step_length * scale,
                        .steps = cvRound(reach / step_length * (0.8F + 0.2F * seed.swing(1))),
                        .bend = bend,
                        .veer = heading(0.3F * seed.swing(2) * seed.chance(3)),
                        .curl = heading(curl * seed.swing(5))};
    float astray = 0;
    const auto goes_on = [&](cv::Point2f at, int taken) {
      const bool at_home = std::abs(demand.at(at) - wanted) < 0.25F;
      // Points off the root's demand add up along a half, even if the hair comes home in between;
      // the count restarts with the second half, where `taken` is 0 again.
      astray = (taken == 0 ? 0 : astray) + (at_home ? 0.0F : 1.0F);
      // The draw turns a fraction of a step into odds: a crossing of 1.5 allows one stray point to
      // about half the hairs and two to the rest.
      return astray <= crossing + seed.chance(4);
    };
    Path path;
    trace_streamline(field, seed.at, course, goes_on, path);
    std::vector<float> widths(path.size());
    // The two ends keep a width of 0, so the hair tapers.
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
      const float here = demand.at(path[k]);
      widths[k] =
          width * (hairs.same_color ? 0.12F + 0.88F * here * std::sqrt(here) : 0.3F + 0.7F * here);
    }
    marks.line(path, widths,
               {hairs.same_color ? pen : strengthened(demand.colour_at(seed.at), ground_luma)});
  });
  call.write(destination, canvas);
}

}  // namespace quorle::host
