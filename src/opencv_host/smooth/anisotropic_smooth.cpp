/*
 * Smooths an image along its edges while hardly smoothing across them, by explicit steps of a
 * diffusion steered by the structure tensor. The entry points go through `diffuse`, which brings
 * the pixels to float where needed and hands them to `diffuse_in_place`. That splits the time into
 * short steps; each one computes a tensor, saves the rows around every strip, and only then lets a
 * `StripDiffuser` per strip overwrite the pixels. `anisotropic_smooth_new` afterwards mixes in an
 * eroded and dilated copy of the smoothed image.
 */
#include "opencv_host/smooth/anisotropic_smooth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/analysis/row_window.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

constexpr float conductance_across = 0.001F;
// `diffuse_in_place` divides the time so that no step exceeds this.
constexpr double longest_stable_step = 2;
constexpr double longest_time = 1e6;

constexpr int strip_rows = 48;
// The divergence of a gradient reads this many rows up and down.
constexpr int halo = 2;

// Row `y` of a tensor plane at full size. `scratch` has a margin.
QUORLE_VECTORISED void interpolate_cells(const cv::Mat& plane, int y, float* __restrict scratch,
                                         float* __restrict out) {
  const int cells = plane.cols;
  // A cell covers two pixels, whose centres lie a quarter cell either side of its own, hence the
  // weights 0.75 and 0.25. Row 4 mixes cell rows 2 and 1, row 5 mixes 2 and 3.
  const auto* near = plane.ptr<float>(y / 2);
  const auto* far = plane.ptr<float>(mirrored(y / 2 + (y % 2 == 0 ? -1 : 1), plane.rows));
  for (int x = 0; x < cells; ++x) scratch[x] = 0.75F * near[x] + 0.25F * far[x];
  mirror_margins(scratch, cells, 1, 1);
  for (int x = 0; x < cells; ++x) {
    // Writes 2 * `cells` samples whatever the image's width, so `out` needs room for that many.
    out[2 * x] = 0.75F * scratch[x] + 0.25F * scratch[x - 1];
    out[2 * x + 1] = 0.75F * scratch[x] + 0.25F * scratch[x + 1];
  }
}

// The diffusion tensor is m I - [p q; q -p], where m is the mean of the two conductances and (p, q)
// has the gradient's doubled angle and half their difference for its length.
constexpr float mean_conductance = (1 + conductance_across) / 2;

QUORLE_VECTORISED void normalise(int width, float* __restrict p, float* __restrict q) {
  // Keeps the division defined where the tensor vanishes. There p and q stay 0, and the pixel
  // diffuses equally in all directions at the mean conductance.
  constexpr float flat = 1e-30F;
  for (int x = 0; x < width; ++x) {
    const float scale = (1 - mean_conductance) / std::sqrt(p[x] * p[x] + q[x] * q[x] + flat);
    p[x] *= scale;
    q[x] *= scale;
  }
}

QUORLE_VECTORISED void flux_row(Neighbourhood around, const float* p, const float* q, int width,
                                float* __restrict flux_x, float* __restrict flux_y) {
  for (int x = 0; x < width; ++x) {
    const float dx = around.dx(x, scharr);
    const float dy = around.dy(x, scharr);
    // For a gradient along x, p is 0.4995 and q is 0, so the flux keeps 0.001 of dx but all of dy.
    flux_x[x] = (mean_conductance - p[x]) * dx - q[x] * dy;
    flux_y[x] = (mean_conductance + p[x]) * dy - q[x] * dx;
  }
  // Beyond an edge the flux through it is reversed, so nothing leaves the image.
  flux_x[-1] = -flux_x[0];
  flux_x[width] = -flux_x[width - 1];
  // The flux along the edge is mirrored without a change of sign. These writes need a margin of
  // one sample on both sides of each flux row.
  flux_y[-1] = flux_y[0];
  flux_y[width] = flux_y[width - 1];
}

QUORLE_VECTORISED void step_row(const float* row, Neighbourhood flux_x, Neighbourhood flux_y,
                                float dt, int width, float* __restrict out) {
  for (int x = 0; x < width; ++x) {
    out[x] = row[x] + dt * (flux_x.dx(x, scharr) + flux_y.dy(x, scharr));
  }
}

