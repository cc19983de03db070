/*
 * Tests apply_ips with patches built from text and big-endian number pieces. One table holds
 * malformed patches, each paired with the exact refusal it must give. The other applies good
 * patches to a 512 KiB counting image and checks the output size and the bytes at chosen offsets.
 */
#include "vivid/ips.hpp"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::vivid {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A patch from pieces: text pieces go in as their letters, numbers as their big-endian bytes.
struct Piece {
  std::string text;
  std::uint32_t number = 0;
  // Number pieces must be 1 to 4 bytes wide, because `number` is 32 bits.
  int width = 0;  // bytes of `number`; 0 for a text piece

  // This constructor is implicit, so a string literal and a braced {number, width} pair can sit
  // side by side in one list.
  Piece(const char* t) : text(t) {}
  Piece(std::uint32_t n, int w) : number(n), width(w) {}
};

Bytes patch(std::initializer_list<Piece> pieces) {
  Bytes out;
  for (const Piece& p : pieces) {
    if (p.width == 0) {
      out.insert(out.end(), p.text.begin(), p.text.end());
    } else {
      // Bytes are written most significant first: {0x0FFFFF, 3} gives 0F FF FF.
      for (int i = p.width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(p.number >> (8 * i)));
    }
  }
  return out;
}

Bytes counting(std::size_t size) {
  Bytes bytes(size);
  // The values wrap modulo 256 but differ between neighbouring bytes, so a misplaced copy shows.
  // Byte 2 is 7.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
  return bytes;
}

TEST(Ips, Failures) {
  struct Case {
    const char* name;
    Bytes original;
    Bytes patch;
    const char* message;
  };
  // Each malformed patch is built to trip exactly one check. "only the header" leaves fewer than 3
  // bytes for a record. The zero-length run carries its fill byte and EOF, so it cannot count as
  // incomplete. The record cases end at 0x0FFFFF + 2 and 0x0FFF00 + 0x101, both 0x100001, one past
  // the limit. The trailing-data cases leave 4, 5, 7 or 12 bytes from the marker on, never 3 or 6.
  // The oversized original comes with an empty patch, which shows the size check runs first.
  const std::vector<Case> cases = {
      {"original too large, before the patch is looked at",
       Bytes(0x100001),
       {},
       "the original ROM is too large"},
      {"shorter than the header", Bytes(16), patch({"PATC"}), "the patch is incomplete"},
      {"wrong header", Bytes(16), patch({"PATCX", "EOF"}), "expected an IPS file starting with PATCH"},
      {"only the header", Bytes(16), patch({"PATCH"}), "the patch is incomplete"},
      {"no end marker after a record", Bytes(16), patch({"PATCH", {0, 3}, {1, 2}, {0xAA, 1}}),
       "the patch is incomplete"},
      {"offset cut short", Bytes(16), patch({"PATCH", {1, 2}}), "the patch is incomplete"},
      {"size cut short", Bytes(16), patch({"PATCH", {1, 3}, {0, 1}}), "the patch is incomplete"},
      {"data cut short", Bytes(16), patch({"PATCH", {0, 3}, {4, 2}, {0xAABB, 2}}), "the patch is incomplete"},
      {"run length cut short", Bytes(16), patch({"PATCH", {0, 3}, {0, 2}, {1, 1}}),
       "the patch is incomplete"},
      {"run without its fill byte", Bytes(16), patch({"PATCH", {0, 3}, {0, 2}, {4, 2}}),
       "the patch is incomplete"},
      {"zero run length, fill byte present", Bytes(16),
       patch({"PATCH", {0, 3}, {0, 2}, {0, 2}, {7, 1}, "EOF"}), "an RLE record has zero length"},
      {"plain record past 1 MiB", Bytes(16), patch({"PATCH", {0x0FFFFF, 3}, {2, 2}, {0xAABB, 2}, "EOF"}),
       "a record exceeds the supported Vivid ROM size"},
      {"run past 1 MiB", Bytes(16), patch({"PATCH", {0x0FFF00, 3}, {0, 2}, {0x101, 2}, {1, 1}, "EOF"}),
       "a record exceeds the supported Vivid ROM size"},
      {"truncation length past 1 MiB", Bytes(16), patch({"PATCH", "EOF", {0x100001, 3}}),
       "the output exceeds the supported Vivid ROM size"},
      {"one byte after EOF", Bytes(16), patch({"PATCH", "EOF", {1, 1}}), "unexpected data after EOF"},
      {"two bytes after EOF", Bytes(16), patch({"PATCH", "EOF", {1, 2}}), "unexpected data after EOF"},
      {"four bytes after EOF", Bytes(16), patch({"PATCH", "EOF", {1, 4}}), "unexpected data after EOF"},
      {"a record after EOF", Bytes(16), patch({"PATCH", "EOF", {0, 3}, {1, 2}, {9, 1}, "EOF"}),
       "unexpected data after EOF"},
  };
  for (const auto& c : cases) {
    const auto result = apply_ips(c.original, c.patch);
    ASSERT_FALSE(result.has_value()) << c.name;
    // Errors are compared whole, message included, so each case proves which check refused it.
    EXPECT_EQ(result.error(), VividError::invalid_patch(c.message))
        << c.name << ": " << result.error().message();
  }
}

