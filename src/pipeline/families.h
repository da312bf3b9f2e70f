/*
 * Declares functions that each return one Family; finishing_family, for one, pairs a name with its
 * table of entries.
 */
#pragma once

#include "runtime/table.h"

namespace quorle::pipeline {

Family preparation_family();
Family network_tiles_family();
Family upscaling_family();
Family finishing_family();
Family post_processing_family();
Family views_family();
Family dressing_family();
Family faces_family();
Family progressive_drawing_family();

}  // namespace quorle::pipeline
