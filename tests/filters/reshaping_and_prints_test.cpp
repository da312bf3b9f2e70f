// The effects that reshape, blur, print or relight the photo.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <unistd.h>

#include "support/harness.h"

namespace quorle::testing {
namespace {

cv::Mat mask_of(cv::Size size, cv::Rect area) {
  cv::Mat mask = cv::Mat::zeros(size, CV_8U);
  mask(area) = 255;
  return mask;
}

// Where the picture is more red than green.
cv::Rect red_box(const cv::Mat& picture) {
  cv::Mat planes[3];
  cv::split(picture, planes);
  return cv::boundingRect(planes[2] > planes[1]);
}

const cv::Scalar green(40, 160, 40);
const cv::Scalar red(40, 40, 160);

TEST(Inpaint, LeavesNoTraceAndTouchesNothingElse) {
  const cv::Size size(900, 700);
  // Filled as it is; at a reduced size; and from one side only.
  for (const cv::Rect area : {cv::Rect(50, 50, 12, 12), {101, 77, 701, 533}, {0, 0, 900, 650}}) {
    const Assets mask{{"userPhotoMask", mask_of(size, area)}};
    cv::Mat stained = flat(size.width, size.height, green);
    stained(area) = red;
    EXPECT_TRUE(alike(render("inpaint", stained, {}, mask), flat(900, 700, green), {6, 12}))
        << area;

    const cv::Mat original = noise(size.width, size.height);
    const cv::Mat filled = render("inpaint", original, {}, mask);
    original(area).copyTo(filled(area));
    EXPECT_TRUE(alike(filled, original));
  }
  for (const double everywhere : {0, 255}) {
    const Assets mask{{"userPhotoMask", flat(160, 120, everywhere, CV_8UC1)}};
    EXPECT_TRUE(alike(render("inpaint", photo(), {}, mask), photo()));
  }
}

TEST(Inpaint, KeepsAFlatPhotoFlatWhereNoPatchFits) {
  // Too little is left about these holes for a patch, so the smooth filling closes them alone, and
  // from far off: a stray level a pixel would add up.
  const struct {
    cv::Size size;
    cv::Rect area;
  } cases[] = {
      {{2000, 6}, {100, 0, 1800, 6}},  // a long hole in a strip thinner than a patch
      {{400, 300}, {0, 5, 400, 295}},  // all but a band thinner than a patch
      {{1, 600}, {0, 50, 1, 500}},     // a single column
  };
  const cv::Scalar brown(120, 90, 61);
  for (const auto& [size, area] : cases) {
    const cv::Mat filled = render("inpaint", flat(size.width, size.height, brown), {},
                                  {{"userPhotoMask", mask_of(size, area)}});
    EXPECT_TRUE(alike(filled, flat(size.width, size.height, brown), {1})) << size;
  }
}

// Bricks: light courses 12 pixels high, each offset by half a brick from the one below.
cv::Mat bricks(int width, int height) {
  cv::Mat wall = flat(width, height, {60, 70, 150});
  for (int y = 0; y < height; y += 12) {
    cv::line(wall, {0, y}, {width, y}, cv::Scalar::all(210), 2);
    for (int x = (y / 12) % 2 * 10; x < width; x += 20)
      cv::line(wall, {x, y}, {x, y + 11}, cv::Scalar::all(210), 2);
  }
  return wall;
}

TEST(Inpaint, CarriesTheTextureOnIntoAWideHole) {
  const cv::Mat wall = bricks(240, 180);
  const cv::Rect area(90, 60, 64, 56);
  cv::Mat holed = wall.clone();
  holed(area) = cv::Scalar(0, 255, 0);
  const cv::Mat filled =
      render("inpaint", holed, {}, {{"userPhotoMask", mask_of(wall.size(), area)}});
  // A smooth filling differs from the bricks by about 44 on average.
  EXPECT_LT(mean_difference(filled(area), wall(area)), 20);
  cv::Mat outside = filled.clone();
  wall(area).copyTo(outside(area));
  EXPECT_TRUE(alike(outside, wall));
}

// Stripes of two colours, 12 pixels apart and slanted, with some grain.
cv::Mat stripes(int width, int height) {
  cv::Mat picture(height, width, CV_8UC3);
  const cv::Mat grain = noise(width, height, CV_8UC1, 7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool dark = (x + y / 2) % 12 < 5;
      const int shade = grain.at<uchar>(y, x) / 16 - 8;
      picture.at<cv::Vec3b>(y, x) = dark ? cv::Vec3b(60 + shade, 40 + shade, 140 + shade)
                                         : cv::Vec3b(200 + shade, 210 + shade, 220 + shade);
    }
  }
  return picture;
}

cv::Mat stroke_mask(cv::Size size, int thickness) {
  cv::Mat mask = cv::Mat::zeros(size, CV_8U);
  const std::vector<cv::Point> path{{20, 90}, {70, 40}, {130, 100}, {190, 50}, {230, 80}};
  cv::polylines(mask, path, false, cv::Scalar(255), thickness);
  return mask;
}

TEST(Inpaint, CarriesAPatternOnAcrossHolesOfEverySize) {
  const cv::Mat truth = stripes(260, 150);
  cv::Mat ellipse = cv::Mat::zeros(truth.size(), CV_8U);
  cv::ellipse(ellipse, {130, 75}, {50, 30}, 20, 0, 360, cv::Scalar(255), cv::FILLED);
  cv::Mat dot = cv::Mat::zeros(truth.size(), CV_8U);
  dot.at<uchar>(70, 100) = 255;
  // The mean difference over the three channels is about 5; the smooth filling's is 47 to 60, and
  // 16 for the dot.
  for (const cv::Mat& hole :
       {ellipse, stroke_mask(truth.size(), 12), stroke_mask(truth.size(), 3), dot}) {
    cv::Mat holed = truth.clone();
    holed.setTo(cv::Scalar(0, 255, 0), hole);
    const cv::Mat filled = render("inpaint", holed, {}, {{"userPhotoMask", hole}});
    cv::Mat difference;
    cv::absdiff(filled, truth, difference);
    const cv::Scalar mean = cv::mean(difference, hole);
    EXPECT_LT((mean[0] + mean[1] + mean[2]) / 3, 12) << cv::countNonZero(hole) << " pixels";
  }
}

TEST(Inpaint, FillsAFineMeshFromThePiecesBetweenItsWires) {
  // Between wires 8 pixels apart the pieces of the photo are just a patch wide, so that the only
  // patches to copy are those about their centres: lone pixels among many. Copied from anywhere,
  // the filling misses the truth by 12.5 on average; from the pieces beside each wire, by 9.4,
  // which is nearer than the smooth fill's 10.2.
  const cv::Mat truth = photo(480, 320);
  cv::Mat mesh = cv::Mat::zeros(truth.size(), CV_8U);
  for (int y = 0; y < mesh.rows; y += 8) mesh.row(y).setTo(255);
  for (int x = 0; x < mesh.cols; x += 8) mesh.col(x).setTo(255);
  const auto missed_by = [&](const cv::Mat& filled) {
    cv::Mat difference;
    cv::absdiff(filled, truth, difference);
    const cv::Scalar mean = cv::mean(difference, mesh);
    return (mean[0] + mean[1] + mean[2]) / 3;
  };
  cv::Mat smooth;
  cv::inpaint(truth, mesh, smooth, 5, cv::INPAINT_TELEA);
  EXPECT_LT(missed_by(render("inpaint", truth, {}, {{"userPhotoMask", mesh}})), missed_by(smooth));
}

TEST(Inpaint, LeavesNoSeamAtTheRim) {
  // A gentle ramp with grain, on which any step at the rim stands out.
  cv::Mat ramp(180, 240, CV_8UC3);
  const cv::Mat grain = noise(240, 180, CV_8UC1, 3);
  for (int y = 0; y < ramp.rows; ++y) {
    for (int x = 0; x < ramp.cols; ++x) {
      const int level = 60 + x / 2 + y / 4 + grain.at<uchar>(y, x) / 32;
      ramp.at<cv::Vec3b>(y, x) = cv::Vec3b(level, level, 255 - level);
    }
  }
  cv::Mat hole = cv::Mat::zeros(ramp.size(), CV_8U);
  cv::circle(hole, {120, 90}, 40, cv::Scalar(255), cv::FILLED);
  const cv::Mat filled = render("inpaint", ramp, {}, {{"userPhotoMask", hole}});

  const auto strength = [](const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(grey, dx, CV_32F, 1, 0);
    cv::Sobel(grey, dy, CV_32F, 0, 1);
    cv::Mat magnitude;
    cv::magnitude(dx, dy, magnitude);
    return magnitude;
  };
  // The filling's is about 0.8 times the picture's own.
  cv::Mat rim;
  cv::morphologyEx(hole, rim, cv::MORPH_GRADIENT, cv::Mat::ones(3, 3, CV_8U));
  const double across_rim = cv::mean(strength(filled), rim)[0];
  const double before = cv::mean(strength(ramp), rim)[0];
  EXPECT_LT(across_rim, 1.5 * before) << across_rim << " against " << before;
}

TEST(Inpaint, LeavesNoLineWhereTheTwoSidesMeet) {
  // A sky that darkens upwards, with grain; the band across it is filled from above and below.
  cv::Mat sky(200, 300, CV_8UC3);
  const cv::Mat grain = noise(300, 200, CV_8UC1, 5);
  for (int y = 0; y < sky.rows; ++y) {
    for (int x = 0; x < sky.cols; ++x) {
      const int level = 60 + y * 3 / 5 + grain.at<uchar>(y, x) / 64;
      sky.at<cv::Vec3b>(y, x) = cv::Vec3b(255 - level / 2, 100 + level / 2, level);
    }
  }
  cv::Mat band = cv::Mat::zeros(sky.size(), CV_8U);
  band.rowRange(70, 136).setTo(255);
  const cv::Mat filled = render("inpaint", sky, {}, {{"userPhotoMask", band}});
  // The steepest step from one row of the band to the next, in the red of the rows' means: the
  // sky's own is 0.6 a row; two fillings that meet a few levels apart show as a line.
  cv::Mat rows;
  cv::reduce(filled, rows, 1, cv::REDUCE_AVG, CV_32F);
  float steepest = 0;
  for (int y = 69; y < 136; ++y)
    steepest =
        std::max(steepest, std::abs(rows.at<cv::Vec3f>(y + 1)[2] - rows.at<cv::Vec3f>(y)[2]));
  EXPECT_LT(steepest, 3);
}

TEST(Inpaint, KeepsTheGrainOfNoisyGround) {
  // Gently shaded ground with a photo's noise. Many copies match it about as well, and their vote
  // would average the noise into a smooth patch: the filling's grain is 0.51 to 0.64 of the
  // ground's without its restoring, about 0.8 with it.
  cv::Mat ground;
  noise(300, 220, CV_8UC3, 11).convertTo(ground, CV_8UC3, 0.1, 100);
  for (int y = 0; y < ground.rows; ++y) {
    for (int x = 0; x < ground.cols; ++x) ground.at<cv::Vec3b>(y, x) += cv::Vec3b(x / 6, y / 8, 40);
  }
  const auto grain_of = [](const cv::Mat& picture, const cv::Mat& where) {
    cv::Mat colour;
    picture.convertTo(colour, CV_32F);
    cv::Mat smooth;
    cv::GaussianBlur(colour, smooth, {0, 0}, 1.5);
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(colour - smooth, mean, deviation, where);
    return std::sqrt(deviation.dot(deviation) / 3);
  };
  cv::Mat square = cv::Mat::zeros(ground.size(), CV_8U);
  square(cv::Rect(118, 78, 64, 64)) = 255;
  cv::Mat stroke = cv::Mat::zeros(ground.size(), CV_8U);
  cv::line(stroke, {30, 40}, {270, 190}, cv::Scalar(255), 12);
  for (const cv::Mat& hole : {square, stroke}) {
    const cv::Mat filled = render("inpaint", ground, {}, {{"userPhotoMask", hole}});
    cv::Mat inside;
    cv::erode(hole, inside, cv::Mat::ones(5, 5, CV_8U));
    cv::Mat about;
    cv::dilate(hole, about, cv::Mat::ones(25, 25, CV_8U));
    about.setTo(0, hole);
    EXPECT_GT(grain_of(filled, inside), 0.72 * grain_of(filled, about))
        << cv::countNonZero(hole) << " pixels";
  }
}

// The filling on one thread, after checking that eight give the same bytes.
cv::Mat filled_alike_on_any_threads(const cv::Mat& picture, const cv::Mat& hole) {
  const Assets mask{{"userPhotoMask", hole}};
  cv::setNumThreads(1);
  const cv::Mat one = render("inpaint", picture, {}, mask);
  cv::setNumThreads(8);
  const cv::Mat eight = render("inpaint", picture, {}, mask);
  cv::setNumThreads(-1);
  EXPECT_EQ(cv::norm(one, eight, cv::NORM_INF), 0) << picture.size();
  return one;
}

TEST(Inpaint, GivesTheSameBytesOnAnyNumberOfThreads) {
  const cv::Mat picture = photo(400, 300);
  cv::Mat hole = cv::Mat::zeros(picture.size(), CV_8U);
  cv::ellipse(hole, {230, 140}, {90, 60}, 0, 0, 360, cv::Scalar(255), cv::FILLED);
  filled_alike_on_any_threads(picture, hole);
}

TEST(Inpaint, FillsHolesOfEveryShapeAndPlaceAndLeavesTheRest) {
  const auto hole_in = [](cv::Size size, const std::vector<cv::Rect>& areas) {
    cv::Mat hole = cv::Mat::zeros(size, CV_8U);
    for (const cv::Rect& area : areas) hole(area & cv::Rect({}, size)) = 255;
    return hole;
  };
  std::vector<cv::Rect> dots;
  for (int i = 0; i < 12; ++i) dots.emplace_back(10 + 97 * (i % 4), 10 + 110 * (i / 4), 5, 5);
  const struct {
    cv::Size size;
    std::vector<cv::Rect> areas;
  } cases[] = {
      {{3, 3}, {{1, 1, 1, 1}}},                          // smaller than a patch
      {{50, 1}, {{20, 0, 5, 1}}},                        // a single row
      {{1, 50}, {{0, 20, 1, 5}}},                        // a single column
      {{120, 90}, {{0, 0, 30, 20}}},                     // in a corner
      {{120, 90}, {{0, 30, 3, 40}}},                     // along an edge
      {{400, 330}, dots},                                // far apart
      {{160, 120}, {{0, 0, 148, 120}}},                  // all but a sliver
      {{160, 120}, {{0, 0, 160, 60}, {0, 60, 80, 60}}},  // three quarters
  };
  for (const auto& [size, areas] : cases) {
    const cv::Mat original = noise(size.width, size.height);
    const cv::Mat hole = hole_in(size, areas);
    cv::Mat outside = filled_alike_on_any_threads(original, hole);
    original.copyTo(outside, hole);
    EXPECT_EQ(cv::norm(outside, original, cv::NORM_INF), 0) << size;
  }
}

TEST(AreaResizer, ScalesAndMovesTheAreaAndFillsTheGap) {
  const struct {
    cv::Rect area;
    double zoom, offx;
    cv::Rect expected;
  } cases[] = {
      {{80, 40, 40, 40}, 2, 0, {60, 20, 80, 80}},
      {{80, 40, 40, 40}, 0.5, 0.5, {140, 50, 20, 20}},
      {{80, 80, 40, 40}, 0.5, 0, {90, 100, 20, 20}},  // stays on the edge that cuts it off
  };
  for (const auto& [area, zoom, offx, expected] : cases) {
    cv::Mat picture = flat(200, 120, green);
    picture(area) = red;
    const cv::Rect found = red_box(render("area_resizer", picture, {{"zoom", zoom}, {"offx", offx}},
                                          {{"userPhotoMask", mask_of(picture.size(), area)}}));
    EXPECT_LE(cv::norm(found.tl() - expected.tl()) + cv::norm(found.br() - expected.br()), 3)
        << found;
  }
}

TEST(HeadResize, ChangesTheHeadAloneAndOnlyWhenThereIsOne) {
  const cv::Mat portrait = photo(400, 300);
  const cv::Mat resized = render("head_resize", portrait);
  const cv::Rect face(160, 80, 80, 80);
  EXPECT_GT(mean_difference(resized(face), portrait(face)), 5);
  EXPECT_TRUE(alike(resized.colRange(0, 30), portrait.colRange(0, 30)));
  EXPECT_TRUE(alike(render("head_resize", noise(90, 60)), noise(90, 60)));

  // The head grows and shrinks about the chin: the scarf below it stays as it is.
  const cv::Rect collar(0, 220, 400, 80);
  EXPECT_TRUE(alike(resized(collar), portrait(collar)));
  const cv::Mat shrunk = render("head_resize", portrait, {{"zoom", 0.7}, {"ds", 0.0}});
  EXPECT_TRUE(alike(shrunk(collar), portrait(collar)));
}

TEST(SquareToCircle, KeepsTheCornersOfThePhotoInsideTheDisc) {
  cv::Mat picture = flat(200, 100, green);
  picture(cv::Rect(0, 0, 40, 15)) = red;
  const cv::Mat3b disc =
      render("square_to_circle", picture, {{"zoom", 1.0}, {"r0", 1.0}, {"g0", 2.0}, {"b0", 3.0}});
  EXPECT_EQ(disc(50, 48), cv::Vec3b(3, 2, 1));
  EXPECT_EQ(disc(50, 51), cv::Vec3b(40, 160, 40));
  EXPECT_EQ(disc(16, 66), cv::Vec3b(40, 40, 160));
}

// Strips of `pitch` rows, moved left and right in turn; what stays in view of each repeats.
cv::Mat wrapped(const cv::Mat3b& picture, int pitch, int distance) {
  const int kept = picture.cols - distance;
  cv::Mat3b result(picture.size());
  for (int y = 0; y < picture.rows; ++y) {
    const bool left = y / pitch % 2 == 0;
    for (int x = 0; x < picture.cols; ++x)
      result(y, x) = picture(y, left ? distance + x % kept : (x - distance + kept) % kept);
  }
  return result;
}

TEST(Shift, MovesRowsAndThenColumnsWithoutGaps) {
  const cv::Mat picture = noise(70, 45);
  Parameters parameters{{"border_enum", "Wrap"},
                        {"sizex", 91.0},
                        {"shiftx", -0.95},
                        {"sizey", 96.0},
                        {"shifty", 1.0}};
  const cv::Mat rows = wrapped(picture, 10, 10);
  EXPECT_TRUE(alike(render("shift", picture, parameters), rows));
  parameters["vertical"] = 1.0;
  EXPECT_TRUE(alike(render("shift", picture, parameters), wrapped(rows.t(), 20, 7).t()));
}

TEST(Focus, KeepsTheChosenPartSharp) {
  const cv::Rect middle(45, 45, 10, 10);
  const cv::Rect left(0, 45, 10, 10);
  const cv::Rect top(45, 0, 10, 10);
  const struct {
    const char* effect;
    Parameters parameters;
    cv::Rect sharp, blurred;
  } cases[] = {
      {"tilt_shift", {{"blur_intensity_mask", 1.0}}, left, top},
      {"tilt_shift", {{"blur_intensity_mask", 1.0}, {"horizontal", 0.0}}, top, left},
      {"blurred_shape", {{"shape", "Star"}, {"zoom", 0.7}}, middle, left},
      {"blurred_shape", {{"zoom", 0.5}, {"invert", 1.0}}, left, middle},
      {"blurred_shape", {{"zoom", 0.4}, {"offsetx", -0.2}}, left, middle},
  };
  const cv::Mat picture = noise(100, 100);
  for (const auto& [effect, parameters, sharp, blurred] : cases) {
    const cv::Mat result = render(effect, picture, parameters);
    EXPECT_TRUE(alike(result(sharp), picture(sharp), {1})) << effect;
    EXPECT_GT(mean_difference(result(blurred), picture(blurred)), 40) << effect;
  }
  // A band of no width, or less, keeps nothing sharp.
  for (const double width : {0.0, -1.0}) {
    const cv::Mat result = render("tilt_shift", picture, {{"width", width}});
    EXPECT_GT(mean_difference(result(left), picture(left)), 40) << width;
  }
}

TEST(Monochrome, FallsBackOnThePlainThreshold) {
  const cv::Mat grey = flat(40, 40, cv::Scalar::all(100));
  const auto whiteness = [&](const char* algorithm, double brightness) {
    return cv::mean(
        render("monochrome", grey, {{"dither_algo", algorithm}, {"brightness", brightness}}))[0];
  };
  EXPECT_NEAR(whiteness("floyd", 0), 110, 5);
  EXPECT_EQ(whiteness("other", 0), 0);
  EXPECT_EQ(whiteness("other", 50), 255);

  cli::Job job = job_for("monochrome", grey, {{"dither_algo", "floyd"}, {"brightness", 50.0}});
  job.withheld = {host::Optional::dither_atkinson};
  EXPECT_EQ(cv::mean(stored_by(job).back())[0], 0);
}

TEST(Monochrome, FloydIsTheEffectDither) {
  for (const double setting : {3, 90}) {
    const Parameters floyd{{"dither_algo", "floyd"}, {"contrast", 1.0}, {"thresh", setting}};
    cv::Mat dots;
    cv::extractChannel(render("monochrome", photo(), floyd), dots, 0);
    cv::Mat dithered;
    cv::extractChannel(render("dither", photo(), {{"scale", setting}}), dithered, 0);
    EXPECT_TRUE(alike(dots, dithered)) << setting;
  }
}

// Thin lines, such as a frame of glasses or the bars of a window, come out whole with the samples:
// dots as large as a line is wide would average it into the ground.
TEST(Dither, ItsSamplesKeepLinesOnePixelWide) {
  cv::Mat lines(60, 80, CV_8UC3, cv::Scalar::all(200));
  lines.colRange(40, 80).setTo(cv::Scalar::all(40));
  for (int x = 10; x < 80; x += 10) lines.col(x).setTo(cv::Scalar::all(x < 40 ? 20 : 235));
  cv::Mat dots;
  cv::extractChannel(render("dither", lines), dots, 0);
  for (int x = 10; x < 80; x += 10) {
    const int on_the_line = cv::countNonZero(dots.col(x).rowRange(5, 55) == (x < 40 ? 0 : 255));
    EXPECT_GE(on_the_line, 45) << x;
  }
}

TEST(ReshapingAndPrints, BadValuesAreNamed) {
  const struct {
    const char* effect;
    const char* parameter;
    Value value;
  } cases[] = {
      {"shift", "sizex", 101.0},
      {"shift", "shiftx", -7.5},
      {"shift", "border_enum", "wrap"},
      {"blurred_shape", "zoom", 0.0},
      {"blurred_shape", "shape", "Egg"},
      {"erode_dilate", "erosion_shape", "Disc"},
      {"head_resize", "ds", -1.0},
      {"old8bits", "size", 0.0},
      {"old8bits", "size", 60.0},
      {"whitebalance", "size", 101.0},
      {"newsprint", "w", 0.0},
      {"matrixprinter", "h", -2.0},
      {"threshold", "threshold_type", 9.0},
  };
  for (const auto& bad : cases) {
    EXPECT_TRUE(fails_naming(std::string("\"") + bad.parameter + "\"", [&] {
      render(bad.effect, photo(), {{bad.parameter, bad.value}});
    }));
  }
  EXPECT_TRUE(fails_naming("/nowhere/haarcascade_frontalface_default.xml", [] {
    render("head_resize", photo(), {{"path", "/nowhere"}});
  }));
}

// A cascade is kept once read, but not past a change to its file.
TEST(HeadResize, ReadsTheCascadeAgainWhenItsFileChanges) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quorle-cascade-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "haarcascade_frontalface_default.xml";
  std::filesystem::copy_file("/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml",
                             file, std::filesystem::copy_options::overwrite_existing);
  const Parameters in_folder{{"path", folder.string()}};
  render("head_resize", photo(), in_folder);
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<opencv_storage></opencv_storage>\n";
  EXPECT_TRUE(
      fails_naming("is not a face cascade", [&] { render("head_resize", photo(), in_folder); }));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorle::testing
