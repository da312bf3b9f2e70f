// A picture divided into regions, and what can be measured and mended on such a division.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "opencv_host/analysis/disjoint_sets.h"

namespace quorle::host {

// Every pixel holds the number of its region. Regions are 4-connected, and numbered from 0 in the
// order in which a scan of the rows meets them.
struct Regions {
  cv::Mat1i labels;
  int count = 0;
};

// The regions that are the sets of pixel numbers, which count along the rows.
Regions regions_of(const DisjointSets& sets, cv::Size size);

// The connected areas of one key.
Regions regions_of(const cv::Mat1i& keys);

struct RegionMeans {
  int area = 0;
  cv::Point2f centre;
  cv::Vec3f colour;
};

std::vector<RegionMeans> region_means(const Regions& regions, const cv::Mat3b& picture);

// How far each pixel lies from the nearest border between two regions: 0.5 beside one. Without any
// border it is large.
cv::Mat1f border_distances(const Regions& regions);

// Joins neighbours, the most alike first, while their mean colours lie within `distance` levels.
Regions merged_where_alike(const Regions& regions, const cv::Mat3b& picture, float distance);

// Joins every region of fewer than `least_area` pixels to a neighbour, the most alike pairs first,
// until none is left so small. A small region that is clearly darker than all around it is a
// feature, such as an eye, and stays if it has a tenth of that area.
Regions merged_below(const Regions& regions, const cv::Mat3b& picture, int least_area);

// Dissolves every region, and every spur of one, that has no room for a square of 2 x radius + 1
// pixels. The neighbours grow into the space, each taking the pixels that are most like it. Small
// dark features stay.
Regions without_slivers(const Regions& regions, const cv::Mat3b& picture, int radius);

struct Net {
  float pitch;         // about how many pixels a cell is across
  float irregularity;  // the cells are squares at 0 and random polygons at 1
};

// Cuts the regions that are larger than one cell along a net, on which the first pixel lies at
// `origin` (not negative).
Regions cut_into_cells(const Regions& regions, const Net& net, cv::Point2f origin);

}  // namespace quorle::host
