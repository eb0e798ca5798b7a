/*
 * Exercises a key-value store kept in an SQLite file, where values change in memory at once and
 * reach the file at Save or when the store closes. Many tests write through one store and then
 * open another on the same folder, which shows what is on disk and not just in memory. Others
 * damage the file, take away write rights, hold the database lock from a second process or kill a
 * writer at work, and check what the next opening finds. Forked children end by _exit or by a
 * kill, so they do not return into the test framework.
 */
#include "engine/prefs/player_prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PlayerPrefs;

using testsupport::TempFolder;

// The framework builds a new fixture for each test, so each starts with its own temporary folder.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }
  TempFolder dir_;
};

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PlayerPrefsTest, ValuesAreVisibleAtOnceAndTypedGettersGiveDefaultsOnMismatch) {
  PlayerPrefs prefs(dir_.path);
  EXPECT_EQ(prefs.GetString("missing"), "");
  EXPECT_EQ(prefs.GetString("missing", "x"), "x");
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_FALSE(prefs.HasKey("missing"));

  prefs.SetString("name", "飞行员 one");
  prefs.SetInt("coins", -42);
  prefs.SetFloat("volume", 0.25f);
  prefs.SetString("empty", "");
  EXPECT_EQ(prefs.GetString("name"), "飞行员 one");
  EXPECT_EQ(prefs.GetInt("coins"), -42);
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.25f);
  // GetString gives "" for a missing key and for a stored empty text alike, so HasKey is what
  // tells them apart.
  EXPECT_TRUE(prefs.HasKey("empty"));
  // A value of another type reads as the getter's default.
  EXPECT_EQ(prefs.GetInt("name", 3), 3);
  EXPECT_EQ(prefs.GetString("coins", "d"), "d");
  EXPECT_FLOAT_EQ(prefs.GetFloat("coins", 1.5f), 1.5f);
  // Keys are exact: letter case matters.
  EXPECT_FALSE(prefs.HasKey("Name"));

  prefs.SetInt("name", 5);  // a key may change type
  EXPECT_EQ(prefs.GetInt("name"), 5);
  prefs.DeleteKey("name");
  EXPECT_FALSE(prefs.HasKey("name"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("coins"));
  EXPECT_FALSE(prefs.HasKey("empty"));
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileOnlyAtSaveAndSurviveAReopen) {
  {
    PlayerPrefs prefs(dir_.path);
    EXPECT_TRUE(prefs.IsPersistent());
    prefs.SetString("kept", "old");
    prefs.SetString("gone", "soon");
    ASSERT_TRUE(prefs.Save());

    prefs.SetString("kept", "new");
    prefs.DeleteKey("gone");
    // The key contains SQL text. Reading it back after the save shows that keys reach the database
    // as data and not as part of a statement.
    prefs.SetInt("quote'); DROP TABLE prefs; --", 1);
    EXPECT_TRUE(prefs.HasPendingChanges());
    {
      // Opened while the first store still holds unsaved changes, so both the old value and the
      // deleted key must still be there.
      PlayerPrefs other(dir_.path);  // reads what is on disk
      EXPECT_EQ(other.GetString("kept"), "old");
      EXPECT_TRUE(other.HasKey("gone"));
    }
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasPendingChanges());
    PlayerPrefs other(dir_.path);
    EXPECT_EQ(other.GetString("kept"), "new");
    EXPECT_FALSE(other.HasKey("gone"));
    EXPECT_EQ(other.GetInt("quote'); DROP TABLE prefs; --"), 1);
  }
  {
    PlayerPrefs prefs(dir_.path);
    // The deletion and the new value go out in the same commit, so their order must be kept:
    // clearing after the insert would lose "after".
    prefs.DeleteAll();
    prefs.SetFloat("after", 2.5f);
    // No explicit Save: closing the store commits.
  }
  PlayerPrefs reopened(dir_.path);
  EXPECT_FALSE(reopened.HasKey("kept"));
  EXPECT_FLOAT_EQ(reopened.GetFloat("after"), 2.5f);
}

