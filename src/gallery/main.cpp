// Renders entries at their sample values into labelled contact sheets, a sheet per family.
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>
#include <opencv2/imgproc.hpp>

#include "cli/arguments.h"
#include "cli/files/picture_file.h"
#include "fx.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/forms.h"

namespace quorle::cli {
namespace {

// Used between cells, around the sheet's edge and to lift the label's text off the picture below
// it.
constexpr int gap = 6;
constexpr int label_height = 20;
const cv::Scalar ground = cv::Scalar::all(32);

struct Options {
  JobArguments job;
  std::vector<std::string> families;
  std::vector<std::string> only;
  std::string folder = "build/gallery";
  int cell = 400;
  int columns = 4;
};

// The name becomes the file's name, and the effects are drawn in the order they are held.
struct Sheet {
  std::string name;
  std::vector<std::string> effects;
};

std::vector<Sheet> sheets_for(const Options& options) {
  // A list in `only` wins over `families` and makes a single sheet, saved as chosen.png.
  if (!options.only.empty()) return {{"chosen", options.only}};
  std::vector<Sheet> sheets;
  for (const Family& family : fx().families) {
    if (!options.families.empty() && std::ranges::count(options.families, family.name) == 0)
      continue;
    // This reference holds until the next emplace_back() may move the sheets, so it is used within
    // this round of the loop and no further.
    Sheet& sheet = sheets.emplace_back(Sheet{.name = std::string(family.name)});
    for (const Entry& entry : family.entries) {
      // Entries that only other effects may call are left out, since run() would refuse them.
      if (entry.callable()) sheet.effects.emplace_back(entry.name);
    }
  }
  if (sheets.empty()) throw Error("no family has that name");
  return sheets;
}

// The last picture that the effect stores, shrunk to fit a cell. A failure leaves the cell empty.
cv::Mat thumbnail(const std::string& effect, const Options& options) {
  cv::Mat picture;
  try {
    Job job = job_from(effect, options.job);
    // An effect may store several pictures; each one replaces the last, so the final one remains.
    job.store = [&](const cv::Mat& stored) { picture = stored; };
    run_job(job);
  } catch (const Error& failure) {
    std::cerr << failure.what() << '\n';
  }
  if (picture.empty()) return {};
  // The longer side is made equal to the cell: with a cell of 400, 1600 by 1200 becomes 400 by
  // 300, and 200 by 100 grows to 400 by 200.
  const double scale = static_cast<double>(options.cell) / std::max(picture.cols, picture.rows);
  // as_colour() brings the picture to the sheet's three channels, which copyTo() needs to write
  // into the canvas. The lower bound of 1 keeps very narrow pictures alive: 10000 by 10 would
  // otherwise round to a height of 0.
  return host::resized(host::as_colour(picture), {std::max(1, cvRound(picture.cols * scale)),
                                                  std::max(1, cvRound(picture.rows * scale))});
}

cv::Mat render(const Sheet& sheet, const Options& options) {
  std::vector<cv::Mat> pictures;
  int tallest = 0;
  // Every picture is made before the canvas, because the tallest one sets the height of all rows.
  for (const std::string& effect : sheet.effects)
    tallest = std::max(tallest, pictures.emplace_back(thumbnail(effect, options)).rows);
  const int count = static_cast<int>(pictures.size());
  const int columns = std::min(count, options.columns);
  const cv::Size pitch(options.cell + gap, tallest + label_height + gap);
  // Rows are rounded up. Six pictures 300 high in 4 columns of 400 have a pitch of 406 by 326 and
  // need (6 + 3) / 4 = 2 rows, so the sheet is 1630 wide and 658 high. The extra gap closes the
  // right and bottom edges.
  cv::Mat canvas((count + columns - 1) / columns * pitch.height + gap, columns * pitch.width + gap,
                 CV_8UC3, ground);
  for (int i = 0; i < count; ++i) {
    // The remainder picks the column and the quotient the row: in that sheet, picture 5 sits in
    // column 1 of row 1, at 412, 332.
    const cv::Point corner(gap + i % columns * pitch.width, gap + i / columns * pitch.height);
    // putText() places the text by its baseline, here 14 below the corner, which leaves 6 pixels
    // for letters that hang lower.
    cv::putText(canvas, sheet.effects[i], corner + cv::Point(0, label_height - gap),
                cv::FONT_HERSHEY_SIMPLEX, 0.5, cv::Scalar::all(235), 1, cv::LINE_AA);
    // An effect without a picture keeps its label, so the gap in the sheet can be traced to a
    // name.
    if (!pictures[i].empty())
      pictures[i].copyTo(canvas({corner + cv::Point(0, label_height), pictures[i].size()}));
  }
  return canvas;
}

// The parser keeps references to these fields and writes to them during parsing, so `options` must
// outlive that step.
void add_options(CLI::App& app, Options& options) {
  app.add_option("PHOTO", options.job.photos, "The photo; none for the drawn sample")
      ->expected(0, 1);
  app.add_option("--mask", options.job.mask, "Its subject mask");
  // One value per -p: otherwise a photo's path that follows it would be taken as another
  // parameter.
  app.add_option("-p", options.job.parameters, "NAME=VALUE, for every entry")
      ->allow_extra_args(false);
  app.add_option("--family", options.families, "Only these families")
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--only", options.only, "One sheet of these entries")
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--cell", options.cell, "A picture's longer side")->check(CLI::Range(32, 4096));
  app.add_option("--columns", options.columns, "Pictures in a row")->check(CLI::Range(1, 32));
  app.add_option("-o", options.folder, "The folder for the sheets")->take_last();
}

}  // namespace
}  // namespace quorle::cli

int main(int argc, char** argv) try {
  using namespace quorle::cli;
  CLI::App app("Renders entries into labelled contact sheets, a sheet per family.");
  Options options;
  add_options(app, options);
  // On a bad argument or a request for help, this macro prints its message and returns from main()
  // at once.
  CLI11_PARSE(app, argc, argv);

  std::filesystem::create_directories(options.folder);
  for (const Sheet& sheet : sheets_for(options)) {
    const auto path = std::filesystem::path(options.folder) / (sheet.name + ".png");
    // Sheets are written one by one, so those already finished stay on disk if a later one fails.
    // The path is printed after the write succeeds.
    write_picture(path, render(sheet, options));
    std::cout << path.string() << '\n';
  }
  return 0;
} catch (const std::exception& failure) {
  std::cerr << "gallery: " << failure.what() << '\n';
  return 1;
}
