// A libFuzzer target for the picture file reader: any bytes give a picture or an `Error`.
#include <cstdlib>

#include "cli/files/codecs.h"
#include "host/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::int64_t pixel_budget = 1 << 20;
  try {
    const cv::Mat picture = quorle::cli::decode_picture({bytes, size}, pixel_budget);
    const bool sound = !picture.empty() && picture.depth() == CV_8U && picture.channels() != 2 &&
                       picture.total() <= pixel_budget;
    if (!sound) std::abort();
  } catch (const quorle::Error&) {
    return 0;
  }
  return 0;
}
