// Plain surfaces to paint and print on.
#include <cmath>

#include "cli/stand_ins/painters.h"
#include "cli/stand_ins/shading.h"

namespace quorle::cli {
namespace {

const cv::Size texture_size(512, 512);

// Off-white drawing paper with a fine tooth.
cv::Mat paper(const Commission&) {
  return shaded(texture_size, [](float x, float y) {
    const float tooth = clouds(x, y, 2.5F, 2, 1) - 0.5F;
    const float fibres = host::smooth_noise(x / 9, y / 1.5F, 7) - 0.5F;
    return rgb(246, 242, 232) * (1 + 0.09F * tooth + 0.03F * fibres);
  });
}

// The height of a plain weave, from 0 to 1: threads of uneven thickness pass over and under.
float weave(float x, float y) {
  constexpr float pitch = 4;
  const float across = std::abs(std::sin(x * static_cast<float>(CV_PI) / pitch));
  const float down = std::abs(std::sin(y * static_cast<float>(CV_PI) / pitch));
  const float warp = across * (0.55F + 0.45F * host::smooth_noise(x / pitch, y / 30, 3));
  const float weft = down * (0.55F + 0.45F * host::smooth_noise(x / 30, y / pitch, 4));
  const bool warp_on_top = (static_cast<int>(x / pitch) + static_cast<int>(y / pitch)) % 2 == 0;
  return warp_on_top ? std::max(warp, 0.7F * weft) : std::max(weft, 0.7F * warp);
}

// Primed canvas, light enough to multiply a picture by.
cv::Mat canvas(const Commission&) {
  return shaded(texture_size, [](float x, float y) {
    return rgb(255, 251, 240) * (0.76F + 0.28F * weave(x, y));
  });
}

// The weave around middle grey, for the blend modes that leave middle grey alone.
cv::Mat grey_canvas(const Commission&) {
  return shaded(texture_size, [](float x, float y) { return 92 + 64 * weave(x, y); });
}

// Light paper, about 229 on average, with a faint grain of slanting pencil strokes, which joins up
// when it is repeated. Laid as it is, it is what the lights of a drawing show. Each shading pass
// lays it again where the photo is darker than the pass's level: through Hardlight at twice its
// darkness and then through the tone curve, which takes about a third off what lies under it, and
// much more off the strokes than off the paper between them, so that the shadows are hatched. The
// paper's brightness sets both at once: a level darker leaves the bare paper a level darker and the
// shadows three to four levels darker. At 229 the lightest quarter of a photo crowded into the
// middle tones, such as a tabby's fur, still comes out at 190, and the shadows gather as much
// graphite as that allows. The grain is nearly even: the curve takes more off a darker stroke than
// it leaves on a lighter one, so uneven grain shades less for the same lights, and it closes up in
// the first pass and leaves nothing for the next.
cv::Mat pencil_strokes(const Commission&) {
  const auto side = static_cast<float>(texture_size.width);
  const auto graphite_at = [](float x, float y) {
    const float across = x + y;
    const float along = x - y;
    // Strokes under two pixels wide and about twenty long, of uneven pressure, over half the paper.
    const float strokes = host::smooth_noise(across / 2.2F, along / 24, 11);
    const float pressure = host::smooth_noise(across / 9, along / 60, 12);
    const float stroke = smooth_step(0.2F, 0.9F, strokes) * (0.6F + 0.4F * pressure);
    const float tooth = clouds(x, y, 2, 2, 13) - 0.5F;
    return 17 + 26 * stroke + 5 * tooth;
  };
  return shaded(texture_size, [&](float x, float y) {
    // Towards the far edges it fades into what lies before the near ones.
    const auto along_row = [&](float row) {
      return mix(graphite_at(x, row), graphite_at(x - side, row), smooth_step(side - 16, side, x));
    };
    return 255 - mix(along_row(y), along_row(y - side), smooth_step(side - 16, side, y));
  });
}

// Pale planed wood: growth rings, cut lengthwise, under fine streaks.
cv::Mat pine_board(const Commission&) {
  return shaded(texture_size, [](float x, float y) {
    const float rings = y / 17 + 7 * clouds(x / 5, y, 130, 2, 21);
    const float within_ring = rings - std::floor(rings);
    const float late_wood =
        smooth_step(0.3F, 0.9F, within_ring) * smooth_step(1, 0.9F, within_ring);
    const float streaks = clouds(x / 30, y, 2, 2, 24) - 0.5F;
    return mix(rgb(236, 208, 164), rgb(200, 156, 104), 0.15F + 0.4F * late_wood + 0.5F * streaks);
  });
}

constexpr Painter painters[] = {
    {"pine_board", pine_board}, {"pencil_strokes", pencil_strokes}, {"paper", paper},
    {"canvas", canvas},         {"grey_canvas", grey_canvas},
};

}  // namespace

Painters surface_painters() { return painters; }

}  // namespace quorle::cli
