/*
 * Turns a picture's gradients into a smoothed structure tensor and reads line directions from it.
 * `structure_tensor` sums gradient products strip by strip into cells of one or two pixels, then
 * blurs the finished planes. `OrientationField` keeps that tensor and does not change it after
 * construction. Its readers interpolate the tensor planes first and only then derive a direction,
 * either for one point or for a row at a time. The point and row versions repeat the same
 * formulas, so a change to one has to be made in the other.
 */
#include "opencv_host/analysis/orientation_field.h"

#include <algorithm>
#include <array>
#include <vector>

#include "opencv_host/analysis/row_window.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// Even, so that with cells of two pixels a strip starts on a cell's first row and no two strips
// write the same row of cells.
constexpr int strip_rows = 32;

// From this rho on the tensor is so smooth that cells of two pixels lose nothing.
constexpr double least_rho_for_cells = 2;

// Adds to what the rows hold, so that several channels and pixel rows can pile up; the caller
// clears them first. A gradient of (3, 4) adds -7, 24 and 25. The length of (-7, 24) is 25 too,
// which is why a single direction gives full coherence.
QUORLE_VECTORISED void add_products(Neighbourhood around, int width, float* __restrict difference,
                                    float* __restrict mixed, float* __restrict energy) {
  for (int x = 0; x < width; ++x) {
    const float dx = around.dx(x, scharr);
    const float dy = around.dy(x, scharr);
    difference[x] += dx * dx - dy * dy;
    mixed[x] += 2 * dx * dy;
    energy[x] += dx * dx + dy * dy;
  }
}

// The same without the energy, for those who want the direction alone.
QUORLE_VECTORISED void add_direction_products(Neighbourhood around, int width,
                                              float* __restrict difference,
                                              float* __restrict mixed) {
  for (int x = 0; x < width; ++x) {
    const float dx = around.dx(x, scharr);
    const float dy = around.dy(x, scharr);
    difference[x] += dx * dx - dy * dy;
    mixed[x] += 2 * dx * dy;
  }
}

// `weight` already divides by the rows and channels summed, so only the pairing of columns is left
// to average. With an odd width the last cell has one column and is not halved: a width of 5 gives
// columns 0-1, 2-3 and 4.
QUORLE_VECTORISED void store_cells(const float* __restrict sums, int width, int cell, float weight,
                                   float* __restrict out) {
  if (cell == 1) {
    for (int x = 0; x < width; ++x) out[x] = weight * sums[x];
    return;
  }
  for (int x = 0; x < width / 2; ++x) out[x] = weight / 2 * (sums[2 * x] + sums[2 * x + 1]);
  if (width % 2 == 1) out[width / 2] = weight * sums[width - 1];
}

// Fills the cells over `rows` with the mean products of the gradients.
void gather_products(const Presmoothed& image, cv::Range rows, StructureTensor& tensor) {
  const int width = image.pixels.cols;
  const int channels = image.pixels.channels();
  RowWindow window(image, rows.start);
  const bool with_energy = !tensor.energy.empty();
  RowRing sums(width, 3);
  for (int top = rows.start; top < rows.end; top += tensor.cell) {
    for (int plane = 0; plane < 3; ++plane) std::fill_n(sums.row(0, plane), width, 0.0F);
    // The picture's last cell has a single row when the height is odd, and the weight below
    // follows the rows really summed.
    const int height = std::min(tensor.cell, rows.end - top);
    for (int y = 0; y < height; ++y) {
      // The window must move on once for each pixel row, before any channel of that row is read.
      window.advance();
      for (int c = 0; c < channels; ++c) {
        if (with_energy) {
          add_products(window.channel(c), width, sums.row(0, 0), sums.row(0, 1), sums.row(0, 2));
        } else {
          add_direction_products(window.channel(c), width, sums.row(0, 0), sums.row(0, 1));
        }
      }
    }
    const float weight = 1.0F / static_cast<float>(height * channels);
    // Counts only the planes that exist. Energy comes last, so leaving it out does not shift the
    // sums of the other two.
    int index = 0;
    for (cv::Mat* plane : {&tensor.difference, &tensor.mixed, &tensor.energy}) {
      if (plane->empty()) continue;
      store_cells(sums.row(0, index++), width, tensor.cell, weight,
                  plane->ptr<float>(top / tensor.cell));
    }
  }
}

