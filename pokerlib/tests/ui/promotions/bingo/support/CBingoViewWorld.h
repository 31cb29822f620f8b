#pragma once
// What the bingo views' tests and fuzz target run on: the real bingo and cash games tables fed recorded payloads, the
// real bingo provider started behind a promotions service that answers it as the active bingo item, texture services
// with a card deck, the default localizer and the currency formatter. Start after the framework is up.

#include <cstring>
#include <memory>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokertest {

inline constexpr int64_t kBingoViewNow = 1'800'000'000;

// The promotions service as the bingo views ask it: the bingo item while it is active.
class CBingoPromotionsService : public CKeyedPromotionsService {
public:
    bool QueryProviderItem(const char* pszIID, bool bOnlyActive, void** ppItem) override
    {
        if (!pBingo || std::strcmp(pszIID, ktvpokerlib::IBingoPromotionProviderItem::IID) != 0 || (bOnlyActive && !bActive))
            return false;
        *ppItem = static_cast<ktvpokerlib::IBingoPromotionProviderItem*>(pBingo);
        return true;
    }
    ktvpokerlib::CPromotionProviderBingo* pBingo = nullptr;
    bool bActive = true;
};

class CDeckTextureServices : public CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return strDeck.c_str(); }
    std::string strDeck = "Classic";
};

// The tests' database; a session's own token (its service addresses) when one is given.
class CBingoViewDatabase : public CMissionsTestDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (pSessionToken && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = pSessionToken;
            return true;
        }
        return CMissionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::IKtvPokerTokenData* pSessionToken = nullptr;
};

class CBingoViewWorld {
public:
    // False when the provider would not start.
    bool Start(ktvpokerlib::IKtvPokerTokenData* pSessionToken = nullptr)
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(kBingoViewNow);
        m_upTextures = std::make_unique<CDeckTextureServices>();
        m_spDatabase = std::make_shared<CBingoViewDatabase>();
        m_spDatabase->pSessionToken = pSessionToken;
        m_spDatabase->missionsToken.SetTokenJson("{}");
        m_upBingo = std::make_unique<ktvpokerlib::CKtvPokerDBBingoPromoTable>(m_spDatabase.get());
        m_upBingo->SetBroadcastUpdateMessageId(ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
        m_upBingo->SetBroadcastHistoryUpdateMessageId(
            ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED);
        m_spDatabase->mapExtraTables[ktvpokerlib::IKtvPokerBingoPromoTable::IID] =
            static_cast<ktvpokerlib::IKtvPokerBingoPromoTable*>(m_upBingo.get());
        m_spDatabase->mapExtraTables[ktvpokerlib::IKtvPokerDBCashGamesTable::IID] =
            static_cast<ktvpokerlib::IKtvPokerDBCashGamesTable*>(&m_cashGames);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_service.pBingo = &m_provider;
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTextureServices::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(m_upTextures.get());
                return true;
            }
            return false;
        });
        return m_provider.InitializePromotionProvider(PromotionsJson(
                   R"({"id": "bingopromo", "icon": "bingo", "customDefData": {"pageConfigurationDefId": "bingoPageConfig",
                       "cpViewBannerTextures": [{"id": "bingoBanner"}]}, "statusMessages": [108740]})")) &&
               m_provider.StartPromotionProvider();
    }
    void Stop()
    {
        m_provider.DestroyPromotionProvider();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // The promotion the table takes, and the provider told as its change message does.
    void Promotion(const std::string& strPromo)
    {
        m_upBingo->Update(PromotionsJson(strPromo), "bingopromo");
        m_provider.OnMessage(nullptr, ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED,
                             CKtvVariant());
    }
    void History(const std::string& strHistory)
    {
        m_upBingo->Update(PromotionsJson(strHistory), "getbingopromohistory");
    }
    void CashGames(const std::string& strList) { m_cashGames.Update(PromotionsJson(strList)); }

    CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CDeckTextureServices> m_upTextures;
    std::shared_ptr<CBingoViewDatabase> m_spDatabase;
    std::unique_ptr<ktvpokerlib::CKtvPokerDBBingoPromoTable> m_upBingo;
    ktvpokerlib::CKtvPokerDBCashGamesTable m_cashGames;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CBingoPromotionsService m_service;
    ktvpokerlib::CPromotionProviderBingo m_provider;
};

} // namespace ktvpokertest
