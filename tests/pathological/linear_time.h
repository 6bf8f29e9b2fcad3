// Holds a hostile kind of input to linear time: converts sizes n and 4n (best
// of three runs each) and expects the time to grow less than 8 times (a
// quadratic cost grows 16 times); a ratio past that is measured again before
// it fails.
//
// Usage, in a file of your own under tests/pathological/:
//
//   #include "linear_time.h"
//
//   TEST(LinearTimeBraces, OpenBraces) {          // suite name starts with LinearTime
//     expect_linear_conversion(
//         [](std::size_t n) { return LinearInput{.text = std::string(n, '{') + "\n", .options = {"--error-limit", "0"}}; },
//         std::size_t{1} << 20,
//         [](const ConversionResult& result, std::size_t n) { EXPECT_EQ(result.status, 2) << n; });
//   }
//
// - The builder makes the input of size n: the text that follows the line
//   "@setfilename doc.rtf" (as with convert_body), options, included files,
//   and whether to keep standard error (set keep_err = false for millions of
//   messages). Building is not timed.
// - n is a first guess: the helper doubles it until the smaller run takes at
//   least 0.2 s, so pick one that is near that in the release build.
// - The check, given once per size on that size's first run, looks at the
//   result; without one, the RTF file must be complete.
// - For work other than a whole conversion, expect_linear_time takes a builder
//   that returns the work to time.
// - Suites named LinearTime* run alone (RUN_SERIAL, set by the CMake
//   registration), so that parallel tests do not disturb the timing. In a
//   sanitizer build only size n runs, once, for correctness.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion.h"
#include "sanitizers.h"

namespace linear_time {

constexpr double kShortestRun = 0.2;    // seconds the smaller size must take
constexpr double kMostRatio = 8.0;      // time(4n) / time(n)
constexpr std::size_t kMostDoublings = 12;

inline double seconds_for(const std::function<void()>& work) {
  const auto begin = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

inline double best_of_three(const std::function<std::function<void()>(std::size_t)>& build, std::size_t n) {
  double best = 0;
  for (int run = 0; run < 3; run++) {
    const std::function<void()> work = build(n);
    const double seconds = seconds_for(work);
    best = run == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

}  // namespace linear_time

// build(n) prepares the input of size n and returns the work to time.
inline void expect_linear_time(const std::function<std::function<void()>(std::size_t)>& build, std::size_t n) {
  using namespace linear_time;
  if (TOPICSMITH_SANITIZED) {
    build(n)();
    return;
  }
  double small = seconds_for(build(n));
  std::size_t doubling = 0;
  for (; small < kShortestRun && doubling < kMostDoublings; doubling++) {
    n *= 2;
    small = seconds_for(build(n));
  }
  // A busy machine can make one run seem long enough; the best of three decides.
  small = std::min(small, best_of_three(build, n));
  for (; small < kShortestRun && doubling < kMostDoublings; doubling++) {
    n *= 2;
    small = best_of_three(build, n);
  }
  double large = best_of_three(build, 4 * n);
  // A burst of other work during one measurement is not the code's cost: a
  // ratio past the limit is measured once more, and only a second one fails.
  if (large >= kMostRatio * small) {
    small = std::min(small, best_of_three(build, n));
    large = std::min(large, best_of_three(build, 4 * n));
  }
  EXPECT_LT(large, kMostRatio * small) << "n = " << n << ": " << small << " s, 4n: " << large << " s";
}

struct LinearInput {
  std::string text = {};  // follows "@setfilename doc.rtf"
  std::vector<std::string> options = {};
  std::map<std::string, std::string> files = {};
  bool keep_err = true;
};

inline void expect_linear_conversion(const std::function<LinearInput(std::size_t)>& input, std::size_t n,
                                     const std::function<void(const ConversionResult&, std::size_t)>& check = {}) {
  std::size_t last_checked = 0;
  expect_linear_time(
      [&](std::size_t size) -> std::function<void()> {
        auto prepared = std::make_shared<LinearInput>(input(size));
        return [&, prepared, size] {
          FakePlatform fake;
          fake.keep_err = prepared->keep_err;
          std::map<std::string, std::string> files = std::move(prepared->files);
          files["doc.scv"] = "@setfilename doc.rtf\n" + prepared->text;
          std::vector<std::string> words = prepared->options;
          words.push_back("doc.scv");
          const ConversionResult result = run_words(words, files, &fake);
          if (size == last_checked) return;
          last_checked = size;
          if (check) {
            check(result, size);
          } else {
            EXPECT_TRUE(result.rtf.starts_with(kRtfPrologue) && result.rtf.ends_with("}\n"))
                << "incomplete RTF file at n = " << size;
          }
        };
      },
      n);
}
