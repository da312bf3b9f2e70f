// How well `inpaint` fills a hole, judged as a user would: holes are cut where the truth is known,
// filled by ours and, for comparison, by OpenCV's smooth fill (Telea's fast marching), and each
// filling is held against the truth under the hole.
//
//   quorle_inpaint_measure [--save DIR] [--longest N] [PHOTO...]
//
// Texture is the spread (standard deviation) of the grey picture's gradient strengths where they
// read the hole, the filling's against the truth's: 1 is right, a smooth fill comes out well below
// it, and a seam or a stray copied feature above it. The drawn pictures are measured first, then
// each photo, reduced to N pixels on its longer side (1600 unless told) so that the holes, whose
// sizes are fixed, stay a part of it. --save writes, for each hole, the truth and both fillings
// around it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "cli/files/picture_file.h"
#include "drawn_pictures.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/retouch/inpaint.h"
#include "opencv_host/session.h"

namespace {

using namespace quorle;
namespace fs = std::filesystem;

// What the `inpaint` effect asks of the primitive, and what the smooth fill is given too.
constexpr int radius = 5;
// Every hole but the large region lies within this distance of the place it is cut at.
constexpr int reach = 84;
// Gradient strengths, in levels a pixel, that are too small to tell apart: they keep the ratio of
// two spreads steady where the truth is almost flat.
constexpr double least_spread = 0.5;
// How far below the smooth fill's PSNR ours may come.
constexpr double psnr_allowance = 2;
// The PSNR of a filling that is the truth, where neither can come nearer than the other.
constexpr double exact_psnr = 99;

struct Options {
  fs::path save;
  int longest = 1600;
  std::vector<fs::path> photos;
};

Options read_options(const std::vector<std::string>& words) {
  Options options;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const auto value = [&]() -> const std::string& {
      if (++i == words.size()) throw std::invalid_argument(word + " needs a value");
      return words[i];
    };
    if (word == "--save") {
      options.save = value();
    } else if (word == "--longest") {
      options.longest = std::stoi(value());
    } else if (word.starts_with("-")) {
      throw std::invalid_argument("unknown option " + word);
    } else {
      options.photos.emplace_back(word);
    }
  }
  return options;
}

struct Hole {
  std::string shape;
  std::string place;
  cv::Mat1b mask;
};

// A curve across the place, of one sine wave's height `sway`, as a brush would draw it.
std::vector<cv::Point> brush_path(cv::Point place, int length, int sway, double waves) {
  std::vector<cv::Point> path;
  constexpr int steps = 32;
  for (int step = 0; step <= steps; ++step) {
    const double t = static_cast<double>(step) / steps;
    path.emplace_back(place.x + cvRound(length * (t - 0.5)),
                      place.y + cvRound(sway * std::sin(2 * CV_PI * waves * t)));
  }
  return path;
}

std::vector<Hole> holes_at(cv::Size size, cv::Point place, const std::string& name) {
  const auto blank = [size] { return cv::Mat1b(size, uchar{0}); };
  const auto stroke = [&](const std::vector<cv::Point>& path, int width) {
    cv::Mat1b mask = blank();
    cv::polylines(mask, path, false, 255, width, cv::LINE_8);
    return mask;
  };
  std::vector<Hole> holes;
  const auto add = [&](const std::string& shape, const cv::Mat1b& mask) {
    holes.push_back({shape, name, mask});
  };
  cv::Mat1b square = blank();
  cv::rectangle(square, cv::Rect(place - cv::Point(32, 32), cv::Size(64, 64)), 255, cv::FILLED);
  add("square 64", square);
  cv::Mat1b ellipse = blank();
  cv::ellipse(ellipse, place, {50, 30}, 0, 0, 360, 255, cv::FILLED);
  add("ellipse 100x60", ellipse);
  add("stroke 12", stroke(brush_path(place, 140, 28, 1), 12));
  add("stroke 4", stroke(brush_path(place, 140, -24, 0.75), 4));
  add("scratch 3", stroke({place + cv::Point(-80, -22), place + cv::Point(80, 22)}, 3));
  cv::Mat1b pixel = blank();
  pixel(place) = 255;
  add("one pixel", pixel);
  // Dust: one pixel alone says little, as either fill may hit or miss it by luck; 64 of them, on a
  // lattice 16 pixels apart shaken by up to 5, say how each fill does on single pixels.
  cv::Mat1b specks = blank();
  cv::RNG shaker(0x5bec5U);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const cv::Point shake(shaker.uniform(-5, 6), shaker.uniform(-5, 6));
      specks(place + cv::Point(16 * column - 56, 16 * row - 56) + shake) = 255;
    }
  }
  add("specks 64", specks);
  return holes;
}

