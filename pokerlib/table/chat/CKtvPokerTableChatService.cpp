// The emote catalogue: the configuration block, the definition file with its assets and groups, the list limits,
// the per-table choice of groups and the list queries.

#include "pokerlib/table/chat/CKtvPokerTableChatService.h"

#include <algorithm>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;

// Turns a configuration block and a definition file into emote records and groups, then answers
// which groups fit a table and which records a group lists. InitializeService runs the reading
// steps in a fixed order and sets m_bInitialized only after they have all passed. m_mapAssets owns
// the records, and the group lists hold plain pointers into it, so those pointers last only until
// the map is cleared. Lists are kept by group id apart from m_vecGroups, which lets the groups be
// sorted without touching them. DestroyService empties the catalogue so that it can be built
// again.
constexpr size_t kMinDefFileNameLength = 10;

// A string value, or empty for a missing value or another kind.
Str Text(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == Type::STRING ? pValue->AsString() : Str();
}

// The shared entries of a vector value (empty for anything else).
const CKtvVariant::VariantVector& Entries(const CKtvVariant* pValue)
{
    // The empty vector is static because the function returns a reference, which must outlive the
    // call.
    static const CKtvVariant::VariantVector s_empty;
    return dbread::IsVector(pValue) ? pValue->AsVector() : s_empty;
}

bool HasTag(const CKtvPokerTableChatService::TagList& vecTags, const CKtvVariant& entry)
{
    // Both sides are compared as text through dbread::String, and null tags are skipped.
    const Str strEntry = dbread::String(&entry);
    return std::any_of(vecTags.begin(), vecTags.end(),
                       [&](const auto& spTag) { return spTag && dbread::String(spTag.get()) == strEntry; });
}

template <typename T>
std::shared_ptr<T> DatabaseTable()
{
    std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    T* pTable = spDb ? QueryAppDBTable<T>(*spDb) : nullptr;
    // The returned pointer addresses the table but shares ownership of the database, so the
    // database stays alive for as long as a caller holds the table.
    return pTable ? std::shared_ptr<T>(spDb, pTable) : nullptr;
}

} // namespace

CKtvPokerTableChatService::CKtvPokerTableChatService() = default;

CKtvPokerTableChatService::~CKtvPokerTableChatService()
{
    m_life.End();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spUpdateCall.reset();
    m_spAssetsLoader.reset();
}