// The pair (difference, mixed) points along the gradient's doubled angle, and its length says how
// far one direction prevails. The negated test also sends a NaN to the flat case.
Orientation orientation_of(float difference, float mixed, float energy) {
  constexpr float flat = 1e-12F;
  const float spread = std::sqrt(difference * difference + mixed * mixed);
  if (!(spread > flat)) return {{1, 0}, 0, std::sqrt(std::max(energy, 0.0F))};
  // The gradient's doubled angle, turned by a half turn and halved.
  const float cosine = std::clamp(difference / spread, -1.0F, 1.0F);
  // The half-angle formulas give the sizes, and the sign opposite to `mixed` makes the tangent
  // perpendicular to the gradient while x stays at 0 or above. A gradient along (1, 1) has
  // difference 0 and mixed 2, so the tangent is about (0.71, -0.71).
  const cv::Point2f tangent(std::sqrt((1 - cosine) / 2),
                            std::copysign(std::sqrt((1 + cosine) / 2), -mixed));
  // The spread of a sum of gradients exceeds its energy only by rounding, which the cap takes off.
  return {tangent, std::min(spread / energy, 1.0F), std::sqrt(energy)};
}

// `orientation_of` over a row, without its branch, so that it vectorises.
QUORLE_WIDER void orient_row(const float* difference, const float* mixed, const float* energy,
                             int width, float* __restrict tangent_x, float* __restrict tangent_y,
                             float* __restrict strength) {
  constexpr float flat = 1e-12F;
  for (int x = 0; x < width; ++x) {
    const float spread = std::sqrt(difference[x] * difference[x] + mixed[x] * mixed[x]);
    const bool directed = spread > flat;
    // Where the spread is 0 this is 0 / 0, and the clamp lets the NaN through; the choices on
    // `directed` below then discard it.
    const float cosine = std::clamp(difference[x] / spread, -1.0F, 1.0F);
    tangent_x[x] = directed ? std::sqrt((1 - cosine) / 2) : 1.0F;
    tangent_y[x] = directed ? std::copysign(std::sqrt((1 + cosine) / 2), -mixed[x]) : 0.0F;
    strength[x] = std::sqrt(directed ? energy[x] : std::max(energy[x], 0.0F));
  }
}

// Where a coordinate falls between the cells, as `OrientationField::at` takes it.
struct CellPosition {
  int low;
  int high;
  float share;
};

// Cell centres lie between pixels when cells are two wide: pixel 3 is at (3 + 0.5) / 2 - 0.5 =
// 1.25, a quarter of the way from cell 1 to cell 2. Clamping first keeps the cast a true floor and
// both indices inside the grid. On the last cell low and high coincide.
CellPosition cell_position(float coordinate, int cell, int cells) {
  const float position = std::clamp((coordinate + 0.5F) / static_cast<float>(cell) - 0.5F, 0.0F,
                                    static_cast<float>(cells - 1));
  const int low = static_cast<int>(position);
  return {low, std::min(low + 1, cells - 1), position - static_cast<float>(low)};
}

}  // namespace

