/*
 * Renders effects by name on small synthetic pictures and compares the results with expectations
 * worked out by hand. Flat pictures reveal gaps, because any other colour stands out, while noise
 * reveals shifts, because a displacement of one pixel already changes it. The first tests send
 * many effects through one shared check each, covering stored sizes, flat photos, neutral settings
 * and error messages. The later ones pin down the geometry of single effects, mostly by building
 * the expected picture with OpenCV and the host's own resize.
 */
#include <opencv2/imgproc.hpp>

#include "host/error.h"
#include "opencv_host/basic/resize.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// The same grey as in `on_light_ground`, so that photo and ground cannot be told apart.
const cv::Scalar light(200, 200, 200);

// Code 0 turns the picture upside down, 1 swaps left and right.
cv::Mat flipped(const cv::Mat& picture, int code) {
  cv::Mat result;
  cv::flip(picture, result, code);
  return result;
}

Parameters on_light_ground(Parameters parameters) {
  // Inserting does not replace keys that are already there, so a case could still set its own
  // ground colour.
  parameters.insert({{"r0", 200.0}, {"g0", 200.0}, {"b0", 200.0}});
  return parameters;
}

// A single picture is stored at the effect's own size, but with `frames` set each frame has the
// photo's size. For `array`, size 7 makes copies a quarter of the photo: 103 x 82 gives cells of
// 25 x 20 and a result of 100 x 80.
TEST(Compositions, StoreTheirOwnSizeAndInAVideoTheFrames) {
  const struct {
    std::string effect;
    cv::Size photo;
    Parameters parameters;
    cv::Size stored;
  } cases[] = {
      {"tiled_border", {1005, 751}, {{"size", 2.0}}, {1000, 750}},
      {"array", {103, 82}, {{"size", 7.0}}, {100, 80}},
      {"rotated_tiles", {300, 60}, {{"size", 3.0}, {"angle", 90.0}}, {60, 300}},
      {"recursion_square", {120, 80}, {}, {80, 80}},
      {"persp", {81, 120}, {}, {81, 81}},
      {"persp1454", {120, 80}, {}, {80, 80}},
      {"cube", {120, 80}, {}, {80, 80}},
      {"reflect3d", {800, 600}, {{"shadow_height", 0.5}}, {800, 910}},
      {"persp408", {800, 600}, {{"shadow_height", 0.5}}, {800, 902}},
      {"circle", {120, 80}, {}, {80, 80}},
      {"combo1739", {120, 80}, {{"userPhotoHasMask", 1.0}}, {120, 120}},
      {"striations", {120, 81}, {}, {81, 81}},
      {"popgrid", {120, 80}, {}, {80, 80}},
  };
  // Taken by value, because the parameters are changed inside the loop.
  for (auto [effect, size, parameters, stored] : cases) {
    const cv::Mat source = photo(size.width, size.height);
    EXPECT_EQ(render(effect, source, parameters).size(), stored) << effect;
    parameters["frames"] = 2.0;
    const std::vector<cv::Mat> frames = stored_by(job_for(effect, source, parameters));
    // Has to stop the test on failure, since the second frame is indexed below.
    ASSERT_EQ(frames.size(), 2U) << effect;
    EXPECT_EQ(frames[1].size(), size) << effect;
    EXPECT_TRUE(alike(frames[0], frames[1])) << effect;
  }
}

