/*
 * Checks the typed preference store: defaults, type rules, deletion, exact values, and what
 * reaches the SQLite file and when. Tests write through Prefs, then reopen the directory so that
 * reads come from the file and not from memory. Prefs and KeyValueStore hold state for the whole
 * process, so the fixture closes the store around each test and gives each one its own directory.
 * Crash and exit behaviour is tried in forked child processes, whose files the parent then opens.
 * The last tests cover bad files, directories and names, where the store goes on in memory or
 * refuses the name.
 */
#include "engine/storage/key_value_store.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparison of a damaged file before and after
// needs. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's whole content. The temporary stream is closed at the end of the statement,
// so the bytes are written before the caller goes on.
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Runs `body` in a child process and gives its wait status. The child never
// returns into the test runner.
int RunInChild(const std::function<void()>& body) {
    // Output still waiting in stdio buffers would be copied by fork and could be printed twice,
    // once by each process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // _exit skips exit handlers and static destructors, so a body that simply returns does not
        // trigger a flush of the store at exit.
        _exit(0);
    }
    int status = 0;
    // Waits until the child has ended, so its files can be opened without a race. The status is
    // raw and must be read with macros such as WIFEXITED and WTERMSIG.
    waitpid(pid, &status, 0);
    return status;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel runs apart, and the counter keeps tests of one run apart.
        // A directory left by an older process with the same id is removed next.
        dir_ = fs::temp_directory_path() / ("kv_store_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        Prefs::Close();
    }
    void TearDown() override {
        // The store is closed before its directory is removed, and the file name is reset because
        // a test may have changed it on the single instance.
        Prefs::Close();
        KeyValueStore::Instance().SetFileName(KeyValueStore::kDefaultFileName);
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / KeyValueStore::Instance().fileName(); }
    // Close drops what is held in memory, so values read afterwards must have come from the file.
    // A failed ASSERT ends only this helper.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir_));
    }

    fs::path dir_;
};

// The store is closed here, so these reads also show that defaults work without an open file. A
// get does not store its default: Language is still absent after being asked for.
TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(Prefs::GetInt("Quality"), 0);
    EXPECT_EQ(Prefs::GetInt("LimFPS", 60), 60);
    EXPECT_EQ(Prefs::GetFloat("LookSens"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume", 0.3f), 0.3f);
    EXPECT_EQ(Prefs::GetString("Language"), "");
    EXPECT_EQ(Prefs::GetString("Language", "English"), "English");
    EXPECT_FALSE(Prefs::HasKey("Language"));
}

// A get of another type than the one stored gives the default, and a typed has
// answers only for the stored type.
TEST_F(KeyValueStoreTest, ValuesAreTyped) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "seven");
    struct Case {
        const char* key;
        PrefType type;
    };
    // Each key is read as all three types. The defaults differ from the stored values, so a get
    // that converted 7 to 7.0 or to "7" would be noticed.
    for (const Case& c : {Case{"i", PrefType::Int}, Case{"f", PrefType::Float}, Case{"s", PrefType::String}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.type == PrefType::Int ? 7 : -1);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.type == PrefType::Float ? 2.5f : -1.0f);
        EXPECT_EQ(Prefs::GetString(c.key, "def"), c.type == PrefType::String ? "seven" : "def");
        EXPECT_TRUE(Prefs::HasKey(c.key));
        for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String})
            EXPECT_EQ(Prefs::HasKey(c.key, t), t == c.type);
    }
}

