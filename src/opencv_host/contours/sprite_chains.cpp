// Contours drawn with sprites along them.
#include <map>

#include "host/contours.h"
#include "opencv_host/contours/hand_strokes.h"
#include "opencv_host/core/noise.h"

namespace quorle::host {
namespace {

// Picks among the sprites of a chain, and stamps one wherever there is room for it.
class SpriteSetter {
 public:
  SpriteSetter(const Call& call, const ContourSheet& sheet, const SpriteChain& chain)
      : sheet_(sheet),
        slots_(chain.sprites),
        sprites_(sprites_of(call, chain)),
        pitch_(mean_side() *
               static_cast<float>(1 - call.clamped("the overlap", chain.overlap, -200, 85) / 100)),
        spacing_(sheet.size(), 0.85F * pitch_) {}

  // The distance from one sprite of a chain to the next.
  float pitch() const { return std::max(pitch_, 2 * sheet_.scale()); }

  // The first to claim a place keeps it, so the order of calls decides which sprites appear. A
  // refused place leaves neither sprite nor shadow.
  void set(cv::Point2f at, cv::Point2f direction, float scale) {
    if (!spacing_.claim(at)) return;
    // The choice hangs on the place alone, not on how many sprites were set before. An image that
    // fills several slots is picked more often.
    const Sprite& sprite = sprites_.at(slots_[key_of(at) % slots_.size()]);
    const Placement placement{at, sheet_.sprite_size(sprite) * scale, angle_of(direction)};
    // The shadow's offset grows with the sprite: a height of 40 moves it 1.2 to the right and 2
    // down.
    const cv::Point2f fall = cv::Point2f(0.03F, 0.05F) * placement.size.height;
    shadows_.stamp(sprite, {at + fall, placement.size, placement.angle}, {{}, 0.25F}, Tint::flat);
    stamps_.stamp(sprite, placement);
  }

  // All shadows go down before the first sprite, so none darkens a neighbouring sprite.
  void draw_on(cv::Mat& canvas) const {
    shadows_.draw_on(canvas);
    stamps_.draw_on(canvas);
  }

 private:
  static std::map<Image, Sprite> sprites_of(const Call& call, const SpriteChain& chain) {
    std::map<Image, Sprite> sprites;
    for (const Image image : chain.sprites) sprites.try_emplace(image, call.read(image));
    return sprites;
  }

  // Goes through the slots rather than the distinct sprites, so a repeated image counts as often
  // as it can be picked.
  float mean_side() const {
    float sum = 0;
    for (const Image image : slots_) {
      const cv::Size2f size = sheet_.sprite_size(sprites_.at(image));
      sum += std::max(size.width, size.height);
    }
    return sum / static_cast<float>(slots_.size());
  }

