/*
 * Covers a photo with sprites or plain figures coloured from the ground beneath them. Each entry
 * point makes a study of the photo, turns the caller's settings into a Packing and hands pack() a
 * rule that refuses ground too busy for a size. What comes back is in the study's pixels: colours
 * are looked up there, and a placement is scaled to the photo only for drawing. Many threads ask
 * the rules at once, so these only read what they capture.
 */
#include "host/packed_shapes.h"

#include <numbers>

#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/edges/edge_strength.h"
#include "opencv_host/regions/packing.h"
#include "opencv_host/regions/patches.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"

namespace quorle::host {
namespace {

constexpr float half_turn = std::numbers::pi_v<float>;

// From 0 to 1, rising all the way whether the slider ends at 1 or at 100.
float amount_of(const Call& call, std::string_view name, double value) {
  // The two branches meet at 0.8, so nothing jumps at 1: 0.5 gives 0.4, 1 gives 0.8, 10 gives 0.9
  // and 100 gives 1.
  constexpr double at_one = 0.8;
  const double amount = call.clamped(name, value, 0, 100);
  return static_cast<float>(amount <= 1 ? at_one * amount
                                        : at_one + (1 - at_one) * std::log10(amount) / 2);
}

// The two sizes in either order, held between a speck and the whole picture.
Packing sizes_between(const Call& call, const Study& study, double one, double other) {
  const auto held = [&](double size) {
    return static_cast<float>(call.clamped("a shape's size", size, 2, std::max(2.0F, study.side)));
  };
  return {.smallest = held(std::min(one, other)), .largest = held(std::max(one, other))};
}

// The smallest shapes go anywhere; the larger one is, the plainer the ground that it asks for.
bool plain_enough(const Patches& patches, float smallest, cv::Point2f centre, float size) {
  // A limit in colour levels, hence squared against the variance. With a smallest of 4, a shape of
  // 8 is allowed 12 + 21 = 33 levels.
  const float allowed = 12 + 42 * smallest / size;
  return size <= smallest || patches.around(centre, size).variance < allowed * allowed;
}

Placement on_photo(const Study& study, const Placement& placement) {
  return {study.to_photo(placement.centre), placement.size * study.grain, placement.angle};
}

// Wants the placement in the study's pixels, before on_photo scales it. A square of 0.7 of the
// width just fits inside a circle of that width, so the mean leaves out the ground around it.
cv::Vec3f colour_under(const Patches& patches, const Placement& placement) {
  return patches.around(placement.centre, 0.7F * placement.size.width).mean;
}

Path figure_path(Figure figure, const Placement& at) {
  const float radius = at.size.width / 2;
  switch (figure) {
    case Figure::hexagon: return regular_polygon(at.centre, radius, 6, at.angle);
    case Figure::square:
      // The corners of a square lie √2 times as far out as its sides, so its side equals the
      // width.
      return regular_polygon(at.centre, radius * std::numbers::sqrt2_v<float>, 4,
                             at.angle + half_turn / 4);
    default: return regular_polygon(at.centre, radius, 6 + cvCeil(7 * std::sqrt(radius)));
  }
}

// Gives pack() an outline to fit; cont_circ2 draws the path itself, so these pixels are not seen.
Sprite figure_sprite(Figure figure) {
  constexpr int side = 256;
  cv::Mat pixels = cv::Mat::zeros(side, side, CV_8UC4);
  Marks marks;
  marks.polygon(figure_path(figure, {cv::Point2f(side - 1, side - 1) / 2, {side, side}}), {});
  marks.draw_on(pixels);
  return Sprite(pixels);
}

}  // namespace

void shapeism(Image source, Image destination, Image sprite, Stamping stamping) {
  const Call call("shapeism");
  const Study study(call.read(source), 0.6F);
  call.check_same_size(study.photo, call.read(destination));
  Packing packing = sizes_between(call, study, stamping.min_gap, stamping.max_gap);
  packing.density = static_cast<float>(call.clamped("the density", stamping.density, 0.1, 32));
  // Only the shape already laid is widened by this, not the one that comes next, so the gap is
  // counted once: a padding of 10 keeps 5 of the study's pixels clear.
  packing.padding = static_cast<float>(call.clamped("the padding", stamping.padding, 0, 40) / 2);
  const float opacity = share_of(call, "the opacity", stamping.opacity);
  cv::Mat cut_out;
  cv::merge(std::vector(4, as_grey(call.read(sprite))), cut_out);
  const std::array shapes{Sprite(cut_out)};

  const Patches patches(study.picture);
  const auto packed =
      pack(study.picture.size(), shapes, packing, [&](cv::Point2f centre, float size) {
        return plain_enough(patches, packing.smallest, centre, size) ? std::optional(Pose{})
                                                                     : std::nullopt;
      });
  draw_in_order(call.edit(destination, 3), packed.size(), [&](std::size_t index, Marks& marks) {
    // Brighter than the photo, to make up for the ground between the stamps.
    const cv::Vec3f colour =
        lifted(vivid(colour_under(patches, packed[index].placement), 1.2F), 24) * 1.15F;
    // The gain can pass 255: white comes to 293, and unclipped scales all three channels back
    // together, which keeps the hue.
    marks.stamp(shapes[0], on_photo(study, packed[index].placement), {unclipped(colour), opacity},
                Tint::flat);
  });
}

void shapeism_bg(Image source, Image destination, const std::array<Image, 5>& sprites,
                 Strewing strewing) {
  const Call call("shapeism_bg");
  const Study study(call.read(source), 0.5F);
  call.check_same_size(study.photo, call.read(destination));
  const float noise = amount_of(call, "noise", strewing.noise);
  const float photo_share = amount_of(call, "mix", strewing.mix);
  std::vector<Sprite> shapes;
  for (const Image sprite :
       std::span(sprites).first(cvCeil(call.clamped("sprites", strewing.sprites, 1, 5))))
    shapes.emplace_back(call.read(sprite));
  // The first sprite alone sets the sizes. If its longer side is 90 in the study's pixels, shapes
  // run from 90 down to 10.
  const float largest = std::max(shapes[0].size().width, shapes[0].size().height) / study.grain;
  Packing packing = sizes_between(call, study, std::clamp(largest / 9, 3.0F, 12.0F), largest);
  packing.density = 3;
  // Shapes are fitted at this share of their size but drawn whole, so they overlap: a slider at 1
  // gives 1 - 0.6 * 0.8 = 0.52.
  packing.footprint = 1 - 0.6F * amount_of(call, "overlap", strewing.overlap);

  // The bounds reach one step past the bytes, so that either test can be switched off: no grey is
  // below -1, and no edge reaches 256.
  const cv::Mat dark =
      as_grey(study.picture) < call.clamped("the dark level", strewing.dark_level, -1, 256);
  const cv::Mat edges = edge_strength(study.picture, 1, 1, Channels::largest) >=
                        call.clamped("the edge level", strewing.edge_level, 0, 256);
  const Patches patches(study.picture);
  const Patches wanted(as_colour(dark | edges));
  const auto suitor = [&](cv::Point2f centre, float size) -> std::optional<Pose> {
    // The mask is 0 or 255, so its mean tells the share of wanted ground: about 84% for larger
    // shapes, 51% for the smallest.
    const float needed = size > packing.smallest ? 215 : 130;
    if (wanted.around(centre, 0.8F * size).mean[0] < needed) return std::nullopt;
    // A sprite has to be fairly large to be known for what it is.
    if (!plain_enough(patches, 2 * packing.smallest, centre, size)) return std::nullopt;
    // Sprite and angle come from the place itself, not from a running generator, so the order in
    // which threads ask changes nothing.
    const std::uint32_t pick =
        hash_position(cvRound(centre.x / size), cvRound(centre.y / size), cvRound(size));
    return Pose{static_cast<int>(pick % shapes.size()), noise * half_turn * chance_at(centre, 1)};
  };
  const auto packed = pack(study.picture.size(), shapes, packing, suitor);

  draw_in_order(call.edit(destination, 3), packed.size(), [&](std::size_t index, Marks& marks) {
    // The small ones go first, to lie under the large.
    const auto& [shape, placement] = packed[packed.size() - 1 - index];
    const cv::Vec3f colour =
        mix(shapes[shape].mean_colour(), colour_under(patches, placement), photo_share);
    marks.stamp(shapes[shape], on_photo(study, placement), {colour}, Tint::shaded);
  });
}

void cont_circ2(Image source, Image destination, Figures figures) {
  const Call call("cont_circ2");
  const Study study(call.read(source), 0.5F);
  call.check_same_size(study.photo, call.read(destination));
  // A negative fill is held to 0.5 here; its sign is read again below, where it asks for solid
  // figures.
  const float line = study.pixels(call.clamped("the line thickness", figures.fill, 0.5, 1000));
  Packing packing = sizes_between(call, study, figures.minsize, figures.maxsize);
  packing.density = 8;
  const std::array shapes{figure_sprite(figures.figure)};

  const Patches patches(study.picture);
  const OrientationField field(study.picture, 1, 6);
  const auto suitor = [&](cv::Point2f centre, float size) -> std::optional<Pose> {
    if (!plain_enough(patches, packing.smallest, centre, size)) return std::nullopt;
    return Pose{.angle = figures.figure == Figure::circle ? 0 : field.at(centre).angle()};
  };
  const auto packed = pack(study.picture.size(), shapes, packing, suitor);

  draw_in_order(call.edit(destination, 3), packed.size(), [&](std::size_t index, Marks& marks) {
    Placement at = on_photo(study, packed[index].placement);
    const cv::Vec3f mean = colour_under(patches, packed[index].placement);
    const Ink ink{lifted(vivid(mean, 1.15F), 12) * (1.04F + 0.05F * chance_at(at.centre, 1))};
    at.size.width -= study.pixels(0.4);
    // An outline leaves a hole as wide as the figure less two lines. At a width of 20, a line of 4
    // leaves 12, while a line of 10 leaves none and the figure is filled.
    if (figures.fill < 0 || 2 * line >= at.size.width)
      return marks.polygon(figure_path(figures.figure, at), ink);
    // The path runs along the middle of the line, so half a line comes off each side to keep the
    // outer edge in place.
    at.size.width -= line;
    marks.outline(figure_path(figures.figure, at), line, ink);
  });
}

}  // namespace quorle::host
