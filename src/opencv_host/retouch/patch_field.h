// The steps of patch-based completion at one scale of the picture: finding for every patch that
// touches the hole the patch of the picture that is most like it (a nearest-neighbour field,
// searched by propagation and random search, Barnes and others 2009), and setting every pixel of
// the hole to the weighted vote of the patches that cover it.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace quorle::host::completion {

inline constexpr int patch_half = 3;
inline constexpr int patch_side = 2 * patch_half + 1;

// A pixel of a scale, in two shorts: no picture is longer than 32766 pixels.
using Place = cv::Vec2s;
inline Place place_of(cv::Point point) {
  return {static_cast<short>(point.x), static_cast<short>(point.y)};
}
inline cv::Point point_of(Place place) { return {place[0], place[1]}; }

// One scale of the picture being completed.
struct Scale {
  cv::Mat4b picture;  // blue, green, red and 0; inside the hole, the filling so far
  cv::Mat1b hole;     // 255 where the picture is to be filled
  cv::Mat1b open;     // 255 where it is known and may be copied from
  cv::Mat1b usable;   // 255 at the centre of every patch that lies wholly where it is open
  // A smooth guess of the picture, hole and all, which is the picture where it is known; or
  // nothing. Once `take_means` has run, only the mean colour of the guess's patch about each
  // pixel is kept: where a source is usable, that is the source's own mean, and in the hole, what
  // the filling's patches should follow where the rim is near.
  cv::Mat3b guide;
  cv::Mat3b means;
};

class Palette;

// What a source costs beyond how unlike its patch is.
struct Preferences {
  // A source this far from its target, in pixels of the scale, costs twice as much as one beside
  // it: the hole's surroundings are the likeliest to carry on into it.
  double nearness = 1;
  // Each further target that a source patch serves, beyond the first, adds this share to its
  // cost, so that no feature is copied into the hole twice.
  double reuse = 1;
  // How far about a target, in pixels of the scale, its first sources are looked for.
  int reach = 1;
  // How much a source's mean colour, unlike the smooth guess's about its target, adds to its
  // distance, as a share of the same difference at every sample of the patch; it fades as in a
  // Gaussian that is `guide_depth` pixels of the scale wide from the rim inwards.
  double guide = 0;
  double guide_depth = 1;
  // What a source costs for a colour unlike those of the rim near its target, or nothing; and how
  // many times the scale is smaller than the one the palette was taken from.
  const Palette* palette = nullptr;
  int shrink = 1;
};

// For each patch that touches the hole, the patch that it copies. The maps cover `box`.
struct Field {
  cv::Rect box;       // holds every pixel of the hole and the centre of every target
  cv::Mat1b targets;  // 255 at the centre of every patch that touches the hole
  cv::Mat2s sources;  // the centre of the patch that each target copies, in the scale's pixels
  cv::Mat1f costs;    // how unlike each target is to its source, with what is added to that
  cv::Mat1b depths;   // how far each pixel lies inside the hole, in tenths of a pixel, up to 20
  // Over the whole scale, how many targets each source patch serves: from `price` to `vote`.
  cv::Mat1f uses;
};

// Sets the scale's means from its guide, and lets the guide go.
void take_means(Scale& scale);

// The patches of `scale` that touch its hole, none of them copying yet.
Field targets_of(const Scale& scale);

// The field of the coarsest scale, whose hole it fills from the rim inwards, a ring at a time:
// each pixel takes the centre of the source whose known pixels, and those of the rings before,
// match its patch best. `spares` are usable sources spread over the scale, for targets that find
// none near. Then every target has a source; the costs are left to `price`.
Field peeled(Scale& scale, const std::vector<cv::Point>& spares, const Preferences& preferences);

// The field of the coarser scale carried to `fine`, which has twice its size: each target copies
// from twice as far as its coarse one did. `spares` are as for `peel`, `spare_factor` times
// smaller than `fine`. Each target keeps its coarse one's cost until `price`.
Field enlarged(const Field& coarse, const Scale& fine, const std::vector<cv::Point>& spares,
               int spare_factor);

// Brings the costs and the uses up to date with the picture and the sources.
void price(const Scale& scale, Field& field, const Preferences& preferences);

// One pass of the search over the whole field: each target tries its neighbours' sources, moved
// by a pixel, and sources at random about its own, from `reach` pixels away down to one. The
// result does not depend on the number of threads.
void search(const Scale& scale, Field& field, const Preferences& preferences, int reach,
            bool backwards, std::uint32_t seed);

// How the targets vote. With a `step` above 1, only the targets on every step-th row and column
// vote: where the field is coherent they agree anyway. Each weighs as in a Gaussian of how unlike
// its source it is, as wide as the distance within which this `share` of all targets match.
struct Voting {
  int step = 1;
  double share = 0.75;
};

// How much each target counts in a field's votes: by how well it matches and by how near it lies
// to the known part. Made once for all the votes that the same field casts in the same way.
struct Ballots {
  cv::Mat1f weights;  // framed by half a patch of zeros; empty when there are no targets
  int step = 1;
};
Ballots ballots_of(const Field& field, Voting voting = {});

// Sets each pixel of the hole to the vote of every target patch that covers it.
void vote(Scale& scale, const Field& field, const Ballots& ballots);

// The differences between neighbouring pixels that the patches over them vote for, as `vote` votes
// for colours: `across(y, x)` from the pixel at x, y to the next on its right, `down(y, x)` to the
// next below it, each the weighted mean of what the sources of the targets that cover both pixels
// show there. Over the field's box, where either pixel of a pair is in the hole.
struct Gradients {
  cv::Mat3f across;
  cv::Mat3f down;
};
Gradients voted_gradients(const Scale& scale, const Field& field, const Ballots& ballots);

// A copy of the picture within the field's box, in which the pixels where `where` (of the box's
// size) is 255 hold what the vote would set them to. For known pixels about the hole, that tells
// how far the filling strays from what is there.
cv::Mat4b voted(const Scale& scale, const Field& field, const cv::Mat1b& where,
                const Ballots& ballots);

}  // namespace quorle::host::completion
