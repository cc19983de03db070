/*
 * Tests the file picker against real files in a temporary folder. RomFolder builds a roms folder
 * holding matching, non-matching and mixed-case files and one subfolder, and listed renders the
 * entries as names, with folders marked by a trailing slash. The cases cover listing order for
 * each mode, opening on files, folders and missing paths, accept's outcomes, a failed listing,
 * going up, the home fallback, extension matching and the result reported once. A group that does
 * not run on Windows covers symbolic links, a name that is not UTF-8 and a device path.
 */
#include "desktop/app/file_picker.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf8_path.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The names of the listed entries, folders as "name/".
std::vector<std::string> listed(const FilePicker& picker) {
  std::vector<std::string> names;
  for (const FilePickerEntry& entry : picker.entries()) {
    // Only the filename is converted, so expectations stay independent of the temporary folder's
    // location.
    names.push_back(platform::path_to_utf8(entry.path.filename()) + (entry.is_folder ? "/" : ""));
  }
  return names;
}

// A folder of ROM-like files, one other file and a subfolder.
struct RomFolder {
  TempDir dir;
  RomFolder() {
    // In OriginalRom mode these give four entries: Saves/, A.VQC, C.vq and b.vq. notes.txt and
    // patch.IPS fail "vq, vqc". The failed-listing test relies on that count of four.
    dir.write("roms/b.vq", "b");
    dir.write("roms/A.VQC", "A");
    dir.write("roms/C.vq", "C");
    dir.write("roms/notes.txt", "notes");
    dir.write("roms/patch.IPS", "PATCH");
    dir.write("roms/Saves/slot.sav", "save");
  }
  fs::path roms() const { return dir / "roms"; }
};

TEST(FilePicker, ListsFoldersThenMatchingFilesByTheirBytes) {
  RomFolder folder;
  struct Case {
    const char* name;
    FilePickerMode mode;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      // Upper case before lower case: C.vq comes before b.vq.
      {"original ROM", FilePickerMode::OriginalRom, {"Saves/", "A.VQC", "C.vq", "b.vq"}},
      {"colour edition", FilePickerMode::VividFile, {"Saves/", "A.VQC", "C.vq", "b.vq", "patch.IPS"}},
  };
  for (const Case& c : cases) {
    // Giving the temp root as the current folder keeps the tests apart from the process's real
    // working directory. roms is absolute, so it is listed directly.
    const FilePicker picker = FilePicker::open(folder.roms(), c.mode, folder.dir.path());
    EXPECT_EQ(listed(picker), c.want) << c.name;
    EXPECT_EQ(picker.dir(), folder.roms()) << c.name;
    // Opening a folder leaves the folder itself selected, because read_dir selects what it lists.
    EXPECT_EQ(picker.path_text(), platform::path_to_utf8(folder.roms())) << c.name;
    EXPECT_FALSE(picker.message()) << c.name;
    EXPECT_EQ(picker.mode(), c.mode) << c.name;
  }
}

TEST(FilePicker, OpensOnAFileInItsFolderOrOnAMissingPathWithItsError) {
  RomFolder folder;
  // A relative start is taken from the current folder, and a file is selected in its own.
  FilePicker on_file =
      FilePicker::open(fs::path("roms") / "b.vq", FilePickerMode::OriginalRom, folder.dir.path());
  EXPECT_EQ(on_file.dir(), folder.roms());
  EXPECT_EQ(on_file.selected(), folder.roms() / "b.vq");
  EXPECT_EQ(on_file.path_text(), platform::path_to_utf8(folder.roms() / "b.vq"));
  // accept returns the absolute path, because open selected the joined start.
  EXPECT_EQ(on_file.accept(), folder.roms() / "b.vq");

  // "gone" does not exist. The temp root is listed, which holds only roms/, while the joined
  // missing path stays selected and its display text begins the message.
  const FilePicker missing = FilePicker::open("gone", FilePickerMode::OriginalRom, folder.dir.path());
  EXPECT_EQ(missing.dir(), folder.dir.path());
  EXPECT_EQ(listed(missing), std::vector<std::string>{"roms/"});
  EXPECT_EQ(missing.selected(), folder.dir / "gone");
  ASSERT_TRUE(missing.message());
  EXPECT_TRUE(
      missing.message()->starts_with("Cannot open " + platform::path_to_utf8(folder.dir / "gone") + ": "))
      << *missing.message();
}

