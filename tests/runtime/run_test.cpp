// Parameters, the run frame, progress, and loading and storing.
#include <cmath>
#include <thread>

#include "fx.h"
#include "runtime/recipe.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// The readers are not handed the bench, so it needs a name and must live until the last of them
// has run.
TEST(Parameters, ReadersNameTheCulpritAndTestsNeverFail) {
  const Workbench bench(
      {{"word", "many"}, {"nan", std::nan("")}, {"zero", 0.0}, {"some", 2.9}, {"vast", 1e12}});
  EXPECT_TRUE(fails_naming("\"gone\" is missing", [] { number("gone"); }));
  // The fallback of 1 is for a missing name only; a text where a number belongs is still an error.
  EXPECT_TRUE(fails_naming("\"word\" must be a number", [] { number_or("word", 1); }));
  EXPECT_TRUE(fails_naming("\"nan\"", [] { number("nan"); }));
  EXPECT_TRUE(fails_naming("\"zero\"", [] { positive("zero"); }));
  EXPECT_TRUE(
      fails_naming("\"vast\" must be at most 1000000, not 1000000000000", [] { count("vast"); }));
  EXPECT_TRUE(
      fails_naming("\"many\"; the choices are Multiply, Overlay", [] { blend_mode("word"); }));
  // 2.9 is cut down to 2, not rounded to 3, while text shows the value as it was given.
  EXPECT_EQ(count("some"), 2);
  EXPECT_EQ(text("some"), "2.9");
  // Numbers are written short but not too short: 0.1 + 0.2 loses its error in the last digits, yet
  // 1000001 keeps all seven digits, where a stream's usual six would give 1e+06.
  EXPECT_EQ(concat(1000001.0, ' ', 0.5, ' ', 0.1 + 0.2, ' ', 0.1F), "1000001 0.5 0.3 0.1");
  EXPECT_TRUE(has("zero"));
  // None of these may be true: a missing name does not equal 0, a word is not a set flag, and the
  // number 0 is not the text "0".
  EXPECT_FALSE(equals("gone", 0) || flag("word") || is("zero", "0"));
}

// From the second pass on, the image of the pass before must be gone, while the one made ahead of
// run_frame can still be cloned.
TEST(RunFrame, APassReleasesItsImagesAndKeepsEarlierOnes) {
  const Workbench bench({{"frames", 3.0}});
  const Image earlier = host::create_image({2, 2});
  std::vector<Image> made;
  run_frame([&] {
    if (!made.empty()) {
      EXPECT_TRUE(fails_naming("released", [&] { host::get_w(made.back()); }));
    }
    made.push_back(host::clone_image(earlier));
  });
  EXPECT_EQ(made.size(), 3);
  // Deleting an image that its pass has already released must do no harm.
  host::del_image(made[0]);
  EXPECT_EQ(host::get_w(earlier), 2);
}

// A blur of 0 hands the photo back, so each stored picture shows which photo its pass got. Without
// a frames value the two photos make two passes; with 0 nothing is stored. The sizes differ so
// that a pass cannot get by with the size of the one before.
TEST(RunFrame, EveryPassGetsTheNextFrame) {
  const std::vector frames{noise(20, 10, CV_8UC3, 1), noise(9, 30, CV_8UC3, 2)};
  cli::Job job = job_for("blur", frames[0], {{"blur_intensity", 0.0}});
  job.photos.push_back(cli::in_memory(frames[1]));
  const auto stored = stored_by(job);
  ASSERT_EQ(stored.size(), 2);
  EXPECT_TRUE(alike(stored[0], frames[0]));
  EXPECT_TRUE(alike(stored[1], frames[1]));
  EXPECT_TRUE(stored_by(job_for("blur", frames[0], {{"frames", 0.0}})).empty());
}

// Repeating twice in a share of 0.5 reports 0.25 and 0.5. That share is then full, so the 0.3 adds
// nothing. The next share is 0.25 of the whole: half of it gives 0.625, and the end of the block
// completes it at 0.75. The 7 is cut to what is left, which gives 1.
TEST(Progress, NestedSharesFoldAndAreClamped) {
  Workbench bench;
  host::end_progress();
  {
    const Stage stage(0.5);
    repeat(2, [] {});
    empty_stage(0.3);
    stage.next(0.25);
    empty_stage(0.5);
  }
  empty_stage(7);
  EXPECT_EQ(bench.progress, (std::vector{0.25, 0.5, 0.625, 0.75, 1.0}));
}

