#include "app/register_components.h"

#include <gtest/gtest.h>

#include "engine/platform/headless_platform.h"
#include "engine/scene/component_registry.h"

namespace app {
namespace {

TEST(RegisterAllComponents, EveryLayerJoinsWithoutANameClash) {
  engine::HeadlessPlatform platform;
  platform.SetQuiet(true);
  engine::SetCurrentPlatform(&platform);
  engine::ComponentRegistry registry;
  RegisterAllComponents(registry);
  engine::SetCurrentPlatform(nullptr);

  // A clash is refused with a log line, and the scene files of one layer would get the other's type.
  EXPECT_EQ(platform.logLines(), std::vector<std::string>{});
  for (const char* name : {"Camera", "BoxCollider2D", "SimpleBezierCurve", "EnglishLetter", "Digits"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace app