TEST(FilePicker, AcceptChoosesMatchingFilesListsFoldersAndExplainsTheRest) {
  RomFolder folder;
  const fs::path patch = folder.roms() / "patch.IPS";

  FilePicker vivid = FilePicker::open(folder.roms(), FilePickerMode::VividFile, folder.dir.path());
  vivid.select(patch);
  // The extension is "IPS" in upper case, and it still matches "ips" in VividFile mode.
  EXPECT_EQ(vivid.accept(), patch);

  FilePicker original = FilePicker::open(folder.roms(), FilePickerMode::OriginalRom, folder.dir.path());
  original.set_path_text(platform::path_to_utf8(patch));
  // patch.IPS exists and is a regular file, but ips is not among the OriginalRom extensions.
  EXPECT_EQ(original.accept(), std::nullopt);
  EXPECT_EQ(original.message(), "Choose a vq, vqc file");
  vivid.set_path_text("notes.txt");  // relative to the folder listed
  EXPECT_EQ(vivid.accept(), std::nullopt);
  EXPECT_EQ(vivid.message(), "Choose a vq, vqc, ips file");

  // A typed folder is listed and its path goes into the field; editing clears the message.
  original.set_path_text(platform::path_to_utf8(folder.roms() / "Saves"));
  EXPECT_FALSE(original.message());
  // Saves holds only slot.sav, which fits neither mode, so the new listing is empty, and
  // read_dir's select rewrites the field.
  EXPECT_EQ(original.accept(), std::nullopt);
  EXPECT_EQ(original.dir(), folder.roms() / "Saves");
  EXPECT_TRUE(original.entries().empty());
  EXPECT_EQ(original.path_text(), platform::path_to_utf8(folder.roms() / "Saves"));
  EXPECT_FALSE(original.message());

  // A path that does not exist: the system's reason, and the listing stays.
  const fs::path gone = folder.roms() / "Saves" / "gone.vq";
  // up returns to roms first, so the check below shows that a failed accept leaves that listing
  // unchanged.
  original.up();
  original.set_path_text(platform::path_to_utf8(gone));
  EXPECT_EQ(original.accept(), std::nullopt);
  ASSERT_TRUE(original.message());
  const std::string want = "Cannot open " + platform::path_to_utf8(gone) + ": ";
  EXPECT_TRUE(original.message()->starts_with(want)) << *original.message();
#ifndef _WIN32
  // The exact reason text is platform wording, so it is checked only outside Windows.
  EXPECT_EQ(*original.message(), want + "No such file or directory");
#endif
  EXPECT_EQ(original.dir(), folder.roms());
  EXPECT_EQ(listed(original), (std::vector<std::string>{"Saves/", "A.VQC", "C.vq", "b.vq"}));
}

TEST(FilePicker, FailedListingKeepsThePreviousFolder) {
  RomFolder folder;
  FilePicker picker = FilePicker::open(folder.roms(), FilePickerMode::OriginalRom, folder.dir.path());
  // A file is not a directory, so the iterator fails and the four entries from open remain.
  picker.read_dir(folder.roms() / "b.vq");
  ASSERT_TRUE(picker.message());
  EXPECT_TRUE(picker.message()->starts_with("Cannot read directory: ")) << *picker.message();
  EXPECT_EQ(picker.dir(), folder.roms());
  EXPECT_EQ(picker.entries().size(), 4u);
  // Refresh lists the folder again and clears the message.
  folder.dir.write("roms/D.vq", "D");
  // refresh re-reads dir_, which now holds five entries including D.vq, and the successful scan
  // clears the earlier message.
  picker.refresh();
  EXPECT_FALSE(picker.message());
  EXPECT_EQ(picker.entries().size(), 5u);
}

TEST(FilePicker, UpStopsAtTheRoot) {
  RomFolder folder;
  FilePicker picker =
      FilePicker::open(folder.roms() / "Saves", FilePickerMode::OriginalRom, folder.dir.path());
  picker.up();
  EXPECT_EQ(picker.dir(), folder.roms());
  // A folder typed with a trailing separator still goes up to its parent.
  picker.read_dir(platform::path_from_utf8(platform::path_to_utf8(folder.roms() / "Saves") + "/"));
  picker.up();
  EXPECT_EQ(picker.dir(), folder.roms());

  // root_path gives the temp folder's file-system root. Going up from it changes nothing: the same
  // folder, the same entries and no message.
  const fs::path root = folder.dir.path().root_path();
  FilePicker at_root = FilePicker::open(root, FilePickerMode::OriginalRom, folder.dir.path());
  ASSERT_EQ(at_root.dir(), root);
  const std::vector<FilePickerEntry> entries = at_root.entries();
  at_root.up();
  EXPECT_EQ(at_root.dir(), root);
  EXPECT_EQ(at_root.entries(), entries);
  EXPECT_FALSE(at_root.message());
}

