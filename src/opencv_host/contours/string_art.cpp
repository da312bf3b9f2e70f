// Threads between pins. Each thread is the best of some candidates: the one that runs through most
// of the tone that earlier threads have not yet supplied.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "host/contours.h"
#include "opencv_host/contours/contour_sheet.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// In units.
constexpr float shortest_contour = 24;
constexpr float longest_thread = 130;
constexpr float tone_cell = 4;

constexpr int candidates = 14;
constexpr double most_threads_per_pin = 100;
// Bounds the work on a picture that is all contours.
constexpr std::size_t most_threads = 100000;

struct Thread {
  cv::Point2f from;
  cv::Point2f to;
};

// How many more threads each place asks for; below 0 where it should stay bare.
class WantedTone {
 public:
  explicit WantedTone(const ContourSheet& sheet)
      : cell_(tone_cell * sheet.scale()),
        wanted_(cvFloor(static_cast<float>(sheet.size().height) / cell_) + 1,
                cvFloor(static_cast<float>(sheet.size().width) / cell_) + 1) {
    const float side = sheet.pen_is_dark() ? -1 : 1;
    const float span = std::max(sheet.pen_is_dark() ? sheet.level() : 255 - sheet.level(), 20.0F);
    wanted_.forEach([&](float& wanted, const int* at) {
      const cv::Point2f centre = (cv::Point2f(cv::Point(at[1], at[0])) + half) * cell_;
      const float depth = side * (sheet.tone_at(centre) - sheet.level()) / span;
      wanted = depth > 0 ? 0.8F + 6 * std::min(1.3F * depth, 1.0F) : -2 + 24 * depth;
    });
  }

  bool wants(cv::Point2f at) const { return wanted_(cell_of(at)) > 0; }

  // Appends the cells that the thread runs through, as indices into the tone.
  void add_cells(Thread thread, std::vector<int>& cells) const {
    walk(thread, [&](cv::Point cell) { cells.push_back((cell.y * wanted_.cols) + cell.x); });
  }

  // Long threads are worth somewhat more than short ones through the same tone.
  float worth(std::span<const int> cells) const {
    const float* wanted = wanted_[0];
    float sum = 0;
    for (const int cell : cells) sum += wanted[cell];
    return sum / std::sqrt(static_cast<float>(cells.size()));
  }

  void supply(Thread thread) {
    walk(thread, [&](cv::Point cell) { wanted_(cell) -= 1; });
  }

 private:
  inline static const cv::Point2f half{0.5F, 0.5F};

  cv::Point cell_of(cv::Point2f at) const { return {cvFloor(at.x / cell_), cvFloor(at.y / cell_)}; }

  template <typename Visit>
  int walk(Thread thread, const Visit& visit) const {
    const int cells = cvFloor(length_of(thread.to - thread.from) / cell_) + 1;
    const cv::Point2f step = (thread.to - thread.from) / cells;
    for (int i = 0; i < cells; ++i) {
      visit(cell_of(thread.from + step * (static_cast<float>(i) + 0.5F)));
    }
    return cells;
  }

  float cell_;
  cv::Mat1f wanted_;
};

struct Board {
  Path pins;
  std::vector<Thread> outline;  // from each pin to the next on its contour
};

