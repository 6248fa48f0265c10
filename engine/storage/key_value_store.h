#pragma once
// Settings, progress and checkpoint saves: typed values by key, kept in one
// SQLite file in the data directory (layout in docs/storage.md). Game code
// reaches the one store of the process through the static facade Prefs.
//
// Writes are visible to gets at once. They are batched in one transaction that
// Save() commits durably; Close() and a clean exit commit too. Until Open() (and
// after Close(), or when the file is unusable) the store lives in memory.
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Written to the file's type column: other tools read these codes.
enum class PrefType : int { Int = 1, Float = 2, String = 3 };

class KeyValueStore {
public:
    static constexpr const char* kDefaultFileName = "prefs.db";

    static KeyValueStore& Instance();

    // The file's name in the data directory, used from the next Open; the game
    // names it at start-up. Only a plain file name is taken: one with a folder
    // in it, "." or ".." is refused with a logged error.
    bool SetFileName(std::string_view name);
    const std::string& fileName() const { return fileName_; }

    // Flushes whatever is open, then uses <dataDirectory>/<fileName()>, creating
    // both when needed. False (with a logged error) when the file cannot be used:
    // the store then runs empty in memory and the file is left untouched.
    bool Open(const std::filesystem::path& dataDirectory);
    // Flushes, then starts over with an empty in-memory store (the reset for tests).
    void Close();
    // Commits every write since the last save; once it returns the data survives a crash.
    void Save();

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A key stored under another type reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    bool HasKey(std::string_view key) const;
    // "Has the string GamepadProfile": present and stored as that type.
    bool HasKey(std::string_view key, PrefType type) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    struct Statements {
        sqlite3_stmt* get = nullptr;
        sqlite3_stmt* set = nullptr;
        sqlite3_stmt* erase = nullptr;
        sqlite3_stmt* eraseAll = nullptr;
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
    };

    KeyValueStore();
    ~KeyValueStore();

    // An empty path connects in memory.
    bool Connect(const std::filesystem::path& file, std::string& problem);
    void ConnectInMemory();
    void Disconnect();
    bool BeginWrite();
    void Put(std::string_view key, PrefType type, int i, double f, std::string_view text);
    // Steps the get statement onto the key's row when it exists (and has the
    // type, unless any type will do); the caller resets it.
    bool Find(std::string_view key, const PrefType* type) const;
    void ReportFailure(std::string_view what, std::string_view key) const;

    sqlite3* db_ = nullptr;
    Statements stmts_;
    std::filesystem::path file_;  // empty while in memory
    std::string fileName_ = kDefaultFileName;
};

// The store as game code calls it.
class Prefs {
public:
    static bool Open(const std::filesystem::path& dataDirectory) { return Store().Open(dataDirectory); }
    static void Close() { Store().Close(); }
    static void Save() { Store().Save(); }

    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool HasKey(std::string_view key, PrefType type) { return Store().HasKey(key, type); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }

private:
    static KeyValueStore& Store() { return KeyValueStore::Instance(); }
};

}  // namespace engine
