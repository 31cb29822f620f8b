// The cash-games rows: the filter, the refresh from the cash-games table with the exclusion, daily-special and
// closed rules, and the badges of tickets, daily specials and the bingo promotion.

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"

#include <string>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;
using Record = ktvpokerlib::__SCashGameDBTableRecord__;

namespace {

template <typename TItem>
TItem* QueryItem(ktvpokerlib::IPromotionsHelperService* pService)
{
    void* pItem = nullptr;
    if (!pService || !pService->QueryProviderItem(TItem::IID, false, &pItem))
        return nullptr;
    return static_cast<TItem*>(pItem);
}

} // namespace

CLobbyGamesSelectorCashGamesListDataProvider::CLobbyGamesSelectorCashGamesListDataProvider()
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCashGames = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(spDatabase);
    m_pTickets = viewlookups::QueryTable<IKtvPokerDBCashGamesTicketsTable>(spDatabase);
    m_pTokenData = viewlookups::QueryTable<IKtvPokerTokenData>(spDatabase);
    m_pExclusion = viewlookups::QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(spDatabase);
    IPromotionsHelperService* pPromotions = viewlookups::QueryService<IPromotionsHelperService>();
    m_pDailySpecials = QueryItem<IDailySpecialsPromotionProviderItem>(pPromotions);
    m_pBingo = QueryItem<IBingoPromotionProviderItem>(pPromotions);
}

bool CLobbyGamesSelectorCashGamesListDataProvider::ReplaceStrings(const TKtvString<char>* pGame,
                                                                  const TKtvString<char>* pType,
                                                                  const TKtvString<char>& strVariant)
{
    bool bChanged = false;
    if (pGame && *pGame != m_strGame) {
        m_strGame = *pGame;
        bChanged = true;
    }
    if (pType && *pType != m_strType) {
        m_strType = *pType;
        bChanged = true;
    }
    if (strVariant != m_strVariant) {
        m_strVariant = strVariant;
        bChanged = true;
    }
    return bChanged;
}

bool CLobbyGamesSelectorCashGamesListDataProvider::SetCashGamesFilter(const TKtvString<char>& strGame,
                                                                      const TKtvString<char>& strType,
                                                                      const TKtvString<char>& strVariant,
                                                                      bool bNotify)
{
    const bool bChanged = ReplaceStrings(&strGame, &strType, strVariant);
    if (bChanged && bNotify)
        NotifyObserversOnChanged();
    return bChanged;
}

bool CLobbyGamesSelectorCashGamesListDataProvider::SetCashGamesFilter(const CKtvVariant& filter, bool bNotify)
{
    auto stringAt = [&](const char* pszKey, TKtvString<char>& strOut) {
        const CKtvVariant* pValue = dbread::Find(filter, pszKey);
        if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
            return false;
        strOut = pValue->AsString();
        return true;
    };
    TKtvString<char> strGame;
    TKtvString<char> strType;
    TKtvString<char> strVariant;
    const bool bGame = stringAt("game", strGame);
    const bool bType = stringAt("type", strType);
    if (!stringAt("variant", strVariant))
        strVariant = DEFAULT_VARIANT;
    bool bChanged = ReplaceStrings(bGame ? &strGame : nullptr, bType ? &strType : nullptr, strVariant);
    const uint32_t uFlags = dbread::UInt(dbread::Find(filter, "flags"));
    const uint32_t uNoFlags = dbread::UInt(dbread::Find(filter, "noFlags"));
    if (uFlags != m_uFlags || uNoFlags != m_uNoFlags) {
        m_uFlags = uFlags;
        m_uNoFlags = uNoFlags;
        bChanged = true;
    }
    if (bChanged && bNotify)
        NotifyObserversOnChanged();
    return bChanged;
}

void CLobbyGamesSelectorCashGamesListDataProvider::SetHighlightColor(libzarn::SColor color)
{
    m_clrHighlight = color;
}

bool CLobbyGamesSelectorCashGamesListDataProvider::GetHighlightColorForPosition(int, libzarn::SColor& colorOut)
{
    colorOut = m_clrHighlight;
    return true;
}