TEST(Ips, Outputs) {
  const Bytes image = counting(0x80000);
  struct Case {
    const char* name;
    Bytes patch;
    std::size_t size;                               // of the output
    std::vector<std::pair<std::size_t, Bytes>> at;  // expected bytes at offsets
  };
  // The expected result of zero-extending the counting image to 1 MiB.
  Bytes grown = image;
  grown.resize(0x100000);
  // A record at 0x0FFFFF grows the output to 0x100000, with 0x7FFFF zero bytes after the image. A
  // run at 0x90000 ends at 0x90004, and the 0x10000 bytes between image and run are zeros. In the
  // overwrite case, bytes 0x10 to 0x12 become 01 02 03 and the later run turns 0x11 into FF. The
  // last case patches two bytes and then cuts the output to 3.
  const std::vector<Case> cases = {
      {"header and end marker only: a copy", patch({"PATCH", "EOF"}), 0x80000, {{0, counting(0x80000)}}},
      {"truncation length 0x100000 extends with zeros",
       patch({"PATCH", "EOF", {0x100000, 3}}),
       0x100000,
       {{0, grown}}},
      {"truncation length 0x40000 cuts",
       patch({"PATCH", "EOF", {0x40000, 3}}),
       0x40000,
       {{0, counting(0x40000)}}},
      {"plain record at the last byte",
       patch({"PATCH", {0x0FFFFF, 3}, {1, 2}, {0x5A, 1}, "EOF"}),
       0x100000,
       {{0x80000, Bytes(0x7FFFF)}, {0x0FFFFF, {0x5A}}}},
      {"run beyond the end zero-fills the gap",
       patch({"PATCH", {0x90000, 3}, {0, 2}, {4, 2}, {0xEE, 1}, "EOF"}),
       0x90004,
       {{0x7FFFF, {image[0x7FFFF]}}, {0x80000, Bytes(0x10000)}, {0x90000, {0xEE, 0xEE, 0xEE, 0xEE}}}},
      {"a later record overwrites an earlier one",
       patch({"PATCH", {0x10, 3}, {3, 2}, {0x010203, 3}, {0x11, 3}, {0, 2}, {1, 2}, {0xFF, 1}, "EOF"}),
       0x80000,
       {{0x0F, {image[0x0F], 0x01, 0xFF, 0x03, image[0x13]}}}},
      {"records then truncation",
       patch({"PATCH", {0, 3}, {2, 2}, {0xCAFE, 2}, "EOF", {3, 3}}),
       3,
       {{0, {0xCA, 0xFE, image[2]}}}},
  };
  for (const auto& c : cases) {
    const auto result = apply_ips(image, c.patch);
    ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().message();
    ASSERT_EQ(result->size(), c.size) << c.name;
    // Only the listed ranges are compared; any other bytes are covered only by the size check.
    for (const auto& [offset, bytes] : c.at) {
      EXPECT_TRUE(
          std::equal(bytes.begin(), bytes.end(), result->begin() + static_cast<std::ptrdiff_t>(offset)))
          << c.name << " at " << offset;
    }
  }
}

}  // namespace
}  // namespace orv2::vivid