// Returns false when the service is already initialised, the tables manager is missing, or a
// reading step fails. A missing cached files service is tolerated and leaves m_pCachedFiles null.
bool CKtvPokerTableChatService::InitializeService(const CKtvVariant& config)
{
    // Other services are looked up before the service lock is taken: the lookup takes the application's lock
    // of the services, which is held while messages are offered to this service.
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTablesManager::IID, &pService) || !pService)
        return false;
    void* pFiles = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvCachedFilesService::IID, &pFiles))
        pFiles = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bInitialized)
        return false;
    // What an earlier refused attempt read is not part of this catalogue.
    m_vecGroups.clear();
    m_mapAssets.clear();
    m_mapGroupLists.clear();
    m_definition.Clear();
    m_pTablesManager = static_cast<IKtvPokerTablesManager*>(pService);
    m_pCachedFiles = static_cast<IKtvCachedFilesService*>(pFiles);
    if (!ReadDatabaseTables())
        return false;
    const CKtvVariant* pBlock = dbread::Find(config, "pokerTableChatService");
    if (!dbread::IsMap(pBlock))
        return false;
    // The block is kept, so the texture list it holds stays where the pointer to it points.
    m_config = *pBlock;
    if (!ReadDefinitionFile(m_config))
        return false;
    // The keys must be read before the assets, because ReadAsset puts m_strAnimationsPath in front
    // of each animation file name.
    ReadConfigurationKeys(m_config);
    const CKtvVariant* pGroups = m_definition.GetParameters().count("defPokerTableChatGroups")
                                     ? m_definition.GetParameters().at("defPokerTableChatGroups").get()
                                     : nullptr;
    const CKtvVariant* pAssets = m_definition.GetParameters().count("defPokerTableChatAssets")
                                     ? m_definition.GetParameters().at("defPokerTableChatAssets").get()
                                     : nullptr;
    const auto itAssignment = m_definition.GetParameters().find("defPokerTableChatAssetsAssignmentInGroups");
    const CKtvVariant* pAssignment =
        itAssignment != m_definition.GetParameters().end() ? itAssignment->second.get() : nullptr;
    if (dbread::VectorSize(pGroups) == 0 || dbread::VectorSize(pAssets) == 0)
        return false;
    // Both lists point at records inside m_mapAssets. Map nodes do not move on insertion, so the
    // pointers hold while further assets are added.
    AssetList vecAll;
    AssetList vecNew;
    ReadAssets(*pAssets, vecAll, vecNew);
    int32_t nRecentId = 0;
    ReadGroups(*pGroups, dbread::IsMap(pAssignment) ? pAssignment : nullptr, vecAll, vecNew, nRecentId);
    if (m_vecGroups.empty())
        return false;
    // A lower priority value comes first, and equal priorities keep the order of the definition
    // file. Priorities 2, 1, 1 at positions 0, 1, 2 end up as positions 1, 2, 0.
    std::stable_sort(m_vecGroups.begin(), m_vecGroups.end(), [](const SAssetsGroup& a, const SAssetsGroup& b) {
        return a.nPriority != b.nPriority ? a.nPriority < b.nPriority : a.nOrder < b.nOrder;
    });
    // The pointer is taken after the sort because it addresses an element of m_vecGroups; sorting
    // or growing the vector later would leave it on another group or on freed memory.
    m_pRecentGroup = nullptr;
    if (nRecentId > 0) {
        auto it = std::find_if(m_vecGroups.begin(), m_vecGroups.end(),
                               [nRecentId](const SAssetsGroup& group) { return group.nId == nRecentId; });
        m_pRecentGroup = it != m_vecGroups.end() ? &*it : nullptr;
    }
    m_bInitialized = true;
    return true;
}

bool CKtvPokerTableChatService::ReadDatabaseTables()
{
    // With no database at all the catalogue is still built, without looking up the user settings.
    // With a database, a missing configuration table or a true "disableTableChatService" refuses
    // initialisation.
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return true;
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    if (!spConfig)
        return false;
    CKtvVariant disable;
    if (spConfig->GetValue("disableTableChatService", disable) && dbread::Bool(&disable))
        return false;
    m_spUserSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    return true;
}

bool CKtvPokerTableChatService::ReadDefinitionFile(const CKtvVariant& block)
{
    Str strFile = Text(dbread::Find(block, "defFilename"));
    // The length is checked before the extension is added, so a 9-character name is refused
    // whatever the extension.
    if (strFile.size() < kMinDefFileNameLength)
        return false;
    Str strExtension = Text(dbread::Find(block, "binaryDefFileExtension"));
    // An extension may be given with or without its dot: "dat" and ".dat" both end up as ".dat".
    if (strExtension.empty())
        strExtension = ".bin";
    else if (strExtension[0] != '.')
        strExtension = "." + strExtension;
    strFile += strExtension;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strFile, std::vector<Str>{}, std::vector<Str>{});
        parser.Parse(m_definition);
    } catch (...) {
        // Parsing may throw after filling part of the definition, so the partial content is
        // dropped before the failure is reported.
        m_definition.Clear();
        return false;
    }
    return true;
}

