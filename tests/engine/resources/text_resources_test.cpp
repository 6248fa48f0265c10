/*
 * Checks LoadText, which finds a resource by its name without extension and returns the file's
 * contents as a string. The first fixture reads prepared files to cover extension order, missing
 * names and refused names; the second writes its own files in a temporary root to control the
 * exact bytes. Both set the global ResourceRoot before a test and clear it afterwards. A missing
 * resource gives nullopt silently, while a refused name also logs an error.
 */
#include "engine/resources/text_resources.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceRoot::Set(fs::path(KV_TEST_DATA) / "resources"); }
    void TearDown() override { ResourceRoot::Set({}); }
};

TEST_F(TextResourcesTest, LoadsTheWholeTextByNameWithoutExtension) {
    LogCapture log;
    EXPECT_EQ(LoadText("Settings/Exp"),
              "0:60:120:16:2:1:500:0:300\n1:90:180:24:3:1.2:900:0:300\n2:120:240:32:4:1.5:1500:1:300\n");
    // The fixture starts with a byte-order mark.
    EXPECT_EQ(LoadText("Languages/English"), "MAINMENU\nMain menu\nGAMESAVED\nGame saved\n");
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(TextResourcesTest, OtherExtensionsAreFoundInTheirOrder) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The text in each file tells which extension was picked, so a changed search order shows up
    // as the wrong contents.
    const Case cases[] = {
        {"Formats/Table", "wave:1\n"},   {"Formats/Blob", "raw bytes\n"}, {"Formats/Config", "{\"kind\": \"json\"}\n"},
        {"Formats/Both", "from txt\n"},   // .txt before .json
        {"Formats/Later", "from csv\n"},  // .csv before .bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadText(c.name), c.text);
    }
}

// Callers log their own texts ("Languages/<f> file not found."), so a missing
// resource is quiet. "Languages/" is what a first run without a stored language asks for.
TEST_F(TextResourcesTest, AMissingResourceIsNulloptWithoutALogLine) {
    LogCapture log;
    // These miss for different reasons: no such file, a folder instead of a file, a wrong folder,
    // wrong letter case, and an extension already in the name, to which another would be added.
    for (const char* name : {"Settings/EnemyLoadListNoSuchLevel", "Languages/", "Settings", "NoFolder/Exp",
                             "settings/exp", "Settings/Exp.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadText(name), std::nullopt);
    }
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(TextResourcesTest, ARefusedNameIsNulloptWithAnError) {
    LogCapture log;
    // This one exists on disk beside the root's own copy, so only the sandbox stops it.
    EXPECT_EQ(LoadText("../resources/Settings/Exp"), std::nullopt);
    EXPECT_EQ(LoadText("/etc/passwd"), std::nullopt);
    // One error for each refused name, in contrast to the silent misses above.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one folder.
        root_ = fs::temp_directory_path() / ("kv_text_" + std::to_string(getpid()));
        fs::create_directories(root_ / "Languages");
        ResourceRoot::Set(root_);
    }
    void TearDown() override {
        // The root is cleared first so that it never points at a deleted folder.
        ResourceRoot::Set({});
        fs::remove_all(root_);
    }
    void Write(const std::string& file, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // LoadText reads them. Binary mode keeps line endings as given.
        std::ofstream(root_ / file, std::ios::binary) << bytes;
    }
    fs::path root_;
};

TEST_F(TextFileTest, OnlyOneLeadingByteOrderMarkIsDropped) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string file;
        std::string text;
    };
    // Exactly one complete mark at the very start is removed. A second mark, a mark further on or
    // only two of its three bytes are kept as text, as are CRLF line endings and embedded zero
    // bytes.
    const Case cases[] = {
        {bom, ""},
        {"", ""},
        {bom + bom + "x", bom + "x"},
        {"a" + bom, "a" + bom},
        {"\xEF\xBB", "\xEF\xBB"},
        {bom + "code\r\nvalue\r\n", "code\r\nvalue\r\n"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.file));
        // Each case overwrites the same file, so LoadText has to read the disk again rather than
        // return an earlier result.
        Write("Sample.txt", c.file);
        EXPECT_EQ(LoadText("Sample"), c.text);
    }
}

TEST_F(TextFileTest, AFolderNameIsNeverAHiddenFile) {
    // Appending ".txt" to "Languages/" gives exactly this path, so plain joining of name and
    // extension would find it.
    Write("Languages/.txt", "not a language");
    EXPECT_EQ(LoadText("Languages/"), std::nullopt);
}

}  // namespace
}  // namespace engine