Board set_pins(const ContourSheet& sheet, const WantedTone& tone, float pitch, float stray) {
  Board board;
  Spacing spacing(sheet.size(), 0.7F * pitch);
  for (const Path& contour : sheet.contours(sheet.level(), shortest_contour * sheet.scale())) {
    const std::size_t first = board.pins.size();
    for (cv::Point2f pin : evenly_spaced(contour, pitch)) {
      pin += cv::Point2f(signed_noise(0, 0, key_of(pin)), signed_noise(1, 0, key_of(pin))) * stray;
      if (!spacing.claim(pin)) continue;
      if (board.pins.size() > first && length_of(pin - board.pins.back()) < 2.5F * pitch) {
        board.outline.push_back({board.pins.back(), pin});
      }
      board.pins.push_back(pin);
    }
  }
  // Threads need something to hold on to where their area meets the edge, and inside a wide area.
  const auto add_where_wanted = [&](cv::Point2f pin) {
    if (tone.wants(pin) && spacing.claim(pin)) board.pins.push_back(pin);
  };
  const cv::Point2f last = cv::Point(sheet.size().width - 1, sheet.size().height - 1);
  const Path edge{{0, 0}, {last.x, 0}, last, {0, last.y}, {0, 0}};
  for (const cv::Point2f pin : evenly_spaced(edge, 1.5F * pitch)) {
    add_where_wanted({std::clamp(pin.x, 0.0F, last.x), std::clamp(pin.y, 0.0F, last.y)});
  }
  const float apart = 0.24F * longest_thread * sheet.scale();
  for (int row = 0; static_cast<float>(row + 1) * apart < last.y; ++row) {
    for (int column = 0; static_cast<float>(column + 1) * apart < last.x; ++column) {
      const cv::Point2f within(unit_noise(column, row, 1), unit_noise(column, row, 2));
      add_where_wanted((cv::Point2f(cv::Point(column, row)) + within) * apart);
    }
  }
  return board;
}

// For each pin, as many others within reach as it will try, picked by chance.
std::vector<Path> partners_of(Path pins, float reach, int count) {
  const Path in_order = pins;
  std::ranges::stable_sort(pins, {}, &cv::Point2f::y);
  std::vector<Path> partners(pins.size());
  for_each_index(static_cast<int>(pins.size()), [&](int i) {
    const cv::Point2f pin = in_order[i];
    const auto first = std::ranges::lower_bound(pins, pin.y - reach, {}, &cv::Point2f::y);
    const auto end = std::ranges::upper_bound(pins, pin.y + reach, {}, &cv::Point2f::y);
    Path near;
    std::copy_if(first, end, std::back_inserter(near),
                 [&](cv::Point2f other) { return other != pin && length_of(other - pin) < reach; });
    for (int pick = 0; pick < count && !near.empty(); ++pick) {
      cv::Point2f& picked = near[key_of(pin, pick) % near.size()];
      partners[i].push_back(picked);
      picked = near.back();
      near.pop_back();
    }
  });
  return partners;
}

// The cells that a pin's candidates for one round run through, one list after another.
struct Candidates {
  std::vector<int> cells;
  std::vector<int> ends;  // where each candidate's cells end
};

std::vector<Thread> wind_threads(const Board& board, WantedTone tone, float reach, int rounds) {
  rounds = std::min(rounds, static_cast<int>(most_threads / (board.pins.size() + 1)) + 1);
  std::vector<Thread> threads;
  // A pin that has twice found nothing worth a thread is done.
  std::vector<int> misses(board.pins.size());
  const std::vector<Path> partners = partners_of(board.pins, reach, rounds * candidates);
  // Where a thread runs depends only on its pins, so that is found for all pins of a round at
  // once; only what it is worth waits for the threads wound before it.
  std::vector<Candidates> candidates_of(board.pins.size());
  for (int round = 0; round < rounds; ++round) {
    for_each_index(static_cast<int>(board.pins.size()), [&](int i) {
      Candidates& listed = candidates_of[i];
      listed.cells.clear();
      listed.ends.clear();
      if (misses[i] == 2) return;
      for (std::size_t k = round; k < partners[i].size(); k += rounds) {
        tone.add_cells({board.pins[i], partners[i][k]}, listed.cells);
        listed.ends.push_back(static_cast<int>(listed.cells.size()));
      }
    });
    for (std::size_t i = 0; i < board.pins.size(); ++i) {
      if (misses[i] == 2) continue;
      const std::span<const int> cells = candidates_of[i].cells;
      Thread best;
      float best_worth = 0;
      int start = 0;
      for (std::size_t k = round, n = 0; k < partners[i].size(); k += rounds, ++n) {
        const int end = candidates_of[i].ends[n];
        const float worth = tone.worth(cells.subspan(start, end - start));
        start = end;
        if (worth <= best_worth) continue;
        best = {board.pins[i], partners[i][k]};
        best_worth = worth;
      }
      if (best_worth <= 0) {
        ++misses[i];
        continue;
      }
      tone.supply(best);
      threads.push_back(best);
    }
  }
  threads.insert(threads.end(), board.outline.begin(), board.outline.end());
  return threads;
}