void CKtvPokerTableChatService::ReadConfigurationKeys(const CKtvVariant& block)
{
    // A missing value or one that is not a number gives the default; the range checks below then
    // handle numbers that are too small.
    auto readInt = [&](const char* pszKey, int32_t nDefault) {
        const CKtvVariant* pValue = dbread::Find(block, pszKey);
        return dbread::IsNumber(pValue) ? dbread::Int(pValue, nDefault) : nDefault;
    };
    m_nItemVisibilityTime = readInt("itemVisibilityTime", 5);
    if (m_nItemVisibilityTime < 1)
        m_nItemVisibilityTime = 5;
    m_nMaxItemsToRequest = readInt("maxItemsToRequest", 5);
    if (m_nMaxItemsToRequest < 1)
        m_nMaxItemsToRequest = 5;
    m_nIntervalForItemNextRequest = readInt("intervalForItemNextRequest", 60);
    // The shortest interval is 20: a configured 5 becomes 20, 20 stays 20 and 21 is kept.
    if (m_nIntervalForItemNextRequest < 21)
        m_nIntervalForItemNextRequest = 20;
    m_strAssetsManagerGroupName = Text(dbread::Find(block, "assetsManagerGroupName"));
    // This points into the block passed in, which is m_config, so it holds only until m_config is
    // replaced.
    m_pTextures = dbread::Find(block, "textures");
    // An empty or missing settings key leaves the current key name in place, at first the default
    // from the class.
    if (Str strKey = Text(dbread::Find(block, "serviceSettingsKeyTableChatAvailability")); !strKey.empty())
        m_strAvailabilityKey = strKey;
    if (Str strKey = Text(dbread::Find(block, "serviceSettingsKeyRecentGroupData")); !strKey.empty())
        m_strRecentListKey = strKey;
    m_strAnimationsPath = Text(dbread::Find(block, "defaultPackedAnimationsPath"));
    if (!m_strAnimationsPath.empty() && m_strAnimationsPath.back() != '/')
        m_strAnimationsPath += "/";
}

// Fills the record and returns false for an unknown type, an empty resource id or an animation
// without a file. The caller discards a refused record, so a partly filled one never reaches the
// catalogue.
bool CKtvPokerTableChatService::ReadAsset(const CKtvVariant& entry, SAssetRecord& record) const
{
    record.nType = dbread::Int(dbread::Find(entry, "type"), 0);
    if (record.nType != ASSET_TYPE_IMAGE && record.nType != ASSET_TYPE_PACKED_ANIMATION)
        return false;
    record.strResourceId = Text(dbread::Find(entry, "resourceId"));
    if (record.strResourceId.empty())
        return false;
    if (record.nType == ASSET_TYPE_PACKED_ANIMATION) {
        const Str strFile = Text(dbread::Find(entry, "file"));
        if (strFile.empty())
            return false;
        record.strAnimationFile = m_strAnimationsPath + strFile;
        record.nRepeat = dbread::Int(dbread::Find(entry, "repeat"), 0);
        record.bKeepVisible = dbread::Bool(dbread::Find(entry, "keepVisible"), false);
    }
    // A category of -1 marks an asset without one; the list queries then match it by its type.
    record.nCategory = dbread::Int(dbread::Find(entry, "category"), -1);
    record.bNew = dbread::Bool(dbread::Find(entry, "new"), false);
    return true;
}

void CKtvPokerTableChatService::ReadAssets(const CKtvVariant& assets, AssetList& vecAll, AssetList& vecNew)
{
    for (const auto& spEntry : assets.AsVector()) {
        const CKtvVariant* pId = spEntry ? dbread::Find(*spEntry, "id") : nullptr;
        if (!dbread::IsScalar(pId))
            continue;
        SAssetRecord record;
        record.nId = dbread::Int(pId);
        // The first accepted asset keeps its id and later ones with the same id are skipped. A
        // refused entry is not stored, so a later valid entry can still use that id.
        if (m_mapAssets.count(record.nId) || !ReadAsset(*spEntry, record))
            continue;
        SAssetRecord& stored = m_mapAssets.emplace(record.nId, std::move(record)).first->second;
        vecAll.push_back(&stored);
        if (stored.bNew)
            vecNew.push_back(&stored);
    }
}

