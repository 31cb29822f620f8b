/*
 * Static helpers that reach the application through its factory. Table and Service are the two
 * look-ups beneath the getters: a table comes back with shared ownership of its database, a
 * service as a plain pointer the caller does not own. The jurisdiction, promotions and
 * daily-specials functions build on those getters. The daily-specials function just fills in a
 * message id and data for its caller, whereas PostXmppTestMessage posts what it builds. The stage,
 * display-object and definition helpers accept null for the object they work on.
 */
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

#include <algorithm>
#include <cstdlib>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"

namespace ktvpokerlib {

// One instance for the process, built during static initialization. Static constructors in other
// source files must not rely on it, since their order relative to this one is unspecified.
CKtvPokerTicketHelper CKtvPokerLibHelpersCollection::m_ticketHelper;

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;

// The table as a pointer that keeps the whole database alive.
template <typename T>
std::shared_ptr<T> Table()
{
    std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // A missing database and a missing table look alike to callers: both end in null.
    T* pTable = spDb ? QueryAppDBTable<T>(*spDb) : nullptr;
    // The aliasing constructor points at the table but counts references on the database, so the
    // last release never deletes the table by itself. The null test keeps a null table from
    // holding the database.
    return pTable ? std::shared_ptr<T>(spDb, pTable) : nullptr;
}

// The cast from void* makes no pointer adjustment, so what the factory stores for T::IID must be
// exactly a T*.
template <typename T>
T* Service()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(T::IID, &pService) ? static_cast<T*>(pService)
                                                                                       : nullptr;
}

} // namespace

std::shared_ptr<IKtvPokerTokenData> CKtvPokerLibHelpersCollection::GetDBTableToken()
{
    return Table<IKtvPokerTokenData>();
}

std::shared_ptr<IKtvCommonDBAppConfigTable> CKtvPokerLibHelpersCollection::GetDBTableAppConfig()
{
    return Table<IKtvCommonDBAppConfigTable>();
}

std::shared_ptr<IKtvCommonDBUserSettingsTable> CKtvPokerLibHelpersCollection::GetDBTableUserSettings()
{
    return Table<IKtvCommonDBUserSettingsTable>();
}

std::shared_ptr<IKtvPokerGamesExclusionByJurisdictionHelperTable>
CKtvPokerLibHelpersCollection::GetDBTableGamesExclusionByJurisdictionHelper()
{
    return Table<IKtvPokerGamesExclusionByJurisdictionHelperTable>();
}

std::shared_ptr<IKtvPokerDBDailySpecialsPromo> CKtvPokerLibHelpersCollection::GetDBTableDailySpecialsPromo()
{
    return Table<IKtvPokerDBDailySpecialsPromo>();
}

std::shared_ptr<IKtvPokerDBCashGamesTable> CKtvPokerLibHelpersCollection::GetDBCashGamesTable()
{
    return Table<IKtvPokerDBCashGamesTable>();
}

std::shared_ptr<IKtvPokerDBTournamentsDataTable> CKtvPokerLibHelpersCollection::GetDBTournamentsDataTable()
{
    return Table<IKtvPokerDBTournamentsDataTable>();
}

IKtvAppGlobalThemeService* CKtvPokerLibHelpersCollection::GetAppGlobalThemeService()
{
    return Service<IKtvAppGlobalThemeService>();
}

IPromotionsHelperService* CKtvPokerLibHelpersCollection::GetPromotionsHelperService()
{
    return Service<IPromotionsHelperService>();
}

// Splits at two characters per card: "AsKd" gives "As" and "Kd". Entries are appended without
// clearing, and the result tells whether vecOut holds anything, earlier entries included.
bool CKtvPokerLibHelpersCollection::VectorizeCards(const Str& strCards, std::vector<Str>& vecOut)
{
    for (size_t i = 0; i < strCards.size(); i += 2)
        vecOut.emplace_back(strCards.substr(i, 2));
    return !vecOut.empty();
}

void CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(const Str& strPath, std::vector<uint64_t>& vecOut)
{
    // An empty path leaves vecOut as it was, while any other path replaces its contents.
    if (strPath.empty())
        return;
    std::vector<Str> vecTokens;
    strPath.Tokenize(vecTokens, '/');
    vecOut.resize(vecTokens.size());
    // strtol stops at the first character that is not part of a number and gives 0 when there is
    // none, so the tokens "12", "7x" and "ab" become 12, 7 and 0.
    for (size_t i = 0; i < vecTokens.size(); ++i)
        vecOut[i] = static_cast<uint64_t>(std::strtol(vecTokens[i].c_str(), nullptr, 10));
}

