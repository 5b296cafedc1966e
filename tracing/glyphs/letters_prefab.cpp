/*
 * Assembles the Letters prefab as JSON from the alphabet, the word list and the stroke font. The
 * inputs are read and the font checked before anything is built, and each failure returns early
 * with the error set and the prefab left unfilled. Objects refer to one another by "#" and an id,
 * so the strings that form ids and those that form references must change together. Glyph geometry
 * passes through GlyphPictures, which puts the tracing points in the same coordinates as the
 * letter sprites.
 */
#include "tracing/glyphs/letters_prefab.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tracing/glyphs/glyph_pictures.h"
#include "tracing/glyphs/stroke_font.h"
#include "tracing/glyphs/stroke_font_check.h"

namespace penny {
namespace {

using nlohmann::json;

constexpr const char* kDigits = "0123456789";
constexpr std::size_t kCountingPictures = 10;

bool ReadJson(const std::string& path, json& out, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  // With exceptions switched off, bad text comes back as a discarded value, which the next test
  // catches.
  out = json::parse(file, nullptr, false);
  if (out.is_discarded()) {
    error = path + ": not valid JSON";
    return false;
  }
  return true;
}

std::string Picture(const std::string& codePoint) { return "pictures/" + codePoint + ".svg"; }
std::string Voice(const std::string& id) { return "audio/voice/" + id + ".ogg"; }
// Must keep to the path form the glyph sprite source parses, such as "glyphs/compose/fill/A".
std::string GlyphSprite(const char* layout, char c) { return std::string("glyphs/") + layout + "/fill/" + c; }

json Vec3(const glm::vec2& v) { return json::array({v.x, v.y, 0.0f}); }

json GlyphObject(const GlyphPictures& pictures, const Glyph& glyph, bool hasLetterRecord) {
  auto local = [&](const glm::vec2& fontPoint) {
    // Dereferenced without a test, so the glyph must come from the font that pictures holds, and
    // that font must be fit. BuildLettersPrefab sees to both. The layout has to match the compose
    // sprite named below, or the points would be measured from another pivot.
    return *pictures.ToSpriteLocal(glyph.character, GlyphLayout::Compose, fontPoint);
  };
  json sections = json::array();
  for (const GlyphStroke& stroke : glyph.strokes) {
    json section = {{"name", "Section" + std::to_string(stroke.Index)}};
    // json::array forces a list here; plain braces around pairs that start with a string would be
    // read as an object.
    json components = json::array({{{"type", "LetterTracerSection"}, {"isDot", stroke.isDot}, {"Index", stroke.Index}}});
    // A dot is placed by its section's position and has no curve. Any other stroke gets no
    // position; its curve points carry the letter's local coordinates themselves.
    if (stroke.isDot) {
      section["position"] = Vec3(local(stroke.position));
    } else {
      json points = json::array();
      for (const StrokeControlPoint& p : stroke.ControlPoints)
        points.push_back({{"position", Vec3(local(p.position))},
                          {"handleLeft", Vec3(local(p.handleLeft))},
                          {"handleRight", Vec3(local(p.handleRight))}});
      components.push_back({{"type", "SimpleBezierCurve"}, {"is2D", true}, {"ControlPoints", points}});
    }
    section["components"] = components;
    sections.push_back(section);
  }
  const char c = glyph.character;
  json record = {{"type", "LetterTracerLetter"}, {"letter", std::string(1, c)}};
  // Both cases of a letter share one record: 'A' and 'a' each refer to "#letter_a". This relies on
  // the alphabet giving its letters in lower case, as the record's id uses them unchanged. Digits
  // have no such record.
  if (hasLetterRecord)
    record["EnglishLetter"] =
        std::string("#letter_") + static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return {{"name", std::string(1, c)},
          {"id", std::string("glyph_") + c},
          {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", GlyphSprite("compose", c)}, {"enabled", false}},
                                      record})},
          {"children", sections}};
}

}  // namespace

