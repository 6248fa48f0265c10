#pragma once
// The game's seven languages: dropdown positions and the names stored as "Language".
#include <array>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kLanguageKey = "Language";
inline constexpr std::string_view kFallbackLanguage = "English";

// Position in the language dropdowns -> stored name.
inline constexpr std::array<std::string_view, 7> kLanguages = {"English",  "Korean",  "Russian", "Brazilian",
                                                               "Japanese", "Turkish", "Spanish"};
// The one option whose text is not its stored name.
inline constexpr std::string_view kKoreanOptionText = "한국어";

// The stored "Language", "" when none is stored.
std::string StoredLanguage();
// The list position of a stored name, -1 outside the seven.
int LanguagePosition(std::string_view storedName);
// The name an option text stores.
std::string StoredNameOfOption(std::string_view optionText);

}  // namespace korvane

namespace engine {
class Dropdown;
}

namespace korvane {

// Stores the language of option `lng` of `ddwn` as "Language", rebuilds the
// general table and reloads the current scene so every text is translated again.
// A missing dropdown or an option outside its list is logged and changes nothing.
void StoreChosenLanguage(const engine::Dropdown* ddwn, int lng, std::string_view who);

}  // namespace korvane
