// The shipped alphabet, word list and voice lines: the rules the pages rely on.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace penny {
namespace {

using nlohmann::json;

struct ContentFiles {
  json alphabet, words, voice;
  std::string error;
};

json Load(const std::string& name, std::string& error) {
  const std::string path = std::string(PENNY_CONTENT_DIR) + "/" + name;
  std::ifstream in(path);
  if (!in) {
    error += path + ": cannot be opened\n";
    return json::object();
  }
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error += path + ": not a JSON object\n";
    return json::object();
  }
  return doc;
}

const ContentFiles& ShippedRecords() {
  static const ContentFiles files = [] {
    ContentFiles f;
    f.alphabet = Load("alphabet.json", f.error);
    f.words = Load("words.json", f.error);
    f.voice = Load("audio/voice.json", f.error);
    return f;
  }();
  return files;
}

// Missing or mistyped fields read as empty, so the rule that needs them reports the entry.
const json& List(const json& doc, const char* key) {
  static const json empty = json::array();
  const auto it = doc.find(key);
  return it != doc.end() && it->is_array() ? *it : empty;
}

std::string Text(const json& entry, const char* key) {
  if (!entry.is_object()) return "";
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

bool OnlyLetters(const std::string& s) {
  for (char c : s)
    if (c < 'a' || c > 'z') return false;
  return !s.empty();
}

class Content : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ShippedRecords().error.empty()) << ShippedRecords().error; }
  const json& Letters() const { return List(ShippedRecords().alphabet, "Letters"); }
  const json& Words() const { return List(ShippedRecords().words, "Words1"); }
  const json& Lines() const { return List(ShippedRecords().voice, "lines"); }
};

TEST_F(Content, AlphabetHoldsEachLetterOnce) {
  std::map<std::string, int> seen;
  for (const json& e : Letters()) ++seen[Text(e, "letter")];
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(seen[std::string(1, c)], 1) << "letter " << c;
  for (const auto& [letter, count] : seen)
    EXPECT_TRUE(letter.size() == 1 && OnlyLetters(letter)) << "unexpected letter \"" << letter << "\"";
}

TEST_F(Content, AlphabetWordStartsWithItsLetter) {
  // A hyphen is allowed: "x-ray" and "yo-yo" are what a teacher would show for x and y.
  static const std::regex kWord("[a-z]+(-[a-z]+)*");
  for (const json& e : Letters()) {
    const std::string letter = Text(e, "letter"), word = Text(e, "word");
    EXPECT_TRUE(std::regex_match(word, kWord)) << "letter " << letter << ": word \"" << word << "\"";
    EXPECT_TRUE(!letter.empty() && word.starts_with(letter))
        << "letter " << letter << ": word \"" << word << "\"";
  }
}

TEST_F(Content, WordsAreSmallLettersThreeToEightLong) {
  for (const json& e : Words()) {
    const std::string word = Text(e, "Word");
    EXPECT_TRUE(OnlyLetters(word) && word.size() >= 3 && word.size() <= 8) << "word \"" << word << "\"";
  }
}

// The guess and list pages drop words of 8 or more letters, so both sides of that cut must exist.
TEST_F(Content, WordsCoverTheLengthsThePagesFilterOn) {
  int shortWords = 0, seven = 0, eight = 0;
  for (const json& e : Words()) {
    const size_t n = Text(e, "Word").size();
    shortWords += n >= 3 && n <= 6;
    seven += n == 7;
    eight += n == 8;
  }
  EXPECT_GE(shortWords, 40);
  EXPECT_GE(seven, 1);
  EXPECT_GE(eight, 1);
}

TEST_F(Content, WordsAreNotRepeated) {
  std::set<std::string> seen;
  for (const json& e : Words()) EXPECT_TRUE(seen.insert(Text(e, "Word")).second) << Text(e, "Word");
}

TEST_F(Content, PicturesAreCodePoints) {
  static const std::regex kCodePoint("[0-9a-f]{4,6}(-[0-9a-f]{4,6})*");
  for (const json& e : Letters())
    EXPECT_TRUE(std::regex_match(Text(e, "Image"), kCodePoint))
        << "letter " << Text(e, "letter") << ": \"" << Text(e, "Image") << "\"";
  for (const json& e : Words())
    EXPECT_TRUE(std::regex_match(Text(e, "image"), kCodePoint))
        << "word " << Text(e, "Word") << ": \"" << Text(e, "image") << "\"";
}