// The step of all three channels at once, written straight into the interleaved pixels.
QUORLE_VECTORISED void step_colour_row(std::array<const float*, 3> rows,
                                       std::array<Neighbourhood, 3> flux_x,
                                       std::array<Neighbourhood, 3> flux_y, float dt, int width,
                                       float* __restrict out) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) {
      out[3 * x + c] = rows[c][x] + dt * (flux_x[c].dx(x, scharr) + flux_y[c].dy(x, scharr));
    }
  }
}

// The rows just above and below a strip, put aside before the neighbouring strips overwrite them.
cv::Mat halo_of(const cv::Mat& pixels, cv::Range rows) {
  // Rows 0 and 1 hold what lies above the strip, rows 2 and 3 what lies below. At the top of the
  // image they are rows 1 and 0, by mirroring.
  cv::Mat saved(2 * halo, pixels.cols, pixels.type());
  for (int i = 0; i < halo; ++i) {
    pixels.row(mirrored(rows.start - halo + i, pixels.rows)).copyTo(saved.row(i));
    pixels.row(mirrored(rows.end + i, pixels.rows)).copyTo(saved.row(halo + i));
  }
  return saved;
}

// One explicit step over a strip, in place: a row is written after the last look at its old values.
class StripDiffuser {
 public:
  // Keeps references only, so the pixels and the tensor must outlive it.
  StripDiffuser(cv::Mat& pixels, const StructureTensor& tensor, float dt)
      : pixels_(pixels), tensor_(tensor), dt_(dt) {}

  void run(cv::Range rows, const cv::Mat& saved) {
    // Loading runs two rows ahead of writing: row 10 is written at y = 12, once the fluxes of rows
    // 9 to 11 exist. Later fluxes need samples from row 11 on, so the overwritten row is not
    // missed.
    for (int y = rows.start - halo; y < rows.end + halo; ++y) {
      samples_.load(y, y < rows.start ? saved.ptr<float>(y - rows.start + halo)
                       : y < rows.end ? pixels_.ptr<float>(y)
                                      : saved.ptr<float>(y - rows.end + halo));
      if (y >= rows.start) find_flux(y - 1);
      if (y >= rows.start + halo) write_row(y - halo);
    }
  }

 private:
  void find_flux(int y) {
    // The row just outside the image borrows the tensor of the edge row, while its samples come
    // from the mirrored halo.
    const int inside = mirrored(y, pixels_.rows);
    float* p = scratch_.row(1, 0);
    float* q = scratch_.row(1, 1);
    read_tensor(tensor_.difference, inside, p);
    read_tensor(tensor_.mixed, inside, q);
    // A mirror turns the slanted directions round.
    if (y != inside) std::transform(q, q + width_, q, std::negate());
    normalise(width_, p, q);
    for (int c = 0; c < channels_; ++c) {
      flux_row(samples_.around(y, c), p, q, width_, flux_x_.row(y, c), flux_y_.row(y, c));
    }
  }

  void read_tensor(const cv::Mat& plane, int y, float* out) {
    // Copied even at full size, because the caller negates and scales the values in place.
    if (tensor_.cell == 1) {
      std::copy_n(plane.ptr<float>(y), width_, out);
    } else {
      interpolate_cells(plane, y, scratch_.row(1, 2), out);
    }
  }

  void write_row(int y) {
    auto* out = pixels_.ptr<float>(y);
    if (channels_ == 1) {
      step_row(samples_.row(y, 0), flux_x_.around(y, 0), flux_y_.around(y, 0), dt_, width_, out);
      return;
    }
    const auto planes = [&](auto of) { return std::array{of(0), of(1), of(2)}; };
    step_colour_row(planes([&](int c) -> const float* { return samples_.row(y, c); }),
                    planes([&](int c) { return flux_x_.around(y, c); }),
                    planes([&](int c) { return flux_y_.around(y, c); }), dt_, width_, out);
  }

  cv::Mat& pixels_;
  const StructureTensor& tensor_;
  float dt_;
  // The two sizes must be declared after `pixels_` and before the rings, since members are
  // initialised in this order.
  int width_ = pixels_.cols;
  int channels_ = pixels_.channels();
  RowRing samples_{width_, channels_};
  RowRing flux_x_{width_, channels_};
  RowRing flux_y_{width_, channels_};
  // Not used as a ring: its three channels at row 1 serve as p, q and the room for interpolation.
  RowRing scratch_{width_, 3};
};