  // Members are initialised in this order, and the constructor relies on it: mean_side() reads the
  // sheet, the slots and the sprites to find the pitch, and the spacing needs the pitch. The sheet
  // is only referred to and must outlive the setter.
  const ContourSheet& sheet_;
  std::array<Image, 5> slots_;
  std::map<Image, Sprite> sprites_;
  float pitch_;
  Spacing spacing_;
  Marks shadows_;
  Marks stamps_;
};

// The stroke as a polyline, whose straight pieces are about `piece` units long.
Path polyline_of(const ContourSheet& sheet, const Hand& hand, const HandStroke& stroke,
                 float piece) {
  // Even a short stroke gets about four pieces, so that a small loop stays open: at scale 1, a
  // length of 20 cuts pieces of 8 down to 5.
  const float spacing = std::min(piece * sheet.scale(), length_of(stroke.path) / 4);
  return hand.strayed(stroke, evenly_spaced(stroke.path, spacing));
}

float width_of(const ContourSheet& sheet, const Hand& hand, const HandStroke& stroke) {
  // One width serves the whole stroke, taken at the middle of its contour before any straying.
  return sheet.thickness() * hand.weight_at(stroke, stroke.path[stroke.path.size() / 2]);
}

void add_dashes(const ContourSheet& sheet, PathView line, float dash, float width,
                std::uint32_t key, Marks& marks) {
  // A period has six steps. The round ends lengthen a dash by the line's width.
  constexpr std::size_t steps = 6;
  // Half of the period. With a dash of 20 and both thickness and width 6, the period is 36: three
  // steps draw 18, the round ends make that 24, and 12 stay bare.
  constexpr std::size_t drawn = 3;
  const Path points = evenly_spaced(line, (1.5F * dash + sheet.thickness()) / steps);
  for (std::size_t first = 0; first + 1 < points.size(); first += steps) {
    // Three steps need four points. The last dash takes what is left, and the loop's condition
    // keeps a single leftover point from becoming a dash.
    const std::size_t count = std::min(drawn + 1, points.size() - first);
    sheet.add_line(marks, PathView(points).subspan(first, count), width, key);
  }
}

}  // namespace

void draw_contours_poly_png(Image source, Image destination, ContourPen pen, ContourStrokes strokes,
                            const SpriteChain& chain) {
  const Call call("draw_contours_poly_png");
  const ContourSheet sheet(call, source, pen);
  const Hand hand(call, sheet, strokes, 16);
  SpriteSetter sprites(call, sheet, chain);
  Marks threads;
  // Strokes come pass by pass, so those at the pen's own level claim room for their sprites before
  // later passes do.
  for (const HandStroke& stroke : hand.strokes()) {
    const Path line = polyline_of(sheet, hand, stroke, 8);
    sheet.add_line(threads, line, width_of(sheet, hand, stroke), stroke.key);
    // Spaced along the strayed line, so that the sprites sit on the thread as it is drawn.
    const Path places = evenly_spaced(line, sprites.pitch());
    for (std::size_t i = 0; i < places.size(); ++i) {
      // The root softens the effect of the weight: at 0.49 the thread has about half its width,
      // but the sprite keeps 0.7 of its size.
      const float scale = std::sqrt(hand.weight_at(stroke, places[i]));
      sprites.set(places[i], tangent_at(places, i), scale);
    }
  }
  cv::Mat& canvas = canvas_of(call, destination);
  threads.draw_on(canvas);
  sprites.draw_on(canvas);
}

void draw_contours_cuthere(Image source, Image destination, ContourPen pen, ContourStrokes strokes,
                           const SpriteChain& chain, CutLine cut) {
  const Call call("draw_contours_cuthere");
  const ContourSheet sheet(call, source, pen);
  const Hand hand(call, sheet, strokes, 16);
  // Needs no clamping, since it is only compared with a noise between 0 and 1: -20 shows no
  // sprites, and 150 tries one on every stroke.
  const double chance = call.finite("the chance of a sprite", cut.showchance) / 100;
  const auto dash = static_cast<float>(call.clamped("the dash", cut.line_dash, 0, 1e5));
  SpriteSetter sprites(call, sheet, chain);
  Marks dashes;
  for (const HandStroke& stroke : hand.strokes()) {
    const Path line = curve_through(polyline_of(sheet, hand, stroke, 7));
    const float width = width_of(sheet, hand, stroke);
    if (dash > 0) {
      // Only a dash of exactly 0 means a solid line; 0.3 is raised to 1, which also keeps the
      // steps from becoming tiny.
      add_dashes(sheet, line, std::max(dash, 1.0F), width, stroke.key, dashes);
    } else {
      sheet.add_line(dashes, line, width, stroke.key);
    }
    // The stroke's key settles the draw, so the same stroke gets the same answer each time. The
    // setter can still refuse the place if another sprite is too near.
    if (unit_noise(0, 5, stroke.key) < chance) {
      sprites.set(line[line.size() / 2], tangent_at(line, line.size() / 2), 1);
    }
  }
  cv::Mat& canvas = canvas_of(call, destination);
  dashes.draw_on(canvas);
  sprites.draw_on(canvas);
}

}  // namespace quorle::host
