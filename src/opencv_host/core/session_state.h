#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/tile.h"
#include "opencv_host/core/block_pool.h"
#include "opencv_host/core/progress.h"
#include "opencv_host/core/stored_image.h"
#include "opencv_host/session.h"

namespace quorle::opencv_host {

struct CachedAsset {
  Asset supplied;
  std::map<int, cv::Mat> by_channels;
};

// What some work made of an asset's pixels, under the name of the work and its setting.
struct AssetWork {
  std::string work;
  cv::Vec2d setting;
  cv::Mat source;
  cv::Mat result;
};

// Everything that one run owns.
struct RunState {
  std::map<Image, host::StoredImage> images;
  std::int64_t next_handle = 1;
  std::map<std::string, CachedAsset> assets;
  std::vector<AssetWork> asset_work;
  host::Progress progress;
  std::optional<host::Tile> tile;
  std::shared_ptr<BlockPool> blocks = std::make_shared<BlockPool>();
};

struct SessionState {
  Application application;
  RunState run;
  int unclosed_scopes = 0;
};

// The session of the calling thread. The first throws when there is none.
SessionState& current_session();
SessionState* current_session_or_null() noexcept;

}  // namespace quorle::opencv_host
