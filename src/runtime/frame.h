// The run frame, and the skeletons of an effect that filters the photo.
#pragma once

#include <functional>

#include "runtime/tiling.h"

namespace quorle {

// Runs `pass` once per video frame (`frames`, 1 when absent), each in its share of the progress.
// The images that a pass makes are released when it ends; those made before the frame stay.
void run_frame(const std::function<void()>& pass);

// How a pass divides its progress.
enum class Plan {
  three_stage,    // 0.10 load, 0.80 work, 0.10 store
  two_stage,      // 0.10 empty, 0.80 load and work, 0.10 store
  single_stage,   // 0.10 empty, 0.90 load, work and store
  no_load_stage,  // the load outside any stage, 0.80 work, 0.10 store
};

// In every pass: loads the photo, calls `work` with it and a working copy as the result, and stores
// the result through `save_asset`.
void filter_photo(Plan plan, const Worker& work);
inline void filter_photo(const Worker& work) { filter_photo(Plan::three_stage, work); }

// The same for a worker that runs tile by tile when the application asks for tiles.
void filter_tileable(Plan plan, const Worker& worker, Tiles tiles = Tiles::in_place);

}  // namespace quorle
