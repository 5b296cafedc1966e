/*
 * Loads scene and prefab files from the test fixtures and checks the objects that come out, the
 * errors of files that can't be loaded, and when a requested load happens. LoadNow acts at once
 * and returns a result; LoadScene and LoadSceneAsync wait for the start of the next frame, which
 * the tests bring about with Step. A failed load leaves the running scene in place. Prefab
 * templates are kept detached and are shared by later loads, so several tests go back to them
 * after instantiating them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "engine/scene/engine_components.h"
#include "tests/engine/scene/scene_fixture.h"

namespace engine::testing {
namespace {

class SceneLoaderTest : public SceneTest {};

TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndResolvesForwardReferences) {
  // The log line after the assertion is evaluated only when it fails, so an empty log after a good
  // load does no harm.
  ASSERT_TRUE(scenes().LoadNow("Probe_a")) << platform.logLines().back();
  EXPECT_EQ(scenes().activeSceneName(), "Probe_a");
  ASSERT_EQ(runtime.roots().size(), 2u);
  GameObject* holder = At("Holder");
  GameObject* later = At("Later");
  GameObject* leaf = At("Later/Leaf");
  ASSERT_TRUE(holder && later && leaf);

  Transform* t = holder->transform();
  EXPECT_EQ(t->localPosition, glm::vec3(1, 2, 3));
  EXPECT_NEAR(t->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(t->localScale, glm::vec3(2, 2, 1));
  EXPECT_FALSE(later->activeSelf());

  Probe* p = ProbeOn("Holder");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_EQ(p->speed, 2.0f);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->size, glm::vec2(1.5f, 2.5f));
  EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
  EXPECT_NEAR(p->colour.r, 1.0f, 1e-6f);
  // The expected channels are the bytes 255, 128, 0 and 64 divided by 255, compared with a small
  // tolerance.
  EXPECT_NEAR(p->colour.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(p->colour.b, 0.0f, 1e-6f);
  EXPECT_NEAR(p->colour.a, 64.0f / 255.0f, 1e-6f);
  // A rotation is written as three numbers but held as a quaternion, so it is checked by its
  // angle, 45 degrees, and its axis, +z.
  EXPECT_NEAR(glm::angle(p->turn), glm::radians(45.0f), 1e-4f);
  EXPECT_NEAR(glm::axis(p->turn).z, 1.0f, 1e-4f);
  EXPECT_EQ(p->mood, Mood::Happy);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->points, (std::vector<glm::vec2>{{0, 0}, {1, 0.5f}}));

  // Named before they were built.
  EXPECT_EQ(p->target.get(), leaf);
  EXPECT_EQ(p->anchor.get(), leaf->transform());
  // Later carries two Probes, and the reference has to pick the second, not the first that fits
  // the type.
  EXPECT_EQ(p->partner.get(), ProbeOn("Later", 1));
  ASSERT_EQ(p->items.size(), 3u);
  EXPECT_EQ(p->items[0].get(), holder);
  EXPECT_EQ(p->items[1].get(), leaf);
  EXPECT_EQ(p->items[2].get(), nullptr);
  // A prefab reference yields the shared template itself, not a copy, which is why it is not live.
  EXPECT_EQ(p->prefab.get(), scenes().LoadPrefab("Star"));
  EXPECT_FALSE(p->prefab->isLive());
  Marker* marker = leaf->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->next.get(), marker);

  EXPECT_FALSE(ProbeOn("Later", 1)->enabled());
  EXPECT_TRUE(ProbeOn("Later", 0)->enabled());
  // Loaded objects are live, and the active ones woke.
  EXPECT_TRUE(holder->isLive() && leaf->isLive());
  // Holder's Probe is the one that woke. Later is inactive, so neither of its Probes did, although
  // the first is enabled.
  EXPECT_EQ(Probe::awakened, 1);
}

TEST_F(SceneLoaderTest, ExtendedSceneOverridesItsBaseAndAddsObjects) {
  ASSERT_TRUE(scenes().LoadNow("Derived_a")) << platform.logLines().back();
  // Order matters as well as number: the roots of the base come first, and what the extending file
  // adds follows them.
  ASSERT_EQ(runtime.roots().size(), 3u);
  EXPECT_EQ(runtime.roots()[0]->name, "Camera");
  EXPECT_EQ(runtime.roots()[1]->name, "Board");
  EXPECT_EQ(runtime.roots()[2]->name, "Extra");

  EXPECT_EQ(At("Camera")->transform()->localPosition, glm::vec3(0, 0, -10));
  EXPECT_EQ(ProbeOn("Camera")->count, 6);
  EXPECT_EQ(ProbeOn("Camera")->label, "base");  // not overridden, kept
  EXPECT_FALSE(At("Board/Slot")->activeSelf());
  // Slot has two Probes, told apart by position; checking both would show an override that landed
  // on the wrong one.
  EXPECT_EQ(ProbeOn("Board/Slot", 0)->count, 2);
  EXPECT_EQ(ProbeOn("Board/Slot", 1)->count, 30);
  // The override's reference replaced the base's and names an object of the extending file.
  EXPECT_EQ(ProbeOn("Board/Slot", 1)->target.get(), At("Extra"));
  EXPECT_EQ(ProbeOn("Extra")->label, "derived");
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverridesAndKeepTheirOwnReferences) {
  ASSERT_TRUE(scenes().LoadNow("Instance_a")) << platform.logLines().back();
  GameObject* card1 = At("Table/Card1");
  GameObject* card2 = At("Table/Card2");
  ASSERT_TRUE(card1 && card2);
  EXPECT_EQ(card1->transform()->localPosition, glm::vec3(3, 0, 0));

  // The entry's Probe set fields on the prefab's Probe; its Marker was added.
  ASSERT_EQ(card1->GetComponents<Probe>().size(), 1u);
  Probe* p1 = card1->GetComponent<Probe>();
  EXPECT_EQ(p1->count, 9);
  // The entry changed count but not label, so this value still comes from the prefab.
  EXPECT_EQ(p1->label, "card");
  ASSERT_NE(card1->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(card1->GetComponent<Marker>()->value, 1);
  EXPECT_EQ(card2->GetComponent<Marker>(), nullptr);

  GameObject* face1 = At("Table/Card1/Face");
  GameObject* face2 = At("Table/Card2/Face");
  // Two instances of one prefab are compared side by side: the overrides on the first card's face
  // must not show on the second's.
  EXPECT_TRUE(face1->activeSelf());
  EXPECT_FALSE(face2->activeSelf());
  EXPECT_EQ(face1->GetComponent<Probe>()->label, "overridden");
  EXPECT_EQ(face2->GetComponent<Probe>()->label, "face");
  EXPECT_FALSE(face2->GetComponent<Probe>()->enabled());
  EXPECT_EQ(face1->transform()->localPosition, glm::vec3(0, 1, 0));

  // References inside each copy point into that copy, not into the template.
  EXPECT_EQ(p1->target.get(), face1);
  EXPECT_EQ(p1->partner.get(), face1->GetComponent<Probe>());
  EXPECT_EQ(face1->GetComponent<Probe>()->target.get(), card1);
  EXPECT_EQ(card2->GetComponent<Probe>()->target.get(), face2);
  EXPECT_EQ(p1->prefab.get(), scenes().LoadPrefab("Star"));

  Probe* pointer = ProbeOn("Pointer");
  // References from outside the instances reach a card itself and a component deep inside another
  // one, so they have to be resolved once the instances are built.
  EXPECT_EQ(pointer->target.get(), card1);
  EXPECT_EQ(pointer->partner.get(), face2->GetComponent<Probe>());

  // The template itself stays detached and untouched.
  GameObject* card = scenes().LoadPrefab("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->isLive());
  // The first card's count became 9; had the override been written to the template, it would show
  // here and in later instances.
  EXPECT_EQ(card->GetComponent<Probe>()->count, 0);
  EXPECT_EQ(card->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneLoaderTest, PrefabTemplatesAreLoadedOnce) {
  GameObject* first = scenes().LoadPrefab("Card");
  ASSERT_NE(first, nullptr);
  // The pointers are compared, not the contents: a second request and a scene that uses the prefab
  // must both find the template already loaded.
  EXPECT_EQ(scenes().LoadPrefab("Card"), first);
  ASSERT_TRUE(scenes().LoadNow("Instance_a"));
  EXPECT_EQ(scenes().LoadPrefab("Card"), first);
  EXPECT_EQ(scenes().LoadPrefab("Card")->name, "Card");
  EXPECT_EQ(scenes().LoadPrefab("Star")->name, "Star");  // named after its file
}

// One scene that must not load. The expected parts are searched for separately, so the text
// between them and their order in the message are left open.
struct BrokenCase {
  const char* scene;
  std::vector<std::string> expected;  // each a part of the one error
};

class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, FailsWithOneErrorAndLeavesThePreviousScene) {
  ASSERT_TRUE(scenes().LoadNow("Simple_a"));
  // Lets the good scene run a frame before the counters are read, so that the changes measured
  // below belong to the failed load.
  Step();
  GameObject* simple = At("Simple");
  const int probesBefore = Probe::alive;
  const int awakeBefore = Probe::awakened;
  platform.ClearLog();

  const LoadResult result = scenes().LoadNow(GetParam().scene);
  EXPECT_FALSE(result.ok);
  for (const std::string& part : GetParam().expected)
    EXPECT_NE(result.error.find(part), std::string::npos) << "missing: " << part << "\nin: " << result.error;
  // The error that is returned has to be in the log too, with the same wording.
  EXPECT_TRUE(Logged(result.error));

  // Nothing of the broken scene woke, and what was staged is gone with the next frame.
  EXPECT_EQ(Probe::awakened, awakeBefore);
  // Objects staged before the error was met still exist when LoadNow returns, so the count of
  // living Probes is compared only after this frame.
  Step();
  EXPECT_EQ(Probe::alive, probesBefore);
  ASSERT_EQ(runtime.roots().size(), 1u);
  // The same pointer as before: the old scene was kept, not taken down and loaded again.
  EXPECT_EQ(runtime.roots()[0], simple);
  EXPECT_TRUE(simple->IsAlive() && simple->isLive());
  EXPECT_EQ(scenes().activeSceneName(), "Simple_a");
}

// Where one file leads to another, the error names them from the outside in: for Broken_base_a
// first the scene that extends, then the base with its object, component and field. A prefab that
// contains itself and scenes that extend each other are errors of this kind too, not endless
// loads. The names are paths below the scenes folder without the extension, which is how the
// overflow case can step out of it with "../".
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"Broken_component_a",
                   {"scenes/Broken_component_a.json: ", "object \"Canvas/Button\"",
                    "unknown component \"Sparkle\""}},
        BrokenCase{
            "Broken_field_a",
            {"Broken_field_a.json: object \"Canvas/Button\": component \"Probe\": unknown field \"sped\""}},
        BrokenCase{"Broken_type_a",
                   {"Broken_type_a.json: object \"Canvas/Button\": component \"Probe\": field \"count\": "
                    "expected an integer"}},
        BrokenCase{"Broken_dangling_a",
                   {"Broken_dangling_a.json: object \"Canvas/Button\": component \"Probe\": field \"target\"",
                    "reference \"Canvas/Nowhere\": no such object"}},
        BrokenCase{"Broken_component_reference_a",
                   {"Broken_component_reference_a.json: object \"Canvas/Button\": component \"Probe\": "
                    "field \"partner\"",
                    "reference \"Canvas:Marker\": no component \"Marker\""}},
        BrokenCase{"Broken_malformed_a", {"Broken_malformed_a.json: malformed JSON: parse error at line 3"}},
        // Found by the scene fuzzer: the library throws a number it cannot hold as another kind.
        BrokenCase{"../fuzz/scene_number_overflow_a",
                   {"scene_number_overflow_a.json: malformed JSON: number overflow parsing '1e999'"}},
        BrokenCase{"Broken_missing_prefab_a",
                   {"Broken_missing_prefab_a.json: object \"Canvas\": child: prefab \"Ghost\"",
                    "prefabs/Ghost.json: no such file"}},
        BrokenCase{"Broken_prefab_a",
                   {"Broken_prefab_a.json", "prefab \"Bad\"",
                    "prefabs/Bad.json: object \"Bad/Wing\": component \"Probe\": field \"speed\": expected a "
                    "number"}},
        BrokenCase{"Broken_prefab_loop_a",
                   {"prefabs/Loop.json: object \"Loop/Inner\": child: prefab \"Loop\"",
                    "prefabs/Loop.json: the prefab contains itself"}},
        BrokenCase{"Broken_base_a",
                   {"Broken_base_a.json: extends \"Broken_type_a\"",
                    "Broken_type_a.json: object \"Canvas/Button\": component \"Probe\": field \"count\""}},
        BrokenCase{"Broken_override_a", {"Broken_override_a.json", "\"Board/Nothing\" names no object"}},
        BrokenCase{"Broken_override_component_a",
                   {"Broken_override_component_a.json: object \"Board/Slot\"", "no component \"Probe#3\""}},
        BrokenCase{"Broken_kept_child_a",
                   {"Broken_kept_child_a.json: object \"Canvas/Button\": \"keepAcrossLoads\""}},
        BrokenCase{"Cycle_one_a", {"Cycle_one_a.json", "cycle", "Cycle_one_a -> Cycle_two_a -> Cycle_one_a"}},
        BrokenCase{
            "Broken_engine_a",
            {"Broken_engine_a.json: object \"Canvas/Button\": component \"BoxCollider2D\": field \"size\": "
             "expected an array of 2 numbers"}},
        BrokenCase{"Nowhere_a", {"scenes/Nowhere_a.json: no such file"}}));

TEST_F(SceneLoaderTest, KeptObjectsSurviveALoad) {
  ASSERT_TRUE(scenes().LoadNow("Kept_a"));
  // Both pointers are taken before the second load, to show afterwards that the object and its
  // component were carried over and not built anew.
  GameObject* music = At("Music");
  Probe* probe = ProbeOn("Music");
  ASSERT_TRUE(scenes().LoadNow("Simple_a"));
  EXPECT_EQ(At("Scenery"), nullptr);
  ASSERT_EQ(runtime.roots().size(), 2u);
  // Kept roots stay ahead of those of the new scene.
  EXPECT_EQ(runtime.roots()[0], music);
  EXPECT_TRUE(music->isLive());
  EXPECT_EQ(music->GetComponent<Probe>(), probe);
  EXPECT_NE(At("Simple"), nullptr);
}

// Asks for a load from its first Update.
class SceneSwitch : public Component {
 public:
  std::string sceneName;
  bool async = false;
  // Stays null until an asynchronous request is made; a request through LoadScene leaves nothing
  // to follow.
  std::shared_ptr<AsyncOperation> operation;
  static void Fields(Schema&) {}
  void Update() override {
    // Update runs in every frame, so without this the component would ask for the load again for
    // as long as it lives.
    if (asked_) return;
    asked_ = true;
    if (async)
      operation = gameObject()->runtime()->scenes().LoadSceneAsync(sceneName);
    else
      gameObject()->runtime()->scenes().LoadScene(sceneName);
  }

 private:
  bool asked_ = false;
};

TEST_F(SceneLoaderTest, LoadSceneTakesEffectAtTheStartOfTheNextFrame) {
  ASSERT_TRUE(scenes().LoadNow("Simple_a"));
  auto* asker = At("Simple")->AddComponent<SceneSwitch>();
  asker->sceneName = "Other_a";
  Step();  // the request is made during this frame's Update
  EXPECT_NE(At("Simple"), nullptr);
  EXPECT_EQ(At("Other"), nullptr);
  // The waiting request is carried out at the start of this frame. Until then the old scene stays
  // whole, so the component that asked could finish its Update.
  Step();
  EXPECT_EQ(At("Simple"), nullptr);
  EXPECT_NE(At("Other"), nullptr);
  EXPECT_EQ(scenes().activeSceneName(), "Other_a");
}

TEST_F(SceneLoaderTest, LoadSceneAsyncIsDoneOnceTheLoadHappened) {
  ASSERT_TRUE(scenes().LoadNow("Simple_a"));
  auto* asker = At("Simple")->AddComponent<SceneSwitch>();
  asker->sceneName = "Other_a";
  asker->async = true;
  Step();
  // Copied now because the next frame removes Simple, and the asking component with it; reading
  // the operation through asker after that would touch a destroyed object.
  const std::shared_ptr<AsyncOperation> operation = asker->operation;
  ASSERT_NE(operation, nullptr);
  // The request was made during the frame that just ran, after the point where loads are carried
  // out, so it is still waiting.
  EXPECT_FALSE(operation->isDone);
  EXPECT_NE(At("Simple"), nullptr);
  Step();
  EXPECT_TRUE(operation->isDone);
  EXPECT_TRUE(operation->result.ok);
  EXPECT_EQ(operation->progress, 1.0f);
  EXPECT_NE(At("Other"), nullptr);
  EXPECT_EQ(At("Simple"), nullptr);
}

TEST_F(SceneLoaderTest, FailedAsyncLoadReportsItsErrorAndKeepsTheScene) {
  ASSERT_TRUE(scenes().LoadNow("Simple_a"));
  const std::shared_ptr<AsyncOperation> operation = scenes().LoadSceneAsync("Nowhere_a");
  // One frame is enough here, where the tests above need two: the request was made between frames
  // and is met by the start of this one.
  Step();
  EXPECT_TRUE(operation->isDone);
  // Being done says only that the attempt is over; whether it worked is in result.
  EXPECT_FALSE(operation->result.ok);
  EXPECT_NE(operation->result.error.find("Nowhere_a.json: no such file"), std::string::npos);
  EXPECT_NE(At("Simple"), nullptr);
}

TEST_F(SceneLoaderTest, EngineComponentsLoadUnderTheirNames) {
  ASSERT_TRUE(scenes().LoadNow("Engine_a")) << platform.logLines().back();
  auto* camera = At("Main Camera")->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->orthographicSize, 6.0f);
  // The four bytes are red, green, blue and a full alpha; the comparison is exact, as for Probe's
  // colour.
  EXPECT_EQ(camera->backgroundColor, glm::vec4(0x33, 0x66, 0x99, 0xFF) / 255.0f);
  EXPECT_EQ(At("Canvas")->GetComponent<SortingGroup>()->sortingOrder, 3);
  auto* box = At("Canvas/Button")->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, glm::vec2(2, 1));
  EXPECT_EQ(box->offset, glm::vec2(0.5f, 0));
  EXPECT_TRUE(box->isTrigger);
  auto* body = At("Canvas/Button")->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  // Like Mood in Probe, an engine enum is a field of its own kind, and it is compared here as the
  // enumerator that was read.
  EXPECT_EQ(body->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_EQ(body->gravityScale, 0.0f);
  EXPECT_EQ(At("Canvas/Ball")->GetComponent<CircleCollider2D>()->radius, 0.25f);
  // The corners have to keep their order as well as their values, since vectors are compared
  // element by element.
  EXPECT_EQ(At("Canvas/Shape")->GetComponent<PolygonCollider2D>()->points,
            (std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}}));
}

}  // namespace
}  // namespace engine::testing
