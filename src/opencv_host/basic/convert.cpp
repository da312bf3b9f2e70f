/*
 * Converts an image's sample depth, channel count or colour space and writes the outcome to a
 * destination. The public functions read the source through a Call that carries their own name and
 * write only once the conversion is done. The depth and channel conversions share two small
 * helpers, which differ between callers only in the target form.
 */
#include "host/convert.h"

#include <opencv2/imgproc.hpp>

#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"

namespace quorle::host {
namespace {

// The scale is checked for being finite before any pixel is converted.
void convert_depth(const Call& call, Image source, Image destination, int depth, double scale) {
  call.write(destination, with_depth(call.read(source), depth, call.finite("scale", scale)));
}

void convert_channels(const Call& call, Image source, Image destination, int channels) {
  call.write(destination, with_channels(call.read(source), channels));
}

}  // namespace

void convert_to_float(Image source, Image destination, double scale) {
  convert_depth(Call("convert_to_float"), source, destination, CV_32F, scale);
}

void convert_to_char(Image source, Image destination, double scale) {
  convert_depth(Call("convert_to_char"), source, destination, CV_8U, scale);
}

void convert_rgb_to_bw(Image source, Image destination) {
  convert_channels(Call("convert_rgb_to_bw"), source, destination, 1);
}

void convert_bw_to_rgb(Image source, Image destination) {
  convert_channels(Call("convert_bw_to_rgb"), source, destination, 3);
}

void convert_rgb_to_rgba(Image source, Image destination) {
  convert_channels(Call("convert_rgb_to_rgba"), source, destination, 4);
}

void convert_rgba_to_rgb(Image source, Image destination) {
  convert_channels(Call("convert_rgba_to_rgb"), source, destination, 3);
}

// Going down to one channel and back to three leaves a grey picture in colour form, with three
// channels.
void togray(Image source, Image destination) {
  const Call call("togray");
  call.write(destination, with_channels(with_channels(call.read(source), 1), 3));
}

void change_color_mode(Image source, Image destination, ColourMode mode) {
  const Call call("change_color_mode");
  cv::Mat result;
  // The mode's number is handed to OpenCV as its conversion code, so each ColourMode must be a
  // code that accepts three-channel input.
  cv::cvtColor(with_channels(call.read(source), 3), result, static_cast<int>(mode));
  call.write(destination, result);
}

}  // namespace quorle::host