TEST_F(PlayerPrefsTest, DefaultStoreFollowsTheConfiguredFolder) {
  TempFolder other;
  PlayerPrefs::SetDefaultFolder(dir_.path);
  PlayerPrefs::Default().SetString("where", "first");
  PlayerPrefs::SetDefaultFolder(other.path);  // saves and closes the first store
  EXPECT_EQ(PlayerPrefs::Default().GetString("where"), "");
  EXPECT_EQ(PlayerPrefs::Default().Folder(), other.path);
  // The default store belongs to the process and would outlive the temporary folders, so it is
  // closed before they go.
  PlayerPrefs::CloseDefault();
  EXPECT_EQ(PlayerPrefs(dir_.path).GetString("where"), "first");
}

TEST_F(PlayerPrefsTest, AValueSetAsItIsHeldWritesNothingAndEveryChangeIsWritten) {
  {
    PlayerPrefs prefs(dir_.path);
    prefs.SetString("text", "same");
    prefs.SetInt("count", 3);
    prefs.SetFloat("zero", 0.0f);
    ASSERT_TRUE(prefs.Save());
    // The values held, set again: nothing is pending.
    prefs.SetString("text", "same");
    prefs.SetInt("count", 3);
    prefs.SetFloat("zero", 0.0f);
    EXPECT_FALSE(prefs.HasPendingChanges());

    // One way to alter the store, with a name to print on failure. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Change {
      const char* what;
      void (*apply)(PlayerPrefs&);
    };
    // The cases run in order on one store, so each starts from what the last one left. After the
    // second, "count" holds the text "3", and the fourth turns it back into a number.
    const Change changes[] = {
        {"another text", [](PlayerPrefs& p) { p.SetString("text", "other"); }},
        {"the same number as a text", [](PlayerPrefs& p) { p.SetString("count", "3"); }},
        {"a negative zero", [](PlayerPrefs& p) { p.SetFloat("zero", -0.0f); }},
        {"a change set back before the save", [](PlayerPrefs& p) {
           p.SetInt("count", 4);
           p.SetInt("count", 3);
         }},
        {"a deleted key set again", [](PlayerPrefs& p) {
           p.DeleteKey("count");
           p.SetInt("count", 3);
         }},
    };
    for (const Change& change : changes) {
      // Clears what the previous case left pending, so the flag seen after apply comes from this
      // case alone.
      ASSERT_TRUE(prefs.Save());
      change.apply(prefs);
      EXPECT_TRUE(prefs.HasPendingChanges()) << change.what;
    }
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs reopened(dir_.path);
  EXPECT_EQ(reopened.GetString("text"), "other");
  EXPECT_EQ(reopened.GetInt("count"), 3);
  // Negative zero compares equal to zero, so only the sign bit shows that the change was written.
  // The default of 1.0 has no sign bit, so a missing key fails here too.
  EXPECT_TRUE(std::signbit(reopened.GetFloat("zero", 1.0f)));
}

// The statements a save keeps stay good across many saves, a DeleteAll, values changing type,
// and a store that was reopened after its file was found damaged.
TEST_F(PlayerPrefsTest, RepeatedSavesAcrossDeleteAllAndAFreshStoreKeepEveryValue) {
  { std::ofstream(dir_.path / PlayerPrefs::kFileName, std::ios::binary) << std::string(5000, 'x'); }
  engine::RecordingLogSink log;
  PlayerPrefs prefs(dir_.path);
  ASSERT_TRUE(log.Contains(LogLevel::Error, "moved it to"));
  // "kind" changes type with every save: 0, 1.5, 2, 3.5, 4, 5.5. The last round, 5, decides the
  // values expected at the end.
  for (int round = 0; round < 6; ++round) {
    // "early" is set only in rounds 0 to 2, so after this it must stay gone, while the values set
    // later in this round must outlive the clearing.
    if (round == 3) prefs.DeleteAll();
    prefs.SetString("round", "r" + std::to_string(round));
    if (round % 2 == 0) prefs.SetInt("kind", round);
    else prefs.SetFloat("kind", static_cast<float>(round) + 0.5f);
    if (round < 3) prefs.SetString("early", std::string(3000 + round, 'e'));
    // Removes a key set a few lines above, so set and delete of one key fall into one save. Round
    // 3 then sets it anew.
    if (round == 2) prefs.DeleteKey("round");
    ASSERT_TRUE(prefs.Save()) << "round " << round;
  }
  // The one error is the report of the damaged file, so none of the six saves added another.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  PlayerPrefs reopened(dir_.path);
  EXPECT_EQ(reopened.GetString("round"), "r5");
  EXPECT_FLOAT_EQ(reopened.GetFloat("kind"), 5.5f);
  EXPECT_FALSE(reopened.HasKey("early"));
}