// The grey picture's Sobel gradient strength, in levels a pixel.
cv::Mat1f gradient_strength(const cv::Mat3b& picture) {
  cv::Mat grey;
  cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
  cv::Mat1f dx;
  cv::Mat1f dy;
  cv::Sobel(grey, dx, CV_32F, 1, 0, 3, 1.0 / 8);
  cv::Sobel(grey, dy, CV_32F, 0, 1, 3, 1.0 / 8);
  cv::Mat1f strength;
  cv::magnitude(dx, dy, strength);
  return strength;
}

// The centre of the most textured part of the picture that leaves room for the holes, away from
// the centre where they are cut anyway, if the picture has room for that.
cv::Point most_textured_place(const cv::Mat3b& picture) {
  const cv::Point centre(picture.cols / 2, picture.rows / 2);
  const cv::Rect room(reach, reach, picture.cols - 2 * reach, picture.rows - 2 * reach);
  if (room.width <= 0 || room.height <= 0) return centre;
  cv::Mat1f texture;
  cv::boxFilter(gradient_strength(picture), texture, CV_32F, {96, 96});
  cv::Point best = centre;
  float most = -1;
  for (const bool apart : {true, false}) {
    for (int y = room.y; y < room.br().y; ++y) {
      for (int x = room.x; x < room.br().x; ++x) {
        if (apart && cv::norm(cv::Point(x, y) - centre) < 1.5 * reach) continue;
        if (texture(y, x) > most) {
          most = texture(y, x);
          best = {x, y};
        }
      }
    }
    if (most >= 0) break;
  }
  return best;
}

std::vector<Hole> holes_in(const cv::Mat3b& picture) {
  const cv::Size size = picture.size();
  const cv::Point centre(size.width / 2, size.height / 2);
  std::vector<Hole> holes = holes_at(size, most_textured_place(picture), "textured");
  for (Hole& hole : holes_at(size, centre, "centre")) holes.push_back(std::move(hole));
  // An ellipse of a fifth of the picture: pi (s w / 2) (s h / 2) = w h / 5.
  const double scale = std::sqrt(0.8 / CV_PI) / 2;
  cv::Mat1b region(size, uchar{0});
  cv::ellipse(region, centre, cv::Size(cvRound(scale * size.width), cvRound(scale * size.height)),
              0, 0, 360, 255, cv::FILLED);
  holes.push_back({"central fifth", "centre", region});
  return holes;
}

struct Filling {
  cv::Mat3b picture;
  double milliseconds = 0;
};

template <typename Fill>
Filling timed(const Fill& fill) {
  const auto start = std::chrono::steady_clock::now();
  Filling filling{fill()};
  filling.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return filling;
}

// The pixels whose gradient reads any pixel of the hole: the hole and a ring of one pixel, which is
// where a seam at its rim shows.
struct Measured {
  cv::Rect box;
  cv::Mat1b area;
};

Measured measured_around(const cv::Mat1b& hole) {
  const cv::Rect box =
      (cv::boundingRect(hole) - cv::Point(2, 2) + cv::Size(4, 4)) & cv::Rect({}, hole.size());
  Measured measured{box, {}};
  cv::dilate(hole(box), measured.area, cv::Mat());
  return measured;
}

double spread(const cv::Mat3b& picture, const Measured& measured) {
  cv::Scalar mean;
  cv::Scalar deviation;
  cv::meanStdDev(gradient_strength(picture(measured.box)), mean, deviation, measured.area);
  return deviation[0];
}

