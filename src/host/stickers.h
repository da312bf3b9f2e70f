// Fitting pictures with transparency to face landmarks. All `place_*` draw on `target`. Landmarks
// are in pixels and numbered as the usual 68-point detectors do; left and right are the picture's.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "host/blend.h"
#include "host/image.h"

namespace quorle::host {

using Landmarks = std::span<const Point>;

// The face's tilt in degrees, clockwise, from landmarks 36, 45, 30, 48, 54, 1 and 15: the direction
// of the lines through the eyes, the mouth and the cheeks, with the nose telling which way is down.
double getRotation(Image photo, const std::array<Point, 7>& landmarks);

// How a sticker's colours meet the photo's: in a blend mode, or else as they are.
using StickerMode = std::optional<BlendMode>;

// A region sticker is stretched over the box around its landmarks, which is upright on the face.
struct RegionFit {
  double rotation;  // of the face, from `getRotation`
  double scale;     // about the sticker's centre: 1 fits the region, 0 or less draws nothing
  double alpha;     // opacity, from 0 to 1
  Landmarks landmarks;
  // Unless it is (0, 0), the sticker's centre is pulled to this point while its edges stay, which
  // makes it follow a head that is turned aside.
  Point extra;
  StickerMode mode;
};

// The whole face, from the jaw line (0 to 16); the box is raised by half to take in the forehead.
void place_0(Image target, Image sticker, const RegionFit& fit);

// A cheek, from its 8 points of the jaw line.
void place_11(Image target, Image sticker, const RegionFit& fit);

// The lips (48 to 60).
void place_9(Image target, Image sticker, const RegionFit& fit);

// The left eye (36 to 41) and the right (42 to 47). The sticker takes the eye's width and keeps its
// proportions, so that a blink does not flatten it.
void place_3(Image target, Image sticker, const RegionFit& fit);
void place_4(Image target, Image sticker, const RegionFit& fit);

// These three centre the sticker on an opening, and remove the share `cutinner` (0 to 1) of it
// there, so that the eye or the mouth shows through.
//
// The surroundings of the left eye and of the right, from the brow (5 points), the temple (2), the
// nose (3) and the eye (6). The right one takes its rotation as in a mirror: anticlockwise.
void place_1(Image target, Image sticker, const RegionFit& fit, double cutinner);
void place_2(Image target, Image sticker, const RegionFit& fit, double cutinner);
// The lower face, from the mouth (48 to 67), the jaw line (1 to 15) and the nose (31 to 35).
void place_10(Image target, Image sticker, const RegionFit& fit, double cutinner);

// A backdrop: upright, centred between the temples, and three times as wide as they are apart.
void place_99(Image target, Image sticker, double alpha, Point left, Point right, StickerMode mode);

// A point sticker keeps its proportions.
struct PointFit {
  double rotation;  // degrees, clockwise
  double scale;     // its width over the distance between the references; 0 or less draws nothing
  Point anchor;     // where its centre goes
  StickerMode mode;
  std::array<Point, 2> references;
};

void place_sticker_xy(Image target, Image sticker, const PointFit& fit);

}  // namespace quorle::host