bool CKtvPokerTableChatService::ReadGroup(const CKtvVariant& entry, int32_t nOrder, SAssetsGroup& group,
                                          int32_t& nFillType, bool& bNotEmpty)
{
    const CKtvVariant* pId = dbread::Find(entry, "id");
    // Group ids must be positive, since 0 stands for "no recent group" in
    // GetAssetsGroupTypeRecentId and in the search after the sort.
    if (!dbread::IsScalar(pId) || dbread::Int(pId) <= 0)
        return false;
    group.nId = dbread::Int(pId);
    group.nOrder = nOrder;
    group.nPriority = dbread::Int(dbread::Find(entry, "priority"), 0);
    const CKtvVariant* pMax = dbread::Find(entry, "maxItems");
    // "maxItems" has two forms: a number limits the whole list, while a vector gives one limit per
    // category, in order from category 1.
    if (dbread::IsNumber(pMax))
        group.nMaxItems = dbread::Int(pMax);
    for (const auto& spLimit : Entries(pMax))
        group.vecMaxItemsPerCategory.push_back(dbread::Int(spLimit.get()));
    group.strName = Text(dbread::Find(entry, "name"));
    group.strNameLangId = Text(dbread::Find(entry, "nameLangId"));
    nFillType = dbread::Int(dbread::Find(entry, "fillType"), 0);
    bNotEmpty = dbread::Bool(dbread::Find(entry, "notEmpty"), false);
    const CKtvVariant* pFilter = dbread::Find(entry, "tableFilter");
    if (!dbread::IsMap(pFilter))
        return true;
    for (const auto& spType : Entries(dbread::Find(*pFilter, "types"))) {
        const int32_t nType = dbread::IsNumber(spType.get()) ? dbread::Int(spType.get()) : -1;
        if (nType >= POKER_TABLE_TYPE_CASH && nType <= POKER_TABLE_TYPE_ZENTRIX)
            group.vecTableTypes.push_back(static_cast<ePokerTableTypes>(nType));
    }
    // Filters are kept only along with table types, because GroupApplies lets a group without
    // types through before it looks at any filter.
    if (!group.vecTableTypes.empty()) {
        for (const auto& spFilter : Entries(dbread::Find(*pFilter, "filters")))
            group.vecTableFilters.push_back(spFilter);
    }
    return true;
}

// Fills the groups in definition order, which matters because the "new" and "all" lists can each
// be used up only once. Groups of any other fill type take the asset ids assigned to them in
// pAssignment.
void CKtvPokerTableChatService::ReadGroups(const CKtvVariant& groups, const CKtvVariant* pAssignment,
                                           AssetList& vecAll, AssetList& vecNew, int32_t& nRecentId)
{
    const CKtvVariant::VariantVector& entries = groups.AsVector();
    for (size_t i = 0; i < entries.size(); ++i) {
        SAssetsGroup group;
        int32_t nFillType = 0;
        bool bNotEmpty = false;
        if (!entries[i] || !ReadGroup(*entries[i], static_cast<int32_t>(i), group, nFillType, bNotEmpty))
            continue;
        if (nFillType == FILL_TYPE_NEW || nFillType == FILL_TYPE_ALL) {
            // The list moves into the group: a later group of the same fill type finds it empty.
            AssetList vecList = std::move(nFillType == FILL_TYPE_NEW ? vecNew : vecAll);
            (nFillType == FILL_TYPE_NEW ? vecNew : vecAll).clear();
            // An empty list still makes a group unless the entry asks for "notEmpty".
            if (!vecList.empty() || !bNotEmpty) {
                LimitAssetsListByMaxSize(group, vecList);
                StoreGroup(std::move(group), std::move(vecList));
            }
        } else if (nFillType == FILL_TYPE_RECENT) {
            // The recent group starts with an empty list and is stored regardless of "notEmpty".
            // If several entries have this fill type, the last one read supplies the id.
            nRecentId = group.nId;
            StoreGroup(std::move(group), {});
        } else {
            // The assignment map is keyed by the group id as text, so group 7 reads the entry "7".
            // Without an assignment map the list stays empty and the group is not stored.
            const CKtvVariant* pIds =
                pAssignment ? dbread::Find(*pAssignment, std::to_string(group.nId).c_str()) : nullptr;
            AssetList vecList;
            for (const auto& spId : Entries(pIds)) {
                // Ids that match no accepted asset are skipped, so one bad id does not cost the
                // group its other assets.
                auto it = dbread::IsScalar(spId.get()) ? m_mapAssets.find(dbread::Int(spId.get())) : m_mapAssets.end();
                if (it == m_mapAssets.end())
                    continue;
                it->second.vecGroups.push_back(group.nId);
                vecList.push_back(&it->second);
            }
            if (!vecList.empty()) {
                LimitAssetsListByMaxSize(group, vecList);
                StoreGroup(std::move(group), std::move(vecList));
            }
        }
    }
}