double psnr(const cv::Mat3b& filled, const cv::Mat3b& truth, const cv::Mat1b& hole) {
  cv::Mat difference;
  cv::absdiff(filled, truth, difference);
  difference.convertTo(difference, CV_32F);
  const cv::Scalar squares = cv::mean(difference.mul(difference), hole);
  const double error = (squares[0] + squares[1] + squares[2]) / 3;
  return error == 0 ? exact_psnr : 10 * std::log10(255 * 255 / error);
}

struct Score {
  double texture = 0;  // the filling's spread against the truth's
  double psnr = 0;
  double milliseconds = 0;
};

// Ours against the smooth fill under one hole.
struct Verdict {
  bool nearer_texture = false;
  bool psnr_kept = false;
  bool both_exact = false;
};

Verdict judged(const Score& ours, const Score& smooth) {
  return {std::abs(std::log(ours.texture)) < std::abs(std::log(smooth.texture)),
          ours.psnr >= smooth.psnr - psnr_allowance,
          ours.psnr == exact_psnr && smooth.psnr == exact_psnr};
}

struct Tally {
  int holes = 0;
  int nearer_texture = 0;
  int psnr_kept = 0;
  int both_exact = 0;
  double ours_seconds = 0;
  double smooth_seconds = 0;

  void count(const Score& ours, const Score& smooth) {
    const Verdict verdict = judged(ours, smooth);
    ++holes;
    nearer_texture += verdict.nearer_texture ? 1 : 0;
    psnr_kept += verdict.psnr_kept ? 1 : 0;
    both_exact += verdict.both_exact ? 1 : 0;
    ours_seconds += ours.milliseconds / 1000;
    smooth_seconds += smooth.milliseconds / 1000;
  }
};

// For each shape of hole, in the order they are first cut, and for all holes.
struct Tallies {
  std::vector<std::pair<std::string, Tally>> by_shape;
  Tally all;

  void count(const std::string& shape, const Score& ours, const Score& smooth) {
    auto found = std::ranges::find(by_shape, shape, &std::pair<std::string, Tally>::first);
    if (found == by_shape.end()) found = by_shape.insert(found, {shape, {}});
    found->second.count(ours, smooth);
    all.count(ours, smooth);
  }
};

void print_heading() {
  std::printf("%-14s %-15s %-9s %6s | %-20s | %-19s | %-16s\n", "", "", "", "truth",
              "texture to truth's", "PSNR, dB", "ms");
  std::printf("%-14s %-15s %-9s %6s | %5s %6s %-7s | %5s %6s %-6s | %7s %8s\n", "picture", "hole",
              "place", "spread", "ours", "smooth", "nearer", "ours", "smooth", "within", "ours",
              "smooth");
}

// "exact" where both fillings are the truth, so that neither can be nearer.
const char* nearer_word(const Verdict& verdict) {
  if (verdict.both_exact) return "exact";
  return verdict.nearer_texture ? "yes" : "no";
}

void print_row(const std::string& picture, const Hole& hole, double truth_spread, const Score& ours,
               const Score& smooth) {
  const Verdict verdict = judged(ours, smooth);
  std::printf("%-14.14s %-15s %-9s %6.2f | %5.2f %6.2f %-7s | %5.1f %6.1f %-6s | %7.1f %8.1f\n",
              picture.c_str(), hole.shape.c_str(), hole.place.c_str(), truth_spread, ours.texture,
              smooth.texture, nearer_word(verdict), ours.psnr, smooth.psnr,
              verdict.psnr_kept ? "yes" : "no", ours.milliseconds, smooth.milliseconds);
}

// The truth and both fillings around the hole, with a margin, as PNG files, and the three side by
// side, in that order.
void save(const fs::path& folder, const std::string& stem, const Hole& hole,
          const std::vector<std::pair<std::string, const cv::Mat3b*>>& pictures) {
  const cv::Rect box = cv::boundingRect(hole.mask);
  const int margin = std::max(32, std::max(box.width, box.height) / 4);
  const cv::Rect around = (box - cv::Point(margin, margin) + cv::Size(2 * margin, 2 * margin)) &
                          cv::Rect({}, hole.mask.size());
  std::vector<cv::Mat> side_by_side;
  for (const auto& [kind, picture] : pictures) {
    cli::write_picture(folder / (stem + "-" + kind + ".png"), (*picture)(around));
    if (!side_by_side.empty())
      side_by_side.emplace_back(around.height, 4, CV_8UC3, cv::Scalar::all(255));
    side_by_side.push_back((*picture)(around));
  }
  cv::Mat joined;
  cv::hconcat(side_by_side, joined);
  cli::write_picture(folder / (stem + "-side.png"), joined);
}

