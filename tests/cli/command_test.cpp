/*
 * Runs the command line in-process, in a temporary folder, and checks exit status, messages and
 * the files left behind. The fixture makes that folder the working directory, so the short file
 * names in the command lines resolve there. Failure tests put an old output in place first and
 * then check that it survives and that no extra file appears. The last two tests leave the command
 * out and exercise the picture codecs directly, on bytes in memory.
 */
#include "cli/command.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>

#include "cli/files/codecs.h"
#include "cli/files/picture_file.h"
#include "fx.h"
#include "support/harness.h"

namespace quorle::testing {
namespace {

namespace fs = std::filesystem;

// Runs the command in a folder of its own, which holds the photo in.png.
class Command : public ::testing::Test {
 protected:
  // The working directory belongs to the whole process, so these tests cannot share a process with
  // others running at the same time. `former_folder_` is initialised before this body changes the
  // directory.
  Command() {
    fs::create_directory(folder_);
    fs::current_path(folder_);
    cli::write_picture("in.png", picture);
  }

  ~Command() override {
    // Step out first, so that the folder being removed is no longer the current one.
    fs::current_path(former_folder_);
    fs::remove_all(folder_);
  }

  // Splits the line at white space without any quoting, so no argument can contain a space. Both
  // streams are emptied on each call, and the checks see the last run only.
  int quorle(const std::string& line) {
    std::istringstream words(line);
    out.str("");
    messages.str("");
    return cli::command({std::istream_iterator<std::string>(words), {}}, out, messages);
  }

  static void write_bytes(const fs::path& path, cli::ByteView bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  }

  static long files() { return std::distance(fs::directory_iterator("."), {}); }

  const cv::Mat picture = photo(64, 48);
  std::ostringstream out;
  std::ostringstream messages;