void CKtvPokerTableChatService::StoreGroup(SAssetsGroup&& group, AssetList&& vecList)
{
    m_mapGroupLists[group.nId] = std::move(vecList);
    m_vecGroups.push_back(std::move(group));
}

// Shortens the list in place and keeps the earliest entries. A total limit of 3 on five assets
// keeps the first three, and the per-category limits are then not consulted. With neither kind of
// limit the list is unchanged.
void CKtvPokerTableChatService::LimitAssetsListByMaxSize(const SAssetsGroup& group, AssetList& vecList)
{
    if (group.nMaxItems > 0) {
        if (vecList.size() > static_cast<size_t>(group.nMaxItems))
            vecList.resize(static_cast<size_t>(group.nMaxItems));
        return;
    }
    if (group.vecMaxItemsPerCategory.empty())
        return;
    // The counters are a copy because the group's own limits are needed again, for instance each
    // time BuildListFromIds limits the recent list. The predicate holds them by reference, so
    // copies of it share one count.
    std::vector<int32_t> vecRemaining = group.vecMaxItemsPerCategory;
    std::erase_if(vecList, [&vecRemaining](const SAssetRecord* pAsset) {
        if (!pAsset)
            return false;
        // A positive category chooses the counter, otherwise the type does. With limits 2 and 1,
        // assets counted under 1, 1, 2, 1, 2 keep the first three and lose the last two. An index
        // beyond the limits is not restricted.
        const int32_t nIndex = pAsset->nCategory > 0 ? pAsset->nCategory : pAsset->nType;
        if (nIndex < 1 || static_cast<size_t>(nIndex) > vecRemaining.size())
            return false;
        int32_t& nCount = vecRemaining[static_cast<size_t>(nIndex - 1)];
        // Only a count of exactly 0 removes an asset, so a limit of 0 removes its whole category,
        // while a negative one such as -1 counts away from 0 and removes nothing.
        if (nCount == 0)
            return true;
        --nCount;
        return false;
    });
}

void CKtvPokerTableChatService::DestroyService()
{
    // StopService is called before this method takes the lock, and the catalogue is cleared only
    // after it returns.
    StopService();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spAssetsLoader.reset();
    m_bInitialized = false;
    m_vecGroups.clear();
    m_mapAssets.clear();
    m_mapGroupLists.clear();
    m_definition.Clear();
    // The recent group pointer addressed an element of m_vecGroups, which has just been emptied,
    // so it must not outlive it.
    m_pRecentGroup = nullptr;
    m_spUserSettings.reset();
    // The texture pointer leads into m_config and is dropped before the block is replaced.
    m_pTextures = nullptr;
    m_config = CKtvVariant();
    m_pTablesManager = nullptr;
    m_pCachedFiles = nullptr;
    m_strAssetsManagerGroupName.clear();
    m_nItemVisibilityTime = 5;
    m_nMaxItemsToRequest = 5;
    m_nIntervalForItemNextRequest = 60;
}

// Appends copies of the fitting groups in their sorted order without clearing vecOut first. The
// result is true even when no group fits.
bool CKtvPokerTableChatService::GetAssetsGroupsListByTable(ePokerTableTypes eKind, uint64_t uTableId,
                                                           std::vector<SAssetsGroup>& vecOut)
{
    for (const SAssetsGroup& group : m_vecGroups) {
        if (GroupApplies(group, eKind, uTableId))
            vecOut.push_back(group);
    }
    return true;
}