LettersPrefab BuildLettersPrefab(const std::string& contentDir) {
  LettersPrefab out;
  json alphabet, words;
  // Stops at the first file that fails, so the error names that one.
  if (!ReadJson(contentDir + "/alphabet.json", alphabet, out.error) ||
      !ReadJson(contentDir + "/words.json", words, out.error))
    return out;
  const std::string fontPath = contentDir + "/glyphs/stroke_font.json";
  StrokeFontLoad load = LoadStrokeFont(fontPath);
  if (!load) {
    out.error = load.error;
    return out;
  }
  // Just the first problem is reported, though the check may find several.
  if (const auto problems = CheckStrokeFont(load.font); !problems.empty()) {
    out.error = fontPath + ": " + problems.front().text;
    return out;
  }
  // Takes a copy of the font, as load.font is still walked below for the tracers.
  const GlyphPictures pictures(load.font, fontPath);

  json letters = json::array(), countingPictures = json::array();
  for (const json& entry : alphabet.value("Letters", json::array())) {
    // The letters' own pictures (apple, banana, cat...) double as the things children count.
    if (countingPictures.size() < kCountingPictures) countingPictures.push_back(Picture(entry.value("Image", "")));
    const std::string l = entry.value("letter", "");
    // The size is in bytes, so a missing letter and one outside ASCII are both refused, and l[0]
    // below is the whole letter.
    if (l.size() != 1) {
      out.error = contentDir + "/alphabet.json: a letter that is not one character";
      return out;
    }
    // The cast matters: toupper is undefined for a negative char.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
    letters.push_back({{"name", l},
                       {"id", "letter_" + l},
                       {"components", json::array({{{"type", "EnglishLetter"},
                                                    {"letter", l},
                                                    {"Uppercase", GlyphSprite("compose", upper)},
                                                    {"UppercaseT", GlyphSprite("tile", upper)},
                                                    {"Lowercase", GlyphSprite("compose", l[0])},
                                                    {"LowercaseT", GlyphSprite("tile", l[0])},
                                                    {"Image", Picture(entry.value("Image", ""))},
                                                    {"audioClip", Voice(entry.value("audioClip", ""))},
                                                    {"audioClip2", Voice(entry.value("audioClip2", ""))}}})}});
  }

  json wordObjects = json::array(), wordRefs = json::array();
  for (const json& entry : words.value("Words1", json::array())) {
    const std::string word = entry.value("Word", "");
    // Reference and id are built from the same text: "cat" gives "#word_cat" here and "word_cat"
    // below.
    wordRefs.push_back("#word_" + word);
    wordObjects.push_back({{"name", word},
                           {"id", "word_" + word},
                           {"components", json::array({{{"type", "EnglishWord"},
                                                        {"Word", word},
                                                        {"image", Picture(entry.value("image", ""))},
                                                        {"sound", Voice(entry.value("sound", ""))}}})}});
  }

  json upper = json::array(), lower = json::array(), numbers = json::array();
  json upperRefs = json::array(), lowerRefs = json::array(), numberRefs = json::array();
  for (const Glyph& glyph : load.font.glyphs) {
    const char c = glyph.character;
    // The arithmetic signs are pictures only; no page traces them.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) continue;
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    // References, so the pushes below reach the chosen arrays themselves; object and reference are
    // added together and stay in step.
    json& list = digit ? numbers : std::isupper(static_cast<unsigned char>(c)) ? upper : lower;
    json& refs = digit ? numberRefs : std::isupper(static_cast<unsigned char>(c)) ? upperRefs : lowerRefs;
    list.push_back(GlyphObject(pictures, glyph, !digit));
    // Case is kept in these ids, unlike the letter records, so "glyph_A" and "glyph_a" are
    // separate objects.
    refs.push_back(std::string("#glyph_") + c);
  }

  // Position equals digit in both lists: entry 7 is "glyphs/tile/fill/7" and
  // "audio/voice/number_7.ogg". numberRefs, by contrast, follows the order of glyphs in the font.
  json digitSprites = json::array(), digitVoices = json::array();
  for (const char* c = kDigits; *c != '\0'; ++c) {
    digitSprites.push_back(GlyphSprite("tile", *c));
    digitVoices.push_back(Voice(std::string("number_") + *c));
  }
  // Drawn white: the operand displays tint their marks red.
  for (const char* mark :
       {"art/numbers/borrow_ten.svg", "art/numbers/borrow_plus_one.svg", "art/numbers/borrow_minus_one.svg"})
    digitSprites.push_back(mark);

  // The tracer objects appear once, under Upper, Lower and Numbers; the component lists hold
  // references to them. numberRefs is used twice, so Tracers and Digits point at the same number
  // objects.
  out.prefab = {
      {"name", "Letters"},
      {"children",
       json::array({
           {{"name", "Alphabet"}, {"components", json::array({{{"type", "EnglishLetters"}}})}, {"children", letters}},
           {{"name", "Words"},
            {"components", json::array({{{"type", "EnglishWords"}, {"Words1", wordRefs}}})},
            {"children", wordObjects}},
           {{"name", "Tracers"},
            {"components", json::array({{{"type", "EnglishLetterTracers"},
                                         {"LetterTracerUpperCase", upperRefs},
                                         {"LetterTracerLowerCase", lowerRefs},
                                         {"LetterTracerNumbers", numberRefs}}})},
            {"children", json::array({{{"name", "Upper"}, {"children", upper}},
                                      {{"name", "Lower"}, {"children", lower}},
                                      {{"name", "Numbers"}, {"children", numbers}}})}},
           {{"name", "Digits"},
            {"components", json::array({{{"type", "Digits"},
                                         {"material", "materials/Default.json"},
                                         {"DigitsSprites", digitSprites},
                                         {"DigitsAudio", digitVoices},
                                         {"DigitsLetterTracerLetter", numberRefs}}})}},
           {{"name", "CountingPictures"},
            {"components", json::array({{{"type", "SpritesList"},
                                         {"sprites", countingPictures},
                                         {"material", "materials/Default.json"}}})}},
       })}};
  return out;
}

}  // namespace penny
