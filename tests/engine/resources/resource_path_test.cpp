/*
 * Checks how resource names become paths below ResourceRoot, which the fixture sets before each
 * test and clears after it. ResolveResourcePath joins a name to the root or refuses it with an
 * error line, and FindResourceFile adds extensions until a file matches. A refused name is logged,
 * while an acceptable name with no matching file stays quiet.
 */
#include "engine/resources/resource_path.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceRoot::Set(root_); }
    // The root is global state, so it is cleared to keep it from leaking into later tests.
    void TearDown() override { ResourceRoot::Set({}); }
    const fs::path root_ = fs::path(KV_TEST_DATA) / "resources";
};

// Names reach the loader from stored strings ("Languages/<Language>"): none may
// leave the root.
TEST_F(ResourcePathTest, NamesThatCouldLeaveTheRootAreRefused) {
    struct Case {
        std::string name;
        std::string shown;  // how the error line names it
    };
    // A ".." part is refused wherever it stands, even when the path would end inside the root, as
    // with "Settings/.." or "../resources/Settings/Exp". Backslashes are refused too. The last
    // name needs its explicit length of 21 (12 + 1 + 8), since a plain literal would stop at the
    // zero byte.
    const Case cases[] = {
        {"../x", "\"../x\""},
        {"/etc/passwd", "\"/etc/passwd\""},
        {"a/../../b", "\"a/../../b\""},
        {"", "\"\""},
        {"..", "\"..\""},
        {"Settings/..", "\"Settings/..\""},
        {"../resources/Settings/Exp", "\"../resources/Settings/Exp\""},
        {"..\\..\\x", "\"..\\..\\x\""},
        {"Settings\\Exp", "\"Settings\\Exp\""},
        {std::string("Settings/Exp\0/../../x", 21), "\"Settings/Exp\\x00/../../x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh capture for each case keeps the counts below from adding up across cases.
        LogCapture log;
        EXPECT_EQ(ResolveResourcePath(c.name), std::nullopt);
        EXPECT_EQ(FindResourceFile(c.name, {".txt"}), std::nullopt);
        // One error from each of the two calls above.
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Refused resource path " + c.shown)) << log.Dump();
    }
}

TEST_F(ResourcePathTest, NamesInsideTheRootResolveBelowIt) {
    // Dots are refused only as a whole part: "..Exp" and "Exp.." are ordinary names, and spaces or
    // a trailing slash are fine.
    const char* names[] = {"Settings/Exp", "Settings/..Exp", "Settings/Exp..", "Prefabs/Weapons/USP Tactical",
                           "Languages/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(ResolveResourcePath(name), root_ / name);
        EXPECT_TRUE(log.entries().empty()) << log.Dump();
    }
}

TEST_F(ResourcePathTest, FindTriesTheExtensionsInOrder) {
    LogCapture log;
    // Both files exist, so the order of the list alone decides which one is returned.
    EXPECT_EQ(FindResourceFile("Formats/Both", {".txt", ".json"}), root_ / "Formats/Both.txt");
    EXPECT_EQ(FindResourceFile("Formats/Both", {".json", ".txt"}), root_ / "Formats/Both.json");
    EXPECT_EQ(FindResourceFile("Formats/Both", {".png"}), std::nullopt);
    // A folder is not a resource, whatever it is called.
    EXPECT_EQ(FindResourceFile("Formats", {""}), std::nullopt);
    EXPECT_EQ(FindResourceFile("Languages/", {".txt"}), std::nullopt);
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(ResourcePathTest, NothingResolvesWithoutARoot) {
    ResourceRoot::Set({});
    EXPECT_FALSE(ResourceRoot::IsSet());
    LogCapture log;
    EXPECT_EQ(ResolveResourcePath("Settings/Exp"), std::nullopt);
    // A missing root is reported even for a well-formed name, unlike a missing file.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains("\"Settings/Exp\""));
}

}  // namespace
}  // namespace engine