bool CKtvPokerTableChatService::GroupApplies(const SAssetsGroup& group, ePokerTableTypes eKind, uint64_t uTableId)
{
    // A group without table types applies to every table.
    if (group.vecTableTypes.empty())
        return true;
    const auto it = std::find(group.vecTableTypes.begin(), group.vecTableTypes.end(), eKind);
    if (it == group.vecTableTypes.end())
        return false;
    // The filter at the same index as the matched type is used; a type without a filter there
    // accepts all tables of its kind.
    const size_t i = static_cast<size_t>(it - group.vecTableTypes.begin());
    const CKtvVariant* pFilter = i < group.vecTableFilters.size() ? group.vecTableFilters[i].get() : nullptr;
    // Table id 0 names no particular table, so the kind alone decides. A missing or empty filter
    // map has nothing to check either.
    if (uTableId == 0 || eKind < 0 || !dbread::IsMap(pFilter) || pFilter->AsMap().empty())
        return true;
    switch (eKind) {
    case POKER_TABLE_TYPE_CASH:
        return CashGameFilterPasses(*pFilter, uTableId);
    case POKER_TABLE_TYPE_SNG:
    case POKER_TABLE_TYPE_ZENTRIX: {
        std::shared_ptr<IKtvPokerDBSNGQueuesTable> spQueues = DatabaseTable<IKtvPokerDBSNGQueuesTable>();
        // Queue ids are 32-bit, so a larger table id is not looked up, since narrowing it could
        // find another queue. A queue that is not found passes the filter.
        IKtvPokerDBSNGQueuesTable::RecordPtr spQueue =
            spQueues && uTableId <= UINT32_MAX ? spQueues->GetQueueById(static_cast<uint32_t>(uTableId)) : nullptr;
        return !spQueue || IsPassedGroupFilterByTags(pFilter, spQueue->GetTags());
    }
    case POKER_TABLE_TYPE_MTT: {
        std::shared_ptr<IKtvPokerDBTournamentsDataTable> spTournaments = DatabaseTable<IKtvPokerDBTournamentsDataTable>();
        CKtvVariant data;
        // A tournament without stored data keeps the group visible, as does one whose tags are not
        // a vector.
        if (!spTournaments || !spTournaments->GetTournamentData(uTableId, data))
            return true;
        const CKtvVariant* pTags = dbread::Find(data, "tags");
        return !dbread::IsVector(pTags) || IsPassedGroupFilterByTags(pFilter, pTags->AsVector());
    }
    default:
        return true;
    }
}

// Every text key present in the filter must equal the record's value, and a missing key or one of
// another kind is ignored. A table without a record passes.
bool CKtvPokerTableChatService::CashGameFilterPasses(const CKtvVariant& filter, uint64_t uTableId)
{
    std::shared_ptr<IKtvPokerDBCashGamesTable> spGames = DatabaseTable<IKtvPokerDBCashGamesTable>();
    __SCashGameDBTableRecord__ record;
    if (!spGames || uTableId > UINT32_MAX || !spGames->GetCashGameRecord(static_cast<uint32_t>(uTableId), record))
        return true;
    auto textMatches = [&filter](const char* pszKey, const Str& strValue) {
        const CKtvVariant* pValue = dbread::Find(filter, pszKey);
        return !pValue || pValue->GetType() != Type::STRING || pValue->AsString() == strValue;
    };
    if (!textMatches("game", record.m_strGame) || !textMatches("type", record.m_strType) ||
        !textMatches("variant", record.m_strVariant))
        return false;
    const CKtvVariant* pFlags = dbread::Find(filter, "flags");
    const uint32_t uFlags = dbread::UInt(pFlags, 0);
    // One shared bit is enough: filter flags 6 pass a record with 4, as 6 & 4 = 4, but not one
    // with 1. Filter flags of 0 mean no restriction.
    return uFlags == 0 || (uFlags & record.m_uFlags) != 0;
}

// The table needs at least one tag from "tagsConsist" and none from "tagsExcluded". With "a" and
// "b" required and "c" excluded, the tags "b" pass but "b", "c" fail. A table without tags fails
// any non-empty "tagsConsist".
bool CKtvPokerTableChatService::IsPassedGroupFilterByTags(const CKtvVariant* pFilter, const TagList& vecTags)
{
    if (!dbread::IsMap(pFilter))
        return true;
    const CKtvVariant::VariantVector& consist = Entries(dbread::Find(*pFilter, "tagsConsist"));
    if (!consist.empty() &&
        std::none_of(consist.begin(), consist.end(), [&](const auto& sp) { return sp && HasTag(vecTags, *sp); }))
        return false;
    const CKtvVariant::VariantVector& excluded = Entries(dbread::Find(*pFilter, "tagsExcluded"));
    if (!excluded.empty() && !vecTags.empty() &&
        std::any_of(excluded.begin(), excluded.end(), [&](const auto& sp) { return sp && HasTag(vecTags, *sp); }))
        return false;
    return true;
}

