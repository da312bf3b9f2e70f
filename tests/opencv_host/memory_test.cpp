// What a run does to save memory must never show in its pictures.
#include <thread>

#include "runtime/recipe.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

TEST(BlockPool, PicturesKeepTheirPixelsBeyondTheRunAndOnOtherThreads) {
  std::vector<cv::Mat> kept;
  {
    const Workbench bench;
    for (int level = 0; level < 24; ++level) {
      // White pictures of changing sizes come and go between the kept ones, so storage handed out
      // twice would show up as wrong samples.
      const cv::Mat passing = flat(1024, 700 * (1 + level % 4), cv::Scalar::all(255));
      kept.push_back(flat(1024, 512 * (1 + level % 3), cv::Scalar::all(level), CV_8UC4));
      // Odd levels are released on another thread. Joining at once keeps two threads from touching
      // the vector together and leaves levels 0, 2, 4 up to 22.
      if (level % 2 == 1) std::jthread([&] { kept.pop_back(); }).join();
    }
  }
  // By now the workbench is gone, and the kept pictures must still hold their levels.
  for (int level = 0; const cv::Mat& picture : kept) {
    EXPECT_EQ(cv::countNonZero(picture.reshape(1) != level), 0) << level;
    level += 2;
  }
}

TEST(ImageStore, WorkInPlaceGivesTheSamePixelsAndSparesClones) {
  const Workbench bench;
  const Image other = image_of(noise(1100, 40, CV_8UC3, 2));
  const std::function<void(Image)> changes[] = {
      [](Image image) { host::multiply_f(image, 0.7, image); },
      [](Image image) { host::brightness_contrast(image, 1.2, -9); },
      [&](Image image) { host::subtract(other, image, image); },
      [](Image image) { host::blend(image, image, image, BlendMode::overlay); },
      [&](Image image) { host::blend(image, other, image, BlendMode::color); },
      [&](Image image) { host::blend_mask(other, image, image, image); },
      [](Image image) {
        // Source and destination overlap, so pixels must not be read after the copy has
        // overwritten them.
        host::copyTo(image, image, {0, 0, 900, 30}, {3, 5});
      },
      [](Image image) { host::fill(image, white); },
  };
  for (const auto& change : changes) {
    // Both images start with equal pixels, but shared has a living clone. A change may overwrite
    // the pixels of alone directly, whereas for shared it must leave those the clone still shows.
    const Image alone = image_of(noise(1100, 40));
    const Image shared = image_of(noise(1100, 40));
    const Image clone = host::clone_image(shared);
    change(alone);
    change(shared);
    EXPECT_TRUE(alike(pixels_of(alone), pixels_of(shared)));
    EXPECT_TRUE(alike(pixels_of(clone), noise(1100, 40)));
  }
}

TEST(ImageStore, AFlatImageBlendsAlikeBeforeAndAfterItIsRead) {
  const Workbench bench;
  const Image picture = image_of(noise(30, 40, CV_8UC4));
  const Image unread = flat_image({30, 40}, {.red = 200, .green = 90, .blue = 10});
  const Image read = image_of(flat(30, 40, {10, 90, 200}));
  // The layer is both operand and destination, so the blend has to read its colour before
  // replacing it, whether it began as a plain colour or as pixels.
  for (const Image layer : {unread, read}) host::blend(layer, picture, layer, BlendMode::overlay);
  EXPECT_TRUE(alike(pixels_of(unread), pixels_of(read)));
}

}  // namespace
}  // namespace quorle::testing
