// The small values that recipes hand to primitives. Lengths are in pixels and may be fractional:
// the host rounds them.
#pragma once

namespace quorle {

struct Size {
  double width = 0;
  double height = 0;

  constexpr double shorter() const { return width < height ? width : height; }
  constexpr double longer() const { return width < height ? height : width; }
  constexpr Size operator*(double factor) const { return {width * factor, height * factor}; }
  constexpr Size operator/(double divisor) const { return {width / divisor, height / divisor}; }
  constexpr bool operator==(const Size&) const = default;
};

struct Point {
  double x = 0;
  double y = 0;

  constexpr bool operator==(const Point&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr Point origin() const { return {x, y}; }
  constexpr Size size() const { return {width, height}; }
  constexpr bool operator==(const Rect&) const = default;
};

constexpr Rect rect_at(Point origin, Size size) {
  return {origin.x, origin.y, size.width, size.height};
}

// The rectangle of that size at the origin.
constexpr Rect rect_of(Size size) { return rect_at({0, 0}, size); }

// The corners go in reading order, not around the outline.
struct Quad {
  Point top_left;
  Point top_right;
  Point bottom_left;
  Point bottom_right;

  constexpr bool operator==(const Quad&) const = default;
};

constexpr Quad quad_of(Size size) {
  return {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
}

// Each channel runs from 0 to 255.
struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;

  constexpr bool operator==(const Colour&) const = default;
};

constexpr Colour grey(double level) { return {.red = level, .green = level, .blue = level}; }

inline constexpr Colour black = grey(0);
inline constexpr Colour white = grey(255);

}  // namespace quorle
