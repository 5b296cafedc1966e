/*
 * Feeds PNG bytes from the fixture folder to DecodePng, which returns a texture, or null with the
 * reason in the error string passed in.
 */
#include "engine/assets/picture_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Binary mode keeps the bytes as they are on every platform. A fixture that cannot be opened gives
// an empty string, so a wrong name shows up as a decoding error.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PENNY_TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DecodePngTest, DecodesAPictureAtItsOwnSize) {
  std::string error;
  const std::shared_ptr<Texture> texture = DecodePng(Fixture("art/dots.png"), error);
  ASSERT_NE(texture, nullptr) << error;
  EXPECT_GT(texture->width(), 0);
  EXPECT_GT(texture->height(), 0);
}

struct RefusedCase {
  const char* fixture;
  const char* error;  // part of the reason
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.fixture; }

class DecodePngRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DecodePngRefusedTest, GivesNoPictureAndTheReason) {
  std::string error;
  EXPECT_EQ(DecodePng(Fixture(GetParam().fixture), error), nullptr);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// 30000 x 30000 is 900 million texels, 3.6 GB at four bytes each, so the size must be refused
// before memory is taken for it.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodePngRefusedTest,
    ::testing::Values(RefusedCase{"art/broken.png", "not PNG data"},
                      // Found by the picture fuzzer: 69 bytes that asked for 3.6 GB before a row was read.
                      RefusedCase{"fuzz/png_huge_size.png", "30000x30000 texels, more than"}));

}  // namespace
}  // namespace engine
