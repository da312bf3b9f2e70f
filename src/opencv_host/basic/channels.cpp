// Arithmetic on a single channel.
#include <cmath>

#include "host/arithmetic.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

// Has to run on the matrix as it is after any widening, because the valid range depends on its
// channel count.
void check_channel(const Call& call, const cv::Mat& pixels, int channel) {
  if (channel < 0 || channel >= pixels.channels()) {
    call.fail("an image of ", pixels.channels(), " channels has no channel ", channel);
  }
}

// Starts at the wanted channel and steps a whole pixel at a time, so the neighbouring channels
// keep their values. Sample must match the depth of the matrix.
template <typename Sample, typename Change>
void change_samples(cv::Mat& pixels, int channel, const Change& change) {
  const int stride = pixels.channels();
  for_each_row(pixels.rows, [&](int y) {
    Sample* sample = pixels.ptr<Sample>(y) + channel;
    for (int x = 0, width = pixels.cols; x < width; ++x, sample += stride) {
      *sample = to_sample<Sample>(change(static_cast<float>(*sample), x, y));
    }
  });
}

// Writes the source with change(sample, x, y) in one channel.
template <typename Change>
void change_channel(const Call& call, Image source, int channel, Image destination,
                    const Change& change) {
  // Copying the whole source first carries the other channels over; the change then happens in
  // place. This also lets callers pass one image as both source and destination.
  call.write(destination, call.read(source));
  // Channels 1 and 2 exist only in colour, so they ask for three channels, while channel 0 can
  // stay grey. Channel 3 asks for no widening: on an image without alpha the check below fails.
  cv::Mat& pixels = call.edit(destination, channel == 1 || channel == 2 ? 3 : 1);
  check_channel(call, pixels, channel);
  if (pixels.depth() == CV_8U) {
    change_samples<uchar>(pixels, channel, change);
  } else {
    change_samples<float>(pixels, channel, change);
  }
}

float operand(const Call& call, double value) {
  return static_cast<float>(call.clamped("the number", value, -1e6, 1e6));
}

void multiply_channel(const Call& call, Image source, int channel, Image weight,
                      Image destination) {
  // One float weight per pixel, used as it is: a weight of 2 doubles the sample, and nothing here
  // divides by 255. The size check comes before the destination is written.
  const cv::Mat weights = as_floats(with_channels(call.read(weight), 1));
  call.check_same_size(call.read(source), weights);
  change_channel(call, source, channel, destination,
                 [&](float sample, int x, int y) { return sample * weights.at<float>(y, x); });
}

void copy_channel(const Call& call, Image source, int from, Image destination, int to) {
  cv::Mat input = call.read(source);
  // A grey source stands for equal colour channels, so a request for channel 2 reads channel 0.
  // Alpha is not replaced, and fails the check.
  if (input.channels() == 1 && from < alpha_channel) from = 0;
  check_channel(call, input, from);
  cv::Mat& output = call.edit(destination, to == 1 || to == 2 ? 3 : 1);
  check_channel(call, output, to);
  call.check_same_size(input, output);
  // cv::mixChannels requires the same depth on both sides.
  input = with_depth(input, output.depth());
  for_each_strip(output.rows, [&](cv::Range rows) {
    // The strip is a header on the output's own rows, so mixChannels fills channel `to` in place
    // and leaves the others alone.
    cv::Mat strip = output.rowRange(rows);
    cv::mixChannels(input.rowRange(rows), strip, {from, to});
  });
}

}  // namespace

void add_f_channel(Image source, int channel, double value, Image destination) {
  const Call call("add_f_channel");
  call.check_offered(Optional::add_f_channel);
  constexpr int full_turn = 180;
  // fmod keeps the sign, giving -179 to 179; adding 180 makes it 1 to 359, so the later remainder
  // is never negative. For -30 the turn is 150, and a hue of 10 becomes 160 % 180 = 160.
  const int turn =
      static_cast<int>(std::fmod(std::round(call.finite("the number", value)), full_turn)) +
      full_turn;
  change_channel(call, source, channel, destination, [=](float hue, int, int) {
    return static_cast<float>((cv::saturate_cast<uchar>(hue) + turn) % full_turn);
  });
}

void multiply_f_channel(Image source, int channel, double factor, Image destination) {
  const Call call("multiply_f_channel");
  change_channel(call, source, channel, destination,
                 [by = operand(call, factor)](float sample, int, int) { return sample * by; });
}

void multiply_channel_char(Image source, int channel, Image weight, Image destination) {
  multiply_channel(Call("multiply_channel_char"), source, channel, weight, destination);
}

void multiply_channel_float(Image source, int channel, Image weight, Image destination) {
  multiply_channel(Call("multiply_channel_float"), source, channel, weight, destination);
}

void fill_channel(Image image, int channel, double value) {
  const Call call("fill_channel");
  change_channel(call, image, channel, image,
                 [level = operand(call, value)](float, int, int) { return level; });
}

void fill_channel_gradient(Image image, int channel, double top, double bottom) {
  const Call call("fill_channel_gradient");
  const float first = operand(call, top);
  // Dividing by rows - 1 makes the last row reach bottom: five rows from 0 to 100 step by 25. The
  // floor of 1 avoids dividing by zero for a single row, which gets top.
  const float step =
      (operand(call, bottom) - first) / static_cast<float>(std::max(call.read(image).rows - 1, 1));
  change_channel(call, image, channel, image,
                 [=](float, int, int y) { return first + step * static_cast<float>(y); });
}

// Takes the destination first, unlike copy_channel_char; both reorder their arguments for
// copy_channel, so a swapped pair of images or channels would still compile.
void setTo_channel(Image destination, Image source, int destination_channel, int source_channel) {
  copy_channel(Call("setTo_channel"), source, source_channel, destination, destination_channel);
}

void copy_channel_char(Image source, Image destination, int source_channel,
                       int destination_channel) {
  copy_channel(Call("copy_channel_char"), source, source_channel, destination, destination_channel);
}

}  // namespace quorle::host