// Any gap, fringe or blank corner would show the black of a new canvas.
TEST(Compositions, AFlatPhotoStaysFlat) {
  const std::pair<std::string, Parameters> cases[] = {
      {"tile228", {}},
      {"warp", {}},
      {"tiledrotation", {{"angle", 45.0}, {"totalsize", 2.5}}},
      {"tiled_border", {}},
      {"array", {}},
      {"rotated_tiles", {{"size", 7.0}, {"angle", 50.0}}},
      {"recursion_horizontal", {{"offsetx", -9.0}}},
      {"recursion_horizontal", {{"zoom", 0.0}, {"steps", 40.0}}},
      {"recursion_square", {{"steps", 60.0}}},
      {"persp1454", {{"steps", 9.0}, {"stretch", 1.7}, {"offsetx", 0.3}}},
      {"persp1454", {{"offsetx", -1.0}, {"offsety", -1.0}}},
      {"persp1454", {{"offsetx", 1.0}, {"offsety", 1.0}}},
      {"persp1454", {{"offsetx", 1.5}, {"offsety", -1.5}}},
      {"mirror", {{"centerh", 1.5}}},
      {"persp408", {}},
      {"circle", {{"solidbg", 0.0}, {"invert", 1.0}, {"crop", -0.5}}},
      {"striations", {{"zoom", 0.33}}},
  };
  for (const auto& [effect, parameters] : cases) {
    // A wide, a tall and a square photo, all with odd sides or nearly so, where halving and
    // rounding are most likely to leave a gap.
    for (const cv::Size size : {cv::Size(203, 77), cv::Size(90, 151), cv::Size(101, 101)}) {
      const cv::Mat result =
          render(effect, flat(size.width, size.height, light), on_light_ground(parameters));
      // The expected picture takes its size from the result, as several effects do not keep the
      // photo's size.
      EXPECT_TRUE(alike(result, flat(result.cols, result.rows, light), {1})) << effect << size;
    }
  }
}

TEST(Compositions, NeutralSettingsGiveThePhotoBack) {
  // The four corners of the unit square, in the order top left, top right, bottom left, bottom
  // right, which leaves a picture undistorted.
  const Parameters upright{{"dx0", 0.0}, {"dy0", 0.0}, {"dx1", 1.0}, {"dy1", 0.0},
                           {"dx2", 0.0}, {"dy2", 1.0}, {"dx3", 1.0}, {"dy3", 1.0}};
  Parameters one_tile{{"zoom", 1.0}, {"totalsize", 1.0}, {"trx0", 0.0}, {"try0", 0.0}};
  one_tile.insert(upright.begin(), upright.end());
  const std::pair<std::string, Parameters> cases[] = {
      {"persp", upright},
      {"warp", one_tile},
      {"tiledrotation", {{"zoom", 1.0}, {"angle", 360.0}}},
      {"rotated_tiles", {{"size", 3.0}, {"angle", 0.0}}},
      {"recursion_horizontal", {{"zoom", 1.0}, {"angle", 0.0}}},
      {"recursion_square", {{"steps", 0.0}}},
      {"mirror", {{"mirrorh", 0.0}}},
  };
  // The photo is square because `persp` and `recursion_square` store a square, so another shape
  // could not come back whole. The comparison is exact.
  const cv::Mat source = noise(81, 81);
  for (const auto& [effect, parameters] : cases) {
    EXPECT_TRUE(alike(render(effect, source, parameters), source)) << effect;
  }
}

TEST(Compositions, BadInputIsNamed) {
  // `culprit` is text that the error has to contain. Most parameter names carry their quotes, so
  // that "zoom" is not satisfied by a message about "zoomf". Assets default to none and are given
  // only where they are the fault.
  const struct {
    std::string effect;
    Parameters parameters;
    std::string culprit;
    Assets assets{};
  } cases[] = {
      {"tiled_border", {{"size", 12.0}}, "\"size\""},
      {"array", {{"size", -500.0}}, "\"size\""},
      {"rotated_tiles", {{"size", 0.0}}, "\"size\""},
      {"tile228", {{"zoom", 1e-5}}, "\"zoom\""},
      {"combo608", {{"zoomf", 0.0}}, "\"zoomf\""},
      {"frame", {{"zoom", -1.0}}, "\"zoom\""},
      {"tiledrotation", {{"totalsize", 500.0}}, "pixel budget"},
      {"popgrid", {{"gridsize", 0.0}}, "\"gridsize\""},
      {"popgrid", {{"colors", 5.0}}, "\"colors\""},
      {"popgrid", {{"colors", 1.0}, {"color1w", 0.0}}, "sum"},
      {"persp408", {{"left", 1.0}}, "no area"},
      {"persp1454", {{"stretch", 1.0}}, "\"stretch\""},
      {"circle", {{"crop", 1.01}}, "\"crop\""},
      {"oldphoto", {{"bs", 2.0}}, "\"bs\""},
      {"oldphoto", {}, "\"res1\" is 80 x 200", {{"res1", noise(80, 200)}}},
      {"oldphoto", {}, "\"res3\" is 90 x 90", {{"res3", noise(90, 90)}}},
  };
  for (const auto& bad : cases) {
    EXPECT_TRUE(fails_naming(bad.culprit, [&] {
      render(bad.effect, photo(), bad.parameters, bad.assets);
    })) << bad.effect;
  }
}