// Two words with one picture would both be right on the picture guess page. The alphabet's picture
// of a word is naturally the word list's picture of the same word.
TEST_F(Content, PicturesAreSharedOnlyWhereListed) {
  std::set<std::string> listed;
  for (const json* doc : {&ShippedRecords().alphabet, &ShippedRecords().words})
    for (const json& s : List(*doc, "sharedPictures")) {
      EXPECT_FALSE(Text(s, "why").empty()) << "shared picture " << Text(s, "picture") << " gives no reason";
      listed.insert(Text(s, "picture"));
    }
  struct Use {
    std::string file, word;
  };
  std::map<std::string, std::vector<Use>> uses;
  for (const json& e : Letters()) uses[Text(e, "Image")].push_back({"alphabet", Text(e, "word")});
  for (const json& e : Words()) uses[Text(e, "image")].push_back({"words", Text(e, "Word")});
  for (const auto& [picture, list] : uses) {
    if (listed.contains(picture)) continue;
    std::set<std::string> files;
    for (const Use& u : list) {
      EXPECT_TRUE(files.insert(u.file).second) << "picture " << picture << " used twice in " << u.file;
      EXPECT_EQ(u.word, list.front().word) << "picture " << picture << " in " << u.file;
    }
  }
}

TEST_F(Content, VoiceLinesHaveUniqueIdsAndText) {
  std::set<std::string> ids;
  for (const json& line : Lines()) {
    const std::string id = Text(line, "id");
    EXPECT_FALSE(id.empty()) << "line without id: " << line.dump();
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " used twice";
    EXPECT_FALSE(Text(line, "text").empty()) << "line " << id << " has no text";
  }
}

TEST_F(Content, VoiceLinesReferencedExist) {
  std::set<std::string> ids;
  for (const json& line : Lines()) ids.insert(Text(line, "id"));
  for (const json& e : Letters())
    for (const char* key : {"audioClip", "audioClip2"})
      EXPECT_TRUE(ids.contains(Text(e, key)))
          << "letter " << Text(e, "letter") << ": " << key << " \"" << Text(e, key) << "\"";
  for (const json& e : Words())
    EXPECT_TRUE(ids.contains(Text(e, "sound")))
        << "word " << Text(e, "Word") << ": \"" << Text(e, "sound") << "\"";
}

// Letter, phonics and word lines are reached through the records; numbers and praise are played
// by the pages themselves, so those must be complete instead.
TEST_F(Content, VoiceLinesAreAllUsed) {
  std::set<std::string> referenced;
  for (const json& e : Letters()) referenced.insert({Text(e, "audioClip"), Text(e, "audioClip2")});
  for (const json& e : Words()) referenced.insert(Text(e, "sound"));
  // The arithmetic pages read their exercises with the lines their shared base scene lists.
  std::string error;
  const json math = Load("scenes/MathBase.json", error);
  ASSERT_TRUE(error.empty()) << error;
  for (const json& object : math.at("objects"))
    for (const json& component : object.value("components", json::array()))
      for (const json& clip : component.value("VoiceLines", json::array())) {
        const std::string path = clip.get<std::string>();
        referenced.insert(path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5));
      }
  std::set<std::string> numbers;
  int praise = 0;
  for (const json& line : Lines()) {
    const std::string id = Text(line, "id");
    if (id.starts_with("number_")) numbers.insert(id);
    if (id.starts_with("praise_")) {
      ++praise;
    } else {
      EXPECT_TRUE(referenced.contains(id) || (id.starts_with("number_") && std::stoi(id.substr(7)) < 10))
          << "line " << id << " is not used by any record or page";
    }
  }
  // Every number said up to 999 is made of these: 0 to 19 and the tens.
  std::set<std::string> expected;
  for (int n = 0; n < 20; ++n) expected.insert("number_" + std::to_string(n));
  for (int n = 20; n < 100; n += 10) expected.insert("number_" + std::to_string(n));
  EXPECT_EQ(numbers, expected);
  EXPECT_GE(praise, 1);
}

}  // namespace
}  // namespace penny