// Saved changes leave their entries for the next ones: every key written after a save carries
// its own name and value, deletions included, however many keys the saves before held.
TEST_F(PlayerPrefsTest, KeysWrittenAfterSavesOfManyOrFewKeysKeepTheirOwnNamesAndValues) {
  {
    PlayerPrefs prefs(dir_.path);
    for (int i = 0; i < 40; ++i) prefs.SetInt("wide" + std::to_string(i), i);
    ASSERT_TRUE(prefs.Save());
    // The save before held 40 changes, this one holds three and the following ones a single change
    // each. The new names are both longer and shorter than the old, so leftovers from an earlier
    // entry would show in a key or value.
    prefs.SetString("a-much-longer-key-than-any-before-it", "long");
    prefs.SetString("k", "short");
    prefs.DeleteKey("wide7");
    ASSERT_TRUE(prefs.Save());
    for (int stamp = 0; stamp < 5; ++stamp) {
      prefs.SetString("stamp", std::to_string(1700000000 + stamp));
      ASSERT_TRUE(prefs.Save());
    }
    // "wide3" held 3 before and is set to 33 in the same save as the clearing, so it must come
    // back with the new value while the other old keys vanish.
    prefs.DeleteAll();
    prefs.SetInt("after", 1);
    prefs.SetInt("wide3", 33);
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs reopened(dir_.path);
  EXPECT_EQ(reopened.GetInt("after"), 1);
  EXPECT_EQ(reopened.GetInt("wide3"), 33);
  for (const char* gone : {"wide0", "wide7", "wide39", "k", "stamp", "a-much-longer-key-than-any-before-it"})
    EXPECT_FALSE(reopened.HasKey(gone)) << gone;
  {
    PlayerPrefs prefs(dir_.path);
    // The second pass writes the wide keys over a store that already has "wide3" and "after", and
    // follows the large save with a small one that mixes new keys and a deletion.
    for (int i = 0; i < 40; ++i) prefs.SetInt("wide" + std::to_string(i), i);
    ASSERT_TRUE(prefs.Save());
    prefs.SetString("k", "short");
    prefs.DeleteKey("wide7");
    prefs.SetString("stamp", "1700000004");
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs again(dir_.path);
  EXPECT_EQ(again.GetString("k"), "short");
  EXPECT_EQ(again.GetString("stamp"), "1700000004");
  EXPECT_FALSE(again.HasKey("wide7"));
  // The default of -1 is none of the stored numbers, so a missing key cannot pass for a value. The
  // neighbour of the deleted "wide7" must be untouched.
  EXPECT_EQ(again.GetInt("wide8", -1), 8);
  EXPECT_EQ(again.GetInt("wide39", -1), 39);
  EXPECT_EQ(again.GetInt("after"), 1);
}

// Damaged database files: text that is no database at all, a real database cut short, and a
// sound database whose table has a column renamed by a flipped bit.
std::string DamagedFile(int kind, const fs::path& scratch) {
  if (kind == 0) return "this is not a database, but it is the player's file\n" + std::string(5000, 'x');
  if (kind == 2) {
    // Written through SQLite directly, so the file is sound as a database and only a check of the
    // table's columns can find it wrong.
    sqlite3* db = nullptr;
    const fs::path file = scratch / "renamed.sqlite";
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a string.
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, valuf) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES ('key1', 'kept');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return ReadFile(file);
  }
  {
    // The store closes at the end of this block, which commits. 2000 values of 100 bytes make more
    // than 200000 bytes, so the half kept below still begins like a real database but lacks its
    // later part.
    PlayerPrefs prefs(scratch);
    for (int i = 0; i < 2000; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string whole = ReadFile(scratch / PlayerPrefs::kFileName);
  return whole.substr(0, whole.size() / 2);
}

// The parameter is the kind of damage handed to DamagedFile.
class CorruptPrefsTest : public PlayerPrefsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CorruptPrefsTest, FileIsMovedAsideAndAFreshStoreStarts) {
  // The damaged file is prepared in a separate folder, so the folder under test holds nothing but
  // that file when its entries are counted.
  TempFolder scratch;
  const fs::path file = dir_.path / PlayerPrefs::kFileName;
  const std::string damaged = DamagedFile(GetParam(), scratch.path);
  { std::ofstream(file, std::ios::binary) << damaged; }

  engine::RecordingLogSink log;
  PlayerPrefs prefs(dir_.path);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to"));
  EXPECT_TRUE(prefs.IsPersistent());
  // Two of the three kinds had a "key1" before the damage, so its absence shows that nothing was
  // carried over into the fresh store.
  EXPECT_FALSE(prefs.HasKey("key1"));

  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path)) {
    std::string name = entry.path().filename().string();
    // The text after the last dash is compared with itself, so any ending without a dash is
    // accepted. In a name without a dash, npos + 1 wraps to 0 and the whole name is appended,
    // which cannot match.
    if (name == std::string(PlayerPrefs::kFileName) + ".corrupt-" + name.substr(name.rfind('-') + 1)) {
      ++aside;
      EXPECT_EQ(ReadFile(entry.path()), damaged);  // nothing the player had is lost
    }
  }
  EXPECT_EQ(aside, 1);

  prefs.SetString("fresh", "yes");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(PlayerPrefs(dir_.path).GetString("fresh"), "yes");
}