CKtvVariant CKtvPokerLibHelpersCollection::ConvertStringVectorToVariant(const std::vector<Str>& vecStrings)
{
    CKtvVariant result;
    // Sets the type up front, so an empty input still gives an empty vector and not an untyped
    // value.
    result.Reset(Type::VECTOR);
    for (const Str& str : vecStrings)
        result.AddToVector(str);
    return result;
}

std::vector<TKtvString<char>>
CKtvPokerLibHelpersCollection::ConvertValueVectorToStringVector(const CKtvVariant::VariantVector& vecValues)
{
    std::vector<Str> vecStrings;
    vecStrings.reserve(vecValues.size());
    // A null element becomes an empty string and is not skipped, which keeps the positions equal
    // to those of the input.
    for (const auto& spValue : vecValues)
        vecStrings.push_back(spValue ? spValue->AsString() : Str());
    return vecStrings;
}

bool CKtvPokerLibHelpersCollection::IsCurrentJurisdictionExcludedByAppConfig(const Str& strKey)
{
    std::shared_ptr<IKtvPokerTokenData> spToken = GetDBTableToken();
    const Str strJurisdiction = spToken ? spToken->GetJurisdiction() : Str();
    // Without a jurisdiction the configuration is not consulted, so the answer is false even where
    // the setting says "all".
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = strJurisdiction.empty() ? nullptr : GetDBTableAppConfig();
    CKtvVariant* pValue = nullptr;
    if (!spConfig || !spConfig->GetValueRaw(strKey, pValue) || !pValue)
        return false;
    // A list excludes the jurisdictions it names, by exact and case-sensitive match: ["DK", "SE"]
    // excludes "DK" but not "dk". Elements that are null or not strings are passed over. The word
    // "all" has its special meaning just outside a list.
    if (pValue->GetType() == Type::VECTOR) {
        return std::any_of(pValue->AsVector().begin(), pValue->AsVector().end(), [&](const auto& spElement) {
            return spElement && spElement->GetType() == Type::STRING && spElement->AsString() == strJurisdiction;
        });
    }
    return pValue->AsString() == "all";
}

bool CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary()
{
    IPromotionsHelperService* pService = GetPromotionsHelperService();
    // A missing service counts as monetary.
    return !pService || pService->IsJurisdicitonMonetary(Str());
}

// Maps the event's table type to a message and its data. A false result, for a null record or an
// unknown type, leaves both outputs untouched, so there is nothing to post.
bool CKtvPokerLibHelpersCollection::PrepareDailySpecialsPromoJoinActionFrameworkMessageData(
    const DailySpecialsEvent* pRecord, int& nMessageId, CKtvVariant& data)
{
    if (!pRecord)
        return false;
    const bool bHasGame = !pRecord->vecGameIds.empty();
    // Just the first game id is used, however many the event lists.
    const int32_t nFirstGame = bHasGame ? pRecord->vecGameIds.front() : 0;
    auto addTags = [&] {
        if (!pRecord->vecTags.empty())
            data.AddToMap("tags", ConvertStringVectorToVariant(pRecord->vecTags));
    };
    switch (pRecord->nEventTableType) {
    case 0: {
        nMessageId = ZRM_KTVPOKERLIB_SELECT_CASH_GAME;
        __SCashGameDBTableRecord__ game;
        std::shared_ptr<IKtvPokerDBCashGamesTable> spGames = bHasGame ? GetDBCashGamesTable() : nullptr;
        // The record is filled by the look-up before its flags are read, so the order of these
        // conditions matters. If the table or the record is missing, the plain cash-game message
        // stays.
        if (spGames && spGames->GetCashGameRecord(static_cast<uint32_t>(nFirstGame), game) &&
            (game.m_uFlags & __SCashGameDBTableRecord__::CASH_GAME_FLAG_VORTAN))
            nMessageId = ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME;
        if (bHasGame)
            data.AddToMap("selectGameId", static_cast<unsigned int>(nFirstGame));
        return true;
    }
    case 1:
        nMessageId = ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER;
        addTags();
        return true;
    case 2:
    case 3:
        nMessageId = pRecord->nEventTableType == 2 ? ZRM_KTVPOKERLIB_DAILY_SPECIALS_JOIN_ACTION
                                                   : ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME;
        // A concrete game takes precedence; the tags go along just when the event names no game.
        if (bHasGame)
            data.AddToMap("selectGameId", nFirstGame);
        else
            addTags();
        return true;
    default:
        return false;
    }
}

