/*
 * Keeps preferences in an in-memory map that serves the getters, and mirrors changes into an
 * SQLite table in batches. Opening runs the layout check, setup, integrity check and load in that
 * order, then falls back to read-only, a fresh file or memory alone, depending on what failed.
 * Setters and deletions update values_ at once and record the change in pending_, which SaveLocked
 * later writes in one transaction. The public methods that touch this state take mutex_ first, and
 * because it is not recursive, code already holding it must call SaveLocked instead of Save.
 */
#include "engine/prefs/player_prefs.hpp"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value's own storage class: a float
// 1.0 comes back as a real, not as an integer. LoadAll depends on this to restore the right type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// A statement that finalizes itself.
class Statement {
 public:
  // When preparing fails stmt_ stays null, and finalizing null does nothing, so the destructor
  // needs no check.
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Runs a statement to its end and makes it ready for the next run; the step's result code.
int StepOnce(sqlite3_stmt* statement) {
  // The step's code is kept because it carries the outcome; the reset only rewinds the statement.
  // Bindings survive a reset, so a caller must bind each parameter again before the next run.
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc;
}

bool IsCorruption(int rc) {
  // The low byte is the primary code, and extended codes add detail above it. For example 267 &
  // 0xff is 11, which is SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  // The handle may be null when the open itself failed. The connection's message is added only
  // when it says more than the generic text for the code.
  if (db != nullptr) {
    const char* msg = sqlite3_errmsg(db);
    if (msg != nullptr && text != msg) text += std::string(": ") + msg;
  }
  return text;
}

// The stamp has a resolution of one second, so two calls may give the same text; MoveAsideCorrupt
// adds a counter for that.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

// A path as the path part of an SQLite file URI.
std::string UriPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    // A plain char may be negative, which would break the range tests and the index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    // A '?' or '#' would end the path part of the URI and '%' would start an escape. For example
    // '?' is 0x3F, so it becomes "%3F"; a UTF-8 letter is escaped byte by byte.
    if (c == '%' || c == '?' || c == '#' || byte < 0x20 || byte >= 0x7f) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

// Equal values of one type; reals compare by their bits, so -0 differs from 0.
template <class Value>
bool SameValue(const Value& a, const Value& b) {
  // Different types are different values, so an int 1 replaces a float 1. The check also makes
  // std::get on b valid below.
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    // Comparing bits also makes a NaN equal to the same NaN, where == would report a change on
    // every set.
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// The mutex guards both other members. An absent folder means that none was chosen, and a null
// store means that the next Default() must open one.
struct DefaultStore {
  std::mutex mutex;
  std::optional<fs::path> folder;
  std::unique_ptr<PlayerPrefs> store;
};

DefaultStore& Defaults() {
  // The log's own state must outlive the default store, which may log while it closes at
  // exit: touching the log first makes it be destroyed after this object.
  Log::RemoveSink(nullptr);
  static DefaultStore defaults;
  return defaults;
}

}  // namespace

PlayerPrefs::PlayerPrefs(fs::path folder) : folder_(std::move(folder)) {
  // With the room reserved up front, ClearPending can fill the list to its limit without the
  // vector growing.
  spare_.reserve(kSpareEntries);
  Open();
}

PlayerPrefs::~PlayerPrefs() { Close(); }

// The returned reference outlives the lock. It stays valid until CloseDefault, or SetDefaultFolder
// with a different folder, destroys the store, so callers should not keep it across those calls.
PlayerPrefs& PlayerPrefs::Default() {
  DefaultStore& d = Defaults();
  std::lock_guard lock(d.mutex);
  if (!d.store) d.store = std::make_unique<PlayerPrefs>(d.folder ? *d.folder : Paths::PersistentDataDir());
  return *d.store;
}

void PlayerPrefs::SetDefaultFolder(fs::path folder) {
  DefaultStore& d = Defaults();
  std::lock_guard lock(d.mutex);
  if (d.store && d.store->Folder() == folder) return;
  // The old store is destroyed here, which saves it to its old folder. The new folder is only
  // remembered; the next Default() opens it.
  d.store.reset();
  d.folder = std::move(folder);
}

void PlayerPrefs::CloseDefault() {
  DefaultStore& d = Defaults();
  std::lock_guard lock(d.mutex);
  d.store.reset();
}

// Runs from the constructor, before another thread can hold the object, so it takes no lock. On
// return the store is writable, read-only, or without a database, with db_ null.
void PlayerPrefs::Open() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    Log::Error("PlayerPrefs: cannot create the folder " + folder_.string() + ": " + ec.message() +
               "; preferences are kept in memory only");
    return;
  }
  const fs::path file = FilePath();
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
    Log::Warning("PlayerPrefs: " + file.string() + " is an empty file; the store starts empty");
  }
  OpenResult result = OpenDatabase(file);
  if (result == OpenResult::Ok) return;
  // A failed OpenDatabase can leave db_ set, and SQLite wants the handle closed even after a
  // failed open. A handle left here would also make IsPersistent() report true.
  CloseDatabase();
  values_.clear();
  if (result == OpenResult::Failed) {
    // Copied because the read-only attempts overwrite openError_, while the log should give the
    // reason that writing was impossible.
    const std::string why = openError_;
    if (OpenReadOnly(file, why)) return;
    Log::Error("PlayerPrefs: " + why + "; preferences are kept in memory only");
    return;
  }
  // Only a file judged corrupt is moved. A failure such as a lock or a missing permission says
  // nothing about the contents, so that file stays in place.
  MoveAsideCorrupt(file, openError_);
  if (OpenDatabase(file) != OpenResult::Ok) {
    CloseDatabase();
    values_.clear();
    Log::Error("PlayerPrefs: " + openError_ + "; cannot start a fresh store at " + file.string() +
               "; preferences are kept in memory only");
  }
}

