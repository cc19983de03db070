#include "platform/sha256.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::platform {
namespace {

std::string hex(const Sha256Digest& digest) {
  std::string out;
  for (const auto b : digest) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
  return out;
}

// Lengths around the 64-byte block and its 8-byte length field, where padding goes wrong first,
// and a block far larger than one read.
TEST(Sha256, PaddingBoundariesAndLongInput) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
    EXPECT_EQ(hex(sha256(bytes)), c.digest) << c.input.size() << " bytes";
  }
}

// The streamed digest must not depend on how the input is cut: pieces that split blocks anywhere,
// empty pieces, and one piece for all give the one-block digest.
TEST(Sha256, StreamedPiecesGiveTheWholeDigest) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  const std::string whole = hex(sha256(bytes));
  const std::vector<std::vector<std::size_t>> cuttings = {
      {1000}, {0, 1000, 0}, {1, 63, 64, 872}, {55, 1, 8, 936}, {999, 1}};
  for (const auto& pieces : cuttings) {
    Sha256 digest;
    std::size_t at = 0;
    for (const std::size_t length : pieces) {
      digest.update(std::span(bytes).subspan(at, length));
      at += length;
    }
    EXPECT_EQ(hex(digest.finish()), whole) << "first piece " << pieces.front();
  }
  Sha256 nothing;
  EXPECT_EQ(hex(nothing.finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace orv2::platform
