/*
 * Reads pictures from paths and writes them so that a target is replaced only by a finished file.
 * Reading collects the bytes, decodes them and adds the path to any failure. Writing has two
 * steps: constructing a PendingFile puts the encoded picture in a temporary file, and commit
 * renames it to the target. Without a commit the destructor removes the temporary file.
 */
#include "cli/files/picture_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#include "cli/files/codecs.h"
#include "host/error.h"

namespace quorle::cli {
namespace {

namespace fs = std::filesystem;

// More than any picture within the budget takes; it stops the reading of an endless device.
constexpr std::size_t largest_file = std::size_t{1} << 31;

std::string extension_of(const fs::path& path) {
  std::string extension = path.extension().string();
  // tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& letter : extension)
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return extension;
}

std::string last_system_error() { return std::generic_category().message(errno); }

[[noreturn]] void fail_to(std::string_view verb, const fs::path& path, std::string_view reason) {
  throw Error(concat("cannot ", verb, " ", path.string(), ": ", reason));
}

// Reads to the end without asking for the length, so that pipes work too.
Bytes read_bytes(const fs::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file) throw Error(last_system_error());
  Bytes bytes;
  std::size_t filled = 0;
  // The buffer starts at 256 KiB and doubles. A file of 300000 bytes fills 262144, then 37856 of
  // the next part, and the short read ends the loop. A file without a picture's signature is given
  // up after the first block, and decoding then refuses it.
  do {
    if (filled >= largest_file) throw Error("the file is too large");
    bytes.resize(std::max(2 * filled, std::size_t{1} << 18));
    filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, file.get());
    if (std::ferror(file.get()) != 0) throw Error(last_system_error());
  } while (filled == bytes.size() && has_picture_signature(bytes));
  bytes.resize(filled);
  return bytes;
}

}  // namespace

bool is_picture_name(const fs::path& path) {
  const std::string extension = extension_of(path);
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

cv::Mat read_picture(const fs::path& path, std::int64_t pixel_budget) {
  try {
    return decode_picture(read_bytes(path), pixel_budget);
  } catch (const Error& failure) {
    fail_to("read", path, failure.what());
  }
}

// The temporary file lies in the target's own folder, because a rename cannot cross file systems.
PendingFile::PendingFile(fs::path path, const cv::Mat& picture)
    : path_(std::move(path)),
      temporary_(path_.parent_path() /
                 concat(".quorle-", std::random_device()(), std::random_device()(), ".tmp")) {
  // Any extension but .png gives a JPEG. Encoding comes before the file is opened, so a failure
  // there leaves nothing behind.
  const Bytes bytes = extension_of(path_) == ".png" ? encode_png(picture) : encode_jpeg(picture);
  // The x makes opening fail if the name is already taken, instead of overwriting that file.
  std::FILE* file = std::fopen(temporary_.c_str(), "wbx");
  if (file == nullptr) fail_to("write", path_, last_system_error());
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that it runs in either case; buffered bytes may fail to
  // be written only then.
  if (std::fclose(file) != 0 || !written) {
    // Saved before remove, which can change errno. The removal is done by hand because no
    // destructor runs when a constructor throws.
    const std::string reason = last_system_error();
    std::remove(temporary_.c_str());
    fail_to("write", path_, reason);
  }
}

PendingFile::~PendingFile() {
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

void PendingFile::commit() {
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
    fail_to("write", path_, last_system_error());
  // An empty path tells the destructor that nothing is left to remove. After a failed rename it
  // stays set, and the temporary file is still cleared away.
  temporary_.clear();
}

}  // namespace quorle::cli
