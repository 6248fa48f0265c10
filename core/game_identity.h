#pragma once
// Who the game is to the platform and where its settings are stored; the
// program applies it at start-up, before its own options.
namespace korvane {

inline constexpr const char* kAppIdentifier = "com.tallowGlen.Korvane2";
inline constexpr const char* kProductName = "Korvane 2";
inline constexpr const char* kStoreFileName = "korvane2.db";

// Sets the engine's application identity and the store's file name; the store
// must not be open yet.
void ApplyGameIdentity();

}  // namespace korvane
