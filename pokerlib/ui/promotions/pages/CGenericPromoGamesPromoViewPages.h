/*
 * Shows a promotion item as a page whose objects are kept in sets by stage and filled from layout
 * definitions and database tables. Create reads the definitions and has to succeed before Show can
 * work; Show then looks up the tables, assigns the objects for the orientation, fills them and
 * makes the root visible last. An orientation change comes in two calls, one hiding the old root
 * and one assigning and showing on the new stage. Broadcast messages refresh the current set while
 * the page is visible. Derived pages extend the sets and steps through the protected virtual
 * methods.
 */
#pragma once
// The promotions window's page of a token-and-tier mini-game: one row per tier with its tokens, daily limit,
// progress per game kind or mission steps, and a play button that asks the lobby to launch the game for the tier.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerDBMissionsTable;
class IKtvTokensTiersPromoGameTable;

class CGenericPromoGamesPromoViewPages : public IPromotionPagesView {
public:
    // Broadcast with the item id and the tier as payload; the page launches nothing itself.
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH = 110270;
    // Acted on just by a visible page whose item is mission based.
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED = 108728;
    static constexpr int ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED = 111287;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr const char* DEFAULT_CONTAINER_DEF_PREFIX = "defGenericPromoGamesPromoViewPage";
    // Serves twice: as the initial value of m_strInactivePhaseLangId and as the fallback when a
    // "view" block names no text.
    static constexpr const char* DEFAULT_INACTIVE_PHASE_LANG_ID = "motivation.genericPromoGames.promoInactiveExplanation";
    // Game kinds at or above this (and below 0) have no progress row.
    static constexpr int GAME_KINDS_COUNT = 4;

    CGenericPromoGamesPromoViewPages();
    ~CGenericPromoGamesPromoViewPages() override;
    // A copy would hold a raw m_pCurrentSet that still points at the objects of the page it was
    // copied from.
    CGenericPromoGamesPromoViewPages(const CGenericPromoGamesPromoViewPages&) = delete;
    CGenericPromoGamesPromoViewPages& operator=(const CGenericPromoGamesPromoViewPages&) = delete;

