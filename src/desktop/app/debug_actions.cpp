/*
 * Carries out one debug request on the running game and turns its result into the line the panel
 * shows. `run_debug_action` picks one session operation by the action's code, or the host's save
 * write, and builds a `DebugOutcome` holding the status text, a failure flag and a flag for a
 * successful warp. `outcome_of` covers the operations that can refuse, and the rest report their
 * own status directly. `AppCore::apply_debug_action` runs a request against the loaded game,
 * copies the status and error flag into the panel's fields, and blocks held input after a
 * successful warp.
 */
#include "desktop/app/debug_actions.hpp"

#include <expected>
#include <utility>

#include <fmt/format.h>

#include "desktop/app/app_core.hpp"

namespace orv2::desktop::app {
namespace {

// `done`'s text when the operation worked, else its own error text.
DebugOutcome outcome_of(const std::expected<void, std::string>& result, std::string done, bool warp = false) {
  // A refusal never sets `warped`, even for the warp codes, so a key held through a refused warp
  // keeps acting.
  if (!result) return {result.error(), true, false};
  return {std::move(done), false, warp};
}

}  // namespace

// Each case builds its success text from the action's operands or from session values read after
// the call. Each case returns at once, so exactly one operation runs per request.
DebugOutcome run_debug_action(GameHost& game, const DebugAction& action) {
  session::Session& session = game.session();
  switch (action.code) {
    case DebugActionCode::WarpToScreen:
      return outcome_of(session.warp_to_screen(action.screen, action.node),
                        fmt::format("warped to {} · node ${:02X}", zone_or_room_label(action.screen), action.node),
                        true);
    case DebugActionCode::HubDoor:
      return outcome_of(session.walk_in_through_hub_door(action.screen),
                        fmt::format("entering {}", zone_or_room_label(action.screen)), true);
    case DebugActionCode::WarpToLevel:
      return outcome_of(session.warp_to_level(action.level_id), fmt::format("level {} live", action.level_id), true);
    case DebugActionCode::ClearAllStages:
      // `clear_all_stages` returns the count that goes into the text, and only the status is set,
      // so the outcome is neither failed nor warped.
      return {fmt::format("{} stages marked cleared", session.clear_all_stages())};
    case DebugActionCode::OpenSecretPaths:
      session.open_secret_paths();
      return {"secret paths opened"};
    case DebugActionCode::WipeProgress:
      session.wipe_progress();
      return {"progress wiped"};
    case DebugActionCode::SetShard:
      session.set_ember_shard(action.shard, action.set);
      // The shard index is 0-based and the text is 1-based: shard 2 reads "ember shard 3".
      return {fmt::format("ember shard {} {}", action.shard + 1, action.set ? "collected" : "removed")};
    case DebugActionCode::AddCoins:
      session.add_coins(action.amount);
      // The total is read after the add, so the line shows what the session kept. The tests expect
      // "coins 0000" for 50 − 100 and "coins 9999" for 9950 + 100.
      return {fmt::format("coins {:04}", session.coins())};
    case DebugActionCode::AddLives:
      session.add_lives(action.amount);
      return {fmt::format("lives {:02}", session.lives())};
    case DebugActionCode::SetPowerUp:
      // The name comes from the requested tier, but an unknown tier such as 7 comes back as the
      // session's own error text instead.
      return outcome_of(session.set_power_up(action.tier), fmt::format("power-up: {}", power_up_name(action.tier)));
    case DebugActionCode::GiveStar:
      return outcome_of(session.give_star(), "star");
    case DebugActionCode::SaveGame:
      // This is not routed through `outcome_of` because the host's error text gets a "save failed:
      // " prefix.
      if (auto written = game.write_save(); !written) return {"save failed: " + written.error(), true, false};
      return {"saved"};
  }
  // Reached only by a code outside the enum; it gives an empty status that is not marked failed.
  return {};
}

void AppCore::apply_debug_action(const std::optional<DebugAction>& action) {
  // With no request or no loaded game nothing changes, so the status line keeps the last outcome.
  if (!action || !game_) return;
  DebugOutcome outcome = run_debug_action(*game_, *action);
  debug_panel_.debug_status = std::move(outcome.status);
  debug_panel_.debug_status_is_error = outcome.failed;
  // A key held through the warp would otherwise act at once on the new screen.
  if (outcome.warped) input_.block_held();
}

}  // namespace orv2::desktop::app
