// Caricatures: stickers fitted to face landmarks, and local warps around them.
#include <cmath>

#include "host/error.h"
#include "host/stickers.h"
#include "pipeline/families.h"
#include "pipeline/landmarks.h"
#include "runtime/recipe.h"
#include "runtime/warps.h"

namespace quorle::pipeline {
namespace {

// With the flag present, the right-hand sticker is the left-hand one mirrored.
struct MirrorPair {
  std::string_view flag;
  std::string_view right;
  std::string_view left;
  // Has to match what Sticker::parameter("scale") builds for `left`, as "ps11_scale" does for
  // "s11"; otherwise the check asks for a parameter that the sticker doesn't use.
  std::string_view left_presence;
};

// The flags are spelled out because they don't follow from the assets: "ps24_flip_ps19" belongs to
// "p24" and "p19".
constexpr MirrorPair mirror_pairs[] = {
    {"ps12_flip_ps11", "s12", "s11", "ps11_scale"},
    {"ps24_flip_ps19", "p24", "p19", "p19_scale"},
    {"ps2_flip_ps1", "s2", "s1", "ps1_scale"},
    {"ps4_flip_ps3", "s4", "s3", "ps3_scale"},
};

void check_mirror_flags() {
  for (const MirrorPair& pair : mirror_pairs) {
    if (has(pair.flag) && !has(pair.left_presence))
      reject(pair.flag,
             concat("mirrors a sticker that \"", pair.left_presence, "\" must switch on"));
  }
}

// A sticker's asset, and the parameters that are named after it.
class Sticker {
 public:
  explicit Sticker(std::string_view asset) : asset_(asset) {}

  // "p8" has `p8_scale`, and "s9" has `ps9_scale`.
  std::string parameter(std::string_view setting) const {
    return concat(asset_.starts_with('s') ? "p" : "", asset_, '_', setting);
  }
  // The scale's presence switches a sticker on. Only p99 goes by another parameter, its alpha.
  bool wanted() const { return has(parameter("scale")); }
  double setting(std::string_view name) const { return number(parameter(name)); }

  // A blend mode's name or its number in their list, from 1; "Normal", "None" or 0 for none.
  host::StickerMode mode() const {
    // This is the parameter's name, not its value; the helpers below look the value up.
    const std::string name = parameter("mode");
    if (equals(name, 0) || is(name, "Normal") || is(name, "None")) return std::nullopt;
    double code = 0;
    // The count rises before each comparison, so the first entry is 1. Reordering the list would
    // change which mode a number picks.
    for (const auto& listed : blend_mode_names) {
      if (equals(name, ++code)) return listed.second;
    }
    return blend_mode(name);
  }

  // A right-hand sticker whose flag is set never loads its own asset: with "ps4_flip_ps3", "s4"
  // shows "s3" mirrored. Its scale, mode and other settings still come from its own parameters.
  Image load() const {
    for (const MirrorPair& pair : mirror_pairs) {
      if (pair.right != asset_ || !has(pair.flag)) continue;
      const Image mirrored = host::load_image_alpha(pair.left);
      host::flip(mirrored, mirrored, host::Flip::left_right);
      return mirrored;
    }
    return host::load_image_alpha(asset_);
  }

 private:
  // Only a view, so the name must outlive the sticker; the callers here pass literals.
  std::string_view asset_;
};

// Draws those of one face's stickers that are wanted.
struct Decorator {
  Image result;
  // Held by reference, so a Decorator, and any copy from turned(), must not outlive the face.
  const Face& face;
  double rotation;

  Decorator turned(double factor) const { return {result, face, rotation * factor}; }

  void backdrop() const {
    const Sticker sticker("p99");
    if (!has("p99_alpha")) return;
    host::place_99(result, sticker.load(), sticker.setting("alpha"), face[0], face[16],
                   sticker.mode());
  }

  template <typename Place>
  void region(std::string_view asset, Place place, std::initializer_list<Face::Span> spans,
              Point extra = {}) const {
    const Sticker sticker(asset);
    if (!sticker.wanted()) return;
    const std::vector<Point> landmarks = face.landmarks(spans);
    const host::RegionFit fit{.rotation = rotation,
                              .scale = sticker.setting("scale"),
                              .alpha = sticker.setting("alpha"),
                              .landmarks = landmarks,
                              .extra = extra,
                              .mode = sticker.mode()};
    // The placing function's signature decides, at compile time, whether "cutinner" is read;
    // stickers whose function takes no fourth argument don't need that parameter.
    if constexpr (std::is_invocable_v<Place, Image, Image, host::RegionFit>) {
      place(result, sticker.load(), fit);
    } else {
      place(result, sticker.load(), fit, sticker.setting("cutinner"));
    }
  }