std::string file_stem(const std::string& picture, const Hole& hole) {
  std::string stem = picture + "-" + hole.shape + "-" + hole.place;
  for (char& letter : stem) {
    if (letter == ' ' || letter == '.') letter = '_';
  }
  return stem;
}

void measure(const std::string& name, const cv::Mat3b& truth, const Options& options,
             Tallies& tallies) {
  for (const Hole& hole : holes_in(truth)) {
    // Neither fill may see what was under the hole: it is cut to the mean of the rest.
    cv::Mat3b cut = truth.clone();
    cut.setTo(cv::mean(truth, ~hole.mask), hole.mask);
    const Filling ours = timed([&] { return cv::Mat3b(host::inpainted(cut, hole.mask, radius)); });
    const Filling smooth = timed([&] {
      cv::Mat filled;
      cv::inpaint(cut, hole.mask, filled, radius, cv::INPAINT_TELEA);
      return cv::Mat3b(filled);
    });
    const Measured measured = measured_around(hole.mask);
    const double truth_spread = spread(truth, measured);
    const auto score = [&](const Filling& filling) {
      return Score{
          (spread(filling.picture, measured) + least_spread) / (truth_spread + least_spread),
          psnr(filling.picture, truth, hole.mask), filling.milliseconds};
    };
    const Score our_score = score(ours);
    const Score smooth_score = score(smooth);
    print_row(name, hole, truth_spread, our_score, smooth_score);
    tallies.count(hole.shape, our_score, smooth_score);
    if (!options.save.empty()) {
      save(options.save, file_stem(name, hole), hole,
           {{"truth", &truth}, {"ours", &ours.picture}, {"smooth", &smooth.picture}});
    }
  }
}

cv::Mat3b read_photo(const fs::path& file, int longest) {
  cv::Mat photo = host::as_colour(cli::read_picture(file));
  const double scale = static_cast<double>(longest) / std::max(photo.cols, photo.rows);
  if (longest > 0 && scale < 1) cv::resize(photo, photo, {}, scale, scale, cv::INTER_AREA);
  return photo;
}

void print_summary(const Tallies& tallies) {
  std::printf("\n%-16s %22s %14s %18s %22s\n", "hole", "ours nearer on texture", "both exact",
              "PSNR within 2 dB", "seconds: ours, smooth");
  for (const auto& [shape, tally] : tallies.by_shape) {
    std::printf("%-16s %15d of %-3d %14d %11d of %-3d %14.2f %7.2f\n", shape.c_str(),
                tally.nearer_texture, tally.holes, tally.both_exact, tally.psnr_kept, tally.holes,
                tally.ours_seconds, tally.smooth_seconds);
  }
  const Tally& all = tallies.all;
  std::printf(
      "\nOurs is nearer the truth's texture than the smooth fill in %d of %d holes (both are the "
      "truth in %d more), and keeps its PSNR within %g dB of the smooth fill's in %d; ours took "
      "%.1f s in all, the smooth fill %.1f s.\n",
      all.nearer_texture, all.holes, all.both_exact, psnr_allowance, all.psnr_kept,
      all.ours_seconds, all.smooth_seconds);
}

}  // namespace

int main(int argc, char** argv) try {
  const Options options = read_options({argv + 1, argv + argc});
  if (!options.save.empty()) fs::create_directories(options.save);
  const opencv_host::Session session{opencv_host::Application()};
  Tallies tallies;
  print_heading();
  for (const bench::NamedPicture& picture : bench::drawn_pictures({800, 600}))
    measure(picture.name, picture.pixels, options, tallies);
  for (const fs::path& file : options.photos)
    measure(file.filename().string(), read_photo(file, options.longest), options, tallies);
  print_summary(tallies);
  return 0;
} catch (const std::exception& failure) {
  std::cerr << "quorle_inpaint_measure: " << failure.what() << '\n';
  return 1;
}
