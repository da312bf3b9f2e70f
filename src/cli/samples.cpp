/*
 * Builds an effect's sample parameters and painters from TOML embedded in the program. The
 * effect's family picks the file, its table is read on top of the one it is `like`, and samples
 * then give way to the user's choices. `painter_of` later answers which painter stands in for an
 * asset.
 */
#include "cli/samples.h"

#include <algorithm>

#include <toml++/toml.h>

#include "cli/stand_ins/sample_picture.h"
#include "fx.h"
#include "runtime/assets.h"

namespace quorle::cli {
namespace {

struct SampleFile {
  std::string_view family;
  std::string_view text;
};

constexpr SampleFile sample_files[] = {
#include "embedded_samples.inc"
};

// An unknown effect or a family without samples gives an empty table, which `read_table` turns
// into an error.
toml::table file_of(std::string_view effect) {
  const Family* family = fx().family_of(effect);
  for (const SampleFile& file : sample_files) {
    if (family != nullptr && file.family == family->name) return toml::parse(file.text);
  }
  return {};
}

Value value_of(const toml::node& node) {
  if (node.is_number()) return node.value_or(0.0);
  const std::string text = node.value_or(std::string());
  if (text == "$landmark_pixels") return sample_landmarks(sample_size);
  return text == "$landmarks" ? sample_landmarks() : text;
}

void read_table(const toml::table& file, std::string_view name, Samples& samples) {
  const toml::table* table = file[name].as_table();
  if (table == nullptr) throw Error(concat(name, ": the command has no sample values for it"));
  // The base goes first so that this table's own entries overwrite it. A base can have its own
  // base; the chain must end.
  if (const auto base = (*table)["like"].value<std::string>()) read_table(file, *base, samples);
  for (const auto& [key, node] : *table) {
    if (const toml::table* assets = node.as_table()) {
      for (const auto& [asset, painter] : *assets) {
        samples.painters[std::string(asset.str())] = painter.value_or(std::string());
      }
    } else if (key == "note") {
      samples.note = node.value_or(std::string());
    } else if (key != "like" && key != "choices") {
      samples.parameters.insert_or_assign(std::string(key.str()), value_of(node));
    }
  }
}

void give_way(const toml::array& choices, const Parameters& given, Parameters& samples) {
  const auto is_choice = [&](const auto& parameter) {
    return std::ranges::any_of(choices, [&](const toml::node& ending) {
      return parameter.first.ends_with(ending.value_or(std::string()));
    });
  };
  // With the ending `_scale`, one given `x_scale` removes every sample parameter that ends in
  // `_scale`.
  if (std::ranges::any_of(given, is_choice)) std::erase_if(samples, is_choice);
}

}  // namespace

std::string Samples::painter_of(const std::string& asset) const {
  // An exact name beats the built-in painters for photo and mask, and those beat patterns, so a
  // `*` cannot take them over. Among patterns the first in key order wins.
  if (const auto exact = painters.find(asset); exact != painters.end()) return exact->second;
  if (asset == photo_asset) return "photo";
  if (asset == mask_asset) return "subject_mask";
  for (const auto& [pattern, painter] : painters) {
    if (pattern.ends_with('*') && asset.starts_with(pattern.substr(0, pattern.size() - 1)))
      return painter;
  }
  return {};
}

Samples samples_of(std::string_view effect, const Parameters& given) {
  const toml::table file = file_of(effect);
  Samples samples;
  read_table(file, effect, samples);
  // Choices are read from the effect's own table, not its base, but remove inherited samples as
  // well.
  if (const toml::array* choices = file[effect]["choices"].as_array())
    give_way(*choices, given, samples.parameters);
  return samples;
}

}  // namespace quorle::cli
