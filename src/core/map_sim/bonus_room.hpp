#pragma once

// What the overworld map needs of the bonus room it holds on screens 9 to 14 (the four coin
// rooms and the two bell rooms), and how a paid door builds a coin room. The rooms' own rules
// live with the rooms; the map only drives them through this interface:
//
// - each frame on screens 9..14 the map moves its divider queue into the room, hands it zone
//   animation byte 19 as the room's random sum, calls `step`, and takes the queue, the random
//   sum, the music and effect requests (`take_music`, `take_effect`) and, in coin rooms, the
//   reel position and animation clock back; it writes the panel row it computes from the reel
//   position with `set_panel_row`;
// - holding left gives up a bell room (`state`, `set_state`, `set_counter`);
// - a coin room in state 3 has finished, and the map drops it;
// - the map picture reads `kind`, `panel_row`, `miss_marker` and `panels` for the coin rooms'
//   prize panel.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "core/castle/castle_scripts.hpp"
#include "core/map/divider_queue.hpp"

namespace orv2::map_sim {

// The packed input of a room step.
struct RoomInput {
  std::uint8_t pressed = 0;     // joypad newly pressed
  std::uint8_t held = 0;        // joypad held
  std::uint8_t frame = 0;       // the map frame counter (animation counter 7)
  std::uint8_t node = 0;        // the map's node (a coin room's door node 110..113)
  std::uint8_t divider = 0;     // the frame's divider byte
  std::uint8_t frame_byte = 0;  // the session's frame byte (zone animation byte 20)
};

// The five bytes a room step may change, handed by reference.
struct RoomRecord {
  std::uint8_t result = 0;      // 1: a prize was awarded, the map stores a save
  std::uint8_t power_up = 0;    // the map's room index byte
  std::uint8_t lives = 0;       // BCD
  std::uint8_t coins_low = 0;   // BCD tens and ones
  std::uint8_t coins_high = 0;  // BCD thousands and hundreds

  bool operator==(const RoomRecord&) const = default;
};

// Room kinds.
inline constexpr std::uint8_t kCoinRoom = 0;
inline constexpr std::uint8_t kBellRoomA = 1;
inline constexpr std::uint8_t kBellRoomB = 2;

class BonusRoom {
 public:
  virtual ~BonusRoom() = default;
  // A deep copy (the session copies the map every frame).
  virtual std::unique_ptr<BonusRoom> clone() const = 0;

  // One frame of the room's game.
  virtual void step(const RoomInput& input, RoomRecord& record) = 0;

  virtual std::uint8_t kind() const = 0;  // kCoinRoom, kBellRoomA or kBellRoomB
  virtual std::uint8_t state() const = 0;
  virtual void set_state(std::uint8_t state) = 0;
  virtual void set_counter(std::uint8_t counter) = 0;
  // The pending music request (255 stops), or 0; cleared by the call.
  virtual std::uint8_t take_music() = 0;
  // The pending pulse-channel effect request, or 0; cleared by the call.
  virtual std::uint8_t take_effect() = 0;
  virtual std::uint8_t random_sum() const = 0;
  virtual void set_random_sum(std::uint8_t sum) = 0;
  virtual map::DividerQueue& divider_queue() = 0;

  // Coin rooms.
  virtual std::uint8_t reel_position() const = 0;
  virtual std::uint8_t animation_clock() const = 0;
  virtual std::uint8_t panel_row() const = 0;
  virtual void set_panel_row(std::uint8_t row) = 0;
  virtual std::uint8_t miss_marker() const = 0;              // bit 7: show the miss mark at row (bits 0..3)
  virtual std::span<const std::uint8_t> panels() const = 0;  // "coin_room_panels"
};

// What a paid door hands the coin room it builds.
struct CoinRoomStart {
  std::uint8_t screen = 9;           // 9..12
  std::uint8_t power_up = 0;         // the map's room index byte
  std::uint8_t reel_position = 0;    // the map's first room carry byte
  std::uint8_t animation_clock = 0;  // the map's second room carry byte
};

// Builds a coin room from the castle scripts; none when it cannot.
using CoinRoomBuilder =
    std::function<std::unique_ptr<BonusRoom>(const castle::CastleScripts&, const CoinRoomStart&)>;

// The map's room: absent, or one room that a copy of the map copies whole.
class RoomSlot {
 public:
  RoomSlot() = default;
  explicit RoomSlot(std::unique_ptr<BonusRoom> room) : room_(std::move(room)) {}
  RoomSlot(const RoomSlot& other) : room_(other.room_ ? other.room_->clone() : nullptr) {}
  RoomSlot(RoomSlot&&) noexcept = default;
  RoomSlot& operator=(const RoomSlot& other) {
    if (this != &other) room_ = other.room_ ? other.room_->clone() : nullptr;
    return *this;
  }
  RoomSlot& operator=(RoomSlot&&) noexcept = default;

  explicit operator bool() const { return room_ != nullptr; }
  BonusRoom* get() const { return room_.get(); }
  BonusRoom* operator->() const { return room_.get(); }
  BonusRoom& operator*() const { return *room_; }
  void reset(std::unique_ptr<BonusRoom> room = nullptr) { room_ = std::move(room); }

 private:
  std::unique_ptr<BonusRoom> room_;
};

}  // namespace orv2::map_sim
