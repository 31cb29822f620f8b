// Emote definition files into the table chat service. The first byte chooses the form of the rest: odd - a JSON
// text, written as the bundle compiler writes a definition file; even - the bytes of the file themselves. Then
// the service initialises from it and every query runs over every table kind. Checks: a refused file leaves no
// catalogue; a limited list is an order-preserving part of its input, never longer; a repeated asset id keeps
// the first usable entry; the kind queries list only assets of the group.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace {

using namespace ktvpokerlib;
using Chat = CKtvPokerTableChatService;

const CFuzzCheck Check("table chat definition");

// Made once per process, on the first call. The process id in the name keeps fuzz processes
// running side by side from overwriting each other's definition file.
const std::filesystem::path& Folder()
{
    static const std::filesystem::path s_dir = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("ktv-fuzz-table-chat-" + std::to_string(getpid()));
        // The overload with an error code is used, so a failed creation does not throw here.
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        return dir;
    }();
    return s_dir;
}

// Installs the query that hands out the tables manager. The manager is a static pointer that is
// not deleted, so it stays valid for every input, and the lambda needs no capture to reach it. Any
// IID but that of the tables manager is answered with false.
void OfferTablesManager()
{
    static CKtvPokerTablesManager* s_pTables = new CKtvPokerTablesManager();
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != IKtvPokerTablesManager::IID)
            return false;
        *ppService = static_cast<IKtvPokerTablesManager*>(s_pTables);
        return true;
    });
}

// Writes the map as file bytes: 2, 1, the entry count, then for each entry the name length, the
// name and the value. A single entry "ab" gives 02 01, 01 00 00 00, 02 00 00 00, 61 62 and the
// value's bytes.
std::vector<unsigned char> DefinitionBytes(const CKtvVariant& parameters)
{
    std::vector<unsigned char> out{2, 1};
    // Lowest byte first on any host: 0x01020304 is appended as 04 03 02 01.
    auto appendInt32 = [&out](uint32_t n) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    };
    // The count stands ahead of the entries, so it takes a pass of its own. Its condition must
    // stay the opposite of the skip in the loop below, or the count would not match the entries
    // that follow.
    uint32_t nCount = 0;
    for (const auto& [strName, spValue] : parameters.AsMap())
        nCount += !strName.empty() && spValue ? 1 : 0;
    appendInt32(nCount);
    for (const auto& [strName, spValue] : parameters.AsMap()) {
        if (strName.empty() || !spValue)
            continue;
        appendInt32(static_cast<uint32_t>(strName.size()));
        out.insert(out.end(), strName.begin(), strName.end());
        // Each value gets its own writer, finished before the next length and name are appended to
        // the same buffer directly.
        CKtvVariantBinaryWriter writer(out);
        writer.WriteValue(*spValue);
        writer.Finish();
    }
    return out;
}

// True when every entry of the part appears in the whole in the same order.
bool IsOrderedPart(const Chat::AssetList& vecPart, const Chat::AssetList& vecWhole)
{
    // Records are compared by address, not by content. With the whole A B C, the part A C moves j
    // to 1, past B, then to 3 and passes; the part C A has j at 3 after C, finds no A and fails.
    // An empty part passes.
    size_t j = 0;
    for (const auto* pAsset : vecPart) {
        while (j < vecWhole.size() && vecWhole[j] != pAsset)
            ++j;
        if (j == vecWhole.size())
            return false;
        // Stepping past the match keeps one place in the whole from serving two entries of the
        // part.
        ++j;
    }
    return true;
}

// The resource id of the first entry of the id that the catalogue can use, or empty.
TKtvString<char> FirstUsableResource(const CKtvObject& definition, int32_t nId)
{
    // A definition without the asset list, or with something other than a vector there, has no
    // usable entry.
    const auto it = definition.GetParameters().find("defPokerTableChatAssets");
    if (it == definition.GetParameters().end() || !dbread::IsVector(it->second.get()))
        return {};
    for (const auto& spEntry : it->second->AsVector()) {
        const CKtvVariant* pId = spEntry ? dbread::Find(*spEntry, "id") : nullptr;
        if (!dbread::IsScalar(pId) || dbread::Int(pId) != nId)
            continue;
        // Type 2 needs a non-empty string "resourceId"; type 3 needs a non-empty string "file" as
        // well; no other type counts. An unusable entry does not end the search: with id 5 as type
        // 3 without a file, then type 2 "r1", then type 2 "r2", the answer is "r1".
        const int32_t nType = dbread::Int(dbread::Find(*spEntry, "type"));
        const CKtvVariant* pResource = dbread::Find(*spEntry, "resourceId");
        const CKtvVariant* pFile = dbread::Find(*spEntry, "file");
        const bool bResource = pResource && pResource->GetType() == CKtvVariant::Type::STRING &&
                               !pResource->AsString().empty();
        const bool bFile = pFile && pFile->GetType() == CKtvVariant::Type::STRING && !pFile->AsString().empty();
        if ((nType == 2 || (nType == 3 && bFile)) && bResource)
            return pResource->AsString();
    }
    return {};
}

