/*
 * Declares the functions that hand out filter families, such as contours or glass, whose entry
 * tables and filters can thus stay in the unnamed namespaces of their own source files.
 */
#pragma once

#include "runtime/table.h"

namespace quorle::filters {

Family smoothing_family();
Family glass_family();
Family stamps_family();
Family segment_shapes_family();
Family flat_regions_family();
Family grading_family();
Family brushwork_family();
Family contours_family();
Family textures_family();
Family pencil_family();
Family overlays_family();
Family line_sketch_family();
Family lines_family();
Family liquify_family();
Family prints_family();
Family relief_family();
Family tones_family();
Family reshaping_family();
Family focus_family();

}  // namespace quorle::filters
