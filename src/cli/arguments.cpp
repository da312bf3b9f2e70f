/*
 * Turns the words of a command line into a Job. The effect's name, the form of each NAME=... word,
 * the folders and the primitives' names are checked at once, while a picture is opened only when
 * its source is called. Within a Job a later assignment to a name replaces an earlier one, so the
 * order of the steps in job_from decides which option wins.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <numeric>

#include "cli/files/picture_file.h"
#include "cli/usage_error.h"
#include "fx.h"
#include "runtime/assets.h"

namespace quorle::cli {
namespace {

namespace fs = std::filesystem;

// How many letters must be added, dropped or changed to turn one text into the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Keeps one row of the usual table: row[i] is the distance from the letters of `a` read so far
  // to the first i letters of `b`. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, and the
  // answer is 1.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (const char letter : a) {
    std::size_t diagonal = row[0]++;
    for (std::size_t i = 1; i < row.size(); ++i) {
      const std::size_t changed = diagonal + (letter == b[i - 1] ? 0 : 1);
      // The three candidates are a changed, a dropped and an added letter. The exchange hands back
      // the old row[i], which is the diagonal for the next i.
      diagonal = std::exchange(row[i], std::min({changed, row[i] + 1, row[i - 1] + 1}));
    }
  }
  return row.back();
}

// An entry that contains the text counts as at most 2 away, with the true distance breaking ties:
// for "blur", a "gaussian_blur" ranks as (2, 9), ahead of an unrelated name at (3, 3). At least
// three callable entries must exist.
std::string nearest_names(std::string_view name) {
  auto entries = fx().callable();
  std::ranges::stable_sort(entries, {}, [&](const Entry* entry) {
    const std::size_t distance = edit_distance(name, entry->name);
    const bool holds_it = entry->name.find(name) != std::string_view::npos;
    return std::pair(holds_it ? std::min<std::size_t>(distance, 2) : distance, distance);
  });
  return concat(entries[0]->name, ", ", entries[1]->name, ", ", entries[2]->name);
}

// Splits at the first equals sign, so "a=b=c" gives "a" and "b=c". The rest may be empty, but the
// name may not.
std::pair<std::string, std::string> name_and_rest(const std::string& word, std::string_view form) {
  const auto equals = word.find('=');
  if (equals == std::string::npos || equals == 0)
    throw UsageError(concat("\"", word, "\" is not of the form ", form));
  return {word.substr(0, equals), word.substr(equals + 1)};
}

PictureSource from_file(const fs::path& path) {
  return [path] { return read_picture(path); };
}

// In the order of their names, so that of two files with one stem the same always wins.
std::set<fs::path> pictures_in(const std::string& folder) {
  std::error_code failure;
  std::set<fs::path> pictures;
  for (const auto& file : fs::directory_iterator(folder, failure)) {
    if (is_picture_name(file.path())) pictures.insert(file.path());
  }
  // A folder that cannot be opened gives an iterator already at its end, so the loop is passed
  // over and the failure surfaces here.
  if (failure) throw Error(concat("cannot read the folder ", folder, ": ", failure.message()));
  return pictures;
}

// Collects the labels it passes, so that a failed search has the full list for its message.
host::Optional optional_primitive(const std::string& name) {
  std::string known;
  for (const auto& [label, primitive] : host::optional_names) {
    if (label == name) return primitive;
    known.append(known.empty() ? "" : ", ").append(label);
  }
  throw UsageError(concat("\"", name, "\" is no optional primitive; those are ", known));
}

}  // namespace

const Entry& callable_entry(const std::string& name) {
  const Entry* entry = fx().find(name);
  if (entry == nullptr)
    throw UsageError(
        concat("unknown effect \"", name, "\"; the nearest are ", nearest_names(name)));
  if (!entry->callable())
    throw UsageError(concat("\"", name, "\" takes arguments; only other effects can call it"));
  return *entry;
}

Value parse_value(const std::string& text) {
  const char* end = text.data() + text.size();
  double number = 0;
  // from_chars takes no leading plus, hence the skip. "+5" and "1e3" become numbers; "5px", an
  // empty text and the overflowing "1e999" stay text.
  const auto read = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, number);
  if (read.ec == std::errc() && read.ptr == end) return number;
  return text;
}

Job job_from(const std::string& effect, const JobArguments& arguments) {
  Job job{.effect = std::string(callable_entry(effect).name), .bare = arguments.bare};
  for (const std::string& photo : arguments.photos) job.photos.push_back(from_file(photo));
  // Of a.jpg and a.png in one folder the second wins, and a later folder wins over an earlier one.
  // Assets named singly come after and replace both.
  for (const std::string& folder : arguments.asset_folders) {
    for (const fs::path& file : pictures_in(folder))
      job.assets[file.stem().string()] = from_file(file);
  }
  for (const std::string& word : arguments.assets) {
    const auto [name, file] = name_and_rest(word, "NAME=FILE");
    job.assets[name] = from_file(file);
  }
  if (!arguments.mask.empty()) {
    job.assets[std::string(mask_asset)] = from_file(arguments.mask);
    // Set before the parameters are read, so an explicit userPhotoHasMask=VALUE still has the last
    // word.
    job.parameters["userPhotoHasMask"] = 1.0;
  }
  for (const std::string& word : arguments.parameters) {
    const auto [name, value] = name_and_rest(word, "NAME=VALUE");
    job.parameters[name] = parse_value(value);
  }
  for (const std::string& name : arguments.withheld) job.withheld.insert(optional_primitive(name));
  return job;
}

}  // namespace quorle::cli