  // The references are the parameters' unless they are given.
  void point(std::string_view asset, Point anchor,
             std::optional<std::array<Point, 2>> references = std::nullopt) const {
    const Sticker sticker(asset);
    if (!sticker.wanted()) return;
    const auto listed = [&](std::string_view index) {
      return face.at_position(sticker.setting(index), sticker.parameter(index));
    };
    // "idx1" and "idx2" are looked up only when no references are passed, so such a sticker can do
    // without them.
    const host::PointFit fit{
        .rotation = rotation,
        .scale = sticker.setting("scale"),
        .anchor = anchor,
        .mode = sticker.mode(),
        .references = references ? *references : std::array{listed("idx1"), listed("idx2")}};
    host::place_sticker_xy(result, sticker.load(), fit);
  }
};

void draw_point_stickers(const Decorator& draw) {
  // The number in a name is not a reliable landmark index: "p28" sits on landmark 27.
  constexpr std::pair<std::string_view, int> anchors[] = {
      {"p19", 19}, {"p24", 24}, {"p8", 8},   {"p28", 27}, {"p60", 60},
      {"p61", 61}, {"p62", 62}, {"p63", 63}, {"p66", 66}, {"p64", 64}};
  const Face& face = draw.face;
  for (const auto& [asset, landmark] : anchors) draw.point(asset, face[landmark]);
  draw.turned(0.5).point("p76", {(face[33].x + face[51].x) / 2, (face[33].y + face[51].y) / 2});
}

// Later stickers are drawn over earlier ones, so the order of the calls is part of the look. The
// rotation is measured on the untouched photo, where stickers already drawn can't disturb it.
void draw_stickers(Image photo, Image result, const Face& face) {
  const Decorator draw{result, face,
                       host::getRotation(photo, {face[36], face[45], face[30], face[48], face[54],
                                                 face[1], face[15]})};
  // Ten steps of 0.1 make up the whole stage; adding or removing a step means sharing it out
  // again.
  const Stage stage(0.1);
  draw.backdrop();
  draw.region("s0", host::place_0, {{0, 16}});
  draw.region("s0b", host::place_0, {{0, 16}}, face[30]);
  draw.region("s11", host::place_11, {{0, 7}});
  stage.next(0.1);
  // Listed from high to low to mirror the {0, 7} of "s11": 16 answers to 0 and 9 to 7, so one
  // placing function serves both sides.
  draw.region("s12", host::place_11, {{16, 9}});
  stage.next(0.1);
  draw.region("s10", host::place_10, {{48, 67}, {1, 15}, {31, 35}});
  stage.next(0.1);
  draw.region("s9", host::place_9, {{48, 60}});
  stage.next(0.1);
  draw_point_stickers(draw);
  stage.next(0.1);
  draw.region("s1", host::place_1, {{17, 21}, {0, 1}, {27, 29}, {36, 41}});
  stage.next(0.1);
  // The opposite rotation holds for this sticker alone, since turned() returns a copy.
  draw.turned(-1).region("s2", host::place_2, {{22, 26}, {15, 16}, {27, 29}, {42, 47}});
  stage.next(0.1);
  draw.region("s3", host::place_3, {{36, 41}});
  stage.next(0.1);
  draw.region("s4", host::place_4, {{42, 47}});
  stage.next(0.1);
  draw.point("s7", {face[33].x, face[30].y}, std::array{face[14], face[16]});
}

// Each warp lists its centre's position, its mode, radius, direction and strength.
host::LocalWarp warp_from(std::string_view list, const Face& face, double unit) {
  constexpr std::string_view name = "warps_str";
  const std::vector<double> fields = numbers_in(list, name);
  // Numbers after the fifth are ignored.
  if (fields.size() < 5)
    reject(name, concat("must have 5 numbers for each warp, not ", fields.size()));
  if (fields[2] <= 0) reject(name, concat("must give a radius above 0, not ", fields[2]));
  // Radius and strength are hundredths of the image's shorter side: on 1000 by 800 the unit is 8,
  // and a radius of 15 becomes 120 pixels. The direction is passed on unscaled.
  return {.mode = warp_mode(fields[1], name),
          .centre = face.at_position(fields[0], name),
          .radius = fields[2] * unit,
          .direction = fields[3],
          .strength = fields[4] * unit};
}

// The warps go to and fro between two images. Returns the one that the last has written.
Image warped(Image result, const Face& face) {
  // The caller must go on with the returned image. After an odd number of warps that is the clone,
  // and the image passed in has been deleted; after an even number it is the original one.
  if (!has("warps_str")) return result;
  const std::string warps = text("warps_str");
  const double unit = host::size_of(result).shorter() / 100;
  Image spare = host::clone_image(result);
  for (const std::string_view list : split(warps, '|')) {
    // Reads `result` and writes `spare`; the swap then makes the fresh image the input of the next
    // warp, so warps build on each other in list order.
    host::liquify(result, spare, warp_from(list, face, unit));
    std::swap(result, spare);
  }
  host::del_image(spare);
  return result;
}

void face() {
  check_mirror_flags();
  auto [result, photo] = load_asset(photo_asset);
  // The lists are views into this string, so it has to stay alive through the loop.
  const std::string points = text("points_str");
  const std::vector<std::string_view> lists = split(points, '|');
  for (const std::string_view list : lists) {
    const Stage stage(1.0 / static_cast<double>(lists.size()));
    const Face landmarks(list, host::size_of(photo));
    draw_stickers(photo, result, landmarks);
    // A face is warped before the next one gets its stickers, so a warp that reaches a neighbour
    // moves the picture there but not the neighbour's landmarks or later stickers.
    result = warped(result, landmarks);
  }
  host::save_image(result, result_asset);
}

// Here the list holds pixels, not fractions.
void face_test() {
  const Image result = host::load_image(photo_asset);
  const std::vector<double> values = numbers_in(text("points_str"), "points_str");
  // The loop reads values in twos, so an odd count would take it past the end.
  if (values.size() % 2 != 0) reject("points_str", "must list pairs of numbers");
  for (std::size_t i = 0; i < values.size(); i += 2)
    host::draw_rect(result, {values[i], values[i + 1], 2, 2}, white);
  host::save_image(result, result_asset);
}

constexpr Entry entries[] = {
    {"face", "a caricature: stickers and warps on the landmarks of every face", face},
    {"face_test", "marks landmarks, given in pixels, with white dots", face_test},
};

}  // namespace

Family faces_family() { return {"faces", entries}; }

}  // namespace quorle::pipeline
