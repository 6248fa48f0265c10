#include "engine/storage/key_value_store.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "int_value INTEGER, float_value REAL, text_value TEXT)";

// text_value of a float row that holds -0.
constexpr std::string_view kNegativeZero = "-0";

// Statements keep their bindings until cleared; a stale key must never leak
// into the next call.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// A null pointer would bind SQL NULL; an empty key or text is still a text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

// The first row of quick_check is "ok" for a sound file; anything else names the damage.
bool PassesQuickCheck(sqlite3* db, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (!Prepare(db, "PRAGMA quick_check(1)", &stmt)) {
        problem = sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) != SQLITE_ROW) {
        problem = sqlite3_errmsg(db);
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = text && std::string_view(text) == "ok";
        if (!ok) {
            problem = text ? text : "integrity check failed";
            std::replace(problem.begin(), problem.end(), '\n', ' ');  // one log line
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

std::string Describe(const fs::path& file) { return file.empty() ? std::string("memory") : file.string(); }

}  // namespace

KeyValueStore& KeyValueStore::Instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() {
    // Touch the log first so that it is destroyed after the store, whose
    // destructor may still report a failed flush at exit.
    Log::MinLevel();
    ConnectInMemory();
}

KeyValueStore::~KeyValueStore() { Disconnect(); }

bool KeyValueStore::Open(const fs::path& dataDirectory) {
    Disconnect();
    const fs::path file = dataDirectory / fileName_;
    std::string problem;
    if (dataDirectory.empty()) {
        problem = "no data directory given";
    } else {
        std::error_code ec;
        fs::create_directories(dataDirectory, ec);
        if (ec) problem = "cannot create the data directory (" + ec.message() + ")";
    }
    if (problem.empty() && Connect(file, problem)) return true;
    Log::Error(fmt::format("KeyValueStore: cannot use {}: {}; settings are kept in memory for this run", file.string(),
                           problem));
    ConnectInMemory();
    return false;
}

bool KeyValueStore::SetFileName(std::string_view name) {
    // Either separator and NUL: the name must not reach outside the data directory.
    constexpr std::string_view kUnsafe("/\\\0", 3);
    if (name.empty() || name == "." || name == ".." || name.find_first_of(kUnsafe) != std::string_view::npos) {
        Log::Error(fmt::format("KeyValueStore: \"{}\" is not a plain file name; the store stays {}", name, fileName_));
        return false;
    }
    fileName_ = std::string(name);
    return true;
}

void KeyValueStore::Close() {
    Disconnect();
    ConnectInMemory();
}

bool KeyValueStore::Connect(const fs::path& file, std::string& problem) {
    const bool inMemory = file.empty();
    const std::string name = inMemory ? ":memory:" : file.string();
    sqlite3* db = nullptr;
    Statements s;
    auto fail = [&](std::string why) {
        problem = std::move(why);
        for (sqlite3_stmt* stmt : {s.get, s.set, s.erase, s.eraseAll, s.begin, s.commit}) sqlite3_finalize(stmt);
        sqlite3_close(db);  // never deletes anything: a damaged file stays for the player to keep
        return false;
    };

    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail(db ? sqlite3_errmsg(db) : "out of memory");
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
    // Checked before anything writes to the file, so a damaged file is not made worse.
    if (!inMemory && !PassesQuickCheck(db, problem)) return fail(problem);
    // WAL keeps the commit at Save() cheap; FULL makes it durable once it returns.
    // Where WAL is unavailable SQLite stays on its rollback journal, durable too.
    if (!inMemory && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    // A table of another layout fails here rather than at the first get.
    if (!Prepare(db, "SELECT type, int_value, float_value, text_value FROM prefs WHERE key = ?1", &s.get) ||
        !Prepare(db,
                 "INSERT OR REPLACE INTO prefs(key, type, int_value, float_value, text_value) "
                 "VALUES(?1, ?2, ?3, ?4, ?5)",
                 &s.set) ||
        !Prepare(db, "DELETE FROM prefs WHERE key = ?1", &s.erase) || !Prepare(db, "DELETE FROM prefs", &s.eraseAll) ||
        !Prepare(db, "BEGIN IMMEDIATE", &s.begin) || !Prepare(db, "COMMIT", &s.commit))
        return fail(sqlite3_errmsg(db));

    db_ = db;
    stmts_ = s;
    file_ = file;
    return true;
}

void KeyValueStore::ConnectInMemory() {
    std::string problem;
    if (!Connect({}, problem)) Log::Error("KeyValueStore: cannot start the in-memory store: " + problem);
}

void KeyValueStore::Disconnect() {
    if (!db_) return;
    Save();
    for (sqlite3_stmt* stmt : {stmts_.get, stmts_.set, stmts_.erase, stmts_.eraseAll, stmts_.begin, stmts_.commit})
        sqlite3_finalize(stmt);
    stmts_ = {};
    // The last connection checkpoints the WAL into the main file, leaving one file for other tools.
    sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
}

void KeyValueStore::Save() {
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    ResetOnExit reset(stmts_.commit);
    if (sqlite3_step(stmts_.commit) != SQLITE_DONE)
        Log::Error(fmt::format("KeyValueStore: saving to {} failed: {}", Describe(file_), sqlite3_errmsg(db_)));
}

// Writes between saves share one transaction: a set costs no disk sync.
bool KeyValueStore::BeginWrite() {
    if (!db_) return false;
    if (!sqlite3_get_autocommit(db_)) return true;
    ResetOnExit reset(stmts_.begin);
    if (sqlite3_step(stmts_.begin) == SQLITE_DONE) return true;
    Log::Error(fmt::format("KeyValueStore: cannot write to {}: {}", Describe(file_), sqlite3_errmsg(db_)));
    return false;
}

void KeyValueStore::Put(std::string_view key, PrefType type, int i, double f, std::string_view text) {
    if (!BeginWrite()) return;
    sqlite3_stmt* stmt = stmts_.set;
    ResetOnExit reset(stmt);
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(type));
    // The other value columns stay NULL, so a new type replaces the old value.
    switch (type) {
        case PrefType::Int: sqlite3_bind_int(stmt, 3, i); break;
        case PrefType::Float:
            sqlite3_bind_double(stmt, 4, f);
            // A REAL column keeps -0 as 0: the sign is kept beside it.
            if (f == 0 && std::signbit(f)) BindText(stmt, 5, kNegativeZero);
            break;
        case PrefType::String: BindText(stmt, 5, text); break;
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) ReportFailure("set", key);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, PrefType::Int, value, 0, {}); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, PrefType::Float, 0, value, {}); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Put(key, PrefType::String, 0, 0, value); }

