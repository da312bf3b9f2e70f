/*
 * Paves the photo with tiles whose rows run parallel to the borders of its segments. The distance
 * from those borders, smoothed, is a depth field; courses_of chooses depths, places_along cuts the
 * contour lines at them into places, and Floor accepts or refuses the places in the order they are
 * offered. That order matters twice: an earlier tile takes the ground from a later one, and
 * lay_tiles draws the accepted list backwards so that the earlier tile also lies on top. Small
 * tiles for the gaps come last.
 */
#include "host/contour_tiles.h"

#include <numbers>
#include <span>

#include <opencv2/imgproc.hpp>

#include "opencv_host/analysis/level_contours.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/regions/pigments.h"
#include "opencv_host/regions/study.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// What tells the two primitives apart.
struct Manner {
  float growth;    // how much higher a course is for each grain that it lies from the contour
  float aspect;    // a tile's width over its height
  float strength;  // how far a tile's colour goes from middle grey towards the photo's
  float turn;      // of each tile against its course, in radians
};

struct Course {
  float depth;  // of its middle line
  cv::Size2f tile;
};

// Steps inward from the contour at depth 0. With a minheight of 10, a growth of 0.12 and limits
// that do not bind, the first course is 10 high with its middle at 5; the next starts at 10, is
// 11.2 high and has its middle at 15.6.
std::vector<Course> courses_of(const Call& call, const ContourTiles& tiles, Manner manner,
                               double deepest) {
  // Where low exceeds high, low wins. The last clamp keeps a length at 2 pixels or more, so depth
  // grows in each round and the loop below comes to an end.
  const auto within = [&](double length, double low, double high) {
    call.check_finite({low, high});
    return std::clamp(std::max(std::min(length, high), low), 2.0, study_side);
  };
  const double most = call.clamped("max_depth", tiles.max_depth, 1, 1000);
  std::vector<Course> courses;
  double depth = 0;
  // The test comes last so that there is at least one course even at a deepest of 0: lay_tiles
  // takes the front one for its gaps.
  do {
    const double pitch = within(tiles.minheight + manner.growth * depth,
                                tiles.mindistbetweencontours, tiles.maxdistbetweencontours);
    const double height = within(pitch, tiles.minheight, tiles.maxheight);
    const double width = within(manner.aspect * height, tiles.minwidth, tiles.maxwidth);
    courses.push_back({static_cast<float>(depth + height / 2), cv::Size2d(width, height)});
    // The height can exceed the pitch, as when contours may be 8 apart at most but a tile must be
    // 10 high. The larger of the two keeps courses from running into each other.
    depth += std::max(pitch, height);
  } while (depth < deepest && std::ssize(courses) < most);
  return courses;
}

struct Tile {
  Placement placement;
  cv::Vec3f colour;
};

// Pixels of one row, from `first` up to `end`.
struct Span {
  int y, first, end;
};

// The pixels whose centres lie on a tile at `at`, row by row.
void add_spans(const Placement& at, cv::Size size, std::vector<Span>& spans) {
  const cv::Point2f along = heading(at.angle);
  const cv::Rect box =
      cv::RotatedRect(at.centre, at.size, at.angle * 180 / std::numbers::pi_v<float>)
          .boundingRect() &
      cv::Rect({}, size);
  for (int y = box.y; y < box.br().y; ++y) {
    bool open = false;
    for (int x = box.x; x < box.br().x; ++x) {
      const cv::Point2f step = cv::Point2f(x, y) - at.centre;
      // A pixel exactly on the rim counts as inside, so a level tile 4 wide centred on x = 10
      // takes the five pixels from 8 to 12.
      const bool inside = !(2 * std::abs(step.dot(along)) > at.size.width ||
                            2 * std::abs(step.dot(quarter_turn(along))) > at.size.height);
      if (inside && open) spans.back().end = x + 1;
      if (inside && !open) spans.push_back({y, x, x + 1});
      open = inside;
    }
  }
}

// The floor as it fills up. A tile that meets earlier ones is cut to fit: it lies under them.
class Floor {
 public:
  Floor(const cv::Mat3b& picture, float least_free)
      : picture_(picture), covered_(picture.size(), std::uint8_t{0}), least_free_(least_free) {}

  bool covered(int x, int y) const { return covered_(y, x) != 0; }
  const std::vector<Tile>& tiles() const { return tiles_; }

  void offer(const Placement& at) {
    spans_.clear();
    add_spans(at, picture_.size(), spans_);
    lay(at, spans_);
  }

