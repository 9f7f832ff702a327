// Boards drawing at the same moments on one channel: whatever order their operations
// crossed in, every board ends with the same picture, layers, UndoCount and redo entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChannelSimulation.h"
#include "support/BoardFakes.h"

namespace {

struct RunResult {
  std::string difference;  // empty when every board agrees
  std::string report;      // the seed and the two differing boards' orders
};

class Convergence : public BoxTextBoardTest {
 protected:
  // One seeded run: boardCount boards (the first olderCopies of them ignore echoes, as a
  // copy that knows nothing of the agreed order does), operations drawn in all.
  // sliced: every board applies received work one step per tick of its timers, so others'
  // messages and the own operations meet work still waiting.
  // tickOneIn: when a step is the shared time's, it passes only one time in so many, so
  // that received work waits longer and the own operations meet it more often.
  RunResult Run(std::uint32_t seed, std::size_t boardCount, std::size_t operations, std::size_t olderCopies = 0,
                bool sliced = false, std::uint32_t tickOneIn = 1) {
    view.confirmAnswer = true;  // clearing asks first
    TChannelSimulation channel(seed);
    if (sliced)
      channel.Tick = [this, &channel, tickOneIn] {
        if (channel.Random()() % tickOneIn == 0) timers.Advance(1);
      };
    std::vector<std::unique_ptr<TfmPictavo>> boards;
    for (std::size_t i = 0; i < boardCount; ++i) {
      settings.values.clear();
      boards.push_back(NewBoard(u"#room"));
      if (sliced) boards.back()->ReceiveSlice.SliceMs = 0;
      channel.Join(*boards.back(), i < olderCopies ? TChannelSimulation::TReceiver::IgnoresEchoes
                                                   : TChannelSimulation::TReceiver::Current);
    }
    std::size_t left = operations;
    while (channel.Step(left)) {
    }
    channel.Flush();
    // Boards that agree never think otherwise.
    for (std::size_t i = olderCopies; i < boardCount; ++i)
      if (boards[i]->OutOfStep())
        return {"out of step",
                "seed " + std::to_string(seed) + ": board " + std::to_string(i) + " marked itself out of step\n"};
    for (std::size_t i = olderCopies + 1; i < boardCount; ++i) {
      const std::string d = BoardDifference(*boards[olderCopies], *boards[i]);
      if (d.empty()) continue;
      std::ostringstream out;
      out << "seed " << seed << ", " << boardCount << " boards, " << operations << " operations: board " << olderCopies
          << " and board " << i << " differ: " << d << "\n";
      for (const std::size_t k : {olderCopies, i}) {
        out << "board " << k << " applied:";
        for (const std::string& s : channel.AppliedOrder(k)) out << " [" << s << "]";
        out << "\n";
      }
      return {d, out.str()};
    }
    return {};
  }
};

TEST_F(Convergence, EveryRunEndsWithTheSamePictureEverywhere) {
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    const RunResult r = Run(seed, 3 + seed % 3, 30);
    EXPECT_TRUE(r.difference.empty()) << r.report;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Convergence, BoardsApplyingReceivedWorkInSlicesAgreeToo) {
  for (std::uint32_t seed = 201; seed <= 212; ++seed) {
    const RunResult r = Run(seed, 3 + seed % 3, 30, 0, true);
    EXPECT_TRUE(r.difference.empty()) << r.report;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Convergence, OwnOperationsMadeWhileReceivedWorkWaitsLandInTheAgreedOrderToo) {
  // Most own operations are made while others' work waits: they are queued behind it, and
  // messages that arrive before their echo go in before them.
  for (std::uint32_t seed = 301; seed <= 316; ++seed) {
    const RunResult r = Run(seed, 3 + seed % 3, 30, 0, true, 6);
    EXPECT_TRUE(r.difference.empty()) << r.report;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Convergence, BesideAnOlderCopyTheOthersStillAgree) {
  // The older copy draws its own operations where it made them and ignores their echo.
  for (std::uint32_t seed = 101; seed <= 108; ++seed) {
    const RunResult r = Run(seed, 3 + seed % 3, 30, 1);
    EXPECT_TRUE(r.difference.empty()) << r.report;
  }
  EXPECT_TRUE(errors.empty());
}

// How often boards end apart, by the number of operations of a run:
//   convergence_tests --gtest_also_run_disabled_tests --gtest_filter=*Measure*
TEST_F(Convergence, DISABLED_MeasureDivergence) {
  constexpr std::uint32_t kSeeds = 40;
  for (const std::size_t operations : {2, 5, 10, 20, 40}) {
    std::uint32_t differing = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed)
      if (!Run(seed, 3 + seed % 3, operations).difference.empty()) ++differing;
    std::printf("%2zu operations: %2u of %u runs end with boards that differ (%.0f %%)\n", operations, differing,
                kSeeds, 100.0 * differing / kSeeds);
  }
}

}  // namespace