bool KeyValueStore::Find(std::string_view key, const PrefType* type) const {
    sqlite3_stmt* stmt = stmts_.get;
    if (!stmt) return false;
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return !type || sqlite3_column_int(stmt, 0) == static_cast<int>(*type);
    if (rc != SQLITE_DONE) ReportFailure("get", key);
    return false;
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
    const PrefType type = PrefType::Int;
    ResetOnExit reset(stmts_.get);
    return Find(key, &type) ? sqlite3_column_int(stmts_.get, 1) : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    const PrefType type = PrefType::Float;
    ResetOnExit reset(stmts_.get);
    if (!Find(key, &type)) return def;
    // SQLite stores a NaN as NULL; give back what was set.
    if (sqlite3_column_type(stmts_.get, 2) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    const auto value = static_cast<float>(sqlite3_column_double(stmts_.get, 2));
    const auto* sign = reinterpret_cast<const char*>(sqlite3_column_text(stmts_.get, 3));
    if (value == 0 && sign && std::string_view(sign) == kNegativeZero) return -0.0f;
    return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    const PrefType type = PrefType::String;
    ResetOnExit reset(stmts_.get);
    if (!Find(key, &type)) return std::string(def);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmts_.get, 3));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmts_.get, 3))) : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    ResetOnExit reset(stmts_.get);
    return Find(key, nullptr);
}

bool KeyValueStore::HasKey(std::string_view key, PrefType type) const {
    ResetOnExit reset(stmts_.get);
    return Find(key, &type);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (!BeginWrite()) return;
    ResetOnExit reset(stmts_.erase);
    BindText(stmts_.erase, 1, key);
    if (sqlite3_step(stmts_.erase) != SQLITE_DONE) ReportFailure("delete", key);
}

void KeyValueStore::DeleteAll() {
    if (!BeginWrite()) return;
    ResetOnExit reset(stmts_.eraseAll);
    if (sqlite3_step(stmts_.eraseAll) != SQLITE_DONE)
        Log::Error(fmt::format("KeyValueStore: delete all in {} failed: {}", Describe(file_), sqlite3_errmsg(db_)));
}

void KeyValueStore::ReportFailure(std::string_view what, std::string_view key) const {
    Log::Error(
        fmt::format("KeyValueStore: {} \"{}\" in {} failed: {}", what, key, Describe(file_), sqlite3_errmsg(db_)));
}

}  // namespace engine