// Each failure comes between two renders of the same picture, which must be alike. An exception
// from the progress callback comes out under the effect's name, and a line break in a value is
// shown as a space to keep the message on one line.
TEST(Runs, AFailureNamesTheEffectAndLeavesTheNextRunClean) {
  const cv::Mat picture = photo();
  const cv::Mat before = render("wash", picture);
  cli::Job cancelled = job_for("wash", picture, {{"split_grid_size", 2.0}});
  cancelled.progress = [](double done) {
    if (done > 0.2) throw std::runtime_error("cancelled");
  };
  cli::Job over_budget = job_for("wash", picture);
  over_budget.pixel_budget = 1000;
  EXPECT_TRUE(fails_naming("wash: cancelled", [&] { stored_by(cancelled); }));
  EXPECT_TRUE(fails_naming("160 x 120 is over the pixel budget", [&] { stored_by(over_budget); }));
  EXPECT_TRUE(fails_naming("\"two lines\"", [&] {
    render("blur", picture, {{"blur_intensity", "two\nlines"}});
  }));
  EXPECT_TRUE(fails_naming("nothing: there is no such effect", [] { run("nothing", {}); }));
  EXPECT_TRUE(alike(render("wash", picture), before));
}

TEST(Assets, ALoadIsTheRunsOwnCopyAndAStoreTakesThePresentContent) {
  const cv::Mat picture = noise(8, 6);
  // Copies of a cv::Mat share their pixels, so the bench gets a clone and the picture stays fit
  // for comparing.
  const Workbench bench({}, {{"userPhotoSrc", picture.clone()}});
  const auto [copy, loaded] = load_asset(photo_asset);
  host::save_image(copy, result_asset);
  // Drawn after the save, so the stored picture must not show it. The next line does the same to
  // the loaded image, which must not reach a later load.
  host::draw_rect(copy, {0, 0, 4, 4}, white);
  host::draw_rect(loaded, {0, 0, 4, 4}, black);
  EXPECT_TRUE(alike(bench.stored[0], picture));
  EXPECT_TRUE(alike(pixels_of(host::load_image(photo_asset)), picture));
  EXPECT_TRUE(fails_naming("\"txt\" is missing", [] { host::load_image("txt"); }));
}

// The expected picture is black in columns 0 to 14, where the mask is 255, and the photo
// elsewhere. A mask of another size is refused, not stretched.
TEST(Assets, TheMaskStepKeepsTheEffectOnTheSubject) {
  const cv::Mat picture = noise(40, 30);
  cv::Mat mask = flat(40, 30, 0, CV_8UC1);
  mask.colRange(0, 15) = 255;
  cv::Mat expected = picture.clone();
  expected.colRange(0, 15) = cv::Scalar();
  const Parameters masked{{"userPhotoHasMask", 1.0}};
  EXPECT_TRUE(alike(render("example", picture, masked, {{"userPhotoMask", mask}}), expected));
  EXPECT_TRUE(fails_naming("\"userPhotoMask\" is 4 x 3 but must be 40 x 30", [&] {
    render("example", picture, masked, {{"userPhotoMask", noise(4, 3)}});
  }));
}

// To cover 100 x 100, the 400 x 200 picture is halved to 200 x 100. That leaves 100 columns to
// cut, so the piece starts at column 0, 50 or 100 by alignment.
TEST(Assets, ResizeAndCropCoversAndCutsByAlignment) {
  const Workbench bench;
  const cv::Mat wide = noise(400, 200);
  const cv::Mat halved = applied(wide, [](Image in, Image out) {
    host::resize(in, out, {200, 100});
  });
  for (const auto& [alignment, x] : {std::pair(Alignment::top_left, 0),
                                     {Alignment::centre, 50},
                                     {Alignment::bottom_right, 100}}) {
    const Image image = image_of(wide);
    resize_and_crop(image, {100, 100}, alignment);
    EXPECT_TRUE(alike(pixels_of(image), halved.colRange(x, x + 100)));
  }
}

// One share takes entries 1, 7, 13 and so on, the other 2, 8, 14, so the threads run different
// effects side by side. Each fills its own vector.
TEST(Runs, TwoThreadsGiveTheSameBytesAsOneAfterTheOther) {
  const cv::Mat picture = photo(97, 71);
  const auto run_a_share = [&](std::size_t first, std::vector<cv::Mat>& results) {
    const auto entries = fx().callable();
    for (std::size_t i = first; i < entries.size(); i += 6) {
      results.push_back(
          render(std::string(entries[i]->name), picture, {{"output_resolution", "smallest"}}));
    }
  };
  std::array<std::vector<cv::Mat>, 2> together;
  {
    // The thread joins at the end of this block, so both vectors are complete before they are
    // compared.
    const std::jthread other([&] { run_a_share(1, together[0]); });
    run_a_share(2, together[1]);
  }
  for (std::size_t share = 0; share < 2; ++share) {
    std::vector<cv::Mat> alone;
    run_a_share(share + 1, alone);
    for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(alike(together[share][i], alone[i]));
  }
}

}  // namespace
}  // namespace quorle::testing
