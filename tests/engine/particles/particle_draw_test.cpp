/*
 * Checks what a ParticleSystem draws and how it bounds itself. Most tests write particles by hand
 * with SetParticles, draw into a RecordingContext and compare the recorded vertices, indices and
 * texture with values worked out beforehand. The expected corners also give the expected bounds,
 * so drawing and bounding are held to the same shape. The generated dot texture is checked on its
 * own, since it is what gets drawn when there is no usable sprite texture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/particles/soft_dot_texture.h"
#include "engine/render/texture.h"
#include "tests/engine/particles/particle_fixture.h"

namespace engine::testing {
namespace {

class ParticleDrawTest : public ParticleTest {
 protected:
  // With playOnAwake off the system does not start by itself, so a test decides which particles
  // exist.
  ParticleSystem* Stopped(ParticleSimulationSpace space) {
    return Make([&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.playOnAwake = false;
      p.simulationSpace = space;
    });
  }
};

// Start and current values are set alike, so the particle has its full 10 seconds, size and colour
// ahead of it. Rotation is in degrees, counter-clockwise.
Particle At(glm::vec3 position, float size, float rotation = 0.0f, glm::vec4 colour = glm::vec4(1.0f)) {
  Particle p;
  p.position = position;
  p.startLifetime = p.remainingLifetime = 10.0f;
  p.startSize = p.size = size;
  p.rotation = rotation;
  p.startColor = p.color = colour;
  return p;
}

// Each quad owns four vertices in a row, so quad 2 starts at vertex 8. The array reference makes
// the compiler insist on exactly four expected corners.
void ExpectCorners(const RecordingContext::Call& call, int quad, const glm::vec2 (&expected)[4],
                   const std::string& label) {
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 v = call.vertices[static_cast<std::size_t>(quad * 4 + i)].position;
    EXPECT_NEAR(v.x, expected[i].x, 1e-4f) << label << ", corner " << i;
    EXPECT_NEAR(v.y, expected[i].y, 1e-4f) << label << ", corner " << i;
  }
}

TEST_F(ParticleDrawTest, GetAndSetParticlesRoundTrip) {
  ParticleSystem* s = Stopped(ParticleSimulationSpace::World);
  s->Emit(3);
  std::vector<Particle> written = Particles(*s);
  ASSERT_EQ(written.size(), 3u);
  for (std::size_t i = 0; i < written.size(); ++i) {
    written[i].position = {static_cast<float>(i), 2.0f, 0.0f};
    written[i].velocity = {0.0f, -1.0f, 0.0f};
    // Gives 0.25, 0.5 and 0.75 seconds, so that the particles die one after another further down.
    written[i].remainingLifetime = 0.25f * static_cast<float>(i + 1);
    written[i].startColor = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  s->SetParticles(written, 3);
  const std::vector<Particle> read = Particles(*s);
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].position, written[i].position);
    EXPECT_EQ(read[i].remainingLifetime, written[i].remainingLifetime);
    EXPECT_EQ(read[i].startColor, written[i].startColor);
  }

  // A short span takes what fits; a short count keeps only the first.
  Particle two[2];
  EXPECT_EQ(s->GetParticles(two), 2);
  EXPECT_EQ(two[1].position, written[1].position);
  s->SetParticles(written, 1);
  EXPECT_EQ(s->particleCount(), 1);
  // A negative count acts as zero and empties the system.
  s->SetParticles(written, -4);
  EXPECT_EQ(s->particleCount(), 0);

  // Written particles live on from what was written: the one with 0.25 s left dies first.
  s->SetParticles(written, 3);
  EXPECT_TRUE(s->isPlaying());
  // Nine frames of 1/30 s make 0.3 s: past the first particle's 0.25 s but short of the others'
  // 0.5 s and 0.75 s.
  Frames(9);
  ASSERT_EQ(s->particleCount(), 2);
  // The survivors keep their order and move on from the written places.
  const std::vector<Particle> survivors = Particles(*s);
  EXPECT_EQ(survivors[0].position.x, 1.0f);
  EXPECT_EQ(survivors[1].position.x, 2.0f);
  EXPECT_NEAR(survivors[0].position.y, 2.0f - 9.0f / 30.0f, 1e-4f);
  // This brings the total to 1.3 s, so the last particle is dead too and the system counts as
  // stopped.
  Frames(30);
  EXPECT_TRUE(s->isStopped());
}

TEST_F(ParticleDrawTest, AWrittenParticleIsDrawnAndBoundedWhereItWasWritten) {
  struct Case {
    const char* name;
    ParticleSimulationSpace space;
    glm::vec3 objectPosition;
    float objectAngle;
    Particle particle;
    glm::vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left of the quad
  };
  // The corner order follows the unturned quad, so a turn moves the starting corner: at 90 degrees
  // the offset (-1, -1) becomes (1, -1), and around (3, 4) that is (4, 3). World cases ignore the
  // object, which is why the first one sits at (7, 7) and is turned by 30. Local cases apply it:
  // (1, 0) turned by 90 and moved by 10 puts the centre at (10, 1). When both are turned, the
  // angles add up to 90.
  const Case cases[] = {
      {"world, square",
       ParticleSimulationSpace::World,
       {7, 7, 0},
       30.0f,
       At({3, 4, 0}, 2.0f),
       {{2, 3}, {4, 3}, {4, 5}, {2, 5}}},
      {"world, a quarter turn",
       ParticleSimulationSpace::World,
       {0, 0, 0},
       0.0f,
       At({3, 4, 0}, 2.0f, 90.0f),
       {{4, 3}, {4, 5}, {2, 5}, {2, 3}}},
      {"world, an eighth turn",
       ParticleSimulationSpace::World,
       {0, 0, 0},
       0.0f,
       At({0, 0, 0}, 2.0f, 45.0f),
       {{0, -1.41421f}, {1.41421f, 0}, {0, 1.41421f}, {-1.41421f, 0}}},
      {"local, object turned",
       ParticleSimulationSpace::Local,
       {10, 0, 0},
       90.0f,
       At({1, 0, 0}, 2.0f),
       {{11, 0}, {11, 2}, {9, 2}, {9, 0}}},
      {"local, both turned",
       ParticleSimulationSpace::Local,
       {0, 0, 0},
       45.0f,
       At({0, 0, 0}, 2.0f, 45.0f),
       {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
  };
  for (const Case& c : cases) {
    ParticleSystem* s = Stopped(c.space);
    s->transform()->localPosition = c.objectPosition;
    s->transform()->SetLocalEulerAngles({0, 0, c.objectAngle});
    const Particle written[] = {c.particle};
    s->SetParticles(written, 1);

    RecordingContext context;
    s->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u) << c.name;
    ASSERT_EQ(context.calls[0].vertices.size(), 4u) << c.name;
    ExpectCorners(context.calls[0], 0, c.corners, c.name);

    // Starting from the infinities lets the first corner replace both. The box must enclose the
    // turned quad: at 45 degrees it reaches 1.41421 from the centre, not 1.
    glm::vec2 low(INFINITY), high(-INFINITY);
    for (const glm::vec2& corner : c.corners) {
      low = glm::min(low, corner);
      high = glm::max(high, corner);
    }
    const Bounds b = s->bounds();
    EXPECT_NEAR(b.min().x, low.x, 1e-4f) << c.name;
    EXPECT_NEAR(b.min().y, low.y, 1e-4f) << c.name;
    EXPECT_NEAR(b.max().x, high.x, 1e-4f) << c.name;
    EXPECT_NEAR(b.max().y, high.y, 1e-4f) << c.name;
    // Removes the system so that the next case starts without it.
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleDrawTest, EmptySystemDrawsNothingAndIsBoundedAtItsObject) {
  ParticleSystem* s = Stopped(ParticleSimulationSpace::World);
  s->transform()->localPosition = {2, -3, 1};
  RecordingContext context;
  s->Draw(context);
  EXPECT_TRUE(context.calls.empty());
  // With no particle to enclose, the box shrinks to a point at the object, even though the system
  // simulates in world space.
  EXPECT_EQ(s->bounds().center, glm::vec3(2, -3, 1));
  EXPECT_EQ(s->bounds().extents, glm::vec3(0.0f));
}

TEST_F(ParticleDrawTest, QuadsComeInParticleOrderWithTheirColoursOverTheSoftDot) {
  ParticleSystem* s = Stopped(ParticleSimulationSpace::World);
  const Particle written[] = {At({0, 0, 0}, 1.0f, 0.0f, {1, 0, 0, 1}),
                              At({5, 0, 0}, 1.0f, 0.0f, {0, 1, 0, 0.5f}),
                              At({0, 5, 0}, 1.0f, 0.0f, {0, 0, 1, 0.25f})};
  s->SetParticles(written, 3);
  RecordingContext context;
  s->Draw(context);
  ASSERT_EQ(context.calls.size(), 1u);
  const RecordingContext::Call& call = context.calls[0];
  EXPECT_EQ(call.texture, &SoftDotTexture());
  // All three particles share one draw call: 3 * 4 vertices and 3 * 6 indices.
  ASSERT_EQ(call.vertices.size(), 12u);
  ASSERT_EQ(call.indices.size(), 18u);
  for (int q = 0; q < 3; ++q) {
    glm::vec2 centre(0.0f);
    for (int i = 0; i < 4; ++i) {
      const RenderVertex& v = call.vertices[static_cast<std::size_t>(q * 4 + i)];
      EXPECT_EQ(v.color, written[q].color) << "quad " << q;
      // A quarter of each corner adds up to their mean, which is the middle of the quad.
      centre += v.position * 0.25f;
    }
    EXPECT_NEAR(centre.x, written[q].position.x, 1e-5f);
    EXPECT_NEAR(centre.y, written[q].position.y, 1e-5f);
    // Two triangles over this quad's own corners, covering it.
    const int expected[6] = {0, 1, 2, 0, 2, 3};
    // Indices count from the start of the shared vertex array, so quad 1 must use 4, 5, 6, 4, 6,
    // 7.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(call.indices[static_cast<std::size_t>(q * 6 + i)], q * 4 + expected[i]);
  }
  // Vertex 0 is the bottom-left corner and vertex 2 the top-right, so the quad spans the whole
  // texture.
  EXPECT_EQ(call.vertices[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(call.vertices[2].uv, glm::vec2(1, 1));

  // Fewer particles next time: the indices shrink with them.
  s->SetParticles(written, 1);
  s->Draw(context);
  // The context keeps the earlier call, so this draw is the second entry.
  EXPECT_EQ(context.calls[1].indices.size(), 6u);
  EXPECT_EQ(context.calls[1].vertices.size(), 4u);
}

TEST_F(ParticleDrawTest, TheSoftDotIsOpaqueInTheMiddleAndFadesToClearAtTheRim) {
  const Texture& dot = SoftDotTexture();
  ASSERT_EQ(dot.width(), dot.height());
  const int n = dot.width();
  EXPECT_GT(dot.GetPixel(n / 2, n / 2).a, 240);
  EXPECT_EQ(dot.GetPixel(0, 0).a, 0);
  EXPECT_LE(dot.GetPixel(n - 1, n / 2).a, 2);
  // Walks from the middle to the right edge and allows equal neighbours; stopping at x + 1 < n
  // keeps the second read inside the texture.
  for (int x = n / 2; x + 1 < n; ++x) EXPECT_GE(dot.GetPixel(x, n / 2).a, dot.GetPixel(x + 1, n / 2).a) << x;
  // The centre lies on the edge between pixels n / 2 - 1 and n / 2. The middles of these two
  // pixels are both 3.5 away from it, so their alpha must match.
  EXPECT_EQ(dot.GetPixel(n / 2 + 3, n / 2).a, dot.GetPixel(n / 2 - 4, n / 2).a);  // round about its centre
  EXPECT_EQ(dot.GetPixel(n / 2, n / 2).r, 255);
}

TEST_F(ParticleDrawTest, ASpriteGivesItsTextureRectangleAndShape) {
  struct Case {
    const char* name;
    // Counted in sprite pixels; multiplying by texelsPerPixel gives texels. In the first case x
    // runs from 8 * 2 = 16 to 48 of 64 texels, hence u from 0.25 to 0.75, and the height of 32
    // texels covers v from 0 to 1.
    glm::vec4 rect;
    float texelsPerPixel;
    glm::vec2 uvMin, uvMax;
    // The particle's size sets the width and the rectangle's shape sets the height: 32 x 16 at
    // size 2 is 2 wide and 1 high, so y runs from -0.5 to 0.5.
    glm::vec2 corners[4];
  };
  // A 64 x 32 texture; a particle of size 2 at the origin.
  const Case cases[] = {
      {"square, sharper art",
       {8, 0, 16, 16},
       2.0f,
       {0.25f, 0},
       {0.75f, 1},
       {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
      {"wide", {0, 0, 32, 16}, 1.0f, {0, 0}, {0.5f, 0.5f}, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}},
  };
  for (const Case& c : cases) {
    ParticleSystem* s = Stopped(ParticleSimulationSpace::World);
    s->sprite = std::make_shared<Sprite>();
    s->sprite->texture = std::make_shared<Texture>(64, 32);
    s->sprite->rect = c.rect;
    s->sprite->texelsPerPixel = c.texelsPerPixel;
    const Particle written[] = {At({0, 0, 0}, 2.0f)};
    s->SetParticles(written, 1);
    RecordingContext context;
    s->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u);
    EXPECT_EQ(context.calls[0].texture, s->sprite->texture.get()) << c.name;
    EXPECT_EQ(context.calls[0].vertices[0].uv, c.uvMin) << c.name;
    EXPECT_EQ(context.calls[0].vertices[2].uv, c.uvMax) << c.name;
    ExpectCorners(context.calls[0], 0, c.corners, c.name);
    // The bottom corner's y, negated, is half the height, so the bounds have to follow the
    // sprite's shape and not a square.
    EXPECT_NEAR(s->bounds().extents.y, -c.corners[0].y, 1e-5f) << c.name;

    // A sprite whose picture is missing falls back to the dot.
    s->sprite->texture.reset();
    s->Draw(context);
    // The sprite itself is still set here; only its texture pointer is null, and that alone must
    // be enough to bring back the dot.
    EXPECT_EQ(context.calls[1].texture, &SoftDotTexture()) << c.name;
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

}  // namespace
}  // namespace engine::testing