void diffuse(const Call& call, Image source, Image destination, Diffusion diffusion) {
  call.check_finite({diffusion.rho, diffusion.sigma});
  if (call.finite("dt", diffusion.dt) > longest_time) {
    call.fail("dt must be at most a million, not ", diffusion.dt);
  }
  // Done before the test of the time, so a time of 0 or less still delivers a plain copy.
  call.write(destination, call.read(source));
  if (diffusion.dt <= 0) return;
  const int type = call.read(destination).type();
  if (type == CV_32FC1 || type == CV_32FC3) {
    diffuse_in_place(call.edit(destination), diffusion);
    return;
  }
  const cv::Mat original = call.read(destination);
  // Other types take a detour through float without alpha; depth and alpha are then put back from
  // `original`.
  cv::Mat floats = as_floats(without_alpha(original));
  diffuse_in_place(floats, diffusion);
  call.write(destination, with_alpha_of(with_depth(floats, original.depth()), original));
}

}  // namespace

void diffuse_in_place(cv::Mat& pixels, Diffusion diffusion) {
  // A time of 5 gives three steps of about 1.67. The time must be above 0, or the next line would
  // divide by zero steps.
  const int steps = cvCeil(diffusion.dt / longest_stable_step);
  const auto dt = static_cast<float>(diffusion.dt / steps);
  std::vector<cv::Mat> halos(pixels.rows / strip_rows + 1);
  for (int step = 0; step < steps; ++step) {
    // Found anew in each step from the pixels as they now stand, and before any strip changes
    // them.
    const StructureTensor tensor =
        structure_tensor(pixels, diffusion.sigma, diffusion.rho, TensorParts::direction);
    const auto save = [&](cv::Range rows) {
      halos[rows.start / strip_rows] = halo_of(pixels, rows);
    };
    const auto diffuse = [&](cv::Range rows) {
      StripDiffuser(pixels, tensor, dt).run(rows, halos[rows.start / strip_rows]);
    };
    // All halos must be saved before the first strip is diffused, or a strip would see its
    // neighbour's new rows. Both passes use the same `strip_rows`, so a strip finds its halo under
    // the same index.
    for_each_strip(pixels.rows, save, strip_rows);
    for_each_strip(pixels.rows, diffuse, strip_rows);
  }
}

void anisotropic_smooth(Image source, Image destination, Diffusion diffusion) {
  diffuse(Call("anisotropic_smooth"), source, destination, diffusion);
}

void anisotropic_smooth_new(Image source, Image destination, Diffusion diffusion,
                            MorphologyMix mix) {
  const Call call("anisotropic_smooth_new");
  const double intensity = call.clamped("intensity", mix.intensity, 0, 1);
  const double dilated_share = call.clamped("erodedilate", mix.erodedilate, 0, 1);
  call.finite("toolsize", mix.toolsize);
  diffuse(call, source, destination, diffusion);
  if (!mix.tool || intensity == 0 || mix.toolsize <= 0) return;

  const auto shaped_by = [&](auto morphology) {
    const Image scratch = clone_image(destination);
    morphology(destination, scratch, *mix.tool, mix.toolsize);
    cv::Mat pixels = call.read(scratch);
    del_image(scratch);
    return pixels;
  };
  // Both shapes are made from the smoothed image before it is overwritten below. A share of 0 or 1
  // needs just one of them, so the other stays empty.
  const cv::Mat eroded = dilated_share < 1 ? shaped_by(erosion) : cv::Mat();
  const cv::Mat dilated = dilated_share > 0 ? shaped_by(dilation) : cv::Mat();
  cv::Mat pixels = call.edit(destination);
  for_each_strip(pixels.rows, [&](cv::Range rows) {
    cv::Mat shaped;
    if (eroded.empty() || dilated.empty()) {
      shaped = (eroded.empty() ? dilated : eroded).rowRange(rows);
    } else {
      cv::addWeighted(eroded.rowRange(rows), 1 - dilated_share, dilated.rowRange(rows),
                      dilated_share, 0, shaped);
    }
    cv::Mat strip = pixels.rowRange(rows);
    // With intensity 0.5 and a dilated share of 0.25, a pixel becomes 0.5 smoothed, 0.375 eroded
    // and 0.125 dilated.
    cv::addWeighted(strip, 1 - intensity, shaped, intensity, 0, strip);
  });
}

}  // namespace quorle::host