INSTANTIATE_TEST_SUITE_P(Damage, CorruptPrefsTest, ::testing::Values(0, 1, 2));

TEST_F(PlayerPrefsTest, EmptyFileIsAnEmptyStoreWithAWarning) {
  { std::ofstream(dir_.path / PlayerPrefs::kFileName, std::ios::binary); }
  engine::RecordingLogSink log;
  PlayerPrefs prefs(dir_.path);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is an empty file"));
  // SQLite takes a file of zero length as a new database, so this is not treated as damage: there
  // is a warning but no error, and saving works in place.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  prefs.SetString("a", "b");
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(PlayerPrefs(dir_.path).GetString("a"), "b");
}

// A folder the process may read but not write: the stored values are read, one error says
// nothing will be saved, and the file stays as it was. Run in a child without root's rights
// (root writes anywhere).
TEST_F(PlayerPrefsTest, ReadOnlyFolderReadsTheValuesAndWritesNothing) {
  {
    PlayerPrefs prefs(dir_.path);
    prefs.SetString("lang", "EN");
    prefs.SetInt("coins", 1200);
  }
  const fs::path file = dir_.path / PlayerPrefs::kFileName;
  const std::string before = ReadFile(file);
  // Everyone gets the read right, because the child may run as a different user from the file's
  // owner.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder loses its write right as well, since SQLite creates its journal beside the
  // database. The execute right stays, or the file could not be reached at all.
  fs::permissions(dir_.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
    engine::RecordingLogSink log;
    // The exit code is all the parent gets back, so each check has its own number. When several
    // fail, the last one is reported.
    int code = 0;
    {
      // The store closes at the end of this block with a change still unsaved, so an error logged
      // on closing is counted below as well.
      PlayerPrefs prefs(dir_.path);
      if (prefs.GetString("lang") != "EN" || prefs.GetInt("coins") != 1200) code = 11;
      if (!prefs.IsReadOnly()) code = 12;
      prefs.SetInt("coins", 5);
      if (prefs.GetInt("coins") != 5) code = 13;
      if (prefs.Save()) code = 14;
    }
    if (log.Count(LogLevel::Error) != 1u || !log.Contains(LogLevel::Error, "nothing will be saved")) {
      for (const std::string& line : log.Messages(LogLevel::Error)) std::fprintf(stderr, "%s\n", line.c_str());
      code = 15;
    }
    // Leaves without running destructors, so the child does not remove the temporary folder that
    // the parent still needs.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The rights come back before the checks of the exit status, which can end the test early and
  // would leave a folder that cannot be emptied.
  fs::permissions(dir_.path, fs::perms::owner_all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(file), before);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path)) ++entries;
  EXPECT_EQ(entries, 1u) << "no journal or copy was left";
}

