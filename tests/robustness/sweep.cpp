// Runs every entry on hostile photos, masks, assets and parameters. Each run must end with a
// picture or with one clear error, and leave the next unharmed. It is meant for the sanitizers'
// build.
//
// The short form tries one case in eight, other ones for each entry; QUORLE_SWEEP=full tries all.
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "cli/samples.h"
#include "fx.h"
#include "robustness/verdict.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

// In the short form, attempt runs one case out of this many.
constexpr std::size_t short_form_stride = 8;

const cv::Size awkward_sizes[] = {{1, 1}, {2, 300}, {300, 2}, {3, 3}, {7, 5}, {33, 47}};
const Value hostile_values[] = {0.0, 1e-9,  1.0,      -1.0,         255.0,  -1e9,
                                1e9, 1e300, HUGE_VAL, std::nan(""), "text", ""};

class Sweep : public ::testing::TestWithParam<const Entry*> {
 protected:
  void SetUp() override {
    // ctest runs many entries side by side.
    cv::setNumThreads(1);
    plain_ = job_for(effect_, photo(48, 36));
    if (GetParam()->template_sizes != nullptr) plain_.parameters["output_resolution"] = "smallest";
    report_ = cli::run_job(plain_);
    // Drawing the stand-ins anew for each run would take most of the time.
    ready_ = plain_;
    for (const auto& [name, pixels] : report_.stand_ins)
      ready_.assets[name] = cli::in_memory(pixels);
    // merge adds only the names that are not there yet, so "smallest" is kept.
    ready_.parameters.merge(cli::samples_of(effect_).parameters);
  }

  // Every trial goes through here. In the short form turn_ counts the skipped cases as well: from
  // a start of 5, the cases at 5, 6 and 7 are passed over and the one at 8 runs, then the one at
  // 16.
  void attempt(const std::string& label, const cli::Job& job) {
    if (!full_ && turn_++ % short_form_stride != 0) return;
    // Said first, since a sanitizer or the time limit ends the process without another word.
    std::cout << effect_ << ": " << label << std::endl;
    const Verdict verdict = judge(job);
    EXPECT_EQ(verdict.complaint, "") << label;
    ++(verdict.refused ? refused_ : completed_);
  }

  // Makes one to four attempts: the bare photo, the photo in tiles if the effect reads the grid,
  // and the photo under an all-black and an all-white mask if it deals with masks. The masks have
  // the photo's size, so here they are valid.
  void try_photo(const std::string& label, const cv::Mat& picture) {
    cli::Job job = plain_;
    job.photos = {cli::in_memory(picture)};
    attempt(label, job);
    if (report_.parameters_asked.contains("split_grid_size")) {
      cli::Job tiled = job;
      tiled.parameters["split_grid_size"] = 3.0;
      attempt(label + ", tiled", tiled);
    }
    if (!report_.parameters_asked.contains("userPhotoHasMask") &&
        !report_.assets_loaded.contains("userPhotoMask"))
      return;
    job.parameters["userPhotoHasMask"] = 1.0;
    for (const double level : {0, 255}) {
      job.assets["userPhotoMask"] =
          cli::in_memory(flat(picture.cols, picture.rows, level, CV_8UC1));
      attempt(concat(label, ", mask of ", level), job);
    }
  }

  void try_photos() {
    for (const cv::Size size : awkward_sizes) {
      try_photo(concat("noise of ", size), noise(size.width, size.height));
      // An odd width gives white and an even one black, so 7 x 5 is white and 300 x 2 is black.
      try_photo(concat("flat ", size),
                flat(size.width, size.height, cv::Scalar::all(size.width % 2 * 255)));
    }
  }

  void try_asset(const std::string& name) {
    // These differ in size, shape and channels. The 48 x 36 one matches the photo's size but has
    // four channels, the 90 x 90 one is wholly transparent, and the last has no pixels at all.
    const cv::Mat wrong[] = {noise(1, 1, CV_8UC1),
                             noise(2, 300, CV_8UC4),
                             noise(300, 2),
                             noise(64, 64, CV_8UC1),
                             flat(90, 90, {}, CV_8UC4),
                             flat(48, 36, cv::Scalar::all(255), CV_8UC4),
                             cv::Mat()};
    for (const cv::Mat& pixels : wrong) {
      cli::Job job = ready_;
      job.assets[name] = cli::in_memory(pixels);
      if (name == "userPhotoMask") job.parameters["userPhotoHasMask"] = 1.0;
      attempt(concat(name, " of ", pixels.size(), " in ", pixels.channels(), " channels"), job);
    }
  }

  void try_parameter(const std::string& name) {
    cli::Job job = ready_;
    // The overlap matters only between tiles, so a grid is set along with it.
    if (name == "split_overlap") job.parameters["split_grid_size"] = 3.0;
    for (const Value& value : hostile_values) {
      // So many frames are no harder than two, only slower.
      job.parameters[name] = name == "frames" && value == Value(255.0) ? 2.0 : value;
      attempt(concat(name, " = ", to_text(job.parameters[name])), job);
    }
    job.parameters.erase(name);
    job.bare = true;
    attempt(name + " absent", job);
  }

  void try_everything() {
    try_photos();
    // Copies, because names are added and removed below while report_ stays as the plain run left
    // it.
    Names assets = report_.assets_loaded;
    Names parameters = report_.parameters_asked;
    assets.erase("userPhotoSrc");
    // The plain run sets no mask flag and no grid, so it may never have come to the mask or the
    // overlap; the names that lead to them stand in as the sign.
    if (parameters.contains("userPhotoHasMask")) assets.insert("userPhotoMask");
    if (parameters.contains("split_grid_size")) parameters.insert("split_overlap");
    for (const std::string& name : assets) try_asset(name);
    for (const std::string& name : parameters) try_parameter(name);
    // This changes ready_ itself, from which the trials above take their copies, so it has to come
    // last.
    for (const auto& [name, primitive] : host::optional_names) ready_.withheld.insert(primitive);
    attempt("no optional primitives", ready_);
    std::cout << "swept: " << completed_ << " completed, " << refused_ << " refused\n";
  }

  std::vector<cv::Mat> plain_run() const { return stored_by(plain_); }

 private:
  static bool full_form() {
    const char* form = std::getenv("QUORLE_SWEEP");
    return form != nullptr && std::string_view(form) == "full";
  }

  // Members are initialised in the order of their declaration, and turn_ hashes this one, so it
  // must stay above it.
  std::string effect_{GetParam()->name};
  bool full_ = full_form();
  std::size_t turn_ = std::hash<std::string>()(effect_) % short_form_stride;
  cli::Job plain_;
  cli::Job ready_;
  cli::JobReport report_;
  int completed_ = 0;
  int refused_ = 0;
};

// The same plain job runs before and after the sweep, and a different last picture means that some
// run left a trace. The sizes are asserted first, as back() on an empty list would be undefined.
TEST_P(Sweep, NothingBreaksIt) {
  const auto before = plain_run();
  try_everything();
  const auto after = plain_run();
  ASSERT_EQ(after.size(), before.size());
  if (!after.empty()) {
    EXPECT_TRUE(alike(after.back(), before.back()));
  }
}

// The entry's name becomes part of the test's name, for which GoogleTest demands unique names of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Sweep, ::testing::ValuesIn(fx().callable()),
                         [](const auto& test) { return std::string(test.param->name); });

}  // namespace
}  // namespace quorle::testing
