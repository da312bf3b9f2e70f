// The effects that cut the photo into cells, segments and packed shapes.

#include "cli/samples.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// Gives a value that differs from the sample, so that an effect reading the parameter has
// something to react to. A number goes from 0 to 1, from 1 to 0 and otherwise to a third, as 6 to
// 2. A text parameter must be listed in `special`, because std::get throws on a sample that holds
// no double.
Value changed(const std::string& name, const Value& sample) {
  const std::map<std::string, Value> special{{"fill_shape", "Bezier"}, {"shape_enum", "Square"},
                                             {"background", "Photo"},  {"composition", "Overlay"},
                                             {"mode", "Darken"},       {"border_thickness", 2.0},
                                             {"brightness", 30.0},     {"blur_int", 30.0}};
  // Where the sample already is the listed value, returning it again would change nothing.
  if (const auto found = special.find(name); found != special.end())
    return found->second == sample ? Value("Polygon") : found->second;
  const double number = std::get<double>(sample);
  return number == 0 ? 1 : number == 1 ? 0 : number / 3;
}

TEST(RegionFilters, EveryParameterThatIsReadActs) {
  const cv::Mat picture = photo();
  for (const char* effect :
       {"polygonal", "stained_glass", "textured_stained_glass", "erode", "plastic", "cartoonize",
        "shapeism", "shapeism_bg", "cont_circ", "cont_circ2", "txt_draw", "fitpoly", "curvecont",
        "txtcont", "cutpoly", "segment", "boxes"}) {
    cli::Job job = job_for(effect, picture);
    cv::Mat usual;
    // Each call overwrites the last, so `usual` ends as the final picture stored.
    job.store = [&](const cv::Mat& stored) { usual = stored; };
    const Names asked = cli::run_job(job).parameters_asked;
    for (const auto& [name, sample] : cli::samples_of(effect).parameters) {
      // A parameter the effect never asked for cannot alter the picture, so it is passed over.
      if (!asked.contains(name)) continue;
      EXPECT_GT(mean_difference(render(effect, picture, {{name, changed(name, sample)}}), usual), 0)
          << effect << ": " << name;
    }
  }
}

TEST(RegionFilters, PolygonalFallsBackOnStainedGlass) {
  const Parameters settings{{"edges", 25.0}, {"enable_shading", 0.0}};
  cli::Job job = job_for("polygonal", photo(), settings);
  job.withheld = {host::Optional::polygonal};
  EXPECT_TRUE(alike(stored_by(job).back(), render("stained_glass", photo(), settings)));
}

// Only the first tile has anything in it.
TEST(RegionFilters, NoTileShowsThroughALaterOne) {
  const cv::Mat black = flat(320, 240, {});
  // A plain copy of a cv::Mat shares its pixels, and the white corner would then show up in
  // `black` too.
  cv::Mat corner = black.clone();
  corner(cv::Rect(0, 0, 90, 60)) = cv::Scalar::all(255);
  const Parameters tiled{{"split_grid_size", 3.0}};
  // Thirds of 320 by 240 are about 107 by 80. The 90 by 60 corner stays inside the first third
  // each way, and this area, from 230, 180 on, inside the last, which begins near 213, 160.
  const cv::Rect last(cv::Point(230, 180), cv::Point(320, 240));
  for (const char* effect : {"shapeism", "cartoonize", "fitpoly", "curvecont", "txtcont", "cutpoly",
                             "txt_draw", "mosaic2", "textured_stained_glass", "boxes"}) {
    EXPECT_TRUE(alike(render(effect, corner, tiled)(last), render(effect, black, tiled)(last)))
        << effect;
  }
}

TEST(RegionFilters, TilesHaveTheLeadingOfTheWholePicture) {
  const cv::Mat plain = flat(1000, 800, cv::Scalar::all(200));
  // The photo is an even 200, so what comes out below 100 is the dark lines between the pieces.
  const auto leading = [&](double grid) {
    const Parameters settings{{"enable_shading", 0.0}, {"split_grid_size", grid}};
    return cv::Mat(render("stained_glass", plain, settings) < 100);
  };
  const cv::Mat whole = leading(1);
  // The mask is 255 on a line and 0 elsewhere, so its mean stands for the number of line pixels.
  // At least 60% of those in the undivided picture must recur in the tiled one; extra lines there
  // do not count against it.
  EXPECT_GT(cv::mean(whole & leading(3))[0], 0.6 * cv::mean(whole)[0]);
}

TEST(RegionFilters, MixRisesAllAlongItsSlider) {
  const auto mixed = [](double mix) { return render("shapeism_bg", photo(), {{"mix", mix}}); };
  double before = 0;
  for (const double mix : {0.5, 1.0, 10.0, 100.0}) {
    const double change = mean_difference(mixed(mix), mixed(0));
    // The exchange hands back the previous change and keeps the new one, so each step must differ
    // more from mix 0 than the step before, and the first by more than 0.
    EXPECT_GT(change, std::exchange(before, change)) << mix;
  }
}

TEST(RegionFilters, GroundIsTheColourWhereItShouldBe) {
  const cv::Mat white = flat(160, 120, cv::Scalar::all(255));
  const auto redness = [&](const char* effect, Parameters settings, double grid) {
    settings.insert({{"r0", 255.0}, {"g0", 0.0}, {"b0", 0.0}, {"split_grid_size", grid}});
    const cv::Scalar mean = cv::mean(render(effect, white, settings));
    // Channels are in BGR order: pure red gives 255, and the white photo gives 0.
    return mean[2] - mean[0];
  };
  EXPECT_GT(redness("boxes", {}, 1), 200);
  EXPECT_GT(redness("boxes", {}, 3), 200);
  EXPECT_LT(redness("boxes", {{"background", "Photo"}}, 2), 5);
  EXPECT_GT(redness("cont_circ2", {{"filled", 0.0}}, 1), 100);
  EXPECT_LT(redness("cont_circ2", {{"filled", 0.0}}, 2), 5) << "a tile's shapes lie on the photo";
}

TEST(RegionFilters, ShapeismBgLoadsOnlyTheSpritesAskedFor) {
  cli::Job job = job_for("shapeism_bg", photo(), {{"sprites", 3.0}});
  job.store = [](const cv::Mat&) {};
  // The pictures are dropped above, as only the names in the report matter here.
  const Names loaded = cli::run_job(job).assets_loaded;
  EXPECT_TRUE(loaded.contains("sprite3"));
  EXPECT_FALSE(loaded.contains("sprite4"));
  EXPECT_TRUE(fails_naming("zoom", [] { render("shapeism_bg", photo(), {{"zoom", 0.0}}); }));
}

}  // namespace
}  // namespace quorle::testing