  // The same for each in turn. What each covers is found on all cores beforehand.
  void offer(const std::vector<Placement>& places) {
    constexpr int per_task = 256;
    const int tasks = (static_cast<int>(places.size()) + per_task - 1) / per_task;
    std::vector<std::vector<Span>> spans(tasks);
    // For each place, how many spans its task had found by then. A place off the picture repeats
    // the number before it, which gives an empty run and keeps the two lists in step.
    std::vector<std::vector<std::size_t>> ends(tasks);
    for_each_index(tasks, [&](int task) {
      for (int index = task * per_task;
           index < std::min((task + 1) * per_task, static_cast<int>(places.size())); ++index) {
        add_spans(places[index], picture_.size(), spans[task]);
        ends[task].push_back(spans[task].size());
      }
    });
    // Laying stays on one thread and in order, since what is free for a tile depends on all those
    // before it.
    for (int task = 0; task < tasks; ++task) {
      std::size_t start = 0;
      for (std::size_t tile = 0; tile < ends[task].size(); ++tile) {
        lay(places[task * per_task + tile],
            std::span(spans[task]).subspan(start, ends[task][tile] - start));
        start = ends[task][tile];
      }
    }
  }

 private:
  void lay(const Placement& at, std::span<const Span> spans) {
    int under = 0;
    std::size_t free = 0;
    for (const auto [y, first, end] : spans) {
      under += end - first;
      free += std::count(covered_[y] + first, covered_[y] + end, 0);
    }
    // The first test also guards the division below. With a least_free_ of 0.4, a tile over 100
    // pixels needs 40 of them free.
    if (free == 0 || free < least_free_ * under) return;
    cv::Vec3f sum;
    for (const auto [y, first, end] : spans) {
      for (int x = first; x < end; ++x) {
        // Ground that an earlier tile took is left out, so the colour is the mean of what will
        // show of this tile.
        if (covered_(y, x) != 0) continue;
        covered_(y, x) = 1;
        sum += cv::Vec3f(picture_(y, x));
      }
    }
    tiles_.push_back({at, sum / static_cast<float>(free)});
  }

  cv::Mat3b picture_;
  cv::Mat1b covered_;
  float least_free_;
  std::vector<Span> spans_;
  std::vector<Tile> tiles_;
};

std::vector<Placement> places_along(const cv::Mat1f& depths, const Course& course) {
  std::vector<Placement> places;
  for (const Path& line : level_contours(depths, course.depth)) {
    const Path joints = evenly_spaced(line, course.tile.width);
    for (std::size_t i = 1; i < joints.size(); ++i)
      places.push_back(
          {(joints[i - 1] + joints[i]) / 2, course.tile, angle_of(joints[i] - joints[i - 1])});
  }
  return places;
}

// Small tiles for what the courses leave open, turned as a course there would be.
void fill_gaps(Floor& floor, const Study& study, const cv::Mat1f& depths, cv::Size2f tile) {
  const int step = std::max(1, cvRound(tile.height / 3));
  for (int y = 0; y < depths.rows; y += step) {
    for (int x = 0; x < depths.cols; x += step) {
      if (floor.covered(x, y)) continue;
      const cv::Point2f at(x, y + tile.height / 4);
      const auto depth = [&](float dx, float dy) {
        return depths(study.pixel_at(at + cv::Point2f(dx, dy)));
      };
      // The slope of the depths turned by a quarter, which is the direction of the contour here.
      // Where depth grows straight down the angle is atan2(0, positive) = 0, a level tile; flat
      // ground gives 0 too.
      floor.offer({at, tile, std::atan2(depth(-2, 0) - depth(2, 0), depth(0, 2) - depth(0, -2))});
    }
  }
}

// The bed leaves (96 - 64) / 2 = 16 pixels free on each side of the tile, and is stamped at 96 /
// 64 = 1.5 times the tile's size so that the two line up.
constexpr int tile_side = 64;
constexpr int bed_side = 96;

