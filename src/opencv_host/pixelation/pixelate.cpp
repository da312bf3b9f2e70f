/*
 * Turns a photo into flat blocks, finished either with grid lines or with lit bevels. A tile grid
 * fixes the blocks, their mean colours are merged into larger patches if patchwork is on, and each
 * patch is then drawn on its own: first the shaded face, then the borders over it. The style is
 * worked out once beforehand, with its borders limited by the smallest block, so the drawing steps
 * can rely on them fitting.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/pixelation.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/pixelation/tile_grid.h"

namespace quorle::host {
namespace {

constexpr int longest_patch = 8;  // Blocks.
// Beyond this the blocks are single pixels, or nearly, and only the bookkeeping would grow.
constexpr double most_blocks = 2000;

// Shares of the full light: over a face from end to end, and on the bevels that lie along the
// light.
constexpr float face_light = 0.3F;
constexpr float grazing_light = 0.45F;

cv::Mat3f block_means(const cv::Mat& colour, const TileGrid& grid) {
  cv::Mat3f means(grid.tiles());
  for_each_index(means.rows, [&](int row) {
    for (int column = 0; column < means.cols; ++column) {
      means(row, column) = cv::Vec3d(cv::mean(colour(grid.pixels({column, row, 1, 1}))).val);
    }
  });
  return means;
}

// Rectangles of blocks that cover the grid. Each grows from its top-left block, rightwards and
// downwards in turn, over free blocks within `tolerance` of that one.
std::vector<cv::Rect> patches_of(const cv::Mat3f& means, double tolerance, int longest) {
  cv::Mat1b taken = cv::Mat1b::zeros(means.size());
  // The bounds test has to come first, because taking a view of blocks outside the grid would
  // fail. Comparing with the seed rather than a neighbour stops slow drift: with a seed of 100 and
  // a tolerance of 10, 108 joins but 112 does not, though it is close to 108.
  const auto joins = [&](cv::Rect blocks, cv::Vec3f seed) {
    if (blocks.br().x > means.cols || blocks.br().y > means.rows) return false;
    return cv::countNonZero(taken(blocks)) == 0 &&
           std::ranges::all_of(means(blocks), [&](cv::Vec3f mean) {
             return cv::norm(mean - seed, cv::NORM_INF) <= tolerance;
           });
  };
  std::vector<cv::Rect> patches;
  for (int y = 0; y < means.rows; ++y) {
    for (int x = 0; x < means.cols; ++x) {
      if (taken(y, x)) continue;
      cv::Rect patch(x, y, 1, 1);
      // Each pass adds at most one column and one row, so a limit of 8 means seven passes, and a
      // limit of 1 leaves single blocks. The row test uses the width just grown, so the new corner
      // block is checked too.
      for (int side = 1; side < longest; ++side) {
        if (joins({x + patch.width, y, 1, patch.height}, means(y, x))) ++patch.width;
        if (joins({x, y + patch.height, patch.width, 1}, means(y, x))) ++patch.height;
      }
      taken(patch) = 1;
      patches.push_back(patch);
    }
  }
  return patches;
}

struct Style {
  cv::Size border;  // Of the vertical and of the horizontal borders.
  float light;      // From -1 to 1.
  cv::Vec3f colour;
  bool grid;
  bool lit_from_top;

  // Towards white for a share above 0, and towards the style's colour below.
  cv::Vec3b lit(cv::Vec3f face, float share) const {
    // A negative light swaps the lit and shaded sides. With a light of 0.5, a share of 0.4 becomes
    // 0.2 and lifts a level of 100 to 131; a share of -0.4 lowers it to 80 if the style's colour
    // is 0.
    share *= light;
    return face + ((share > 0 ? cv::Vec3f::all(255) : colour) - face) * std::abs(share);
  }
};

void draw_face(cv::Mat3b patch, cv::Vec3f face, const Style& style) {
  const int length = style.lit_from_top ? patch.rows : patch.cols;
  std::vector<cv::Vec3b> shades(length);
  // Shares are taken at pixel centres and balance around zero, so the face keeps its mean tone: a
  // length of 2 gives 0.075 and -0.075 before the light is applied.
  for (int i = 0; i < length; ++i) {
    const float along = (static_cast<float>(i) + 0.5F) / static_cast<float>(length);
    shades[i] = style.lit(face, face_light * (0.5F - along));
  }
  for (int y = 0; y < patch.rows; ++y) {
    if (style.lit_from_top) {
      std::fill_n(patch[y], patch.cols, shades[y]);
    } else {
      std::ranges::copy(shades, patch[y]);
    }
  }
}

// Each line is shared between the patches on its two sides.
void draw_grid_lines(cv::Mat3b patch, const Style& style) {
  const cv::Vec3b line = style.colour;
  // Odd thicknesses put the extra pixel on the right and bottom: for 3, a patch draws 1 pixel at
  // its top and 2 at its bottom, which add up to 3 where two patches meet.
  const auto [across, down] = style.border;
  for (int y = 0; y < patch.rows; ++y) {
    const bool on_line = y < down / 2 || y >= patch.rows - (down + 1) / 2;
    std::fill_n(patch[y], on_line ? patch.cols : across / 2, line);
    std::fill_n(patch[y] + patch.cols - (across + 1) / 2, (across + 1) / 2, line);
  }
}

void draw_bevels(cv::Mat3b patch, cv::Vec3f face, const Style& style) {
  const float top_light = style.lit_from_top ? 1 : grazing_light;
  const float left_light = style.lit_from_top ? grazing_light : 1;
  const cv::Vec3b top = style.lit(face, top_light), bottom = style.lit(face, -top_light);
  const cv::Vec3b left = style.lit(face, left_light), right = style.lit(face, -left_light);
  const auto [across, down] = style.border;
  for (int y = 0; y < patch.rows; ++y) {
    // The depth counts rows from the nearer end. With both borders 4 thick, the sides are 0, 1, 2
    // and 3 pixels wide at depths 0 to 3, then 4. A `down` of 0 never reaches the division, as no
    // depth is below it.
    const int depth = std::min(y, patch.rows - 1 - y);
    if (depth < down) std::fill_n(patch[y], patch.cols, depth == y ? top : bottom);
    // The sides narrow into mitred corners.
    const int side = depth < down ? (2 * depth + 1) * across / (2 * down) : across;
    // The sides go over the top and bottom bands, so their growing width cuts the slanted corner.
    std::fill_n(patch[y], side, left);
    std::fill_n(patch[y] + patch.cols - side, side, right);
  }
}

Style style_for(const Call& call, const Pixelation& settings, cv::Size smallest_block) {
  const auto border = [&](std::string_view name, double thickness, int block) {
    // At least one pixel of face must remain. Bevels take the thickness at both ends, grid lines
    // only once between neighbours: a block of 10 allows 9 for a grid and 4 for bevels.
    const int thickest = (block - 1) / (settings.grid ? 1 : 2);
    return cvRound(call.clamped(name, thickness, 0, thickest));
  };
  return {
      .border = {border("vertical thickness", settings.vertical_thickness, smallest_block.width),
                 border("horizontal thickness", settings.horizontal_thickness,
                        smallest_block.height)},
      .light = static_cast<float>(call.clamped("brightness", settings.brightness, -100, 100) / 100),
      .colour = cv::Vec3d(call.scalar(settings.colour).val),
      .grid = settings.grid,
      .lit_from_top = settings.lighting == BevelLight::top_to_bottom};
}

}  // namespace

void pixelate_prim(Image source, Image destination, const Pixelation& settings) {
  const Call call("pixelate_prim");
  const cv::Mat colour = as_colour(call.read(source));
  const TileGrid grid(
      colour.size(), std::min(call.positive("the number of blocks", settings.blocks), most_blocks));
  // Cuts are rounded down, so the first block is as small as any other: 10 pixels in 3 blocks are
  // cut at 3 and 6, giving widths of 3, 3 and 4.
  const Style style = style_for(call, settings, grid.pixels({0, 0, 1, 1}).size());
  const cv::Mat3f means = block_means(colour, grid);
  const std::vector<cv::Rect> patches =
      patches_of(means, call.finite("patch tolerance", settings.patch_tolerance),
                 settings.patchwork ? longest_patch : 1);
  const cv::Mat result(colour.size(), CV_8UC3);
  // Patches do not overlap and together cover the grid, so they can be drawn independently and
  // leave no pixel of the result unset.
  for_each_row(static_cast<int>(patches.size()), [&](int index) {
    const cv::Mat patch = result(grid.pixels(patches[index]));
    // This averages block means, so blocks count equally even where their sizes differ by a pixel.
    const cv::Vec3f face = cv::Vec3d(cv::mean(means(patches[index])).val);
    draw_face(patch, face, style);
    if (style.grid) {
      draw_grid_lines(patch, style);
    } else {
      draw_bevels(patch, face, style);
    }
  });
  call.write(destination, result);
}

}  // namespace quorle::host
