// What holds for every entry. A new one is covered by being in the table.
#include "fx.h"

#include <algorithm>
#include <set>

#include "support/harness.h"

namespace quorle::testing {
namespace {

// Odd both ways, so that halves and cells do not come out even.
cli::Job sample_job(const Entry& entry) {
  cli::Job job = job_for(std::string(entry.name), photo(241, 181));
  // Entries without template sizes keep the resolution that their samples give.
  if (entry.template_sizes != nullptr) job.parameters["output_resolution"] = "smallest";
  return job;
}

// All three channels must be nearly even: one with a deviation of 2 or more is enough to make the
// picture count as not blank.
bool blank(const cv::Mat& picture) {
  cv::Scalar mean;
  cv::Scalar deviation;
  cv::meanStdDev(picture, mean, deviation);
  return std::max({deviation[0], deviation[1], deviation[2]}) < 2;
}

class EveryEntry : public ::testing::TestWithParam<const Entry*> {
 protected:
  // The thread count belongs to the whole process, so it is put back to the default even when an
  // assertion ends the test early.
  void TearDown() override { cv::setNumThreads(-1); }

  const Entry& entry = *GetParam();
};

TEST_P(EveryEntry, RunsOnItsSamples) {
  std::vector<cv::Mat> stored;
  // The leading 0 makes back() valid without any report, and a first report below 0 breaks the
  // sorted order.
  std::vector<double> progress{0};
  cli::Job job = sample_job(entry);
  job.store = [&](const cv::Mat& picture) { stored.push_back(picture); };
  job.progress = [&](double done) { progress.push_back(done); };
  cv::setNumThreads(4);
  const cli::JobReport report = cli::run_job(job);

  EXPECT_EQ(report.unclosed_scopes, 0);
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_LE(progress.back(), 1);
  if (entry.name == "test") {
    EXPECT_TRUE(stored.empty());
    return;
  }
  // This has to stop the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.size() > 1, entry.name == "ptl");
  EXPECT_EQ(blank(stored.back()), entry.name == "example");

  cv::setNumThreads(1);
  EXPECT_TRUE(alike(stored_by(job).back(), stored.back())) << "on one thread and on four";
}

INSTANTIATE_TEST_SUITE_P(Table, EveryEntry, ::testing::ValuesIn(fx().callable()),
                         [](const auto& test) { return std::string(test.param->name); });

TEST(Table, HoldsEveryEntryOnce) {
  std::set<std::string_view> names;
  for (const Family& family : fx().families) {
    for (const Entry& entry : family.entries)
      EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
  }
  // Both totals change with the table. The three entries that make the difference are not
  // callable, so EveryEntry does not run them.
  EXPECT_EQ(names.size(), 238);
  EXPECT_EQ(fx().callable().size(), 235);
}

}  // namespace
}  // namespace quorle::testing
