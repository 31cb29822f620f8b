#pragma once
// The built bundle as the tests read it: its folder, a compiled definition loaded as the client loads it, and the
// walk over every display-object definition below a layout key.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvbundletest {

class CBundleDefinitions {
public:
    // The bundle beside the client executable of this build.
    static std::string Folder();
    // The path of a bundle file given with or without "app:/".
    static std::string PathOf(const std::string& strAppPath);
    // The ".rdf.bin" file read through the object reader; empty when it does not load.
    static CKtvObject Load(const std::string& strAppPath);
    // Every map with a "type" below the value (children and layout backgrounds included), with the chain of ids above it.
    static void ForEachObject(const CKtvVariant& value,
                              const std::function<void(const CKtvVariant& object, const std::string& strPath)>& fn,
                              const std::string& strPath = "");
    // The value of a text entry of a map, or the empty text.
    static std::string Text(const CKtvVariant& map, const char* pszKey);
    // The value of a top-level key of a definition, or an empty value.
    static CKtvVariant Value(const CKtvObject& definition, const char* pszKey);
    // The first object with the id below the value (as the walk above finds it), or null.
    static const CKtvVariant* FindObject(const CKtvVariant& layout, const std::string& strId);
    // The child reached from the object by an index path such as "1/2/0", or null.
    static const CKtvVariant* Descend(const CKtvVariant& object, const std::string& strPath);
    // The whole file as bytes (empty when it cannot be read).
    static std::string ReadText(const std::filesystem::path& path);
    // The labels of a language file of the bundle (a failed check is a test failure).
    static std::set<std::string> LanguageLabels(const char* pszFile);
    // The text of one dotted label of a language file, empty when there is none.
    static std::string LanguageText(const char* pszFile, const std::string& strLabel);
    // The child of an object definition at the "/"-separated child-index path ("3/0"), or null.
    static const CKtvVariant* ChildAt(const CKtvVariant& object, const std::string& strPath);
    // The "file" of each record of a top-level list of records ("textures", "sounds") by its "id".
    static std::map<std::string, std::string> FilesById(const CKtvObject& definition, const char* pszList);
    // Every "texture" an object below the layout key names is a record of the definition's "textures" whose file is
    // in the bundle (each miss a test failure).
    static void ExpectNamedTexturesAreFiles(const CKtvObject& definition, const char* pszLayout);

    CBundleDefinitions() = delete;
};

// The compiled definitions of the bundle's screens, as the client names them.
namespace definitions {
constexpr const char* STARTUP = "app:/assets/startup/startup.rdf.bin";
constexpr const char* LOBBY = "app:/assets/lobby/lobby-Desktop.rdf.bin";
constexpr const char* TABLE_PRELOADER = "app:/assets/table/tablePreloader-Desktop.rdf.bin";
constexpr const char* CASH_TABLE = "app:/assets/table/cashGameTable-Desktop.rdf.bin";
// Every table the client opens: cash game, sit-and-go, tournament and replayer.
constexpr const char* TABLES[] = {CASH_TABLE, "app:/assets/table/sngPokerTable-Desktop.rdf.bin",
                                  "app:/assets/table/mttPokerTable-Desktop.rdf.bin",
                                  "app:/assets/table/replayerTable-Desktop.rdf.bin"};
} // namespace definitions

} // namespace ktvbundletest
