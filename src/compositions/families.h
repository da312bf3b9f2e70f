/*
 * Declares the functions that hand out the families of recipes, each as a Family for the caller.
 */
#pragma once

#include "runtime/table.h"

namespace quorle::compositions {

Family plain_filters_family();
Family frames_family();
Family textured_family();
Family tilings_family();
Family recursions_family();
Family perspectives_family();
Family symmetries_family();
Family pop_art_family();
Family old_photo_family();

}  // namespace quorle::compositions