 private:
  fs::path former_folder_ = fs::current_path();
  fs::path folder_ = fs::temp_directory_path() / concat("quorle-test-", std::random_device()());
};

TEST_F(Command, ListsAndShows) {
  EXPECT_EQ(quorle("list"), 0);
  EXPECT_EQ(std::ranges::count(out.str(), '\n'), std::ssize(fx().callable()));
  EXPECT_EQ(quorle("show mosaic3"), 0);
  for (const char* text : {"tileSize = ", "split_grid_size", "split_overlap", "userPhotoSrc"})
    EXPECT_NE(out.str().find(text), std::string::npos) << text;
  for (const auto& [scene, size] :
       {std::pair{"card", "1050 x 700"}, {"sunglasses_2", "957 x 700"}}) {
    EXPECT_EQ(quorle(std::string("show ") + scene), 0);
    EXPECT_NE(out.str().find(size), std::string::npos) << scene;
  }
  // Emptying the text in `quorle` does not reset this flag, so the next run meets a stream that
  // refuses output and has to report failure.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(quorle("list"), 1);
}

TEST_F(Command, WritesBothFormatsAndWarnsOfWhatWasNotRead) {
  // Options stand on both sides of the photo on purpose; the misspelt `blurr` draws a warning but
  // does not change the status.
  EXPECT_EQ(quorle("run blur -p blur_intensity=0 in.png -o out.png -p blurr=3 -a txt=in.png"), 0);
  EXPECT_TRUE(alike(cli::read_picture("out.png"), picture));
  EXPECT_EQ(messages.str(),
            "quorle: warning: the parameter \"blurr\" was never read\n"
            "quorle: warning: the asset \"txt\" was never read\n");
  EXPECT_EQ(quorle("run face in.png -o out.png"), 0);
  EXPECT_NE(messages.str().find("no \"points_str\" was given"), std::string::npos);
  EXPECT_EQ(quorle("run identity in.png -o out.JPG"), 0);
  // JPEG loses detail, so only closeness can be asked for; the capital extension has to select
  // that format too.
  EXPECT_LT(mean_difference(cli::read_picture("out.JPG"), picture), 10);
  EXPECT_EQ(quorle("run test in.png -o none.png"), 0);
  // The three are in.png, out.png and out.JPG: the run before this one succeeds without writing
  // none.png.
  EXPECT_EQ(files(), 3);
}

TEST_F(Command, NumbersTheFramesOfAVideo) {
  const cv::Mat second = noise(30, 20);
  cli::write_picture("next.png", second);
  // Only `%03d` is a number field; the lone percent sign stays in the name. Numbering starts at 0,
  // and the two frames differ in size.
  EXPECT_EQ(quorle("run blur in.png next.png -p blur_intensity=0 -o 100%-%03d.png"), 0);
  EXPECT_TRUE(alike(cli::read_picture("100%-000.png"), picture));
  EXPECT_TRUE(alike(cli::read_picture("100%-001.png"), second));
}

TEST_F(Command, BadInputGivesOneLineAndLeavesTheOldOutput) {
  cli::Bytes jpeg = cli::encode_jpeg(picture);
  // The header stays whole and only the end of the image data is missing, so the fault shows up
  // late in decoding.
  write_bytes("cut.jpg", std::span(jpeg).first(jpeg.size() - 200));
  const cli::Bytes png = cli::encode_png(picture);
  write_bytes("cut.png", std::span(png).first(png.size() / 2));
  const auto frame_header = std::ranges::search(jpeg, cli::Bytes{0xFF, 0xC0}).begin();
  // After the marker come two length bytes and one precision byte, then height and width with two
  // bytes each. Filling those four with 0x30 gives 0x3030 = 12336 for both.
  std::fill_n(frame_header + 5, 4, 0x30);
  write_bytes("boastful.jpg", jpeg);
  write_bytes("empty.png", {});
  const cv::Mat old = noise(3, 3);
  cli::write_picture("0.png", old);
  // Counted once all the damaged inputs and the old output exist, so any difference later comes
  // from a run.
  const long files_before = files();

  // Each case holds the line, the status and a piece of the expected message. Status 2 stands for
  // mistakes in the command line itself, 1 for failures while carrying it out.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"run wahs in.png -o 0.png", 2, "nearest are wash"},
      {"run wash in.png", 2, "-o"},
      {"run wash in.png -o 0.gif", 2, "0.gif"},
      {"run wash in.png -o 0.png -p sigma_s", 2, "NAME=VALUE"},
      {"run wash in.png -o 0.png --without blur", 2, "\"blur\""},
      {"run wash in.png in.png -o 0.png", 2, "%d"},
      {"run wash in.png -o 0.png --bare -p sigma_r=1", 1, "wash: parameter \"sigma_s\" is missing"},
      {"run wash in.png -o 0.png -p sigma_r=lots", 1, "sigma_r"},
      {"run identity -o 0.png --bare", 1, "userPhotoSrc"},
      {"run painting_filter_new in.png -o 0.png -p comp_orig=1 -p mode=Stir", 1, "Stir"},
      {"run mosaic3 in.png -o 0.png -p tileSize=101", 1, "tileSize"},
      {"run identity in.png in.png -o %d.png", 1, "2 photos but stored 1"},
      {"run wash in.png gone.png -o %d.png", 1, "gone.png"},
      {"run wash empty.png -o 0.png", 1, "empty.png"},
      {"run wash cut.jpg -o 0.png", 1, "cut.jpg"},
      {"run wash cut.png -o 0.png", 1, "cut.png"},
      {"run wash boastful.jpg -o 0.png", 1, "12336 x 12336"},
      {"run wash in.png -o nowhere/0.png", 1, "nowhere/0.png"},
  };
  for (const auto& [line, status, culprit] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(quorle(line), status);
    EXPECT_NE(messages.str().find(culprit), std::string::npos) << messages.str();
    EXPECT_EQ(std::ranges::count(messages.str(), '\n'), 1);
    EXPECT_TRUE(alike(cli::read_picture("0.png"), old));
    EXPECT_EQ(files(), files_before);
  }
}

// The size limit on files fails a write just as a full disk does.
TEST_F(Command, AFullDiskLeavesTheOldOutput) {
  // By default this signal ends the process; ignored, it lets the write return an error instead.
  const auto former_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit former{};
  getrlimit(RLIMIT_FSIZE, &former);
  // Only the soft limit is lowered. Keeping the hard one is what allows the former limit to be
  // restored.
  const rlimit tight{100, former.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  const int status = quorle("run blur in.png -o in.png");
  // Restored before the checks, because the limit would also hit files written by the test program
  // itself.
  setrlimit(RLIMIT_FSIZE, &former);
  std::signal(SIGXFSZ, former_handler);

  EXPECT_EQ(status, 1);
  // Input and output are the same file here, so a write begun in place would have destroyed the
  // photo.
  EXPECT_TRUE(alike(cli::read_picture("in.png"), picture));
  EXPECT_EQ(files(), 1);
}

TEST(PictureFiles, PngKeepsEverySampleAndTheAlphaAcrossItsBands) {
  for (const cv::Mat& picture : {noise(13, 70, CV_8UC4), noise(500, 600), noise(1, 9)})
    EXPECT_TRUE(alike(cli::decode_picture(cli::encode_png(picture), 1 << 20), picture));
}

TEST(PictureFiles, ExifOrientationIsUndone) {
  cv::Mat stored = flat(32, 16, 0, CV_8UC1);
  // JPEG works in 8 x 8 blocks, so a white square that fills one block exactly keeps a clean edge.
  stored(cv::Rect(0, 0, 8, 8)) = 255;
  // Where the stored top-left corner belongs, for orientations 1 to 8.
  const cv::Point corners[] = {{0, 0}, {31, 0}, {31, 15}, {0, 15},
                               {0, 0}, {15, 0}, {15, 31}, {0, 31}};
  for (std::uint8_t orientation = 1; orientation <= 8; ++orientation) {
    cli::Bytes file = cli::encode_jpeg(stored);
    // The length 34 counts itself but not the two marker bytes, so the segment is 36 bytes long.
    // `MM` makes the numbers big-endian, and the single entry, tag 0x0112, holds the orientation.
    const cli::Bytes exif{0xFF, 0xE1, 0, 34, 'E', 'x',         'i', 'f', 0,    0,    'M', 'M',
                          0,    42,   0, 0,  0,   8,           0,   1,   0x01, 0x12, 0,   3,
                          0,    0,    0, 1,  0,   orientation, 0,   0,   0,    0,    0,   0};
    // The segment goes right behind the two bytes that open every JPEG file.
    file.insert(file.begin() + 2, exif.begin(), exif.end());
    const cv::Mat upright = cli::decode_picture(file, 1000);
    // Orientations 5 to 8 swap the sides. This has to stop the test on failure, as the corner
    // looked up next could lie outside the picture.
    ASSERT_EQ(upright.cols, orientation < 5 ? 32 : 16);
    EXPECT_GT(upright.at<uchar>(corners[orientation - 1]), 200) << int{orientation};
  }
}

}  // namespace
}  // namespace quorle::testing