TEST_F(KeyValueStoreTest, ASetOfAnotherTypeReplacesTheKey) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("GamepadProfile", 5);
    Prefs::SetString("GamepadProfile", "XboxAndroid");
    // A key holds one value of one type, so after the string is set the old 5 must not be found
    // under the int type.
    EXPECT_EQ(Prefs::GetInt("GamepadProfile", -1), -1);
    EXPECT_EQ(Prefs::GetString("GamepadProfile"), "XboxAndroid");
    EXPECT_FALSE(Prefs::HasKey("GamepadProfile", PrefType::Int));

    Prefs::SetFloat("GamepadProfile", 1.5f);
    // No Save comes before this, so the float has to reach the file through Close. It also checks
    // that the file, and not just memory, dropped the earlier string.
    Reopen();
    EXPECT_EQ(Prefs::GetString("GamepadProfile", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("GamepadProfile"), 1.5f);
    EXPECT_TRUE(Prefs::HasKey("GamepadProfile", PrefType::Float));
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("DryStart", 1);
    Prefs::SetInt("LastPlayedLevel", 3);
    Prefs::SetString("Level2SavedData", "1:2:3");
    Prefs::Save();
    Prefs::DeleteKey("DryStart");
    // Deleting a key that was never stored has to be harmless and leave the other keys alone.
    Prefs::DeleteKey("NeverStored");
    EXPECT_FALSE(Prefs::HasKey("DryStart"));
    EXPECT_EQ(Prefs::GetInt("DryStart"), 0);

    // The deletion came after Save, so it is still pending here and must be written by Close, or
    // DryStart would return from the file.
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("DryStart"));
    EXPECT_EQ(Prefs::GetInt("LastPlayedLevel"), 3);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("LastPlayedLevel"));

    Reopen();
    EXPECT_FALSE(Prefs::HasKey("LastPlayedLevel"));
    EXPECT_FALSE(Prefs::HasKey("Level2SavedData"));
}

// Keys are built from data ("<sceneName>SavedData"): whatever they hold, they
// are plain keys, compared byte for byte.
TEST_F(KeyValueStoreTest, KeysHoldingSqlStayPlainKeys) {
    // Language and language differ only in case, and % and _ are wildcards in an SQL LIKE. The
    // length 3 keeps the zero byte in "a\0b"; without it the key would be just "a", which is also
    // in the list.
    const std::vector<std::string> keys = {"x'); DROP TABLE prefs; --",
                                           "a\"b;c",
                                           "' OR '1'='1",
                                           "%",
                                           "_",
                                           "Language",
                                           "language",
                                           std::string("a\0b", 3),
                                           "a",
                                           "",
                                           "한국어SavedData"};
    ASSERT_TRUE(Prefs::Open(dir_));
    // Values start at 1, so a stored value cannot be mistaken for the default 0 of a missing key.
    // Two keys treated as one would show the later number for both.
    for (std::size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 1);
    Prefs::DeleteKey("' OR '1'='1");
    Reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Prefs::GetInt(keys[i]), keys[i] == "' OR '1'='1" ? 0 : static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningExactly) {
    // The length is given because the text holds a zero byte: 19 bytes up to the newline, 3 for
    // the byte order mark, 1 zero and 3 for "end" make 26.
    const std::string save = std::string("12.5:0:-3.25:2:1:0\n\xEF\xBB\xBF\0end", 26);
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("min", std::numeric_limits<int>::min());
    Prefs::SetInt("max", std::numeric_limits<int>::max());
    Prefs::SetFloat("ExpExpW4", 0.1f);
    Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    Prefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("-0", -0.0f);
    // Both zeros compare equal, so a store that skipped writes of an equal value would keep the
    // minus sign. The second set must still replace the first.
    Prefs::SetFloat("+0", -0.0f);
    Prefs::SetFloat("+0", 0.0f);
    Prefs::SetString("Level1SavedData", save);
    Prefs::SetString("empty", "");
    Prefs::Save();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetFloat("ExpExpW4"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Prefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so it needs isnan. The default of 1 would show if the value had
    // been lost.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.0f)));
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("-0", 1.0f)));
    EXPECT_FALSE(std::signbit(Prefs::GetFloat("+0", 1.0f)));
    EXPECT_EQ(Prefs::GetFloat("+0", 1.0f), 0.0f);
    EXPECT_EQ(Prefs::GetString("Level1SavedData"), save);
    EXPECT_TRUE(Prefs::HasKey("empty", PrefType::String));
    // An empty string is a stored value, not an absent one, so the default must not be given.
    EXPECT_EQ(Prefs::GetString("empty", "def"), "");
}

