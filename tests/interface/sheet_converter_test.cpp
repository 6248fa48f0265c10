// The translation sheet converter.
#include <fstream>
#include <sstream>

#include "engine/resources/resource_path.h"
#include "interface/parse_item_translation.h"
#include "interface/text_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using korvane::ParseItemTranslation;

// Feeds small tab-separated sheets to ParseItemTranslation and checks the text it makes for one
// language: a code line followed by its value line. Two tests go through Convert and compare only
// the result string. The two that write a file also set an output folder and call ParseSheet
// before WriteString, because what gets written is what was parsed. One of them loads the file
// with TextManager, so converter and loader have to agree on the format.
class SheetConverterTest : public kvtest::EngineTest {
protected:
    std::string Convert(const std::string& language, const std::string& sheet) {
        ParseItemTranslation converter;
        converter.chosenLanguage = language;
        converter.ParseSheet(sheet);
        return converter.result;
    }
    // Binary mode keeps the line ends as they are on disk, so the comparison is byte for byte. A
    // file that cannot be opened reads as an empty string.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

const std::string kHeader = "Code\tComment\tEnglish\tRussian\n";

TEST_F(SheetConverterTest, ValuesComeFromTheLanguageColumnOrElseFromEnglish) {
    // EMPTY has an empty Russian cell, BLANK a single space and SHORT no such cell at all; all
    // three take the English value. Quotes around a cell are stripped from codes and values alike.
    const std::string sheet = kHeader +
                              "HELLO\tgreeting\tHello\tПривет\n"
                              "EMPTY\tx\tEmpty\t\n"
                              "BLANK\tx\tBlank\t \n"
                              "\"QUOTED\"\tx\t\"Word\"\t\"Слово\"\n"
                              "SHORT\tx\tShort\n";
    EXPECT_EQ(Convert("Russian", sheet), "HELLO\nПривет\nEMPTY\nEmpty\nBLANK\nBlank\nQUOTED\nСлово\nSHORT\nShort\n");
    EXPECT_EQ(Convert("English", sheet), "HELLO\nHello\nEMPTY\nEmpty\nBLANK\nBlank\nQUOTED\nWord\nSHORT\nShort\n");
    // No header cell names the language: column 2 it is.
    EXPECT_EQ(Convert("Spanish", kHeader + "A\tx\tEn\tRu\n"), "A\nEn\n");
}

TEST_F(SheetConverterTest, TheLastRowIsKeptWithOrWithoutAFinalLineEnd) {
    // In the crlf sheet the last header cell is followed by a carriage return. If that stayed in
    // the cell, "Russian" would match no column and the English values would come out.
    const std::pair<const char*, std::string> cases[] = {
        {"final line end", kHeader + "A\tx\tEn-a\tRu-a\nB\tx\tEn-b\tRu-b\n"},
        {"none", kHeader + "A\tx\tEn-a\tRu-a\nB\tx\tEn-b\tRu-b"},
        {"crlf", "Code\tComment\tEnglish\tRussian\r\nA\tx\tEn-a\tRu-a\r\nB\tx\tEn-b\tRu-b\r\n"},
    };
    for (const auto& [name, sheet] : cases) EXPECT_EQ(Convert("Russian", sheet), "A\nRu-a\nB\nRu-b\n") << name;
    EXPECT_EQ(Convert("Russian", kHeader), "");
    EXPECT_EQ(Convert("Russian", ""), "");
}

TEST_F(SheetConverterTest, TheWrittenFileReadsBackAsTheSheetSays) {
    auto out = kvtest::MakeTempDir("sheet") / "Languages";
    ParseItemTranslation converter;
    converter.outputFolder = out;
    converter.chosenLanguage = "Russian";
    converter.ParseSheet(kHeader + "A\tx\tEn-a\tRu-a\nB\tx\tEn-b\t\n");
    converter.WriteString();
    // The file holds the result plus one more line end. The loader must accept that empty last
    // line silently, which the warning count below checks.
    EXPECT_EQ(Read(out / "Russian.txt"), "A\nRu-a\nB\nEn-b\n\n");
    ResourceRoot::Set(out.parent_path());
    korvane::TextManager table("Russian");
    EXPECT_EQ(table.GetText("A"), "Ru-a");
    EXPECT_EQ(table.GetText("B"), "En-b");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
}

TEST_F(SheetConverterTest, ALanguageNameThatLeavesTheFolderIsRefused) {
    auto root = kvtest::MakeTempDir("sheet-hostile");
    auto out = root / "out";
    for (const char* name : {"..", "../escaped", "/tmp/escaped", "sub/escaped", "a\\b", ""}) {
        ParseItemTranslation converter;
        converter.outputFolder = out;
        converter.chosenLanguage = name;
        converter.ParseSheet(kHeader + "A\tx\tEn\tRu\n");
        converter.WriteString();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a plain file name; nothing written")) << name;
        log.Clear();
    }
    EXPECT_FALSE(std::filesystem::exists(root / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(out / "sub"));
}

TEST_F(SheetConverterTest, TheHeaderNamesTheLanguagesToWrite) {
    // Languages start at the third column and end with the header line. "../x" is reported as it
    // stands, since names are refused only on writing.
    EXPECT_EQ(ParseItemTranslation::HeaderLanguages("Code\tNote\tEnglish\t\"Russian\"\t../x\r\nA\n"),
              (std::vector<std::string>{"English", "Russian", "../x"}));
}

}  // namespace
