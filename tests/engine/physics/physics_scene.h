#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/renderer.h"

namespace engine {

// A renderer that draws nothing: it only takes part in the draw order.
class OrderOnlyRenderer : public Renderer {
 public:
  Bounds bounds() const override { return {transform()->position(), glm::vec3(0.0f)}; }
  void Draw(RenderContext&) const override {}
};

// A runtime over a quiet headless platform, with helpers to lay out objects in code.
class PhysicsScene : public ::testing::Test {
 public:
  PhysicsScene() { platform.SetQuiet(true); }

  GameObject* Object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                     GameObject* parent = nullptr) {
    GameObject* object = runtime.CreateGameObject(name, parent ? parent->transform() : nullptr);
    object->transform()->SetPosition(position);
    return object;
  }

  // A unit box collider on a new object.
  GameObject* Box(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                  GameObject* parent = nullptr) {
    GameObject* object = Object(name, position, parent);
    object->AddComponent<BoxCollider2D>();
    return object;
  }

  std::string HitAt(const glm::vec2& point) {
    Collider2D* hit = runtime.physics().OverlapPoint(point);
    return hit ? hit->gameObject()->name : "(none)";
  }

  HeadlessPlatform platform;
  Runtime runtime{platform};
};

}  // namespace engine