TEST_F(KeyValueStoreTest, CloseFlushesWritesThatWereNotSaved) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Level3IsOpened", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level3IsOpened"), 1);
}

TEST_F(KeyValueStoreTest, OpeningAnotherDirectoryFlushesTheFirst) {
    ASSERT_TRUE(Prefs::Open(dir_ / "a"));
    Prefs::SetInt("ExpLvlW4", 4);
    ASSERT_TRUE(Prefs::Open(dir_ / "b"));
    // The second directory starts empty: values of the first must be written out and then dropped
    // from memory, not carried over.
    EXPECT_FALSE(Prefs::HasKey("ExpLvlW4"));
    ASSERT_TRUE(Prefs::Open(dir_ / "a"));
    EXPECT_EQ(Prefs::GetInt("ExpLvlW4"), 4);
}

// Saved data must survive the process dying at any moment after Save returns.
TEST_F(KeyValueStoreTest, SavedDataSurvivesSigkill) {
    // The exit codes 2 and 3 mark a failed open and a kill that did not happen. Either one fails
    // the signal check below and shows in its message.
    const int status = RunInChild([&] {
        if (!Prefs::Open(dir_)) _exit(2);
        Prefs::SetInt("ExpLvlW4", 3);
        Prefs::SetFloat("ExpExpW4", 41.7f);
        Prefs::SetString("Level2SavedData", "1:2:3");
        Prefs::Save();
        Prefs::SetInt("ExpLvlW4", 99);  // the process dies before this one is saved
        raise(SIGKILL);
        _exit(3);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // Capturing starts before Open, so errors logged while the file is recovered after the kill
    // are counted too.
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetFloat("ExpExpW4"), 41.7f);
    EXPECT_EQ(Prefs::GetString("Level2SavedData"), "1:2:3");
    const int level = Prefs::GetInt("ExpLvlW4");
    // Both values are allowed: 3 is what Save guaranteed, and 99 may have reached the file early,
    // since nothing forbids writing before Save.
    EXPECT_TRUE(level == 3 || level == 99) << level;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(KeyValueStoreTest, ACleanExitFlushesWithoutClose) {
    const int status = RunInChild([&] {
        if (!Prefs::Open(dir_)) _exit(2);
        Prefs::SetInt("MoreGamesSeen2", 1);
        // Unlike _exit, std::exit runs exit handlers and static destructors, so the store has a
        // chance to flush. It does not return, so the _exit in RunInChild is not reached.
        std::exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("MoreGamesSeen2"), 1);
}

// docs/storage.md promises this layout to other tools, readable while the game runs.
TEST_F(KeyValueStoreTest, FileLayoutIsReadableByOtherTools) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Difficulty", 2);
    Prefs::SetFloat("LookSens", 2.5f);
    Prefs::SetString("Language", "Korean");
    Prefs::Save();

    sqlite3* db = nullptr;
    // This is a second, read-only connection, made while Prefs still has the file open, so a lock
    // that shut out readers would fail here.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // quote() turns a NULL into the text NULL and puts strings in single quotes, so each column
    // gives printable text and shows which of the three value columns is filled.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT key, type, quote(int_value), quote(float_value), quote(text_value) "
                                 "FROM prefs ORDER BY key",
                                 -1, &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 5; ++c)
            row += std::string(c ? "|" : "") + reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Types are stored as 1 for int, 2 for float and 3 for string, with the other two value
    // columns left NULL. Language sorts before LookSens because a comes before o.
    EXPECT_EQ(rows, (std::vector<std::string>{"Difficulty|1|2|NULL|NULL", "Language|3|NULL|NULL|'Korean'",
                                              "LookSens|2|NULL|2.5|NULL"}));
}

TEST_F(KeyValueStoreTest, WorksInMemoryWhenNeverOpened) {
    LogCapture log;
    Prefs::SetString("Language", "English");
    Prefs::Save();
    EXPECT_EQ(Prefs::GetString("Language"), "English");
    Prefs::Close();
    // With no file behind it, Close loses the values. The empty log shows that running without
    // Open counts as normal use, not as an error.
    EXPECT_FALSE(Prefs::HasKey("Language"));
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

// The player's file is never thrown away: the run goes on in memory and the
// file stays as it was for someone to rescue.
TEST_F(KeyValueStoreTest, ADamagedFileIsLeftAloneAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& file) { WriteFile(file, std::string(8192, 'x')); }},
        {"damaged page",
         [](const fs::path& file) {
             // Overwrites bytes 8192 to 12287. The database header at the start stays intact, so
             // the file still looks like SQLite and the damage has to be found further in.
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 4u * 4096);
             bytes.replace(2 * 4096, 4096, std::string(4096, '\xAB'));
             WriteFile(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        ASSERT_TRUE(Prefs::Open(dir_));
        // 2000 values of 40 bytes make 80000 bytes, well over the 16384 that the damage step asks
        // for.
        for (int i = 0; i < 2000; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
        Prefs::Close();
        c.damage(File());
        // Taken after the damage, so the later comparison shows whether the store itself changed
        // anything, even by a repair.
        const std::string before = ReadFile(File());

        LogCapture log;
        EXPECT_FALSE(Prefs::Open(dir_));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string())) << log.Dump();
        Prefs::SetInt("Difficulty", 2);
        Prefs::Save();
        EXPECT_EQ(Prefs::GetInt("Difficulty"), 2);
        Prefs::Close();
        EXPECT_EQ(ReadFile(File()), before);
        // Still one error after a set, a save and a close: going on in memory must not log again
        // for each operation.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    }
}

TEST_F(KeyValueStoreTest, AnUnusableDirectoryLogsAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        fs::path dataDir;
    };
    fs::create_directories(dir_);
    WriteFile(dir_ / "plain", "a file, not a folder");
    // Puts a folder where the database file would go, so the directory itself is fine but the file
    // cannot be opened.
    fs::create_directories(dir_ / "dbIsAFolder" / KeyValueStore::Instance().fileName());
    const Case cases[] = {
        {"below a file", dir_ / "plain" / "inner"},
        {"is a file", dir_ / "plain"},
        {"file is a folder", dir_ / "dbIsAFolder"},
        {"empty", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Prefs::Open(c.dataDir));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        // The message has to hold the full path it tried. For the empty directory that is just the
        // file name.
        EXPECT_TRUE(log.Contains(LogLevel::Error, (c.dataDir / KeyValueStore::Instance().fileName()).string()))
            << log.Dump();
        Prefs::SetFloat("GlobalVolume", 0.5f);
        EXPECT_EQ(Prefs::GetFloat("GlobalVolume"), 0.5f);
        Prefs::Close();
    }
}

