// The sitter's face, lit from the left. Each part is given on the left of the picture and mirrored.
#include <cmath>

#include "cli/stand_ins/sample/drawing.h"

namespace quorle::cli {
namespace {

using host::smooth_noise;

// Landmarks, from the outside towards the middle of the face.
struct Features {
  // A path that goes through across must end at x = 0: its last point is taken as the middle and
  // is not mirrored, so the 9 points of the jaw become 17 rather than 18.
  Path jaw{{-89, 0},   {-88, 24},  {-84, 48},  {-78, 71}, {-68, 92},
           {-54, 111}, {-38, 126}, {-20, 137}, {0, 141}};
  Path brow{{-73, -19}, {-62, -27}, {-48, -30}, {-33, -28}, {-17, -23}};
  Path bridge{{0, 0}, {0, 17}, {0, 34}, {0, 50}};
  Path nose_base{{-17, 59}, {-9, 62}, {0, 64}};
  // Both lids have the corners (-62, 0) and (-23, 4). The landmark list takes them from the upper
  // lid and drops them from the lower, so they have to stay equal; the lips and the gap share
  // their outer corner in the same way.
  Path upper_lid{{-62, 0}, {-51, -8}, {-35, -8}, {-23, 4}};
  Path lower_lid{{-62, 0}, {-51, 7}, {-36, 8}, {-23, 4}};
  Path upper_lip{{-36, 85}, {-22, 82}, {-8, 79}, {0, 81}};
  Path lower_lip{{-36, 85}, {-25, 100}, {-12, 107}, {0, 108}};
  Path upper_gap{{-32, 86}, {-12, 87}, {0, 88}};
  Path lower_gap{{-32, 86}, {-12, 95}, {0, 97}};
};

// From left to right, given the left half up to the middle.
Path across(const Path& half) {
  return half + reversed(on_side(-1, {half.begin(), half.end() - 1}));
}

Path without_ends(const Path& path) { return {path.begin() + 1, path.end() - 1}; }

// Clockwise from the left corner.
Path around(const Path& upper, const Path& lower) { return upper + reversed(without_ends(lower)); }

Path lowered(Path path, float by) {
  for (cv::Point2f& point : path) point.y += by;
  return path;
}

// How deep in shadow the skin lies, from 0 to about 1.
float skin_shadow(float x, float y) {
  const float out = std::abs(x);
  const float chinward = std::max(y - 20, 0.0F) / 124;
  // The darkening is centred at x = -9, so the side away from the light falls off sooner. At y = 0
  // the right edge, x = 89, has rim 1 and gains 0.5 from the squared term, while the left edge, x
  // = -89, has rim 0.67 and gains 0.22.
  const float rim = (x + 9) * (x + 9) / (98 * 98) + chinward * chinward;
  const float roundness = 0.5F * rim * rim + 0.1F * smooth_step(-30, 70, x);
  const float sockets =
      0.42F * spot(out, y, {41, -6}, {40, 27}) + 0.3F * spot(out, y, {20, -3}, {13, 22});
  const float nose = 0.36F * spot(x, y, {14, 34}, {12, 38}) +
                     0.14F * spot(x, y, {-13, 32}, {9, 32}) + 0.6F * spot(x, y, {3, 63}, {25, 10});
  const float mouth = 0.42F * spot(x, y, {1, 113}, {27, 9}) +
                      0.3F * spot(out, y, {38, 84}, {9, 11}) + 0.14F * spot(x, y, {0, 74}, {6, 9});
  const float hairline = 0.4F * smooth_step(-45, -100, y - 0.3F * x);
  return roundness + sockets + nose + mouth + hairline;
}

cv::Vec3f skin(float x, float y) {
  const float shadow = skin_shadow(x, y);
  // The tones form a ramp in two halves, from light to middle up to a shadow of 0.5 and from
  // middle to dark above it. A shadow of 0.75 fills the first half and takes half of the second.
  // The limits keep both shares between 0 and 1.
  cv::Vec3f colour = mix(rgb(250, 208, 176), rgb(206, 138, 108), std::min(2 * shadow, 1.0F));
  colour = mix(colour, rgb(126, 72, 62), std::clamp(2 * shadow - 1, 0.0F, 1.0F));
  const float cheek = spot(std::abs(x), y, {52, 48}, {38, 32});
  colour = mix(colour, rgb(236, 124, 116), 0.36F * cheek + 0.2F * spot(x, y, {0, 52}, {18, 13}));
  const float shine = spot(x, y, {-14, -48}, {52, 28}) + spot(x, y, {-2, 26}, {7, 34}) +
                      spot(x, y, {-3, 48}, {8, 7}) + spot(x, y, {-50, 27}, {26, 14}) +
                      spot(x, y, {-4, 125}, {18, 10});
  colour = mix(colour, rgb(255, 238, 220), 0.5F * shine);
  const float freckles = smooth_step(0.8F, 0.95F, smooth_noise(x / 1.7F, y / 1.7F, 31)) *
                         spot(x, y, {0, 34}, {84, 26});
  return mix(colour, rgb(170, 98, 62), 0.55F * freckles) *
         (0.985F + 0.03F * smooth_noise(x, y, 32));
}

// What shows between the lids of the eye whose pupil is at `pupil`.
cv::Vec3f eyeball(float x, float y, cv::Point2f pupil) {
  const cv::Point2f off = cv::Point2f(x, y) - pupil;
  const float radius = std::hypot(off.x, off.y);
  // Noise taken over angle and radius, with the angle stretched sevenfold, gives streaks that run
  // outwards from the pupil.
  const float fibres = smooth_noise(7 * std::atan2(off.y, off.x), radius / 4, 33);
  cv::Vec3f iris = mix(rgb(122, 110, 44), rgb(44, 122, 112), smooth_step(4, 7, radius)) *
                   (0.65F + 0.6F * fibres + off.y / 24);
  iris = mix(iris, rgb(14, 30, 34), smooth_step(7.6F, 9.6F, radius));
  iris = mix(iris, rgb(6, 6, 8), smooth_step(4.6F, 3.8F, radius));
  const cv::Vec3f white = mix(rgb(246, 240, 236), rgb(196, 150, 142), smooth_step(9, 22, radius));
  const cv::Vec3f colour =
      mix(iris, white, smooth_step(9.4F, 10.4F, radius)) * (0.5F + 0.5F * smooth_step(-10, 0, y));
  return mix(colour, rgb(255, 255, 255),
             std::min(2.5F * spot(off.x, off.y, {-3.4F, -2.6F}, {2.8F, 2.6F}), 1.0F));
}

void draw_eye(Easel& easel, const Features& face, float side) {
  const cv::Vec3f lash = rgb(34, 20, 18);
  const Path upper = curve(on_side(side, face.upper_lid));
  const Path lower = curve(on_side(side, face.lower_lid));
  // The pupil's place changes with the side, but eyeball puts the glint up and to the left of it
  // in both eyes, as a single light would.
  easel.fill(upper + reversed(lower), [side](float x, float y) {
    return eyeball(x, y, {-42 * side, -1});
  });
  easel.stroke(curve(on_side(side, {{-65, -5}, {-52, -14}, {-35, -14}, {-22, -3}})), 1.6F,
               translucent(rgb(122, 68, 54), 0.6F));
  easel.stroke(lowered(lower, 0.5F), 1.5F, translucent(rgb(96, 52, 44), 0.8F));
  easel.stroke(on_side(side, {{-68, -2}}) + lowered(upper, -0.6F), 3.4F, lash);
  // Seven lashes stand on points 2 to 14 of the smoothed lid, so curve has to make at least 15
  // points from the lid's four. Their outward lean shrinks from 5.8 at the outer corner to 1.8
  // towards the nose.
  for (std::size_t i = 2; i < 16; i += 2) {
    const float lean = side * (static_cast<float>(i) / 3 - 6.5F);
    easel.stroke(curve({upper[i], upper[i] + cv::Point2f(0.65F * lean, -2),
                        upper[i] + cv::Point2f(lean, -5.5F)}),
                 1, lash);
  }
  easel.stroke(curve(on_side(side, face.brow)), 7, [side](float x, float y) {
    // Multiplying x by the side undoes the mirroring, so both brows get the same hairs, one the
    // mirror image of the other.
    const float hairs = smooth_noise((side * x - 1.5F * y) / 1.6F, y / 5, 34);
    return translucent(rgb(78, 42, 28), 0.7F + 0.3F * hairs);
  });
}

void draw_nostril(Easel& easel, float side) {
  easel.stroke(curve(on_side(side, {{-14, 45}, {-19, 53}, {-18, 59}, {-13, 62}})), 2,
               translucent(rgb(150, 86, 68), 0.5F));
  easel.stroke(curve(on_side(side, {{-14, 59}, {-9, 58.5F}, {-4, 61.5F}})), 3.8F,
               translucent(rgb(88, 42, 36), 0.85F));
}

cv::Vec3f lips(float x, float y) {
  const float lit = spot(x, y, {-3, 101}, {34, 11}) + 0.5F * spot(x, y, {-4, 81}, {30, 6});
  const cv::Vec3f colour = mix(rgb(160, 48, 60), rgb(222, 96, 102), lit) *
                           (0.94F + 0.12F * smooth_noise(x / 1.2F, y / 8, 35));
  return mix(colour, rgb(255, 214, 210), 0.6F * spot(x, y, {-6, 100.5F}, {12, 2.8F}));
}

cv::Vec3f teeth(float x, float y) {
  // The remainder is the distance to the nearest multiple of 7.5, which puts one gap at x = 0 and
  // the next ones 7.5 to either side.
  const float gap = smooth_step(0.8F, 0, std::abs(std::remainder(x, 7.5F)));
  const cv::Vec3f enamel = rgb(252, 246, 236) * (1 - 0.18F * gap - x * x / 1700);
  return mix(enamel, rgb(64, 20, 26), smooth_step(94.5F, 96, y + x * x / 130));
}

}  // namespace

void draw_face(Easel& easel) {
  const Features face;
  // The jaw ends on the right, so the forehead has to be listed from right to left, or the outline
  // would cross itself.
  easel.fill(
      loop(across(face.jaw) + Path{{86, -50}, {58, -100}, {0, -116}, {-58, -100}, {-86, -50}}),
      skin);
  for (const float side : {1.0F, -1.0F}) {
    draw_eye(easel, face, side);
    draw_nostril(easel, side);
  }
  const auto between = [](const Path& upper, const Path& lower) {
    return curve(across(upper)) + reversed(curve(across(lower)));
  };
  easel.fill(between(face.upper_lip, face.lower_lip), lips);
  easel.fill(between(face.upper_gap, face.lower_gap), teeth);
  easel.stroke(curve(across({{-40, 83}, {-32, 86}, {-12, 87}, {0, 88}})), 1.6F, rgb(104, 32, 40));
}

Path face_landmarks() {
  const Features face;
  const auto opposite = [](const Path& path) { return reversed(on_side(-1, path)); };
  // The counts are 17 for the jaw, 5 for each brow, 4 and 5 for the nose, 6 for each eye, 12 for
  // the lips and 8 for the gap, 68 in all. Mirroring reverses the direction, and opposite reverses
  // it back, so that the right brow and eye also start at their left end. A point added to
  // Features would shift the landmarks after it.
  return across(face.jaw) + face.brow + opposite(face.brow) + face.bridge + across(face.nose_base) +
         around(face.upper_lid, face.lower_lid) +
         around(opposite(face.upper_lid), opposite(face.lower_lid)) +
         around(across(face.upper_lip), across(face.lower_lip)) +
         around(across(face.upper_gap), across(face.lower_gap));
}

}  // namespace quorle::cli
