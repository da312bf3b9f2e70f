// Mapping levels: thresholds, stretches and lookup tables.
#pragma once

#include "host/image.h"

namespace quorle::host {

// OpenCV's threshold types. Whichever is chosen, what it leaves above 0 becomes 255.
enum class Threshold {
  binary = 0,
  binary_inverse = 1,
  truncate = 2,
  to_zero = 3,
  to_zero_inverse = 4
};

// Writes one 8-bit channel of 0 and 255 from the source's grey; `binary` gives 255 above `level`.
void threshold(Image source, Image destination, Threshold type, double level);

// Writes the samples stretched to span 0 to 255, in 8 bits. A flat image has no span and is kept.
void normalize_char(Image source, Image destination);

// Every colour sample v becomes v x contrast + brightness.
void brightness_contrast(Image image, double contrast, double brightness);

// A lookup table is an image of 256 pixels, as a column or as a row.
inline constexpr Size lut_size{1, 256};

// Sets the entries `first` to `last`, both included. Fractional bands that abut leave no gap.
void fill_lut(Image table, Colour colour, double first, double last);

// Writes each 8-bit sample v as the same channel of entry v; a grey image reads the table's grey.
void apply_lut(Image source, Image destination, Image table);

}  // namespace quorle::host