TEST(Frames, TheWindowMovesOverTheSpareWidthUnderTheFrame) {
  // Fitted to the frame's height, the photo becomes 120 x 90 and leaves 30 spare columns. Offsets
  // from -50 to 50 run over them: -50 starts at column 0, 0 at 15 and 50 at 30.
  const cv::Mat source = noise(200, 150);
  cv::Mat frame = flat(90, 90, {}, CV_8UC4);
  // Only the top row of the frame is opaque; everywhere else its alpha is 0 and the photo shows
  // through.
  frame.row(0).setTo(cv::Scalar(1, 2, 3, 255));
  for (const auto& [offset, x] : {std::pair{-50.0, 0}, {0.0, 15}, {50.0, 30}}) {
    cv::Mat expected = host::resized(source, {120, 90}).colRange(x, x + 90);
    expected.row(0).setTo(cv::Scalar(1, 2, 3));
    EXPECT_TRUE(alike(render("frame", source, {{"offsetx", offset}}, {{"res1", frame}}), expected));
  }
}

TEST(Frames, DifferencesChooseTheSideEvenWhereThePhotoThenFallsShort) {
  // The photo lacks 200 pixels in width and 300 in height, so the larger difference picks the
  // height. Scaled by 2.5 it is only 250 wide in a frame of 300, which leaves 25 columns on each
  // side to be filled with a mirror image.
  const cv::Mat result =
      render("frame", noise(100, 200), {}, {{"res1", flat(300, 500, {}, CV_8UC4)}});
  EXPECT_TRUE(alike(result.colRange(0, 25), flipped(result.colRange(25, 50), 1)));
}

TEST(Compose, TheTextureIsTiledAtItsOwnSizeAndFaded) {
  const cv::Mat texture = noise(20, 15);
  const cv::Mat result = render("compose", flat(60, 45, {255, 255, 255}),
                                {{"mirror", 0.0}, {"transparency", 0.5}}, {{"res1", texture}});
  // A white photo lets the texture through unaltered, and 60 x 45 holds exactly three copies of 20
  // x 15 each way. Halving the samples is what needs the tolerance.
  EXPECT_TRUE(alike(result, cv::repeat(texture, 3, 3) * 0.5, {1}));
}

TEST(Tilings, CopiesStartWhereTheyShould) {
  const cv::Mat source = noise(200, 120);
  // At size 7 each copy is a quarter of the photo in both directions. Six by six of them leave
  // room to cut out a shifted window of the full 200 x 120.
  const cv::Mat cell = host::resized(source, {50, 30});
  const cv::Mat tiles = cv::repeat(cell, 6, 6);
  const cv::Mat faded_grid = render("array", source, {{"size", 7.0}, {"fade", 0.0}});
  // With no fade distance the copies start half a cell to the left, hence column 25.
  EXPECT_TRUE(alike(faded_grid, tiles(cv::Rect(25, 0, 200, 120))));
  const cv::Mat plain_grid = render("array", source, {{"size", 7.0}, {"fade", 1e9}});
  // With an enormous fade distance the grid instead starts half a cell down, at row 15, and has no
  // sideways shift. Only the top row is compared.
  EXPECT_TRUE(alike(plain_grid.row(0), tiles(cv::Rect(0, 15, 200, 1))));
  // A third of the height down is 10 rows into the second row of copies, which is mirrored.
  EXPECT_TRUE(alike(render("tile228", source, {{"zoom", 0.25}})(cv::Rect(0, 0, 50, 20)),
                    flipped(cell, 0).rowRange(10, 30)));
}