StructureTensor structure_tensor(const cv::Mat& pixels, double sigma, double rho,
                                 TensorParts parts) {
  const int cell = rho < least_rho_for_cells ? 1 : 2;
  // Rounded up, so that an odd last column or row still gets a cell.
  const cv::Size grid((pixels.cols + cell - 1) / cell, (pixels.rows + cell - 1) / cell);
  StructureTensor tensor{cv::Mat(grid, CV_32F), cv::Mat(grid, CV_32F),
                         parts == TensorParts::all ? cv::Mat(grid, CV_32F) : cv::Mat(), cell};
  const Presmoothed image(pixels, sigma);
  for_each_strip(
      pixels.rows, [&](cv::Range rows) { gather_products(image, rows, tensor); }, strip_rows);
  // Taking the cells' means and interpolating between them has blurred already.
  constexpr double cells_variance = 0.25;
  // Variances add up, so the cells' share is taken off that of rho, all in units of cells. A rho
  // of 2 leaves sqrt(4 / 4 - 0.25), about 0.87 cells. The root stays real because cells of two are
  // used only from a rho of 2 on, and the cap keeps the square of a huge rho finite.
  const double left = cell == 1 ? rho : std::sqrt(std::min(rho * rho, 1e12) / 4 - cells_variance);
  // This has to wait until all strips are filled, since the blur reads across their seams.
  for (cv::Mat* plane : {&tensor.difference, &tensor.mixed, &tensor.energy}) {
    if (!plane->empty()) *plane = gaussian(*plane, left);
  }
  return tensor;
}

// The picture's size is kept beside the tensor because the grid does not tell it: widths of 5 and
// 6 both give three cells.
OrientationField::OrientationField(const cv::Mat& pixels, double sigma, double rho)
    : tensor_(structure_tensor(pixels, sigma, rho)), size_(pixels.size()) {}

Orientation OrientationField::at(cv::Point2f position) const {
  const cv::Size grid = tensor_.energy.size();
  const CellPosition x = cell_position(position.x, tensor_.cell, grid.width);
  const CellPosition y = cell_position(position.y, tensor_.cell, grid.height);
  // Tensor planes can be averaged where angles cannot: lines at 89 and -89 degrees are nearly the
  // same, yet their angles average to 0.
  const auto sample = [&](const cv::Mat& plane) {
    const auto along = [&](const float* row) {
      return row[x.low] + (row[x.high] - row[x.low]) * x.share;
    };
    const float upper = along(plane.ptr<float>(y.low));
    return upper + (along(plane.ptr<float>(y.high)) - upper) * y.share;
  };
  return orientation_of(sample(tensor_.difference), sample(tensor_.mixed), sample(tensor_.energy));
}

// Writes one value per picture column into each array. The sample buffers belong to the call, so
// different rows can be read at the same time.
void OrientationField::row(int y, float* tangent_x, float* tangent_y, float* strength) const {
  const cv::Size grid = tensor_.energy.size();
  const CellPosition down = cell_position(static_cast<float>(y), tensor_.cell, grid.height);
  const std::array<const cv::Mat*, 3> planes{&tensor_.difference, &tensor_.mixed, &tensor_.energy};
  std::array<std::vector<float>, 3> samples;
  for (std::vector<float>& plane : samples) plane.resize(size_.width);
  for (int x = 0; x < size_.width; ++x) {
    const CellPosition along = cell_position(static_cast<float>(x), tensor_.cell, grid.width);
    for (std::size_t i = 0; i < planes.size(); ++i) {
      // Along the row first and then down, in the same order as `at`.
      const auto between = [&](int cell_row) {
        const float* cells = planes[i]->ptr<float>(cell_row);
        return cells[along.low] + (cells[along.high] - cells[along.low]) * along.share;
      };
      const float upper = between(down.low);
      samples[i][x] = upper + (between(down.high) - upper) * down.share;
    }
  }
  orient_row(samples[0].data(), samples[1].data(), samples[2].data(), size_.width, tangent_x,
             tangent_y, strength);
}

cv::Mat2f OrientationField::tangents() const {
  cv::Mat2f result(size_);
  for_each_row(size_.height, [&](int y) {
    for (int x = 0; x < size_.width; ++x) result(y, x) = at(x, y).tangent;
  });
  return result;
}

}  // namespace quorle::host