    // Consumes a click on a row's play button while the page is visible and passes everything else
    // on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    // There is no separate context page, so this is a plain showing; the result of Show is
    // dropped.
    void ShowContextPage() override { Show(true); }
    // The index is ignored because the page has no details view of its own.
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Swaps the pointer alone: the item id, layouts and settings read by Create stay as they were.
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    // On false, out is left as it was.
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // The game-type progress rows of the configured order; kinds outside 0..3 are kept here and dropped when
    // rows are built.
    const std::vector<std::pair<int, int>>& GetTierGameTypeRowOrder() const { return m_vecGameTypeRowOrder; }

protected:
    // The pair has the form of the entries in m_vecGameTypeRowOrder: the game kind first, then a
    // second number that is 0 when the configuration gives a bare kind.
    struct SProgressRow {
        std::pair<int, int> kind;
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spProgress;
        std::shared_ptr<libzarn::IDisplayObject> spInfo;
    };
    struct SProgressItemObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spProgress;
        std::shared_ptr<libzarn::IDisplayObject> spDescription;
        std::shared_ptr<libzarn::IDisplayObject> spCompleted;
    };
    struct SItemDisplayObjectsSet {
        // Rows are held as unique_ptr to this type, so the virtual destructor lets a derived
        // page's larger row be destroyed correctly.
        virtual ~SItemDisplayObjectsSet() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spIcon;
        std::shared_ptr<libzarn::IDisplayObject> spTokensBubble;
        std::shared_ptr<libzarn::IDisplayObject> spTokensCounter;
        std::shared_ptr<libzarn::IDisplayObject> spDailyLimit;
        std::shared_ptr<libzarn::IDisplayObject> spDailyLimitProgress;
        std::shared_ptr<libzarn::IDisplayObject> spDailyLimitInfo;
        std::vector<SProgressRow> vecProgressRows;
        std::shared_ptr<libzarn::IDisplayObject> spMissionContainer;
        std::vector<SProgressItemObjects> vecMissionSteps;
        // Compared by address with the sender of a click to find the row; a row without a button
        // is passed over.
        std::shared_ptr<libzarn::IDisplayObject> spButton;
    };
    struct SDisplayObjectsSet {
        // Needed for the same reason as in the row type: derived sets are destroyed through a
        // pointer to this base.
        virtual ~SDisplayObjectsSet() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spReadMore;
        std::shared_ptr<libzarn::IDisplayObject> spInfoMessage;
        std::shared_ptr<libzarn::IDisplayObject> spExpired;
        std::shared_ptr<libzarn::IDisplayObject> spDailyAttempts;
        std::shared_ptr<libzarn::IDisplayObject> spDailyAttemptsProgress;
        std::shared_ptr<libzarn::IDisplayObject> spDailyAttemptsInfo;
        // The position in this vector is the tier number used in the update methods and in the
        // launch request.
        std::vector<std::unique_ptr<SItemDisplayObjectsSet>> vecRows;
    };
    struct SMissionProgressItemChildrenPatterns {
        TKtvString<char> strProgress;
        TKtvString<char> strCompleted;
        TKtvString<char> strDescription;
    };

    // A derived page can return its own type derived from SDisplayObjectsSet here, and likewise
    // for the rows below, to carry additional objects.
    virtual std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet();
    virtual std::unique_ptr<SItemDisplayObjectsSet> CreateItemDisplayObjectsSet();
    // Show and OnOrientationChanged test m_pCurrentSet right after this call; if it is null, they
    // stop before filling or showing anything.
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    // Empty by default; a derived page can use it to find the objects it added to its set.
    virtual void AssignAdditionalObjects(libzarn::IStage*, int, SDisplayObjectsSet&) {}
    virtual void UpdateViewData();
    virtual void UpdateTiersData();
    virtual void UpdateGenericProgressTierView(int nTier, SItemDisplayObjectsSet& row);
    virtual void UpdateMissionBasedTierView(int nTier, SItemDisplayObjectsSet& row);
    virtual void UpdateMissionsDataAndView();
    virtual void UpdateMissionStepsDynamicObjects(size_t nRow, int nOrientation);
    virtual void UpdateMissionStepsView(size_t nRow);
    virtual void HandlePlayButtonPress(int nTier);
    // Returning false cancels the showing. It runs after the table lookups and before the objects
    // are assigned, so CurrentSet may still be null or belong to an earlier showing.
    virtual bool PageWillBecomeVisible() { return true; }
    // An override should call this version too, or the mission records and phases stay in memory
    // while the page is hidden.
    virtual void PageBecomingHidden();
    virtual void SetUpThemedTextField(const std::shared_ptr<libzarn::IDisplayObject>& spText, const char* pszSuffix);

    // Shared with the pages built on this one.
    static libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject);
    static void SetTextAndColor(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText,
                                uint32_t uColor);
    static void SetColor(const std::shared_ptr<libzarn::IDisplayObject>& spObject, uint32_t uColor);
    static void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible);
    // Joins both numbers with a slash and no spaces, so 3 of 10 reads "3/10"; negative values keep
    // their sign.
    static TKtvString<char> Fraction(int64_t nValue, int64_t nLimit);
    static TKtvString<char> FormatEndDate(uint64_t ullUnixSeconds);
    static int DeviceOrientation();
    // The step's description as the page shows it (mission steps [number, completed, parameters...]).
    TKtvString<char> MissionStepText(const CKtvVariant& step) const;
    bool HasPromotionGamesManager() const { return m_bHasGamesManager; }
    // Whether the play buttons may be used now (opt-in rules of the item).
    bool IsPlayEnabled() const;
    bool IsActivePhaseEnded(uint64_t ullPhaseEnd) const;
    // Null until Create succeeds, and replaced at each orientation change.
    libzarn::IStage* Stage() const { return m_pStage; }
    SDisplayObjectsSet* CurrentSet() const { return m_pCurrentSet; }
    IPromotionProviderItem* Item() const { return m_pItem; }
    const TKtvString<char>& ItemId() const { return m_strItemId; }
    const TKtvString<char>& InactivePhaseLangId() const { return m_strInactivePhaseLangId; }
    bool ShowsInactivePhaseMessage() const { return m_bShowInactivePhaseMessage; }
    // Called on disconnect; m_spRecord and m_pMissions are null afterwards, so code using them has
    // to check first.
    void ForgetDatabaseTables();

