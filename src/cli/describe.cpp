/*
 * Prints the list of effects and the description of a single one. A description joins two sources:
 * the samples kept for the effect, and the report of a trial run, which tells what the effect
 * asked for and loaded. The printing functions merge the two so that a name known to both appears
 * once.
 */
#include "cli/describe.h"

#include <iomanip>

#include "cli/job.h"
#include "cli/samples.h"
#include "cli/stand_ins/sample_picture.h"
#include "fx.h"

namespace quorle::cli {
namespace {

constexpr int name_column = 27;

// The width is a minimum: a longer name pushes its text to the right, and the space still parts
// them.
void print_row(std::ostream& out, std::string_view name, std::string_view text) {
  out << std::left << std::setw(name_column) << name << ' ' << text << '\n';
}

// A recipe reads its inputs where it uses them, so running it is the one way to learn what they
// are.
JobReport trial_run(const Entry& entry) {
  // The job is not bare, and its one photo is a sample picture made at half of sample_size.
  Job job{.effect = std::string(entry.name),
          .photos = {in_memory(sample_picture(sample_size / 2))}};
  if (entry.template_sizes != nullptr)
    job.parameters["output_resolution"] = std::string(resolution_names.back());
  return run_job(job);
}

void show_parameters(const Samples& samples, const JobReport& trial, std::ostream& out) {
  if (!samples.parameters.empty()) out << "\nParameters, with their sample values:\n";
  for (const auto& [name, value] : samples.parameters)
    out << "  " << name << " = " << to_text(value) << '\n';
  // The first name printed takes the heading and leaves an empty string behind. If no name is left
  // to print, the heading does not appear either.
  const char* heading = "\nAlso read when given:\n";
  Names asked = trial.parameters_asked;
  // The trial runs without tiles, so it never gets as far as their overlap.
  if (asked.contains("split_grid_size")) asked.insert("split_overlap");
  for (const std::string& name : asked) {
    if (!samples.parameters.contains(name))
      out << std::exchange(heading, "") << "  " << name << '\n';
  }
}

void show_assets(const Samples& samples, const JobReport& trial, std::ostream& out) {
  Names assets = trial.assets_loaded;
  for (const auto& [name, painter] : samples.painters) {
    // A key ending in an asterisk is not listed itself; assets without a painter of their own name
    // show up if the trial loaded them.
    if (!name.ends_with('*')) assets.insert(name);
  }
  // Asking whether there is a mask is enough to list it, even if the trial did not load one.
  if (trial.parameters_asked.contains("userPhotoHasMask")) assets.insert("userPhotoMask");
  if (!assets.empty()) out << "\nAssets:\n";
  for (const std::string& name : assets) out << "  " << name << '\n';
}

void show_template_sizes(const SizeTable& sizes, std::ostream& out) {
  out << "\nTemplate size by output_resolution:\n";
  for (const std::string_view name : resolution_names) {
    const Size size = sizes[resolution_named(name)];
    out << "  " << std::left << std::setw(6) << name << size.width << " x " << size.height << '\n';
  }
}

}  // namespace

void list_entries(std::ostream& out) {
  for (const Entry* entry : fx().callable()) print_row(out, entry->name, entry->summary);
}

void show_entry(const Entry& entry, std::ostream& out) {
  const Samples samples = samples_of(entry.name);
  // Runs before anything is printed, so a trial that throws leaves no half-written description.
  const JobReport trial = trial_run(entry);
  out << entry.name << ": " << entry.summary << '\n';
  show_parameters(samples, trial, out);
  show_assets(samples, trial, out);
  if (entry.template_sizes != nullptr) show_template_sizes(*entry.template_sizes, out);
  // The note is printed as it stands, with no line break added after it.
  if (!samples.note.empty()) out << '\n' << samples.note;
}

}  // namespace quorle::cli