// The grout around one tile, on a sprite with room for its blur.
Sprite bed_of(const Call& call, const ContourTiles& tiles, const cv::Mat& mask) {
  constexpr float margin = (bed_side - tile_side) / 2.0F;
  const double tolerance = call.clamped("border_poly", tiles.border_poly, 0, 20);
  const auto thickness =
      static_cast<float>(call.clamped("border_thickness", tiles.border_thickness, -1, 8));
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(mask > 127, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  const Ink ink{cv::Vec3f::all(255)};
  Marks marks;
  for (std::vector<cv::Point>& contour : contours) {
    cv::approxPolyDP(std::vector(contour), contour, tolerance, true);
    Path corners;
    for (const cv::Point corner : contour)
      corners.emplace_back(corner.x + margin, corner.y + margin);
    if (thickness < 0) marks.polygon(corners, ink);
    marks.outline(corners, thickness < 0 ? 14 : 4 * thickness, ink);
  }
  cv::Mat alpha = cv::Mat::zeros(bed_side, bed_side, CV_8U);
  marks.draw_on(alpha);
  cv::Mat bed;
  cv::merge(std::vector(4, gaussian(alpha, call.clamped("border_blur", tiles.border_blur, 0, 20))),
            bed);
  return Sprite(bed);
}

void lay_tiles(const Call& call, const Study& study, TileImages images, const ContourTiles& tiles,
               Manner manner, cv::Mat& canvas) {
  const cv::Mat mask = resized(as_grey(call.read(images.mask)), {tile_side, tile_side});
  cv::Mat face;
  cv::merge(std::vector{resized(as_colour(call.read(images.texture)), mask.size()), mask}, face);
  const Sprite stone(face);
  const Sprite bed = bed_of(call, tiles, mask);
  const Ink grout{cv::Vec3f::all(static_cast<float>(call.clamped("fillv", tiles.fillv, 0, 255)))};
  // At a dilate_tile of 0 a tile is drawn at 0.88 of its place, which leaves room for grout; 12
  // fills the place, and more makes neighbours overlap.
  const auto swell =
      static_cast<float>(0.88 + call.clamped("dilate_tile", tiles.dilate_tile, -50, 100) / 100);

  const cv::Mat1f depths =
      gaussian(border_distances(study.segments(call, tiles.segmentation)), 1.3);
  double deepest = 0;
  cv::minMaxLoc(depths, nullptr, &deepest);
  const std::vector<Course> courses = courses_of(call, tiles, manner, deepest);
  std::vector<std::vector<Placement>> places(courses.size());
  for_each_index(static_cast<int>(courses.size()),
                 [&](int index) { places[index] = places_along(depths, courses[index]); });
  // The stricter of two limits: an overlap share of 0.6 leaves 0.4 to be free, which outweighs a
  // least size of 0.25.
  Floor floor(study.picture, std::max(1 - share_of(call, "max_overlap", tiles.max_overlap),
                                      share_of(call, "min_tile_size", tiles.min_tile_size)));
  for (const std::vector<Placement>& course : places) floor.offer(course);
  fill_gaps(floor, study, depths, courses.front().tile);

  const std::vector<Tile>& laid = floor.tiles();
  draw_in_order(canvas, laid.size(), [&](std::size_t index, Marks& marks) {
    // Index 0 is the tile laid last and is drawn first, so the tiles that cut it cover it.
    const auto& [at, colour] = laid[laid.size() - 1 - index];
    const cv::Point2f centre = study.to_photo(at.centre);
    const cv::Size2f size = at.size * study.pixels(swell);
    const float angle = at.angle + manner.turn;
    const cv::Vec3f tint = mix(cv::Vec3f::all(128), vivid(colour, 1.15F), manner.strength);
    marks.stamp(bed, {centre, size * (1.0F * bed_side / tile_side), angle}, grout, Tint::flat);
    marks.stamp(stone, {centre, size, angle},
                {lifted(tint, 22) * (1.1F + 0.09F * chance_at(at.centre, 1))}, Tint::shaded);
  });
}

}  // namespace

void cont_circ(Image source, Image destination, TileImages images, const ContourTiles& tiles) {
  const Call call("cont_circ");
  const Study study(call.read(source));
  call.check_same_size(study.photo, call.read(destination));
  lay_tiles(call, study, images, tiles, {.growth = 0.12F, .aspect = 1.3F, .strength = 0.2F},
            call.edit(destination, 3));
}

void cont_circ2_prev(Image source, Image destination, TileImages images, const ContourTiles& tiles,
                     double turn) {
  const Call call("cont_circ2_prev");
  const Study study(call.read(source), 0.5F);
  // Whole turns drop out before the narrowing to float: 730 degrees become 10, about 0.175
  // radians.
  const auto radians =
      static_cast<float>(std::fmod(call.finite("the turn", turn), 360) * std::numbers::pi / 180);
  cv::Mat canvas = study.photo * 0.55;
  lay_tiles(call, study, images, tiles,
            {.growth = 0.4F, .aspect = 1, .strength = 1.15F, .turn = radians}, canvas);
  call.write(destination, canvas);
}

}  // namespace quorle::host
