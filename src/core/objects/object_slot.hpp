#pragma once

// One object slot: a 32-byte image of the console's object slot. Behaviours and the link rule
// address bytes by position, so the byte order is fixed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orv2::objects {

// Slot states.
enum : std::uint8_t { kSlotEmpty = 0, kSlotParked = 1, kSlotActive = 2 };

// Console address of slot 0; slot i lives at kSlotBase + 32 i.
inline constexpr std::uint16_t kSlotBase = 0xAD00;
// Console address of spawn record 0; record n lives at kRecordBase + 6 n.
inline constexpr std::uint16_t kRecordBase = 0xAB06;

struct ObjectSlot {
  std::uint8_t x_hi = 0, x_lo = 0;             // +0  level x of the origin, big-endian
  std::uint8_t record_flags = 0;               // +2  the spawn record's flags byte when it spawned
  std::uint8_t y_hi = 0, y_lo = 0;             // +3  level y of the origin, big-endian
  std::uint8_t anim = 0;                       // +5  animation index: behaviour and sprite
  std::uint8_t link_hi = 0, link_lo = 0;       // +6 console address of the origin, big-endian
  std::uint8_t state = kSlotEmpty;             // +8  0 empty, 1 parked, 2 active
  std::uint8_t screen_y = 0;                   // +9  y on the console screen, sprite space
  std::uint8_t screen_x = 0;                   // +10 x on the console screen, sprite space
  std::uint8_t sprite = 0;                     // +11 sprite index
  std::uint8_t flip_a = 0;                     // +12 flip flags, XORed with flip_b and flip_c
  std::uint8_t flip_b = 0;                     // +13 flip flags; bit 5 keeps the facing
  std::uint8_t flip_c = 0;                     // +14 flip flags; palette flashes
  std::uint8_t phase = 0;                      // +15 movement phase; non-zero runs every second frame
  std::uint8_t behaviour_16 = 0;               // +16 behaviour byte (often a table index)
  std::uint8_t saved_flags = 0;                // +17 flags kept while parked
  std::uint8_t flags = 0;                      // +18 contact class
  std::array<std::uint8_t, 4> extents{};       // +19 hit box top, bottom, left, right (signed)
  std::uint8_t hit = 0;                        // +23 contact result flags
  std::array<std::uint8_t, 8> behaviour_24{};  // +24 behaviour bytes; +27 is knocked

  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kKnocked = 27;

  std::uint16_t x() const { return static_cast<std::uint16_t>(x_hi << 8 | x_lo); }
  std::uint16_t y() const { return static_cast<std::uint16_t>(y_hi << 8 | y_lo); }
  std::uint16_t link() const { return static_cast<std::uint16_t>(link_hi << 8 | link_lo); }
  void set_x(std::uint16_t v) { x_hi = v >> 8, x_lo = v & 0xFF; }
  void set_y(std::uint16_t v) { y_hi = v >> 8, y_lo = v & 0xFF; }
  void set_link(std::uint16_t v) { link_hi = v >> 8, link_lo = v & 0xFF; }

  std::int8_t extent_top() const { return static_cast<std::int8_t>(extents[0]); }
  std::int8_t extent_bottom() const { return static_cast<std::int8_t>(extents[1]); }
  std::int8_t extent_left() const { return static_cast<std::int8_t>(extents[2]); }
  std::int8_t extent_right() const { return static_cast<std::int8_t>(extents[3]); }

  // XOR of the three flip bytes: bit 5 mirror x, bit 6 mirror y, bit 4 second palette.
  std::uint8_t flip() const { return flip_a ^ flip_b ^ flip_c; }
  // The object belongs to a spawn record (its link points below the slot area).
  bool linked_to_record() const { return link_hi <= 0xAC; }

  std::uint8_t knocked() const { return behaviour_24[kKnocked - 24]; }

  // Byte i (0..31) of the console image, in place: the behaviour bytes without a name of their
  // own, and bytes whose offset is worked out at run time.
  std::uint8_t& byte(std::size_t i) { return reinterpret_cast<std::uint8_t*>(this)[i]; }
  std::uint8_t byte(std::size_t i) const { return reinterpret_cast<const std::uint8_t*>(this)[i]; }

  std::array<std::uint8_t, kSize> bytes() const {
    std::array<std::uint8_t, kSize> out;
    std::memcpy(out.data(), this, kSize);
    return out;
  }
  static ObjectSlot from_bytes(const std::array<std::uint8_t, kSize>& in) {
    ObjectSlot s;
    std::memcpy(&s, in.data(), kSize);
    return s;
  }

  bool operator==(const ObjectSlot&) const = default;
};
static_assert(sizeof(ObjectSlot) == ObjectSlot::kSize);
static_assert(offsetof(ObjectSlot, state) == 8);
static_assert(offsetof(ObjectSlot, flags) == 18);
static_assert(offsetof(ObjectSlot, hit) == 23);

// The copy a behaviour runs on: the slot image and the point its last wall probe tested.
struct WorkingSlot {
  ObjectSlot slot;
  std::uint16_t probe_x = 0;  // zero at the start of each run
  std::uint16_t probe_y = 0;
};

}  // namespace orv2::objects
