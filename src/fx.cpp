#include "fx.h"

#include <new>
#include <utility>

#include "compositions/families.h"
#include "filters/families.h"
#include "pipeline/families.h"
#include "runtime/families.h"
#include "scenes/families.h"

namespace quorle {

const EffectTable& fx() {
  static const EffectTable table{{
      templates_family(), painting_family(),
      // The stylisation pipeline
      // Artistic filters
      filters::smoothing_family(), filters::pencil_family(), filters::line_sketch_family(),
      filters::lines_family(), filters::prints_family(), filters::relief_family(),
      filters::tones_family(),
      // Cells and shapes
      filters::glass_family(),  //
                                // Compositions
                                // Photo scenes
      filters::grading_family(),
      // Compositions
      compositions::plain_filters_family(),
      // Photo scenes
  }};
  return table;
}

Names run(std::string_view effect, Parameters parameters) {
  const Entry* entry = fx().find(effect);
  if (entry == nullptr) throw Error(concat(effect, ": there is no such effect"));
  if (!entry->callable()) throw Error(concat(effect, ": only other effects can call this entry"));
  try {
    Run current(std::move(parameters));
    entry->effect();
    return std::move(current.asked);
  } catch (const std::bad_alloc&) {
    throw Error(concat(effect, ": out of memory"));
  } catch (const std::exception& failure) {
    throw Error(concat(effect, ": ", failure.what()));
  }
}

}  // namespace quorle