TEST_F(KeyValueStoreTest, TheFileNameIsSettableButOnlyAsAPlainName) {
    KeyValueStore& store = KeyValueStore::Instance();
    EXPECT_EQ(store.fileName(), KeyValueStore::kDefaultFileName);
    // These are names that could lead out of the directory, or that are no file name at all. The
    // length 6 keeps the zero byte in the last one, which a C function would read as just "a".
    const std::string unsafe[] = {
        "", ".", "..", "../escape.db", "sub/inner.db", "/abs.db", "a\\b.db", std::string("a\0b.db", 6)};
    for (const std::string& name : unsafe) {
        LogCapture log;
        EXPECT_FALSE(store.SetFileName(name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        // A refused name leaves the earlier one in place, so each round starts from the default
        // again.
        EXPECT_EQ(store.fileName(), KeyValueStore::kDefaultFileName);
    }
    // The name is set before Open because it decides which file is opened. The checks below look
    // for both names, so a file made under the default one would be noticed.
    ASSERT_TRUE(store.SetFileName("game.db"));
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Difficulty", 2);
    Prefs::Close();
    EXPECT_TRUE(fs::exists(dir_ / "game.db"));
    EXPECT_FALSE(fs::exists(dir_ / KeyValueStore::kDefaultFileName));
}

}  // namespace
}  // namespace engine
