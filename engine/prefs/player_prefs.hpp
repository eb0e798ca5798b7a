#pragma once
// The engine's key-value preferences store: text, integer and real values under text keys.
//
// Values are kept in an SQLite database file ("prefs.sqlite") in a folder given to the store
// (the process-wide default store uses the persistent data folder set with SetDefaultFolder).
// A value set is visible at once to every reader in this process; it reaches the disk at
// Save() and when the store is closed or destroyed. Save() commits every change made since the
// last one in a single transaction, so after a crash each value is wholly the old or wholly the
// new one. What a Save that returned true wrote survives the process being killed; a power loss
// or a system crash may lose the last commits that the system had not yet put on the device,
// leaving an earlier committed state and never a damaged file. The log is synced before each
// checkpoint, and closing the store checkpoints, so what was committed before the last
// checkpoint or close is on the device. Another process using the same file waits for the lock
// (up to the busy timeout) instead of interleaving its writes. The file is read once, when the
// store opens; a Save writes only the keys changed through this store, so another process's
// other keys are kept; setting a key to the value this store already holds for it is no change
// and writes nothing.
//
// The frame loop calls PlayerPrefs::CloseDefault() at quit (the default store's destructor at
// exit saves too, as a last resort). Keys and values are bound as SQL parameters, never
// spliced into statements.
//
// A database file that cannot be read as one, or whose "prefs" table has another layout than
// (key, value), is moved aside as "prefs.sqlite.corrupt-<UTC time>" and a fresh store is
// started; an error is logged, and nothing of the old file is overwritten. An empty (0-byte)
// file is an empty store, with a warning.
//
// When the file can be read but not written (a read-only folder or file, a disk too full to
// open it for writing) the store opens it read-only: every stored value is there, sets are
// kept in memory, and Save() writes nothing and returns false, with one error saying so.
// MakeReadOnly() puts an open store in the same state.
//
// Getters of a key that is missing, or that holds a value of another type, give the default
// ("" for text, 0 for numbers) unless one is passed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PlayerPrefs {
 public:
  // The database file's name inside the store's folder.
  static constexpr std::string_view kFileName = "prefs.sqlite";
  // How long a write waits for another process holding the file's lock.
  static constexpr int kBusyTimeoutMs = 5000;

  // Opens (creating when needed) the store in `folder`, which is created when missing.
  // When the folder cannot be used the store still works in memory and logs an error;
  // IsPersistent() then reports false.
  explicit PlayerPrefs(std::filesystem::path folder);
  // Commits what is pending, then closes the database.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // The process-wide store, opened on first use in the default folder. Call
  // SetDefaultFolder (e.g. with the persistent data folder) before the first use; calling it
  // later saves and closes the open default store and opens the one in the new folder.
  static PlayerPrefs& Default();
  static void SetDefaultFolder(std::filesystem::path folder);
  // Saves and closes the default store (at quit); the next Default() opens it again.
  static void CloseDefault();

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last Save in one transaction. Returns false (and logs an
  // error) when the disk refused it; the changes then stay pending for the next Save.
  bool Save();

  // Saves and closes the database; later sets stay in memory only.
  void Close();

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FilePath() const { return folder_ / kFileName; }
  bool IsPersistent() const;
  bool HasPendingChanges() const;
  // True when nothing set reaches the disk any more (see above).
  bool IsReadOnly() const;
  // From now on nothing set reaches the disk; `reason` goes into the one error logged.
  void MakeReadOnly(std::string_view reason);

 private:
  using Value = std::variant<std::string, std::int32_t, float>;

  enum class OpenResult { Ok, Corrupt, Failed };
  enum class OpenMode { Write, ReadOnly, Immutable };

  void Open();
  bool OpenReadOnly(const std::filesystem::path& file, const std::string& why);
  OpenResult OpenDatabase(const std::filesystem::path& file, OpenMode mode = OpenMode::Write);
  OpenResult CheckLayout(const std::filesystem::path& file, bool& hasTable);
  OpenResult LoadAll();
  void MoveAsideCorrupt(const std::filesystem::path& file, const std::string& why);
  void CloseDatabase();
  bool SaveLocked();
  void Set(std::string_view key, Value value);
  // The statements of a save, prepared on the first save of each open database and kept with
  // it; CloseDatabase finalizes them.
  enum StatementId { kBegin, kCommit, kUpsert, kRemove, kStatementCount };
  sqlite3_stmt* Prepared(StatementId id);

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[kStatementCount] = {};
  std::map<std::string, Value, std::less<>> values_;
  // Keys changed since the last Save: the new value, or none for a deletion.
  using PendingMap = std::map<std::string, std::optional<Value>, std::less<>>;
  PendingMap pending_;
  // Entries of saved changes, kept for the next ones (a key written again and again, like a
  // time stamp, costs no allocation once saved); at most kSpareEntries.
  static constexpr std::size_t kSpareEntries = 32;
  std::vector<PendingMap::node_type> spare_;
  void AddPending(std::string_view key, std::optional<Value> value);
  void ClearPending();
  bool pendingDeleteAll_ = false;
  bool readOnly_ = false;
  // Why the last OpenDatabase failed.
  std::string openError_;
  bool readOnlyLogged_ = false;
};

}  // namespace engine