bool PlayerPrefs::OpenReadOnly(const fs::path& file, const std::string& why) {
  std::error_code ec;
  // Without an existing file there is nothing to read, and the caller falls back to memory only.
  if (!fs::is_regular_file(file, ec)) return false;
  // A write-ahead-log store needs its shared-memory file, which a read-only folder cannot
  // hold; then the file is read as one that nobody changes.
  bool opened = false;
  // The order matters: an immutable open skips locking and change detection, so it is tried only
  // after the ordinary read-only open has failed.
  for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::Immutable}) {
    opened = OpenDatabase(file, mode) == OpenResult::Ok;
    if (opened) break;
    CloseDatabase();
    values_.clear();
  }
  if (!opened) return false;
  readOnly_ = true;
  // The error logged below already tells the user, so SaveLocked stays quiet about it.
  readOnlyLogged_ = true;
  Log::Error("PlayerPrefs: " + why + "; the stored values are read and nothing will be saved");
  return true;
}

// Fills values_ on success. On another result openError_ holds the reason and db_ may still be
// open, so the caller must call CloseDatabase before trying again.
PlayerPrefs::OpenResult PlayerPrefs::OpenDatabase(const fs::path& file, OpenMode mode) {
  const bool readOnly = mode != OpenMode::Write;
  auto failure = [&](const std::string& what, int rc) {
    openError_ = "cannot " + what + " " + file.string() + ": " + ErrorText(db_, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  };
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
  std::string target = file.string();
  if (mode == OpenMode::Immutable) {
    flags |= SQLITE_OPEN_URI;
    target = "file:" + UriPath(target) + "?immutable=1";
  }
  int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return failure("open", rc);
  // Set before the first statement, so that the layout check also waits for another process's lock
  // instead of failing at once.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The layout is checked before anything is written, so a file moved aside is as it was found.
  bool hasTable = true;
  const OpenResult layout = CheckLayout(file, hasTable);
  if (layout != OpenResult::Ok) return layout;
  if (!readOnly) {
    // Write-ahead log, synced before each checkpoint rather than at every commit: a commit is
    // atomic, and once written to the log it survives the process being killed at any point.
    // A power loss or a system crash may lose the last commits not yet on the device, and leaves
    // an earlier committed state, never a damaged file. Closing checkpoints, and so syncs.
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema};
    for (const char* sql : setup) {
      rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return failure("set up", rc);
    }
  }
  {
    // The check gives a single row "ok" for a sound file and otherwise rows describing problems,
    // of which the first goes into the error. The inner scope finalizes the statement before the
    // values are loaded.
    Statement check(db_, "PRAGMA quick_check");
    if (!check.Ok()) return failure("check", sqlite3_errcode(db_));
    rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return failure("check", rc);
    const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
    if (verdict == nullptr || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
      openError_ = file.string() + " failed its integrity check: " +
                   (verdict ? std::string(reinterpret_cast<const char*>(verdict)) : std::string("no verdict"));
      return OpenResult::Corrupt;
    }
  }
  if (!hasTable) {
    // A new store, or a read-only one without the table, holds nothing.
    values_.clear();
    return OpenResult::Ok;
  }
  return LoadAll();
}

