/*
 * Passes the three identity constants to the engine; the file name goes to the one shared store
 * instance.
 */
#include "core/game_identity.h"

#include "engine/app/application.h"
#include "engine/storage/key_value_store.h"

namespace korvane {

void ApplyGameIdentity() {
    engine::Application::SetIdentifier(kAppIdentifier);
    engine::Application::SetProductName(kProductName);
    engine::KeyValueStore::Instance().SetFileName(kStoreFileName);
}

}  // namespace korvane