TEST_F(PlayerPrefsTest, AStoreMadeReadOnlyKeepsSetsInMemory) {
  // Lives longer than the store, so messages from closing are counted. A refused Save and a close
  // with a pending change must together give just one error.
  engine::RecordingLogSink log;
  {
    PlayerPrefs prefs(dir_.path);
    prefs.SetString("kept", "old");
    ASSERT_TRUE(prefs.Save());
    prefs.MakeReadOnly("the records were written with another key");
    // The set comes after the switch to read-only: the getter sees "new", but neither Save nor
    // closing may write it, so the file keeps "old".
    prefs.SetString("kept", "new");
    EXPECT_EQ(prefs.GetString("kept"), "new");
    EXPECT_FALSE(prefs.Save());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "another key"));
  EXPECT_EQ(PlayerPrefs(dir_.path).GetString("kept"), "old");
}

TEST_F(PlayerPrefsTest, UnusableFolderKeepsValuesInMemoryAndLogs) {
  // An ordinary file stands where the parent folder would have to be, so the folder cannot be
  // created, whatever rights the process has.
  const fs::path blocker = dir_.path / "file";
  { std::ofstream(blocker) << "x"; }
  engine::RecordingLogSink log;
  PlayerPrefs prefs(blocker / "sub");
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
  prefs.SetInt("a", 1);
  EXPECT_EQ(prefs.GetInt("a"), 1);
  EXPECT_FALSE(prefs.Save());
}

TEST_F(PlayerPrefsTest, SaveWaitsForAnotherProcessHoldingTheLock) {
  PlayerPrefs prefs(dir_.path);
  prefs.SetString("mine", "1");

  // The pipe fixes the order: the parent saves only after the child has said that it holds the
  // lock.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another process takes the write lock, tells the parent, holds it a while, then commits.
    sqlite3* other = nullptr;
    // The child opens its own connection, because an SQLite connection must not be used across a
    // fork. BEGIN IMMEDIATE takes the write lock at once instead of at the first write.
    bool ok = sqlite3_open(prefs.FilePath().c_str(), &other) == SQLITE_OK &&
              sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('theirs', '2')", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    char byte = ok ? 'y' : 'n';
    // A failure is reported too, as 'n', so the parent stops at its check and does not go on
    // without a lock to wait for.
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ok = ok && sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Skips the destructor of the inherited store, which would otherwise try to commit the unsaved
    // "mine" from this process.
    _exit(ok ? 0 : 2);
  }
  // With its own write end closed, the parent's read returns 0 if the child dies early, instead of
  // blocking for good.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(byte, 'y');

  EXPECT_TRUE(prefs.Save());  // waits for the other process instead of failing
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  PlayerPrefs reopened(dir_.path);
  // Both rows must be there: the save waited for the other commit and did not overwrite it.
  EXPECT_EQ(reopened.GetString("mine"), "1");
  EXPECT_EQ(reopened.GetString("theirs"), "2");
}

