#pragma once
// The launch-promotion banner page of the multiplier format (banner type 3): the running or next jackpot game with
// its prize pool and buy-in, the rounds left or the next round's countdown, the live time-based countdown, or the
// non-monetary panel; a click asks the lobby to open the active jackpot game (111242).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannerPageBase.h"

namespace libzarn {
class CLangLocalizer;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CDigitalDigitCell;
struct SZentrixLaunchPromoJackpotHitData;
class CKtvPokerCurrencyFormatter;
class CKtvPokerSNGQueueRecord;
class IKtvPokerAppDB;
class IKtvPokerDBSNGQueuesTable;
class IPromotionProviderItemZentrixPromo;

class CZentrixPromoBannerPage : public CKtvPokerLobbyPromoBannerPageBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_PROMO_BANNER_PLAY = 111242;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED = 108700;
    static constexpr const char* THEME_PROPERTY = "zentrixPromoBanners";
    static constexpr int TIMEBASED_REFRESH_MS = 250;
    // 99:59:59, the most six time-based cells can show.
    static constexpr int64_t MAX_TIMEBASED_SECONDS = 99 * 3600 + 59 * 60 + 59;

    using DigitCells = std::vector<std::shared_ptr<CDigitalDigitCell>>;

    // The next-round countdown for the seconds left: the value shown, its unit's text key and the time until the
    // value changes (0: no timer).
    struct SCountdown {
        int64_t nValue = 0;
        const char* pszUnitLangId = "units.minutes";
        int64_t nTimerMs = 0;
    };
    static SCountdown CountdownFor(int64_t nSecondsLeft);
    // "%02d%02d%02d" of the hours, minutes and seconds left (clamped to 99:59:59) and the first cell it goes to:
    // 2 while the hours are 0 (the minutes then run up to 99).
    struct STimeBased {
        std::string strText;
        size_t nStartCell = 0;
        bool bHoursShown = false;
    };
    static STimeBased TimeBasedFor(int64_t nSecondsLeft);
    // The value clamped to what the cells hold, right-aligned in blanks or zero-padded to the cell count.
    static std::string CellText(int64_t nValue, size_t nCells, bool bZeroPadded);
    // Cell i (from the start cell) gets character i of the text, a blank or a cell beyond the text code 0.
    static void SpreadOverCells(const std::string& strText, const DigitCells& vecCells, size_t nStartCell);

    CZentrixPromoBannerPage();
    ~CZentrixPromoBannerPage() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void UpdatePromotionData();
    virtual void ShowCountDownTimer();
    virtual void UpdateTimebasedTimer();
    // "supportedGames" is required; false for a configuration that is not a map.
    virtual bool ReadConfiguration(const CKtvVariant& configuration);
    virtual bool IsPromoActive();

protected:
    bool ReadKindSettings() override;
    std::vector<const char*> ChildSuffixes() const override;
    std::shared_ptr<const CKtvVariant> BackgroundDescriptor(int nOrientation) override;
    bool IsAutoConfirmLoading() const override { return false; }
    void OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>& spRoot) override;

private:
    struct SGameTypeSpecificData {
        TKtvString<char> strBuyInLangId;
        CKtvVariant varPortraitLayoutProps;
        CKtvVariant varLandscapeLayoutProps;
    };
    struct SDigitCells {
        DigitCells vecCounter;
        DigitCells vecCountdown;
        DigitCells vecTimeBased;
    };

    libzarn::ITextField* Text(const char* pszSuffix) const;
    void SetVisible(const char* pszSuffix, bool bVisible) const;
    void SetTimer(const char* pszSuffix, long long nMs, bool bRepeat) const;
    const SDigitCells* Cells() const;
    DigitCells FindCells(libzarn::IDisplayObject* pRoot, const char* pszSuffix) const;
    // The supported game type of the record, with its layout applied once per type; empty when none fits.
    TKtvString<char> ApplyGameType(const CKtvPokerSNGQueueRecord& record);
    void ShowNonMonetary(const SZentrixLaunchPromoJackpotHitData& data);
    void ShowMonetaryGame(const SZentrixLaunchPromoJackpotHitData& data, bool bTimeBased);
    void ShowRoundsLeft(const SZentrixLaunchPromoJackpotHitData& data);
    std::shared_ptr<CKtvPokerSNGQueueRecord> QueueRecord(uint32_t nQueueId) const;
    TKtvString<char> FormatAmount(int64_t nAmount) const;
    TKtvString<char> Localized(const TKtvString<char>& strKey) const;
    void OnClick();

    bool m_bHideWhenNotActive = false;
    bool m_bHidePanelWhenNotActive = false;
    std::map<TKtvString<char>, SGameTypeSpecificData> m_mapSupportedGames;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecBackgroundTextures;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    IPromotionProviderItemZentrixPromo* m_pItem = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    TKtvString<char> m_strLastGameType;
    TKtvString<char> m_strActivePromoLangId;
    TKtvString<char> m_strIdlePromoLangId;
    int m_nTimeBasedRefreshMs = TIMEBASED_REFRESH_MS;
    std::map<const SObjectsRecord*, SDigitCells> m_mapCells;
};

} // namespace ktvpokerlib