private:
    void ReadViewBlock();
    void ReadConfiguration();
    void BuildRows(libzarn::IStage* pStage, SDisplayObjectsSet& set, int nOrientation);
    void BuildProgressRows(SItemDisplayObjectsSet& row, const CKtvVariant* pPatterns);
    void AssignPageTexts(SDisplayObjectsSet& set);
    std::shared_ptr<libzarn::IDisplayObject> Under(const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                   const char* pszSuffix) const;
    int RowOfButton(libzarn::IDisplayObject* pSender) const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strItemId;
    // Index 0 is portrait, index 1 landscape. On a desktop, the portrait slot may have no
    // definition behind it.
    CKtvVariant m_layouts[2];
    CKtvVariant m_configuration;
    // These four colours apply when the configuration has no "colors" map or lacks the key in
    // question.
    uint32_t m_uColorDailyProgressActive = 0xffffffff;
    uint32_t m_uColorDailyProgressCompleted = 0xff999999;
    uint32_t m_uColorProgressItemActive = 0xffffffff;
    uint32_t m_uColorProgressItemInactive = 0xff999999;
    TKtvString<char> m_strMissionProgressItemDefId;
    TKtvString<char> m_strMissionStepNamePrefix;
    TKtvString<char> m_strMissionStepDescPrefix;
    bool m_bThemed = false;
    TKtvString<char> m_strTierIcon;
    std::vector<uint32_t> m_vecTierIconsColors;
    std::vector<TKtvString<char>> m_vecTierIconsTextures;
    TKtvString<char> m_strPrefixLangId;
    std::vector<std::pair<int, int>> m_vecGameTypeRowOrder;
    bool m_bMissionBased = false;
    TKtvString<char> m_strDailyProgressLangId;
    TKtvString<char> m_strInactivePhaseLangId = DEFAULT_INACTIVE_PHASE_LANG_ID;
    bool m_bShowInactivePhaseMessage = true;
    // A raw pointer that the page neither deletes nor keeps alive; the methods reading its custom
    // data accept null.
    IPromotionProviderItem* m_pItem = nullptr;
    SMissionProgressItemChildrenPatterns m_missionPatterns[2];
    // Owns the sets, so a set's address stays valid while its entry exists, even when other stages
    // are added.
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    // Does not own its set. It must be cleared or replaced before that set is destroyed, because
    // messages and clicks go through it.
    SDisplayObjectsSet* m_pCurrentSet = nullptr;

protected:
    // Shared ownership, so the record stays valid here until ForgetDatabaseTables releases it.
    // Null until a showing has found it.
    std::shared_ptr<IKtvTokensTiersPromoGameTable> m_spRecord;
    // Not owned, unlike the record above; it is nulled on disconnect so that no old table is used
    // afterwards.
    IKtvPokerDBMissionsTable* m_pMissions = nullptr;
    std::vector<std::shared_ptr<CKtvPokerMissionRecord>> m_vecTierMissions;
    // The first phase of each tier's mission, read once per mission record (records never change).
    std::vector<SKtvPokerMissionPhaseRecord> m_vecTierPhases;

private:
    bool m_bHasGamesManager = false;
};

} // namespace ktvpokerlib
