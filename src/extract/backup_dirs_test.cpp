/*
 * Checks restore_backup_dir over a table of starting layouts, its failure when the backup is
 * missing, and that remove_backup_dir tolerates an absent folder or no path.
 */
#include "extract/backup_dirs.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

TEST(BackupDirs, RestorePutsTheBackupInPlace) {
  struct Case {
    const char* name;
    bool installation;     // "vanilla" exists
    bool backup;           // a backup is given (and exists)
    bool left_discarded;   // "vanilla.discarded" left over from before
    const char* expected;  // content of vanilla/id afterwards, or null: no "vanilla"
  };
  // Each case runs in a fresh temporary folder; "new" marks the installation and "old" the backup,
  // so reading "old" proves the backup was renamed in.
  const Case cases[] = {
      {"both", true, true, false, "old"},
      {"no installation", false, true, false, "old"},
      {"no backup", true, false, false, nullptr},
      {"a discarded folder left over", true, true, true, "old"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    if (c.installation) dir.write("vanilla/id", "new");
    if (c.backup) dir.write("vanilla.bak.7/id", "old");
    if (c.left_discarded) dir.write("vanilla.discarded/id", "older");
    const std::optional<fs::path> backup = c.backup ? std::optional(dir / "vanilla.bak.7") : std::nullopt;

    ASSERT_TRUE(restore_backup_dir(dir / "vanilla", backup)) << c.name;
    if (c.expected) {
      EXPECT_EQ(test::read_text(dir / "vanilla/id"), c.expected) << c.name;
    } else {
      EXPECT_FALSE(fs::exists(dir / "vanilla")) << c.name;
    }
    // In every case, success leaves neither the aside folder nor the backup name behind.
    EXPECT_FALSE(fs::exists(dir / "vanilla.discarded")) << c.name;
    EXPECT_FALSE(fs::exists(dir / "vanilla.bak.7")) << c.name;
  }
}

TEST(BackupDirs, FailedRenameKeepsTheInstallationAside) {
  test::TempDir dir;
  dir.write("vanilla/id", "new");
  const auto restored = restore_backup_dir(dir / "vanilla", dir / "missing.bak");
  ASSERT_FALSE(restored);
  EXPECT_FALSE(restored.error().empty());
  // The backup rename failed after the installation was moved aside, so its content is found under
  // the discarded name rather than removed.
  EXPECT_EQ(test::read_text(dir / "vanilla.discarded/id"), "new");
}

TEST(BackupDirs, RemovalIgnoresWhatIsNotThere) {
  test::TempDir dir;
  dir.write("vanilla.bak.7/sub/id", "old");
  remove_backup_dir(dir / "vanilla.bak.7");
  EXPECT_FALSE(fs::exists(dir / "vanilla.bak.7"));
  // Repeating on a removed folder and passing no path must both return without failing the test.
  remove_backup_dir(dir / "vanilla.bak.7");
  remove_backup_dir(std::nullopt);
}

}  // namespace
}  // namespace orv2::extract