void CKtvPokerLibHelpersCollection::PostXmppTestMessage(const CKtvVariant& payload, const Str& strTag,
                                                        const Str& strSubTag, bool bHandMessage)
{
    // An unusable request is dropped without a report to the caller.
    if (payload.GetType() != Type::MAP || strTag.empty())
        return;
    // The posted record nests as data {tags, payLoad}, tag and handMsg. The main tag appears
    // twice, first in the tags list and again on its own beside data.
    CKtvVariant tags;
    tags.AddToVector(strTag);
    if (!strSubTag.empty())
        tags.AddToVector(strSubTag);
    CKtvVariant data;
    data.AddToMap("tags", std::move(tags));
    data.AddToMap("payLoad", payload);
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(data));
    spRecord->AddToMap("tag", strTag);
    spRecord->AddToMap("handMsg", bHandMessage);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
}

// Null is ignored here and in UnlockStage, so a caller can bracket work on an optional stage
// without testing it.
void CKtvPokerLibHelpersCollection::LockStage(libzarn::IStage* pStage)
{
    if (pStage)
        pStage->Lock();
}

void CKtvPokerLibHelpersCollection::UnlockStage(libzarn::IStage* pStage)
{
    if (pStage)
        pStage->Unlock();
}

void CKtvPokerLibHelpersCollection::ResetWindowFocusedObject(libzarn::IStage* pStage, bool bSkipOnDesktop)
{
    if (!pStage)
        return;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // When the device is unknown the skip does not apply and the focus is cleared.
    if (bSkipOnDesktop && pDevice && pDevice->GetDeviceType() == libzarn::CDevice::DEVICE_TYPE_DESKTOP)
        return;
    libzarn::IWindow* pWindow = pStage->GetWindowDevice();
    if (pWindow && pWindow->GetFocusedStateObject())
        pWindow->SetFocusedStateObject(nullptr);
}

bool CKtvPokerLibHelpersCollection::ApplyObjectPropertiesFromDef(libzarn::IDisplayObject* pObject,
                                                                 const CKtvVariant& definition, bool bSetVisibility)
{
    if (!pObject)
        return false;
    bool bApplied = false;
    if (definition.GetSize() > 0) {
        if (definition.GetType() == Type::MAP) {
            pObject->SetPropertiesAsVariant(definition);
            bApplied = true;
        } else if (definition.GetType() == Type::VECTOR) {
            libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
            // Without a device the orientation is 0, which selects no entry and leaves bApplied
            // false.
            const int nOrientation = pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 0;
            if (nOrientation > 0) {
                // Orientations count from 1 and are clamped to the list: orientation 2 with one
                // entry gives index 0, with two entries index 1. The size was checked above, so
                // subtracting 1 cannot wrap.
                const size_t nIndex = std::min(static_cast<size_t>(nOrientation), definition.GetSize()) - 1;
                if (const CKtvVariant* pEntry = definition.VectorAt(static_cast<int>(nIndex)))
                    pObject->SetPropertiesAsVariant(*pEntry);
                bApplied = true;
            }
        }
    }
    // Comes after the properties, so it overrides any visibility they set. An empty definition
    // hides the object.
    if (bSetVisibility)
        pObject->SetVisible(bApplied);
    return bApplied;
}

// Never returns null, so callers can dereference the result at once. Apart from the shared empty
// value, it points into pDefinitions and lasts no longer than that list.
const CKtvVariant* CKtvPokerLibHelpersCollection::GetDefinitionByOrientationFromVarPointer(
    const CKtvVariant* pDefinitions, int nOrientation)
{
    if (!pDefinitions || pDefinitions->GetType() != Type::VECTOR || pDefinitions->GetSize() == 0)
        return &CKtvVariant::ms_varEmpty;
    const CKtvVariant::VariantVector& vec = pDefinitions->AsVector();
    if (vec.size() == 1)
        return vec[0] ? vec[0].get() : &CKtvVariant::ms_varEmpty;
    // The range is tested before the element is touched. Nothing is clamped here: orientation 3
    // with two entries gives the empty value, where ApplyObjectPropertiesFromDef would take the
    // last entry.
    if (nOrientation < 1 || static_cast<size_t>(nOrientation) > vec.size() || !vec[nOrientation - 1])
        return &CKtvVariant::ms_varEmpty;
    return vec[static_cast<size_t>(nOrientation - 1)].get();
}

} // namespace ktvpokerlib
