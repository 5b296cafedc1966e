#include "app/frame_profile.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(SpreadOf, TakesTheMedianP95AndWorstByNearestRank) {
  struct Case {
    std::vector<double> times;
    std::optional<TimeSpread> expected;
  };
  std::vector<double> oneToTwenty;
  for (int i = 20; i >= 1; --i) oneToTwenty.push_back(i);  // unsorted on purpose
  const Case cases[] = {
      {{}, std::nullopt},
      {{4.0}, TimeSpread{4.0, 4.0, 4.0}},
      {{2.0, 1.0}, TimeSpread{1.0, 2.0, 2.0}},
      {{3.0, 1.0, 2.0}, TimeSpread{2.0, 3.0, 3.0}},
      {oneToTwenty, TimeSpread{10.0, 19.0, 20.0}},
      // One slow frame in a hundred moves neither the median nor the 95th percentile.
      {[] {
         std::vector<double> times(99, 1.0);
         times.push_back(50.0);
         return times;
       }(),
       TimeSpread{1.0, 1.0, 50.0}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpreadOf(c.times), c.expected) << c.times.size() << " times";
}

TEST(FrameProfile, CountsAFrameWithALoadAsThatLoadAndNotAsAFrame) {
  FrameProfile profile;
  profile.AddFrame(5.0, 2.0, "IntroScene", 40.0);  // the first scene, loaded before the first frame
  profile.SetStart(300.0, "IntroScene");
  profile.AddFrame(1.0, 3.0);
  profile.AddFrame(2.0, 4.0);
  profile.SetStart(999.0, "MenuScene");  // only the first frame drawn is the start
  profile.AddFrame(20.0, 6.0, "MenuScene");
  profile.AddFrame(3.0, 5.0);

  const ProfileSummary summary = profile.Summary();
  EXPECT_EQ(summary.startMs, 300.0);
  EXPECT_EQ(summary.startScene, "IntroScene");
  EXPECT_EQ(summary.framesTimed, 3);
  EXPECT_EQ(summary.updateMs, (TimeSpread{2.0, 3.0, 3.0}));
  EXPECT_EQ(summary.drawMs, (TimeSpread{4.0, 5.0, 5.0}));
  ASSERT_EQ(summary.loads.size(), 2u);
  EXPECT_EQ(summary.loads[0].scene, "IntroScene");
  EXPECT_EQ(summary.loads[0].ms, 47.0);
  EXPECT_EQ(summary.loads[1].scene, "MenuScene");
  EXPECT_EQ(summary.loads[1].ms, 26.0);
  ASSERT_NE(summary.slowestLoad(), nullptr);
  EXPECT_EQ(summary.slowestLoad()->scene, "IntroScene");

  // A run whose every frame loaded a scene has loads but no frame figures.
  FrameProfile loadsOnly;
  loadsOnly.AddFrame(1.0, 1.0, "Startup");
  EXPECT_EQ(loadsOnly.Summary().framesTimed, 0);
  EXPECT_FALSE(loadsOnly.Summary().updateMs.has_value());
  EXPECT_EQ(FrameProfile().Summary().slowestLoad(), nullptr);
}

}  // namespace
}  // namespace app