TEST(Tilings, TheTurnedCanvasHasAnEnd) {
  const auto far_corner = [](double totalsize) {
    return render("tiledrotation", flat(60, 60, light), {{"angle", 45.0}, {"totalsize", totalsize}})
        .at<cv::Vec3b>(59, 59);
  };
  // At 1.5 the turned canvas ends before the last pixel of the photo, which stays black; at 2 it
  // reaches it.
  EXPECT_EQ(far_corner(1.5), cv::Vec3b(0, 0, 0));
  EXPECT_EQ(far_corner(2), cv::Vec3b(200, 200, 200));
}

TEST(Perspectives, NoGroundShowsBetweenACubesFacesAndALowPhotoStandsUpright) {
  const cv::Mat cube = render("cube", flat(100, 100, light));
  // The rectangle lies inside the cube's outline and across its faces, so a seam between them
  // would show up as another colour.
  EXPECT_TRUE(alike(cube(cv::Rect(35, 25, 35, 45)), flat(35, 45, light), {1}));
  const cv::Mat standing = render("reflect3d", flat(90, 60, light));
  EXPECT_TRUE(alike(standing(cv::Rect(20, 20, 68, 20)), flat(68, 20, light), {1}));
}

TEST(Recursions, TheInnermostCopyLiesWhereItShould) {
  const cv::Mat source = photo(1200, 800);
  // The middle 800 columns, which is the square that both effects work on.
  const cv::Mat square = source.colRange(200, 1000);
  cv::Mat turned;
  // Two steps add up to a quarter turn and a side of 800 / sqrt(2), about 566. Centred, that copy
  // starts at (800 - 566) / 2 = 117.
  cv::rotate(host::resized(square, {566, 566}), turned, cv::ROTATE_90_CLOCKWISE);
  EXPECT_TRUE(
      alike(render("recursion_square", source, {{"steps", 2.0}})({117, 117, 566, 566}), turned));
  EXPECT_TRUE(
      alike(render("persp1454", source, {{"steps", 3.0}, {"stretch", 2.0}})({350, 350, 100, 100}),
            host::resized(square, {100, 100})));
}

TEST(Mirror, KeepsTheChosenHalfAndIsExactOnOddSizes) {
  const cv::Mat source = noise(80, 41);
  // Forty columns of the source, beginning at `from`, are expected unmirrored at `to`. A positive
  // centre c fills the left half from column 40 * c, so 0.3 gives 12; zero or a negative one fills
  // the right half from 40 * (1 + c), so -0.5 gives 20.
  const struct {
    double centre;
    int from;
    int to;
  } cases[] = {{0, 40, 40}, {1, 40, 0}, {-1, 0, 40}, {-0.5, 20, 40}, {0.3, 12, 0}};
  for (const auto [centre, from, to] : cases) {
    EXPECT_TRUE(alike(render("mirror", source, {{"centerh", centre}}).colRange(to, to + 40),
                      source.colRange(from, from + 40)));
    // With odd sides there is a middle row and a middle column, and the result still has to be
    // exactly symmetrical about both.
    const cv::Mat both = render("mirror", noise(81, 41),
                                {{"centerh", centre}, {"mirrorv", 1.0}, {"centerv", centre}});
    EXPECT_TRUE(alike(both, flipped(both, 0)));
    EXPECT_TRUE(alike(both, flipped(both, 1)));
  }
}

