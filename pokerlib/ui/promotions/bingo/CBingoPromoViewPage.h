/*
 * Holds the bingo page's display objects in sets kept by stage and fills the current one from a
 * promotion item it reaches by plain pointer. Create comes first: it reads the configuration and
 * makes the history provider. Show and OnOrientationChanged then choose the current set through
 * AssignObjects, refresh its data and attach the provider to its list. The provider reads the
 * item, look, formatter and language prefix back through the page's getters, so the page must
 * outlive the provider's use.
 */
#pragma once
// The bingo promotion's page in the promotions window: one item per tier (last tier first) with its name, daily
// cap, hands left, board, prize patterns and eligible games, an expired mark, and a collapsible history of finished
// boards. Pointing at (or tapping) a prize pattern shows only that pattern's cards on its board.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/bingo/BingoViewTools.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class CScrollLayout;
} // namespace libzarn

namespace ktvpokerlib {

class CBingoPromoViewHistoryListDataProvider;
class CKtvPokerCurrencyFormatter;
class IBingoPromotionProviderItem;
class IKtvPokerTextureServices;

class CBingoPromoViewPage : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "bingopromo";

    // One prize pattern inside a tier item. Entry j of vecHighlights belongs to bit j of the
    // pattern's mask, as PaintPatternCells reads it.
    struct __STierPrizePatternObjectsSet__ {
        bingo::Object spRoot;
        bingo::Objects vecHighlights;
        bingo::Object spPrizeImage;
        bingo::Object spPrizeValue;
    };
    // The objects found below one tier item. An entry may be null when its path is missing from
    // the configuration, so check before use.
    struct __STierDisplayObjectSet__ {
        bingo::Object spRoot;
        bingo::Object spTierName;
        bingo::Object spDailyCap;
        bingo::Object spHandsLeft;
        // The index is the board position, shared with the backgrounds and with the bits of a
        // collected mask.
        bingo::Objects vecCardImages;
        bingo::Objects vecCardBackgrounds;
        std::vector<__STierPrizePatternObjectsSet__> vecPatterns;
        bingo::Object spExpired;
        bingo::Object spEligibleZentrix;
        bingo::Object spEligibleCashGames;
        bingo::Object spEligibleMtt;
        bingo::Object spShowGames;
    };
    // The objects of one page tree. BuildTierItems fills vecTiers again whenever the set's
    // children are looked up anew, so references into it must not be kept across AssignObjects.
    struct __SDisplayObjectsSet__ {
        bingo::Object spRoot;
        std::shared_ptr<libzarn::CScrollLayout> spScroll;
        bingo::Object spTiersContainer;
        std::vector<__STierDisplayObjectSet__> vecTiers;
        bingo::Object spHistoryContainer;
        bingo::Object spHistoryList;
        bingo::Object spHistoryButton;
        bingo::Object spHistoryIndicator;
        bingo::Object spEndTime;
        bingo::Object spReadMore;
        // 2 means landscape; other values are treated as portrait.
        int nOrientation = 2;
    };

    CBingoPromoViewPage();
    ~CBingoPromoViewPage() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    // The page has no separate details view, so the argument is ignored and this equals
    // ShowContextPage.
    void ShowDetailsPage(int) override { Show(true); }
    // Runs before OnOrientationChanged, while the old set is still current; it saves the history's
    // open state and hides that set.
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    // The board of the tier item with only the pattern's cards (a negative pattern: every card).
    virtual void UpdatePokerCardsBoard(int32_t nTierItem, int32_t nPattern);
    virtual void UpdateHistoryContainerVisibility();

    // What the history list shares with the page.
    IBingoPromotionProviderItem* GetBingoItem() const { return m_pBingoItem; }
    IKtvPokerTextureServices* GetTextureServices() const { return m_pTextureServices; }
    // May be null, in which case ShowPrize writes plain integers. The pointer is borrowed from
    // m_spFormatter.
    CKtvPokerCurrencyFormatter* GetCurrencyFormatter() const { return m_spFormatter.get(); }
    const bingo::SBingoLook& GetLook() const { return m_look; }
    const TKtvString<char>& GetLangIdPrefix() const { return m_strLangIdPrefix; }
    libzarn::CLangLocalizer* GetLocalizer() const { return m_pLocalizer; }

    // Empty when the configuration names no history prefix or the provider's Initialize failed.
    const std::shared_ptr<CBingoPromoViewHistoryListDataProvider>& GetHistoryListDataProvider() const
    {
        return m_spHistoryProvider;
    }
    int32_t GetSelectedTierItem() const { return m_nSelectedTierItem; }
    int32_t GetSelectedPattern() const { return m_nSelectedPattern; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    void ReadConfiguration();
    void FillSet(__SDisplayObjectsSet__& set, int nOrientation);
    void BuildTierItems(__SDisplayObjectsSet__& set, int nOrientation, const CKtvVariant* pPatterns);
    void FillTierSet(__STierDisplayObjectSet__& tier, const CKtvVariant* pPatterns);
    // The item's position on the page and the tier's index are separate arguments, so do not use
    // one for the other.
    void UpdateTierItem(__STierDisplayObjectSet__& tier, int32_t nTierItem, int32_t nTier);
    void UpdatePatterns(__STierDisplayObjectSet__& tier, int32_t nTier);
    TKtvString<char> TierText(const char* pszFormat, int32_t nTier, bool bGiveBackKey) const;
    int OnVisibleMessage(libzarn::IDisplayObject* pSender, int nMessageId);
    bool FindPattern(libzarn::IDisplayObject* pSender, int32_t& nTierItem, int32_t& nPattern) const;
    int32_t FindShowGamesButton(libzarn::IDisplayObject* pSender) const;
    void OnHistoryButton();
    void ScrollToHistory();
    void OnShowGames(int32_t nTierItem);
    void OnPatternTapped(int32_t nTierItem, int32_t nPattern);
    void AttachHistoryList(int nOrientation);
    void DetachHistoryList();
    bool TierItemsMatchTiers() const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bCreated = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strChildIdPrefix;
    // Kept after Create, since AssignObjects and BuildTierItems take their definitions from it
    // each time; it must live as long as the page is used.
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_pageConfiguration;
    // The bingo interface of m_pItem, null when the item does not offer it.
    // SetPromotionProviderItem writes both together.
    IBingoPromotionProviderItem* m_pBingoItem = nullptr;
    IPromotionProviderItem* m_pItem = nullptr;
    bool m_bPointerDevice = true;
    bingo::SBingoLook m_look;
    TKtvString<char> m_strLangIdPrefix = "promo.bingo";
    // The unique_ptr keeps each set at a fixed address while entries are added, which
    // m_pCurrentSet relies on.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    // Points to a set without owning it, and is null until AssignObjects has found one.
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<CBingoPromoViewHistoryListDataProvider> m_spHistoryProvider;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    // -1 means no selection, for the tier item and the pattern alike; Show resets both.
    int32_t m_nSelectedTierItem = -1;
    int32_t m_nSelectedPattern = -1;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    // Carries the history button's state from OnBeforeOrientationChanged over to the set chosen in
    // OnOrientationChanged.
    bool m_bHistoryOpened = false;
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