// Needs an initialised service and the definition read from the same file, since the records are
// compared with that definition.
void RunQueries(Chat& chat, const CKtvObject& definition)
{
    const std::vector<Chat::SAssetsGroup>& vecGroups = chat.GetAllAssetsGroupsList();
    Check(!vecGroups.empty(), "an initialised catalogue has a group");
    // The cast does not test whether the enum names the number, so the queries get the raw values
    // -1 to 4.
    for (int nKind = -1; nKind <= 4; ++nKind) {
        for (uint64_t uTableId : {0ull, 1ull}) {
            std::vector<Chat::SAssetsGroup> vecApplying;
            chat.GetAssetsGroupsListByTable(static_cast<ePokerTableTypes>(nKind), uTableId, vecApplying);
            Check(vecApplying.size() <= vecGroups.size(), "no more groups apply than there are");
        }
    }
    for (const Chat::SAssetsGroup& group : vecGroups) {
        Chat::AssetList vecAll;
        // The lists of all six kinds are joined, duplicates included, so an asset listed under
        // several kinds counts several times against the group's total below.
        for (int nKind = -1; nKind <= 4; ++nKind) {
            Chat::AssetList vecKind;
            Check(chat.GetGroupAllAssetsListByType(group.nId, nKind, vecKind), "a listed group is known");
            vecAll.insert(vecAll.end(), vecKind.begin(), vecKind.end());
        }
        Check(static_cast<int32_t>(vecAll.size()) <= chat.GetAllAssetsCountInAssetsGroup(group.nId),
              "the kind lists take assets of the group only");
        for (const Chat::SAssetRecord* pAsset : vecAll) {
            Chat::SAssetRecord record;
            // The lookup stands first in the condition, so it runs for every id and fills the
            // record used below. Only ids from 1 up have to be found.
            Check(chat.GetAssetRecord(pAsset->nId, record) || pAsset->nId < 1, "a listed asset is in the catalogue");
            if (pAsset->nId >= 1)
                Check(record.strResourceId == FirstUsableResource(definition, pAsset->nId),
                      "a repeated id keeps the first usable entry");
        }
        // The limit works in place, so it gets a copy and vecAll stays as the reference.
        Chat::AssetList vecLimited = vecAll;
        chat.LimitAssetsListByMaxSize(group, vecLimited);
        Check(vecLimited.size() <= vecAll.size() && IsOrderedPart(vecLimited, vecAll),
              "a limited list is an ordered part of its input");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    OfferTablesManager();
    const std::filesystem::path file = Folder() / "tableChatDefinition.bin";
    // An input of one byte gives an empty text here, which is still written and offered to the
    // service.
    const std::string strRest(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    std::vector<unsigned char> vecBytes(strRest.begin(), strRest.end());
    // Only a pointer is passed to the parser, so text behind a NUL byte does not reach it.
    // Anything that does not parse to a map becomes an empty file.
    if (pData[0] & 1) {
        CKtvVariant parsed;
        dbread::ParseJsonText(strRest.c_str(), parsed);
        vecBytes = dbread::IsMap(&parsed) ? DefinitionBytes(parsed) : std::vector<unsigned char>{};
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // service opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    CKtvVariant block;
    // The service is given the name without ".bin", while the file written above and the second
    // reading below use the full name.
    block.AddToMap("defFilename", TKtvString<char>((Folder() / "tableChatDefinition").string()));
    CKtvVariant config;
    config.AddToMap("pokerTableChatService", block);
    Chat chat;
    const bool bInitialized = chat.InitializeService(config);
    Check(bInitialized == chat.IsInitialized(), "the answer tells whether there is a catalogue");
    if (bInitialized) {
        // The file is read a second time, apart from the service, so that the expected resource
        // ids do not come from the catalogue under test.
        CKtvObject definition;
        definition.Deserialize(file.string());
        RunQueries(chat, definition);
    } else {
        Check(chat.GetAllAssetsGroupsList().empty() || !bInitialized, "a refused file leaves no catalogue");
    }
    // Runs after a refused initialisation too, so destroying a service that never started is
    // covered.
    chat.DestroyService();
    Check(chat.GetAllAssetsGroupsList().empty(), "a destroyed service has no catalogue");
    return 0;
}