const CKtvPokerTableChatService::AssetList* CKtvPokerTableChatService::FindList(int32_t nGroupId) const
{
    const auto it = m_mapGroupLists.find(nGroupId);
    return it != m_mapGroupLists.end() ? &it->second : nullptr;
}

int32_t CKtvPokerTableChatService::GetAllAssetsCountInAssetsGroup(int32_t nGroupId)
{
    // The lock is taken only for the recent group, whose list is stored empty at initialisation
    // and changes while the service runs.
    std::unique_lock<std::recursive_mutex> lock(m_mutex, std::defer_lock);
    if (m_pRecentGroup && m_pRecentGroup->nId == nGroupId)
        lock.lock();
    const AssetList* pList = FindList(nGroupId);
    return pList ? static_cast<int32_t>(pList->size()) : 0;
}

int32_t CKtvPokerTableChatService::GetAssetsCountInAssetsGroupByTable(int32_t nGroupId, ePokerTableTypes,
                                                                      uint64_t)
{
    // The table's kind and id do not affect the count, which is that of the whole group.
    return GetAllAssetsCountInAssetsGroup(nGroupId);
}

// Appends to vecOut and returns false only for an unknown group, so true with nothing added means
// that no asset has this kind. The pointers handed out lead into m_mapAssets and end with the
// catalogue.
bool CKtvPokerTableChatService::GetGroupAllAssetsListByType(int32_t nGroupId, int32_t nKind, AssetList& vecOut)
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex, std::defer_lock);
    if (m_pRecentGroup && m_pRecentGroup->nId == nGroupId)
        lock.lock();
    const AssetList* pList = FindList(nGroupId);
    if (!pList)
        return false;
    for (SAssetRecord* pAsset : *pList) {
        // An asset with a positive category is matched by that category alone; its type counts
        // only when the category is negative.
        if ((pAsset->nCategory > 0 && pAsset->nCategory == nKind) || (pAsset->nCategory < 0 && pAsset->nType == nKind))
            vecOut.push_back(pAsset);
    }
    return true;
}

bool CKtvPokerTableChatService::GetGroupByTableAssetsListByType(int32_t nGroupId, int32_t nKind, ePokerTableTypes,
                                                                uint64_t, AssetList& vecOut)
{
    return GetGroupAllAssetsListByType(nGroupId, nKind, vecOut);
}

bool CKtvPokerTableChatService::GetAssetRecord(int32_t nAssetId, SAssetRecord& recordOut)
{
    if (nAssetId < 1)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = m_mapAssets.find(nAssetId);
    if (it == m_mapAssets.end())
        return false;
    // The caller gets a copy made under the lock, so it stays usable after the catalogue is
    // cleared.
    recordOut = it->second;
    return true;
}

// Resolves stored ids to records in the given order, skipping entries that are not numbers or are
// no longer in the catalogue.
CKtvPokerTableChatService::AssetList CKtvPokerTableChatService::BuildListFromIds(const CKtvVariant& ids)
{
    AssetList vecList;
    for (const auto& spId : Entries(&ids)) {
        if (!dbread::IsNumber(spId.get()))
            continue;
        const int64_t llId = dbread::Int64(spId.get());
        // The range is checked before narrowing, because 4294967297 cut to 32 bits would become 1
        // and find the wrong asset.
        const auto it = llId >= INT32_MIN && llId <= INT32_MAX ? m_mapAssets.find(static_cast<int32_t>(llId))
                                                              : m_mapAssets.end();
        if (it != m_mapAssets.end())
            vecList.push_back(&it->second);
    }
    // The limit runs after unknown ids are dropped, so they take no places in the recent list.
    if (m_pRecentGroup)
        LimitAssetsListByMaxSize(*m_pRecentGroup, vecList);
    return vecList;
}

} // namespace ktvpokerlib
