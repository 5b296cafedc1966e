/*
 * Hands JSON values to the field readers that Probe registers and checks which are taken, which
 * are refused and in what words. The tests share one order: find the field in the registry, call
 * BeginField so that the reader knows what an error would be about, then call read. A reference is
 * not looked up by read; it waits in the FieldReader until ResolveDeferred asks a callback for the
 * object. An accepted reference in the table therefore says only that its form was right.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/field_reader.h"
#include "tests/engine/scene/scene_fixture.h"

namespace engine::testing {
namespace {

// One row of the table. A null error demands success; any other demands a refusal whose message
// contains that text, so a new refusal row has to pin down some of the wording.
struct CodecCase {
  const char* field;
  const char* value;  // JSON
  const char* error;  // part of the message; null when the value fits
};

class FieldCodecTest : public SceneTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(FieldCodecTest, AcceptsExactlyTheFieldsType) {
  const CodecCase& c = GetParam();
  Probe* probe = runtime.CreateDetached("probe")->AddComponent<Probe>();
  const FieldInfo* field = runtime.registry().Find("Probe")->FindField(c.field);
  // A row whose field name is not in Probe::Fields stops here instead of being read through a null
  // pointer.
  ASSERT_NE(field, nullptr);
  FieldReader reader(runtime.registry());
  // The place and the field name given here come back at the front of an error: for count the
  // message has to begin with: here: field "count": and a space.
  reader.BeginField("here", probe, c.field);
  const bool ok = field->read(*probe, nlohmann::json::parse(c.value), reader);
  if (!c.error) {
    EXPECT_TRUE(ok) << reader.error();
    return;
  }
  EXPECT_FALSE(ok);
  const std::string prefix = std::string("here: field \"") + c.field + "\": ";
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(reader.error().rfind(prefix, 0), 0u) << reader.error();
  EXPECT_NE(reader.error().find(c.error), std::string::npos) << reader.error();
}

// The JSON type decides, not just the value: 2.0 is refused for an int though it is whole, while
// speed takes the integer 2. 3000000000 is an integer but above 2147483647, hence the separate
// range message. Elements are counted from 0, so [1, 2.5] fails at element 1. "A/B" passes for
// target although no such object exists, because nothing is resolved here.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldCodecTest,
    ::testing::Values(CodecCase{"flag", "false", nullptr}, CodecCase{"flag", "1", "expected true or false"},
                      CodecCase{"count", "-3", nullptr}, CodecCase{"count", "1.5", "expected an integer"},
                      CodecCase{"count", "2.0", "expected an integer"},
                      CodecCase{"count", "\"abc\"", "expected an integer"},
                      CodecCase{"count", "3000000000", "out of range"}, CodecCase{"speed", "2", nullptr},
                      CodecCase{"speed", "0.25", nullptr}, CodecCase{"speed", "\"2\"", "expected a number"},
                      CodecCase{"label", "\"hi\"", nullptr}, CodecCase{"label", "3", "expected a string"},
                      CodecCase{"size", "[1, 2]", nullptr}, CodecCase{"size", "[1]", "an array of 2 numbers"},
                      CodecCase{"size", "[1, \"a\"]", "an array of 2 numbers"},
                      CodecCase{"offset", "[1, 2]", "an array of 3 numbers"},
                      CodecCase{"colour", "[0.1, 0.2, 0.3, 1]", nullptr},
                      CodecCase{"colour", "\"#12ab9F\"", nullptr},
                      CodecCase{"colour", "\"#12ab9F80\"", nullptr},
                      CodecCase{"colour", "\"#12ab9\"", "#RRGGBB"},
                      CodecCase{"colour", "\"#GG0000\"", "#RRGGBB"},
                      CodecCase{"colour", "[1, 1, 1]", "4 numbers"}, CodecCase{"turn", "[0, 0, 30]", nullptr},
                      CodecCase{"turn", "[0, 0, 0, 1]", "3 numbers"}, CodecCase{"mood", "\"Cross\"", nullptr},
                      CodecCase{"mood", "\"Sad\"", "expected one of Calm, Happy, Cross"},
                      CodecCase{"mood", "1", "expected one of"}, CodecCase{"numbers", "[]", nullptr},
                      CodecCase{"numbers", "[1, 2.5]", "element 1: expected an integer"},
                      CodecCase{"numbers", "4", "expected an array"},
                      CodecCase{"points", "[[0, 1], [2]]", "element 1: expected an array of 2 numbers"},
                      CodecCase{"target", "null", nullptr}, CodecCase{"target", "\"A/B\"", nullptr},
                      CodecCase{"target", "{\"prefab\": \"Star\"}", nullptr},
                      CodecCase{"target", "5", "expected a reference"},
                      CodecCase{"target", "\"A:\"", "expected a reference"},
                      CodecCase{"target", "\"A:Probe\"", "names no component"},
                      CodecCase{"target", "{\"objekt\": \"A\"}", "unknown key \"objekt\""},
                      CodecCase{"target", "{\"object\": \"A\", \"prefab\": \"B\"}", "either"},
                      CodecCase{"partner", "{\"object\": \"A\", \"type\": \"Probe\"}", nullptr},
                      CodecCase{"items", "[\"A\", 3]", "element 1: expected a reference"}));

TEST_F(SceneTest, ColoursFromHexStrings) {
  Probe* probe = runtime.CreateDetached("probe")->AddComponent<Probe>();
  const FieldInfo* colour = runtime.registry().Find("Probe")->FindField("colour");
  FieldReader reader(runtime.registry());
  reader.BeginField("here", probe, "colour");
  // The literal becomes a JSON string directly, without parsing, so it needs no inner quotes as
  // the table's values do.
  ASSERT_TRUE(colour->read(*probe, "#33CC00", reader));
  // 0x33 is 51 and 0xCC is 204; with six digits the alpha comes out as 255. The comparison is
  // exact, so the reader has to reach the same floats as a division by 255.
  EXPECT_EQ(probe->colour, glm::vec4(51.0f, 204.0f, 0.0f, 255.0f) / 255.0f);
  ASSERT_TRUE(colour->read(*probe, "#ffffff00", reader));
  EXPECT_EQ(probe->colour, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST_F(SceneTest, ALaterValueOfAReferenceFieldReplacesTheWaitingOne) {
  GameObject* a = runtime.CreateDetached("A");
  GameObject* b = runtime.CreateDetached("B");
  Probe* probe = a->AddComponent<Probe>();
  const FieldInfo* target = runtime.registry().Find("Probe")->FindField("target");
  FieldReader reader(runtime.registry());
  reader.BeginField("here", probe, "target");
  ASSERT_TRUE(target->read(*probe, "A", reader));
  // Beginning the same field of the same component again is what makes the second value a
  // replacement and not one more waiting reference.
  reader.BeginField("here", probe, "target");
  ASSERT_TRUE(target->read(*probe, "B", reader));
  std::vector<std::string> asked;
  ASSERT_TRUE(reader.ResolveDeferred([&](const ReferenceSpec& spec, GameObject*& object, Component*&) {
    asked.push_back(spec.object);
    object = spec.object == "A" ? a : b;
    return std::string();
  }));
  // Were "A" still waiting, the callback would have been asked for it too and the list would hold
  // two names.
  EXPECT_EQ(asked, std::vector<std::string>{"B"});
  EXPECT_EQ(probe->target.get(), b);
}

}  // namespace
}  // namespace engine::testing
