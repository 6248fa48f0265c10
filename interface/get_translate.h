#pragma once
// The general table of the current language, shared by the whole run.
#include <memory>
#include <string>

#include "interface/text_manager.h"

namespace korvane {

class GetTranslate {
public:
    // The language whose table `translate` holds; "" while none is stored.
    static std::string currentLanguage;
    static std::unique_ptr<TextManager> translate;
    // The English table the look-up falls back on, read once: a code missing
    // from the current language is asked for every frame by a prompt.
    static std::unique_ptr<TextManager> english;

    // Never empty-handed: the current language, then English, then the code.
    static std::string ByCode(const std::string& code);
    // Builds the table for the stored "Language".
    static void SetUP();

    static void ResetStatics();
};

}  // namespace korvane