// A Save that has returned holds when the process is killed right after it: the writer reports
// each generation once its Save returned, and is killed after some reports.
TEST_F(PlayerPrefsTest, WhatASaveReturnedHoldsWhenTheProcessIsKilled) {
  // The fixed seed gives the same sequence of report counts on every run with the same library.
  std::mt19937 random(20270101);
  std::uniform_int_distribution<int> reportsBeforeKill(1, 40);
  for (int trial = 0; trial < 5; ++trial) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      PlayerPrefs prefs(dir_.path);
      // Goes on from the stored generation, so the numbers keep rising from trial to trial. The
      // loop has no end of its own: the child leaves by _exit on a failure or by the parent's
      // kill.
      for (int generation = prefs.GetInt("generation") + 1;; ++generation) {
        prefs.SetInt("generation", generation);
        prefs.SetString("record", "g" + std::to_string(generation) + std::string(2000, 'r'));
        if (!prefs.Save()) _exit(2);
        if (write(reports[1], &generation, sizeof generation) != sizeof generation) _exit(3);
      }
    }
    close(reports[1]);
    int reported = 0;
    // Each read blocks until the child has finished another save, so "reported" ends as the newest
    // generation known to be saved when the kill is sent.
    for (int n = reportsBeforeKill(random); n > 0; --n) ASSERT_EQ(read(reports[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    kill(child, SIGKILL);
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a killed writer from one that gave up by itself with exit code 2 or 3.
    ASSERT_TRUE(WIFSIGNALED(status));

    PlayerPrefs prefs(dir_.path);
    const int generation = prefs.GetInt("generation");
    // The child may complete more saves between the last report read and the kill: with 12
    // reported, finding 13 is fine but 11 would be a lost save.
    EXPECT_GE(generation, reported) << "trial " << trial;
    // The number and the record were set before the same save, so they must belong to the same
    // generation.
    EXPECT_EQ(prefs.GetString("record"), "g" + std::to_string(generation) + std::string(2000, 'r'));
  }
}

// A value written by generation g of the writer below: the key, the generation and a long tail,
// so a torn write would show as a text of another form.
std::string ValueOf(int key, int generation) {
  // Length and letter depend on the key, so values cannot be mixed up unnoticed: key 2 in
  // generation 5 gives "k2-g5-" followed by 314 times 'c'.
  return "k" + std::to_string(key) + "-g" + std::to_string(generation) + "-" + std::string(300 + key * 7, 'a' + key % 26);
}

// Does not return, so the caller has to run it in a child process and kill it. The result of Save
// is not looked at, and progress shows only in the file.
[[noreturn]] void WriteForever(const fs::path& folder, int keys) {
  PlayerPrefs prefs(folder);
  for (int generation = 1;; ++generation) {
    for (int k = 0; k < keys; ++k) prefs.SetString("key" + std::to_string(k), ValueOf(k, generation));
    prefs.SetInt("generation", generation);
    prefs.Save();
  }
}

TEST_F(PlayerPrefsTest, KilledWriterLeavesEveryValueWhollyOldOrNew) {
  constexpr int kKeys = 40;
  constexpr int kTrials = 30;
  {
    PlayerPrefs prefs(dir_.path);
    // Generation 0 is a complete set, so a writer killed before its first commit still leaves
    // something to compare.
    for (int k = 0; k < kKeys; ++k) prefs.SetString("key" + std::to_string(k), ValueOf(k, 0));
    prefs.SetInt("generation", 0);
    ASSERT_TRUE(prefs.Save());
  }
  std::mt19937 random(20261231);
  // Delays from 0 to 25 milliseconds spread the kills over the opening of the store, the setting
  // of values and the saves.
  std::uniform_int_distribution<int> delayUs(0, 25000);
  int lastGeneration = 0;
  int advanced = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteForever(dir_.path, kKeys);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // SQLite undoes an unfinished commit itself at the next opening, so an interrupted save must
    // not be taken for damage: no error is logged and the store stays persistent.
    engine::RecordingLogSink log;
    PlayerPrefs prefs(dir_.path);
    ASSERT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "trial " << trial;
    ASSERT_TRUE(prefs.HasKey("generation"));
    int generation = prefs.GetInt("generation", -1);
    // The writer starts again from generation 1 each trial: every commit is one whole generation.
    EXPECT_GE(generation, 0);
    for (int k = 0; k < kKeys; ++k) {
      // All keys are compared with the one stored generation. If that is 7 and a single key still
      // has its text from 6, the commit was not whole.
      EXPECT_EQ(prefs.GetString("key" + std::to_string(k)), ValueOf(k, generation))
          << "trial " << trial << " key " << k;
    }
    // Tests for a difference and not for growth, because the writer restarts at 1: a trial ending
    // at 4 after one that ended at 9 also shows new commits.
    if (generation != lastGeneration) ++advanced;
    lastGeneration = generation;
  }
  // The trial only means something when the writer got some commits through.
  EXPECT_GT(advanced, 0);
}

}  // namespace