void CLobbyGamesSelectorCashGamesListDataProvider::ReadAdditionalConfigurationData(const CKtvVariant& config)
{
    const CKtvVariant* pDaily = dbread::Find(config, "dailySpecialsPromo");
    if (m_pDailySpecials && dbread::IsMap(pDaily)) {
        m_nDailySpecialsAuxIndex = dbread::Int(dbread::Find(*pDaily, "auxImagePosition"), -1);
        if (const CKtvVariant* pTextures = dbread::Find(*pDaily, "texturesPromoGameHighlight"))
            m_varDailySpecialsTextures = CKtvVariant().CopyFrom(*pTextures);
    }
    if (m_pBingo)
        m_nBingoAuxIndex = dbread::Int(dbread::Find(config, "bingoPromoAuxImagePosition"), -1);
}

void CLobbyGamesSelectorCashGamesListDataProvider::NotifyObserversOnChanged()
{
    if (!m_pCashGames)
        return;
    const std::vector<Record> vecGames =
        m_pCashGames->GetFilteredGamesList(m_strGame, m_strType, m_strVariant, m_uFlags, false);
    const std::string strBingoKey = KEY_AUX_IMAGE + std::to_string(m_nBingoAuxIndex);
    // The mark's image is fixed, whatever "auxImagePosition" says; the bundle configures both alike.
    const std::string strDailyKey = KEY_AUX_IMAGE + std::to_string(DAILY_SPECIAL_MARK_AUX_IMAGE);
    Items vecItems;
    vecItems.reserve(vecGames.size());
    for (const Record& game : vecGames) {
        if (m_pExclusion && !m_pExclusion->IsGameActive(ktvpokerlib::POKER_TABLE_TYPE_CASH, game.m_uId))
            continue;
        bool bDailyMark = false;
        if (game.m_uFlags & Record::CASH_GAME_FLAG_DAILY_SPECIALS) {
            if (!m_pDailySpecials ||
                !m_pDailySpecials->IsActivePromoGameTodayById(game.m_uId, ktvpokerlib::POKER_TABLE_TYPE_CASH))
                continue;
            bDailyMark = m_nDailySpecialsAuxIndex >= 0;
        } else if (game.m_uFlags & Record::CASH_GAME_FLAG_CLOSED) {
            continue;
        }
        if (m_uNoFlags != 0 && (game.m_uFlags & m_uNoFlags) != 0)
            continue;
        auto spItem = std::make_shared<CKtvVariant>();
        spItem->AddToMap("id", CKtvVariant(static_cast<int64_t>(game.m_uId)));
        spItem->AddToMap("gameName", CKtvVariant(game.m_strName));
        // The two counters summed wide: each may be near the int32 limit.
        const int64_t llPlayers =
            static_cast<int64_t>(game.m_arrPoolCounts[0]) + static_cast<int64_t>(game.m_arrPoolCounts[1]);
        spItem->AddToMap("players", CKtvVariant(TKtvString<char>(std::to_string(llPlayers).c_str())));
        // A count, not a copy of the tickets: the same filter the ticket list would take.
        if (m_pTickets && m_pTickets->GetValidTicketsCountByFilter(game.m_llMinBuyIn, m_strGame, m_strVariant, true) > 0)
            spItem->AddToMap("showAuxImage0", true);
        if (bDailyMark)
            spItem->AddToMap(strDailyKey.c_str(), true);
        if (m_pBingo && m_nBingoAuxIndex >= 0 && m_pBingo->IsEligibleCashGame(game.m_uId))
            spItem->AddToMap(strBingoKey.c_str(), true);
        vecItems.push_back(std::move(spItem));
    }
    SwapItems(std::move(vecItems));
    CLobbyGamesSelectorGamesListDataProvider::NotifyObserversOnChanged();
}

void CLobbyGamesSelectorCashGamesListDataProvider::SetupActivatedAuxImageProperties(int nAuxIndex,
                                                                                   libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return;
    if (nAuxIndex == m_nDailySpecialsAuxIndex) {
        const CKtvVariant* pTexture =
            m_pDailySpecials && dbread::IsMap(&m_varDailySpecialsTextures)
                ? dbread::Find(m_varDailySpecialsTextures,
                               std::to_string(m_pDailySpecials->GetCurrentlyActiveEventId()).c_str())
                : nullptr;
        pObject->SetVisible(pTexture != nullptr);
        auto* pImage = pTexture ? static_cast<libzarn::IImage*>(
                                      pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                                : nullptr;
        if (pImage)
            pImage->SetTexture(std::string(dbread::String(pTexture).c_str()));
    } else if (nAuxIndex == m_nBingoAuxIndex) {
        pObject->SetVisible(true);
    }
}