// What a plan of threads is made from.
struct PlanKey {
  std::uint64_t sheet;
  float pitch;
  float stray;
  float reach;
  int rounds;

  bool operator==(const PlanKey&) const = default;
};

struct Plan {
  Board board;
  std::vector<Thread> wound;
};

// A glow is drawn with thicker threads from the very plan of the threads it lights, so the last
// plan is kept for the next call.
std::shared_ptr<const Plan> plan_for(const PlanKey& key, const std::function<Plan()>& make) {
  static std::mutex mutex;
  static PlanKey last_key;
  static std::shared_ptr<const Plan> last;
  {
    const std::scoped_lock lock(mutex);
    if (last && last_key == key) return last;
  }
  auto plan = std::make_shared<const Plan>(make());
  const std::scoped_lock lock(mutex);
  last_key = key;
  last = plan;
  return plan;
}

}  // namespace

void draw_contours_string(Image source, Image destination, Image pin, ContourPen pen,
                          Threads threads) {
  const Call call("draw_contours_string");
  const ContourSheet sheet(call, source, pen);
  const Sprite sprite(call.read(pin));
  const cv::Size2f pin_size = sheet.sprite_size(sprite);
  const int rounds = cvFloor(call.clamped("iters", threads.iters, 1, most_threads_per_pin));
  const auto gap = static_cast<float>(call.clamped("the gap", threads.gap, 0, 1e3));
  const auto stray = static_cast<float>(call.clamped("the noise", threads.noise, 0, 400) / 4);
  const float pin_width = std::sqrt(pin_size.area() * sprite.coverage());
  // However large the pins are, they leave room for the threads to show.
  const float pitch = std::hypot(1.7F * pin_width + gap * sheet.scale(), 5 * sheet.scale());

  const float reach = std::max(longest_thread * sheet.scale(), 3 * pitch);
  const auto plan = plan_for({sheet.fingerprint(), pitch, stray, reach, rounds}, [&] {
    const WantedTone tone(sheet);
    Board board = set_pins(sheet, tone, pitch, stray * sheet.scale());
    std::vector<Thread> wound = wind_threads(board, tone, reach, rounds);
    return Plan{std::move(board), std::move(wound)};
  });
  const auto& [board, wound] = *plan;

  cv::Mat& canvas = canvas_of(call, destination);
  // In units, like the number of threads, so that they add up to the same tone at any size.
  const float width = 0.85F * sheet.thickness() * sheet.scale();
  draw_in_order(canvas, wound.size(), [&](std::size_t i, Marks& marks) {
    const auto [from, to] = wound[i];
    if (sheet.pen_takes_photo_colour()) {
      return sheet.add_line(marks, evenly_spaced(Path{from, to}, 2 * sheet.scale()), width, 0);
    }
    // Neighbouring threads come off one spool, and each catches the light in its own way.
    const cv::Point2f middle = (from + to) / 2;
    const cv::Vec3f colour = sheet.colour_at(middle, key_of(from / (0.7F * reach)));
    const float sheen = 0.9F + 0.15F * signed_noise(0, 0, key_of(middle));
    marks.line(from, to, width, {colour * sheen, 0.9F});
  });
  draw_in_order(canvas, board.pins.size(), [&](std::size_t i, Marks& marks) {
    marks.stamp(sprite, {board.pins[i], pin_size});
  });
}

}  // namespace quorle::host
