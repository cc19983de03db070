/*
 * Builds an App whose import services are fakes that the test steps by hand. Started jobs wait in
 * `bodies` until `run_jobs`, the file dialog answers with `dialog_answer`, and the optional fake
 * installer records each call in the shared `InstallerLog`. `frame` advances the clock and runs
 * one frame without drawing. The helpers chain these steps in the order the App needs: start, run
 * jobs, then a frame that takes the result.
 */
#include "tests/support/import_rig.hpp"

#include <utility>

#include "tests/support/session_fixture.hpp"

namespace orv2::test {

namespace fs = std::filesystem;
using desktop::app::ImportKind;

const SyntheticCartridge& import_cartridge() {
  // A function-local static, so the cartridge is built once on first use and shared by every rig
  // after that.
  static const SyntheticCartridge built = CartridgeBuilder().build();
  return built;
}

const VividImage& import_colour_image() { return vivid_bundle().image; }

ImportRig::ImportRig() : ImportRig(Options{}) {}

ImportRig::Options ImportRig::without_game() {
  Options options;
  options.with_game = false;
  return options;
}

ImportRig::ImportRig(Options options) {
  if (options.with_game) session_kit().write_to(dir / "kit");
  cli.assets = dir / "kit";
  cli.config = config;
  cli.save = dir / "save.sav";
  cli.audio = false;
  cli.play = true;
  desktop::app::ImportServices& import = services.import;
  import.start_thread = [this](desktop::jobs::JobBody body) { bodies.push_back(std::move(body)); };
  import.file_dialog = [this](const platform::FileDialogRequest&) { return dialog_answer; };
  import.local_app_data = local;
  import.current_dir = [this] { return current_dir; };
  import.support = {import_colour_image().sha256, import_cartridge().allow_list};
  if (options.fake_installer) {
    import.import_rom = [log = installer](const fs::path& dest,
                                          std::span<const std::uint8_t>) -> desktop::install::InstallResult {
      log->imports.push_back(dest);
      if (log->leave_empty) return std::nullopt;
      std::optional<fs::path> backup;
      // An existing installation is moved aside rather than overwritten, and its path is returned
      // as the backup for `restore_backup` and `remove_backup` to receive later.
      if (fs::exists(dest)) {
        backup = dest.parent_path() / "vanilla.bak";
        fs::rename(dest, *backup);
      }
      session_kit().write_to(dest);
      return backup;
    };
    import.restore_backup = [log = installer](const fs::path& installation,
                                              const std::optional<fs::path>&) -> std::expected<void, std::string> {
      log->restores.push_back(installation);
      if (log->restore_error) return std::unexpected(*log->restore_error);
      return {};
    };
    import.remove_backup = [log = installer](const std::optional<fs::path>& backup) {
      log->removed_backups.push_back(backup);
    };
  }
  restart(std::move(options.settings), std::move(options.load_error));
}

void ImportRig::restart(desktop::settings::Settings settings, std::optional<std::string> load_error) {
  // The old App is destroyed before the new one is built, so two Apps never exist at once over the
  // same folders and settings file.
  core.reset();
  core = std::make_unique<desktop::app::AppCore>(cli, std::move(settings), std::move(load_error), nullptr, services,
                                                 now);
}

void ImportRig::run_jobs() {
  // Moving the list out first means that jobs started while these run are kept for the next call.
  // The clear leaves the moved-from vector in a known empty state.
  std::vector<desktop::jobs::JobBody> running = std::move(bodies);
  bodies.clear();
  for (desktop::jobs::JobBody& body : running) body();
}

desktop::app::FrameRequests ImportRig::frame(const std::vector<std::string>& keys) {
  // 1'000'000'000 / 60 is 16'666'666 in integer arithmetic, so each frame advances the clock by
  // 16'666'667 ns, a little over a sixtieth of a second.
  now += 1'000'000'000 / 60 + 1;
  desktop::app::FrameEvents events;
  events.now_ns = now;
  for (const std::string& key : keys) events.keys.push_back({key, true, false});
  events.window_size = {800.0f, 720.0f};
  desktop::app::FrameRequests requests;
  core->begin_frame(events, requests);
  core->place_game_view(800, 720);
  core->end_frame(events, requests);
  // Keys are released after the frame, so each listed key reads as pressed for exactly one frame.
  for (const std::string& key : keys) core->input().set(desktop::input::Button::key_named(key), false);
  return requests;
}

void ImportRig::pick_through_dialog(ImportKind kind, std::optional<fs::path> answer) {
  dialog_answer = std::move(answer);
  core->start_file_dialog(kind);
  // Runs the jobs that starting the dialog queued, which receive `dialog_answer`, before the frame
  // that takes the answer.
  run_jobs();
  frame();
}

void ImportRig::install_colour_edition() {
  pick_through_dialog(ImportKind::Vivid, write_colour_image());  // the file starts the install
  // A second pass for the install jobs that the picking frame started.
  run_jobs();
  frame();  // its progress and finished messages
}

fs::path ImportRig::write_cartridge() const { return dir.write("picked/original.vq", import_cartridge().image); }

fs::path ImportRig::write_colour_image() const {
  return dir.write("picked/colour.vqc", import_colour_image().bytes);
}

std::expected<desktop::settings::Settings, std::string> ImportRig::saved_file() const {
  return desktop::settings::Settings::load(config);
}

}  // namespace orv2::test
