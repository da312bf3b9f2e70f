/*
 * Measures how thick the border of a frame is, from six pieces that come in threes, one three for
 * each of two opposite sides. Both entry points go through `slimmest_reach`, which reads the
 * pieces, has `reaches` measure each from its outer side, and keeps the smallest answer.
 */
#include "host/frame_border.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

constexpr int least_opaque_alpha = 128;

enum class Across { columns, rows };

// For each line that runs inwards through the piece, where its first opaque stretch ends; sorted.
std::vector<int> reaches(const cv::Mat& piece, Across across, bool from_far_side) {
  cv::Mat alpha;
  cv::extractChannel(with_channels(as_bytes(piece), 4), alpha, 3);
  // Transposing and flipping make each inward line a row read from the left, so one scan serves
  // all four sides.
  if (across == Across::rows) alpha = alpha.t();
  if (from_far_side) cv::flip(alpha, alpha, 1);

  const auto opaque = [](uchar level) { return level >= least_opaque_alpha; };
  std::vector<int> found;
  for (int y = 0; y < alpha.rows; ++y) {
    const uchar* begin = alpha.ptr(y);
    const uchar* end = begin + alpha.cols;
    const uchar* first = std::find_if(begin, end, opaque);
    // Alphas 0, 0, 255, 255, 0 give 4, since the clear gap before the stretch counts too; a line
    // without an opaque pixel gives 0.
    found.push_back(first == end ? 0
                                 : static_cast<int>(std::find_if_not(first, end, opaque) - begin));
  }
  std::ranges::sort(found);
  return found;
}

double slimmest_reach(const Call& call, const OppositeSides& pieces, Across across) {
  int slimmest = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::vector<int> found = reaches(call.read(pieces[i]), across, i >= 3);
    const bool edge = i % 3 == 1;
    // The middle piece answers with its median line, so a few odd lines do not matter, and its 0
    // counts. The others answer with their longest, and are passed over if wholly clear.
    const int reach = edge ? found[found.size() / 2] : found.back();
    if (edge || reach > 0) slimmest = std::min(slimmest, reach);
  }
  return slimmest;
}

}  // namespace

double get_first_alpha_h(const OppositeSides& left_and_right) {
  return slimmest_reach(Call("get_first_alpha_h"), left_and_right, Across::columns);
}

double get_first_alpha_v(const OppositeSides& top_and_bottom) {
  return slimmest_reach(Call("get_first_alpha_v"), top_and_bottom, Across::rows);
}

}  // namespace quorle::host