PlayerPrefs::OpenResult PlayerPrefs::CheckLayout(const fs::path& file, bool& hasTable) {
  Statement info(db_, "PRAGMA table_info(prefs)");
  if (!info.Ok()) {
    const int rc = sqlite3_errcode(db_);
    openError_ = "cannot read the layout of " + file.string() + ": " + ErrorText(db_, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  // Exactly the columns key (the primary key) and value, names in any letter case as SQL has them.
  std::string columns;
  bool keyIsPrimary = false;
  int count = 0;
  int rc;
  // Each row describes one column: field 1 is its name, field 5 its place in the primary key,
  // counted from 1. With (key, value) the flag is set at the first row and kept at the second.
  // With (value, key) it is never set, and a third column fails the count below.
  while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info.Get(), 1);
    const std::string column = name ? reinterpret_cast<const char*>(name) : "";
    if (count > 0) columns += ", ";
    columns += column;
    if (count == 0 && sqlite3_stricmp(column.c_str(), "key") == 0) keyIsPrimary = sqlite3_column_int(info.Get(), 5) == 1;
    if (count == 1 && sqlite3_stricmp(column.c_str(), "value") != 0) keyIsPrimary = false;
    ++count;
  }
  if (rc != SQLITE_DONE) {
    openError_ = "cannot read the layout of " + file.string() + ": " + ErrorText(db_, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  hasTable = count > 0;
  if (!hasTable || (count == 2 && keyIsPrimary)) return OpenResult::Ok;
  openError_ = file.string() + " has a prefs table of another layout (" + columns + ")";
  return OpenResult::Corrupt;
}

// Replaces values_ with the table's contents. If reading breaks off midway the map is cleared, so
// a partial load is not taken for the whole store.
PlayerPrefs::OpenResult PlayerPrefs::LoadAll() {
  values_.clear();
  Statement select(db_, "SELECT key, value FROM prefs");
  if (!select.Ok()) {
    int rc = sqlite3_errcode(db_);
    openError_ = "cannot read " + FilePath().string() + ": " + ErrorText(db_, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  int rc;
  while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.Get();
    const unsigned char* keyText = sqlite3_column_text(s, 0);
    if (keyText == nullptr) continue;
    // The byte count is passed along so that a key containing a zero byte is not cut short there.
    std::string key(reinterpret_cast<const char*>(keyText), static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        // Integers outside 32 bits become text instead of being truncated: 2147483648 loads as
        // "2147483648", which GetString returns while GetInt gives its default.
        if (v >= INT32_MIN && v <= INT32_MAX) values_[key] = static_cast<std::int32_t>(v);
        else values_[key] = std::to_string(v);
        break;
      }
      case SQLITE_FLOAT:
        values_[key] = static_cast<float>(sqlite3_column_double(s, 1));
        break;
      // A null value leaves no entry, so HasKey reports the key as missing.
      case SQLITE_NULL:
        break;
      default: {
        // Text and blobs both end up here. The text is fetched before its size because the fetch
        // may convert the value, and the size must be that of the converted form.
        const unsigned char* text = sqlite3_column_text(s, 1);
        values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
      }
    }
  }
  if (rc != SQLITE_DONE) {
    openError_ = "cannot read " + FilePath().string() + ": " + ErrorText(db_, rc);
    values_.clear();
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  return OpenResult::Ok;
}

void PlayerPrefs::MoveAsideCorrupt(const fs::path& file, const std::string& why) {
  std::error_code ec;
  fs::path aside = file;
  aside += ".corrupt-" + UtcStamp();
  // If the first name is taken, the endings "-2", "-3" and so on are tried, so an earlier file set
  // aside is not replaced.
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  // After a failed rename the bad file is still in place. Open then tries it once more and keeps
  // preferences in memory if it is rejected again.
  if (ec) {
    Log::Error("PlayerPrefs: " + why + "; cannot move it aside: " + ec.message());
    return;
  }
  // The journal files belong to the old database: keep them with it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = file;
    side += suffix;
    if (!fs::exists(side, ec)) continue;
    fs::path sideAside = aside;
    sideAside += suffix;
    fs::rename(side, sideAside, ec);
  }
  Log::Error("PlayerPrefs: " + why + "; it is not a readable preferences store, moved it to " + aside.string() +
             " and started a fresh one");
}

sqlite3_stmt* PlayerPrefs::Prepared(StatementId id) {
  // Indexed by StatementId, so the order here must match that enum.
  static constexpr const char* kSql[kStatementCount] = {
      "BEGIN IMMEDIATE",
      "COMMIT",
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      "DELETE FROM prefs WHERE key = ?1",
  };
  // Prepared on first use. A failure leaves the slot null, so the caller gets null and a later
  // save tries again.
  if (statements_[id] == nullptr) {
    if (sqlite3_prepare_v3(db_, kSql[id], -1, SQLITE_PREPARE_PERSISTENT, &statements_[id], nullptr) != SQLITE_OK) {
      sqlite3_finalize(statements_[id]);
      statements_[id] = nullptr;
    }
  }
  return statements_[id];
}

void PlayerPrefs::CloseDatabase() {
  // Statements are finalized before the connection, since sqlite3_close_v2 keeps a connection
  // alive while statements remain. Looping by reference clears the slots, so a later open prepares
  // its own and a repeated call does nothing.
  for (sqlite3_stmt*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void PlayerPrefs::Close() {
  std::lock_guard lock(mutex_);
  if (db_ == nullptr) return;
  // A failed save does not stop the close; the changes then remain pending in memory only.
  SaveLocked();
  CloseDatabase();
}

bool PlayerPrefs::IsPersistent() const {
  std::lock_guard lock(mutex_);
  // A read-only store also has an open handle and gives true here; IsReadOnly tells the two apart.
  return db_ != nullptr;
}

bool PlayerPrefs::HasPendingChanges() const {
  std::lock_guard lock(mutex_);
  return pendingDeleteAll_ || !pending_.empty();
}

bool PlayerPrefs::IsReadOnly() const {
  std::lock_guard lock(mutex_);
  return readOnly_;
}

void PlayerPrefs::MakeReadOnly(std::string_view reason) {
  std::lock_guard lock(mutex_);
  // The first reason wins; later calls neither change the state nor log. Pending changes stay in
  // memory and remain visible to getters.
  if (readOnly_) return;
  readOnly_ = true;
  readOnlyLogged_ = true;
  Log::Error("PlayerPrefs: " + std::string(reason) + "; nothing will be saved to " + FilePath().string());
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  // Values are not converted between types: an integer 5 under this key gives the default, not
  // "5".
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(defaultValue);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PlayerPrefs::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // The value held already: it is pending, or stored as it stands (every change since the last
  // load or Save is pending, a DeleteAll included), so there is nothing to write again.
  if (it != values_.end() && SameValue(it->second, value)) return;
  if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
  else it->second = value;
  // A pending entry is overwritten, not dropped, even when the value returns to what is stored.
  // With 5 on disk, setting 7 and then 5 leaves 5 pending, and the next save writes it.
  auto p = pending_.find(key);
  if (p == pending_.end()) AddPending(key, std::move(value));
  else p->second = std::move(value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  {
    // A text held already is not copied only to be found the same.
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
      if (const auto* text = std::get_if<std::string>(&it->second); text && *text == value) return;
    }
  }
  // The lock above is released first because Set takes it itself. Set compares again, so a change
  // by another thread in between is still handled.
  Set(key, std::string(value));
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  auto p = pending_.find(key);
  // An empty optional marks a deletion. It is recorded even when the key is not in values_,
  // because the file may hold a row that this store did not load, such as one added by another
  // process.
  if (p == pending_.end()) AddPending(key, std::nullopt);
  else p->second = std::nullopt;
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // Earlier changes are superseded by the wipe, and later sets are recorded on top of it. After
  // setting a, DeleteAll and setting b, a save empties the table and then writes b alone.
  ClearPending();
  pendingDeleteAll_ = true;
}

bool PlayerPrefs::Save() {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

// The caller must hold mutex_. With nothing pending it returns true even when the store is
// read-only or closed. Failures leave the pending changes untouched for the next attempt.
bool PlayerPrefs::SaveLocked() {
  if (!pendingDeleteAll_ && pending_.empty()) return true;
  if (readOnly_) {
    if (!readOnlyLogged_) Log::Error("PlayerPrefs: " + FilePath().string() + " is read-only; nothing is saved");
    readOnlyLogged_ = true;
    return false;
  }
  if (db_ == nullptr) return false;
  auto fail = [this](const char* what, int rc) {
    // The message is built before the rollback, which would replace the connection's error text.
    Log::Error(std::string("PlayerPrefs: cannot save to ") + FilePath().string() + " (" + what +
               "): " + ErrorText(db_, rc));
    // Autocommit is off only inside a transaction. Some errors make SQLite roll back by itself,
    // and a second ROLLBACK would then fail.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  // IMMEDIATE takes the write lock up front, waiting for another writer up to the busy timeout.
  sqlite3_stmt* begin = Prepared(kBegin);
  if (begin == nullptr) return fail("prepare", sqlite3_errcode(db_));
  int rc = StepOnce(begin);
  if (rc != SQLITE_DONE) return fail("begin", rc);
  // The wipe comes before the single writes, or it would remove the values set after DeleteAll.
  // Being in the same transaction, other processes see both or neither.
  if (pendingDeleteAll_) {
    rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("delete all", rc);
  }
  sqlite3_stmt* upsert = Prepared(kUpsert);
  sqlite3_stmt* remove = Prepared(kRemove);
  if (upsert == nullptr || remove == nullptr) return fail("prepare", sqlite3_errcode(db_));
  // The values are bound in place; the bindings are dropped before the pending values go.
  struct Unbind {
    sqlite3_stmt* a;
    sqlite3_stmt* b;
    ~Unbind() {
      sqlite3_clear_bindings(a);
      sqlite3_clear_bindings(b);
    }
  } unbind{upsert, remove};
  for (const auto& [key, value] : pending_) {
    // An entry with a value is written and an empty one deletes its row; deleting a missing row is
    // no error.
    sqlite3_stmt* s = value ? upsert : remove;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const auto* text = std::get_if<std::string>(&*value)) {
        sqlite3_bind_text64(s, 2, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
      } else if (const auto* i = std::get_if<std::int32_t>(&*value)) {
        sqlite3_bind_int(s, 2, *i);
      } else {
        sqlite3_bind_double(s, 2, static_cast<double>(std::get<float>(*value)));
      }
    }
    rc = StepOnce(s);
    if (rc != SQLITE_DONE) return fail("write", rc);
  }
  sqlite3_stmt* commit = Prepared(kCommit);
  if (commit == nullptr) return fail("prepare", sqlite3_errcode(db_));
  rc = StepOnce(commit);
  if (rc != SQLITE_DONE) return fail("commit", rc);
  // Forgotten only once the commit has succeeded, so an earlier failure loses no change.
  ClearPending();
  pendingDeleteAll_ = false;
  return true;
}

// The key must not be in pending_ yet, which both callers check. Inserting a node whose key
// already exists would leave the map unchanged and drop the new value.
void PlayerPrefs::AddPending(std::string_view key, std::optional<Value> value) {
  if (spare_.empty()) {
    pending_.emplace(std::string(key), std::move(value));
    return;
  }
  PendingMap::node_type entry = std::move(spare_.back());
  spare_.pop_back();
  // The key can be changed only while the node is outside a map. Assigning reuses the old string's
  // buffer when it is large enough.
  entry.key().assign(key);
  entry.mapped() = std::move(value);
  pending_.insert(std::move(entry));
}

// Moves nodes into the spare list until it is full and frees the rest. With 40 pending and no
// spares, 32 are kept and 8 are freed.
void PlayerPrefs::ClearPending() {
  while (!pending_.empty() && spare_.size() < kSpareEntries) spare_.push_back(pending_.extract(pending_.begin()));
  pending_.clear();
}

}  // namespace engine
