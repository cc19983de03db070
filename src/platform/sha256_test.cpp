#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sha256.hpp"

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

}  // namespace
}  // namespace orv2::platform