TEST(PolarMaps, CircleSwapsCentreAndRimAndStriationsKeepTheirDisc) {
  cv::Mat target = flat(100, 100, {0, 0, 255});
  // Colours are in BGR order, so this is a blue disc of radius 25 on red.
  cv::circle(target, {50, 50}, 25, {255, 0, 0}, cv::FILLED);
  const cv::Mat_<cv::Vec3b> swapped = render("circle", target, on_light_ground({}));
  // Indices are row, then column. This pixel is 10 from the centre and takes the rim's red; the
  // next is 40 away and takes the blue of the middle; the corner lies outside the circle and shows
  // the ground.
  EXPECT_EQ(swapped(40, 50), cv::Vec3b(0, 0, 255));
  EXPECT_EQ(swapped(10, 50), cv::Vec3b(255, 0, 0));
  EXPECT_EQ(swapped(0, 0), cv::Vec3b(200, 200, 200));

  const cv::Mat source = noise(100, 100);
  cv::Mat expected = source.clone();
  // The seam runs from the centre to the right, where rows 49 to 51 repeat rows 46 to 48.
  source(cv::Rect(50, 46, 50, 3)).copyTo(expected(cv::Rect(50, 49, 50, 3)));  // the seam's cover
  const cv::Rect middle(35, 35, 30, 30);
  EXPECT_TRUE(alike(render("striations", source, {{"zoom", 0.5}})(middle), expected(middle)));
}

TEST(PopGrid, CellsTakeTheirRunOfThePaletteAndWeightsGoByEntry) {
  cv::Mat ramp(1024, 1024, CV_8UC3);
  // Integer division gives each of the 256 levels four columns, so a copy shrunk to a quarter
  // shows one level per column.
  for (int x = 0; x < ramp.cols; ++x) ramp.col(x).setTo(cv::Scalar::all(x / 4));
  Parameters parameters{{"gridsize", 4.0}, {"colors", 3.0},  {"blur_intensity", 0.0},
                        {"color1w", 1.0},  {"color2w", 2.0}, {"color3w", 1.0}};
  // The blue value of each palette entry is its own number, so the first channel of a result pixel
  // tells which entry was used.
  for (int entry = 0; entry < 27; ++entry) parameters[concat('b', entry)] = 1.0 * entry;
  const cv::Mat_<cv::Vec3b> poster = render("popgrid", ramp, parameters);
  for (int level = 0; level < 256; ++level) {
    // The weights sum to 4, so one unit is 64 levels. The first cell uses entries 0, 1 and 2, and
    // the weight of 2 falls on entry 0, which covers levels 0 to 127.
    ASSERT_EQ(poster(0, level)[0], level < 128 ? 0 : level < 192 ? 1 : 2);
    // The cell in the third row and second column uses entries 2, 3 and 4. The double weight now
    // falls on entry 3, the middle one: weights belong to entries, not to positions in the run.
    ASSERT_EQ(poster(512, 256 + level)[0], level < 64 ? 2 : level < 192 ? 3 : 4);
  }
}

TEST(OldPhoto, CornersAreAPixelThickerThanTheEdges) {
  const cv::Mat result = render("oldphoto", flat(1200, 900, light),
                                {{"bs", 0.1},
                                 {"add_spots", 0.0},
                                 {"brightness_boost", 0.0},
                                 {"mode", "Addition"},
                                 {"r0", 0.0},
                                 {"g0", 0.0},
                                 {"b0", 0.0}},
                                {{"res1", flat(100, 90, {7, 7, 7})}, {"res3", flat(100, 90, {})}});
  // On a black ground the border shows the 7 of `res1`, while the photo keeps its 200.
  cv::Mat expected = flat(1200, 900, {7, 7, 7});
  // Two overlapping rectangles leave a border of 39 pixels on every side. Their union lacks just
  // the four corner pixels, such as (39, 39), and that is the extra thickness.
  expected(cv::Rect(40, 39, 1120, 822)).setTo(light);
  expected(cv::Rect(39, 40, 1122, 820)).setTo(light);
  EXPECT_TRUE(alike(result, expected));
}

}  // namespace
}  // namespace quorle::testing
