#include "platform/digest.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::platform {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

// The standard vectors, lengths around the 64-byte block and its 8-byte length field, where
// padding goes wrong first, and a block far larger than one read.
struct DigestCase {
  std::string input;
  const char* sha1;
  const char* sha256;
};

const DigestCase kDigestCases[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a",
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699",
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d",
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Digest, Sha1StandardVectorsAndPaddingBoundaries) {
  for (const auto& c : kDigestCases) {
    EXPECT_EQ(sha1_hex(bytes_of(c.input)), c.sha1) << c.input.size() << " bytes";
  }
}

TEST(Digest, Sha256StandardVectorsAndPaddingBoundaries) {
  for (const auto& c : kDigestCases) {
    EXPECT_EQ(sha256_hex(bytes_of(c.input)), c.sha256) << c.input.size() << " bytes";
  }
}

TEST(Digest, LowercaseHexKeepsByteOrderAndLeadingZeros) {
  const std::uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF};
  EXPECT_EQ(lowercase_hex(bytes), "000fa0ff");
  EXPECT_EQ(lowercase_hex({}), "");
}

// The streamed digest must not depend on how the input is cut: pieces that split blocks anywhere,
// empty pieces, and one piece for all give the one-block digest.
TEST(Sha256, StreamedPiecesGiveTheWholeDigest) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  const std::string whole = lowercase_hex(sha256(bytes));
  const std::vector<std::vector<std::size_t>> cuttings = {
      {1000}, {0, 1000, 0}, {1, 63, 64, 872}, {55, 1, 8, 936}, {999, 1}};
  for (const auto& pieces : cuttings) {
    Sha256 digest;
    std::size_t at = 0;
    for (const std::size_t length : pieces) {
      digest.update(std::span(bytes).subspan(at, length));
      at += length;
    }
    EXPECT_EQ(lowercase_hex(digest.finish()), whole) << "first piece " << pieces.front();
  }
  Sha256 nothing;
  EXPECT_EQ(lowercase_hex(nothing.finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace orv2::platform