TEST(FilePicker, HomeFallsBackToUserProfile) {
  RomFolder folder;
  struct Case {
    const char* name;
    std::optional<fs::path> home, user_profile;
    std::optional<fs::path> want_dir;  // none: the message, and the folder stays
  };
  const fs::path saves = folder.roms() / "Saves";
  const std::vector<Case> cases = {
      {"HOME", saves, folder.dir.path(), saves},
      {"HOME unset, USERPROFILE set", std::nullopt, saves, saves},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    FilePicker picker = FilePicker::open(folder.roms(), FilePickerMode::OriginalRom, folder.dir.path());
    picker.home([&](std::string_view name) {
      // Any other variable name gives none, which matches an unset variable.
      return name == "HOME" ? c.home : name == "USERPROFILE" ? c.user_profile : std::nullopt;
    });
    if (c.want_dir) {
      EXPECT_EQ(picker.dir(), *c.want_dir) << c.name;
      EXPECT_FALSE(picker.message()) << c.name;
    } else {
      // With neither variable set, only the message changes and roms stays listed.
      EXPECT_EQ(picker.dir(), folder.roms()) << c.name;
      EXPECT_EQ(picker.message(), "The home directory is unavailable") << c.name;
    }
  }
}

TEST(FilePicker, ExtensionsMatchWithoutRegardToCase) {
  struct Case {
    const char* path;
    bool original, vivid;
  };
  const std::vector<Case> cases = {
      {"game.vq", true, true},       {"GAME.VQC", true, true},      {"patch.Ips", false, true},
      {"game.vq.txt", false, false}, {"game", false, false},        {".vq", false, false},
      {"game.", false, false},       {"dir.vq/game", false, false},
  };
  for (const Case& c : cases) {
    const fs::path path = platform::path_from_utf8(c.path);
    EXPECT_EQ(extension_matches(FilePickerMode::OriginalRom, path), c.original) << c.path;
    EXPECT_EQ(extension_matches(FilePickerMode::VividFile, path), c.vivid) << c.path;
  }
}

TEST(FilePicker, ResultIsReportedOnce) {
  RomFolder folder;
  FilePicker picker = FilePicker::open(folder.roms(), FilePickerMode::OriginalRom, folder.dir.path());
  // Nothing neither closes the picker nor is held back.
  EXPECT_EQ(picker.finish(FilePickerResult::nothing()).kind, FilePickerResult::Kind::Nothing);
  EXPECT_FALSE(picker.closed());
  EXPECT_EQ(picker.finish(FilePickerResult::cancelled()).kind, FilePickerResult::Kind::Cancelled);
  EXPECT_TRUE(picker.closed());
  // After the Cancelled result, even a Chosen result comes back as Nothing.
  EXPECT_EQ(picker.finish(FilePickerResult::chosen(folder.roms() / "b.vq")).kind,
            FilePickerResult::Kind::Nothing);
}

#ifndef _WIN32
TEST(FilePicker, LinksAreFollowedAndBrokenOnesLeftOut) {
  RomFolder folder;
  // Three links: one to a file, one to a folder, and one to a file that does not exist. Because
  // status follows links, the first two are listed as a file and a folder, sorted by name among
  // their kind, and the broken one is dropped.
  fs::create_symlink(folder.roms() / "b.vq", folder.roms() / "linked.vq");
  fs::create_symlink(folder.roms() / "Saves", folder.roms() / "SavesLink");
  fs::create_symlink(folder.roms() / "nowhere.vq", folder.roms() / "broken.vq");
  const FilePicker picker = FilePicker::open(folder.roms(), FilePickerMode::OriginalRom, folder.dir.path());
  EXPECT_EQ(listed(picker),
            (std::vector<std::string>{"Saves/", "SavesLink/", "A.VQC", "C.vq", "b.vq", "linked.vq"}));
}

TEST(FilePicker, NamesThatAreNotTextShowReplacedButStillOpen) {
  RomFolder folder;
  // This filename contains a byte that is not valid UTF-8, so path_display_text must replace it.
  const fs::path latin1 = folder.roms() / fs::path(std::string("caf\xE9.vq"));
  test::write_bytes(latin1, std::vector<std::uint8_t>{1});
  FilePicker picker = FilePicker::open(latin1, FilePickerMode::OriginalRom, folder.dir.path());
  // The field shows the replacement bytes in place of the invalid one, but selected_ keeps the
  // original path, so accept below still returns the real file.
  EXPECT_EQ(picker.path_text(), platform::path_to_utf8(folder.roms()) + "/caf\xEF\xBF\xBD.vq");
  EXPECT_EQ(picker.accept(), latin1);
  // An extension that is not text never matches.
  EXPECT_FALSE(extension_matches(FilePickerMode::OriginalRom, fs::path(std::string("game.v\xF1"))));
}

TEST(FilePicker, PipesAreNoFilesToChoose) {
  RomFolder folder;
  EXPECT_EQ(check_path_kind(folder.roms()), false);
  EXPECT_EQ(check_path_kind(folder.roms() / "b.vq"), true);
  // /dev/null exists but is neither a regular file nor a directory, so it gets the fixed text
  // rather than a system error.
  EXPECT_EQ(check_path_kind("/dev/null"),
            std::unexpected(std::string("Choose a regular file or a directory")));
}
#endif

}  // namespace
}  // namespace orv2::desktop::app
