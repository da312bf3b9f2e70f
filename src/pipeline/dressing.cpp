// The last steps for a finished picture: a frame made of eight pieces, and a watermark.
#include <algorithm>

#include "host/error.h"
#include "host/frame_border.h"
#include "pipeline/families.h"
#include "runtime/recipe.h"

namespace quorle::pipeline {
namespace {

// At the pieces' own scale: how far neighbouring edge pieces overlap, and how far the frame reaches
// over the photo.
constexpr double piece_overlap = 28;
constexpr double frame_inset = 3;

constexpr double side_borders_per_photo = 7;
constexpr double watermark_margin = 9;

using PieceNames = std::array<std::string_view, 6>;
constexpr PieceNames left_and_right{"tl", "ml", "bl", "tr", "mr", "br"};
constexpr PieceNames top_and_bottom{"tl", "tm", "tr", "bl", "bm", "br"};

host::OppositeSides load_pieces(const PieceNames& names) {
  host::OppositeSides pieces{};
  std::ranges::transform(names, pieces.begin(), host::load_image_alpha);
  return pieces;
}

// Measures each piece among solid ones, to find the one to blame.
[[noreturn]] void reject_side_border(const host::OppositeSides& pieces, double reach) {
  const Image solid = host::create_image({frame_inset + 1, 1});
  std::size_t slimmest = 0;
  for (; slimmest + 1 < pieces.size(); ++slimmest) {
    host::OppositeSides alone{solid, solid, solid, solid, solid, solid};
    alone[slimmest] = pieces[slimmest];
    if (host::get_first_alpha_h(alone) == reach) break;
  }
  throw Error(concat("the frame piece \"", left_and_right[slimmest], "\" is opaque for ", reach,
                     " pixels from its side, but must be for more than ", frame_inset));
}

// The width of the side border and the height of the top border, at the pieces' own scale.
Size measure_borders() {
  const host::OppositeSides sides = load_pieces(left_and_right);
  const double reach = host::get_first_alpha_h(sides);
  if (reach <= frame_inset) reject_side_border(sides, reach);
  return {reach - frame_inset, host::get_first_alpha_v(load_pieces(top_and_bottom)) - frame_inset};
}

// Draws pieces on the canvas. A piece's name says where it goes: top, middle or bottom, then left,
// middle or right.
struct Framer {
  Image canvas;
  Size photo;
  double scale;

  Point origin_of(std::string_view name, Size piece) const {
    return {name[1] == 'r' ? host::get_w(canvas) - piece.width : 0,
            name[0] == 'b' ? host::get_h(canvas) - piece.height : 0};
  }

  void draw_corner(std::string_view name) const {
    const ImageScope temporaries;
    const Image piece = scaled_copy(host::load_image_alpha(name), scale);
    const Size size = host::size_of(piece);
    host::overlayTo(piece, canvas, rect_of(size), origin_of(name, size));
  }

  void draw_edge(std::string_view name) const {
    const ImageScope temporaries;
    const bool level = name[1] == 'm';
    const auto along = [&](Size size) { return level ? size.width : size.height; };
    const Image loaded = host::load_image_alpha(name);
    if (const double length = along(host::size_of(loaded)); length <= 2 * piece_overlap) {
      throw Error(concat("the frame piece \"", name, "\" is ", length,
                         " pixels long, but must be longer than ", 2 * piece_overlap));
    }
    const Image piece = scaled_copy(loaded, scale);
    const Size size = host::size_of(piece);
    const double overlap = piece_overlap * scale;
    // Rounding can eat what little a piece has to spare; then the canvas's end stops the row.
    const double last = along(photo) / std::max(along(size) - 2 * overlap, 1e-6) + 1;
    const double step = along(size) - overlap;
    Point origin = origin_of(name, size);
    for (int i = 0; i <= last && step * i < along(host::size_of(canvas)); ++i) {
      (level ? origin.x : origin.y) = step * i;
      host::overlayTo(piece, canvas, rect_of(size), origin);
    }
  }
};

Image framed(Image photo) {
  const Size size = host::size_of(photo);
  const Size own_borders = measure_borders();
  const double scale = size.width / (side_borders_per_photo * own_borders.width);
  const Size borders = own_borders * scale;
  const Image canvas =
      host::create_image({size.width + 2 * borders.width, size.height + 2 * borders.height});
  host::copyTo(photo, canvas, rect_of(size), {borders.width, borders.height});

  const Framer framer{canvas, size, scale};
  for (const std::string_view edge : {"tm", "bm", "ml", "mr"}) framer.draw_edge(edge);
  for (const std::string_view corner : {"tl", "bl", "tr", "br"}) framer.draw_corner(corner);
  return canvas;
}

// In every pass, stores what `dress` makes of the photo. There is no mask step: the dressing
// belongs to the whole picture.
void dress_photo(const std::function<Image(Image photo)>& dress) {
  run_frame([&] {
    empty_stage(0.10);
    const Stage stage(0.90);
    const Image photo = host::load_image(photo_asset);
    const Image dressed = dress(photo);
    video_size_rule(dressed, host::size_of(photo));
    host::save_image(dressed, result_asset);
  });
}

void quorle_frame() { dress_photo(framed); }

void put_watermark(double (*wanted_width)(Size photo, double own_width)) {
  dress_photo([&](Image photo) {
    const Size size = host::size_of(photo);
    const Image loaded = host::load_image_alpha("watermark");
    const double own_width = host::get_w(loaded);
    const Image mark = scaled_copy(loaded, wanted_width(size, own_width) / own_width);
    const Size mark_size = host::size_of(mark);
    host::overlayTo(mark, photo, rect_of(mark_size),
                    {size.width - mark_size.width - watermark_margin,
                     size.height - mark_size.height - watermark_margin});
    return photo;
  });
}

void watermark() {
  put_watermark([](Size photo, double own_width) { return std::min(own_width, photo.width / 4); });
}

void quorle_watermark() {
  put_watermark([](Size photo, double) { return photo.shorter() / 5; });
}

constexpr Entry entries[] = {
    {"quorle_frame", "a frame of eight pieces around the picture", quorle_frame},
    {"watermark", "a watermark in the corner, at most a quarter of the picture wide", watermark},
    {"quorle_watermark", "a watermark in the corner, a fifth of the shorter side wide",
     quorle_watermark},
    {"quorle_post_watermark", "quorle_watermark, as the pipeline's last step", quorle_watermark},
};

}  // namespace

Family dressing_family() { return {"dressing", entries}; }

}  // namespace quorle::pipeline
