#pragma once
// The application's side of the poker library's factory functions: the display-object types and GPU programs of
// the library registered with the framework, and the opened game-module limit. The lookups (database, services,
// formatter, XMPP manager) reach the poker manager through CKtvPokerLibApplicationFactory, which it fills.

#include <functional>
#include <memory>
#include <vector>

#include "framework/app/CDisplayObjectsCreator.h"

class CTalvekLibraryFactory {
public:
    // Game modules that may be open at once in multi-window mode (the lobby, tables and mini-games).
    static constexpr int MULTI_WINDOW_MODULES_LIMIT = 21;

    // True; nothing to set up.
    static bool InitializeFactory();
    // Registers every library display-object type that has a factory, in the table's order; does nothing when the
    // boss has no creator. The number registered.
    static int RegisterDisplayObjects();
    // Registers the library's GPU programs that exist, in order. The number registered.
    static int RegisterGPUPrograms();
    // The one-window mode manager's limit while it exists, else MULTI_WINDOW_MODULES_LIMIT.
    static int GetMaximumOpenedGameModulesCount();

    // The library's display-object type names, in registration order (layouts use them as written).
    static const std::vector<const char*>& GetDisplayObjectTypeNames();
    // Gives a type of the table its factory (the library's classes as they are built); false for a name not in it.
    static bool SetDisplayObjectFactory(const char* pszTypeName,
                                        libzarn::CDisplayObjectsCreator::DisplayObjectFactory factory);
    // Adds a GPU program registration (the avatar and the two circle progress bars, as they are built).
    static void AddGPUProgramRegistration(std::function<void()> fnRegister);
    // Forgets the factories and registrations given above (tests).
    static void ResetForTesting();

    CTalvekLibraryFactory() = delete;
};
