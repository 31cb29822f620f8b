#pragma once
// One table's copy of the user's table settings, read many times per hand without asking the settings table.
// Filled whole from the stored settings, or from a map of changed settings; a value of the wrong kind counts as
// absent. Used on the table's thread.

#include <cstdint>
#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;

// The program's default of the rabbit-hunt setting.
inline constexpr bool GLOBAL_USER_SETTINGSKEY_RABBITHUNT_FEATURE_DEFAULT_VALUE = true;

class CKtvPokerTableSettingsCache {
public:
    using Str = TKtvString<char>;

    CKtvPokerTableSettingsCache() = default;
    virtual ~CKtvPokerTableSettingsCache() = default;

    // A map: the settings it holds (true when it held at least one). Null or anything else: every stored
    // setting again (false, nothing changed, without a settings table).
    virtual bool Update(const CKtvVariant* pSettings);

    virtual bool GetTablePrioritizationEnabled() const { return m_bTablePrioritization; }
    virtual bool GetTableShowAllNotifications() const { return m_bShowAllNotifications; }
    virtual bool GetPlayInCentsEnabled() const { return m_bPlayInCents; }
    virtual bool GetAutoTopUpToInitialBuyinInCashGamesEnabled() const { return m_bAutoTopUp; }
    virtual bool GetPlayInBBEnabled() const { return m_bPlayInBB; }
    virtual bool GetCashGamesPlayInBBEnabled() const { return m_bPlayInBBCashGames; }
    virtual bool GetCashGamesPlayInBBTableToggleOffEnabled() const { return m_bPlayInBBToggleOff; }
    // "normal", "4color" or "simple".
    virtual const Str& GetCardDeckId() const { return m_strDeckId; }
    virtual bool GetCardsAnimationsEnabled() const { return m_bCardAnimations; }
    virtual bool GetChipsAnimationsEnabled() const { return m_bChipAnimations; }
    virtual bool GetShowHandStrength() const { return m_bShowHandStrength; }
    virtual bool GetShowShowdownHandStrength() const { return m_bShowdownHandStrength; }
    virtual bool GetShowWinningHands() const { return m_bHighlightWinningHand; }
    virtual bool GetShowAvatarsEnabled() const { return m_bShowAvatars; }
    virtual bool GetBlurFoldedAvatarsEnabled() const { return m_bBlurFoldedAvatars; }
    virtual bool GetTableStartAnimationEnabled() const { return m_bTableStartAnimations; }
    virtual bool GetShowLowBBWarningZentrix() const { return m_bLowBBWarning; }
    virtual bool GetColoredBetAmountLabels() const { return m_bColoredBetLabels; }
    virtual bool GetThemedMttBackgroundsEnabled() const { return m_bThemedMttBackgrounds; }
    virtual bool GetThemedCashGamesBackgroundsEnabled() const { return m_bThemedCashBackgrounds; }
    virtual bool GetTableCasinoIconsEnabled() const { return m_bCasinoIcons; }
    virtual bool GetShowAllInEquity() const { return m_bShowAllInEquity; }
    virtual bool GetSimpleCalculatorBetUIEnabled() const { return m_bSimpleCalculator; }
    virtual bool GetMttItmBubbleEnabled() const { return m_bItmBubble; }
    virtual bool GetMttItmCoinRainEnabled() const { return m_bItmCoinRain; }
    // 0 or 2 (the stored setting is a flag).
    virtual int32_t GetHeroDealHandCardsFaceDownMode() const { return m_nFaceDownMode; }
    virtual int32_t GetRabbitHuntFeatureValue() const { return m_nRabbitHuntMode; }

private:
    bool UpdateFromMap(const CKtvVariant& settings);
    bool ReloadAll();
    // Takes one setting's value; false (nothing changed) for a value of the wrong kind or a key not cached. A stored
    // "deckSimple" false is taken only from a map of changes.
    bool ApplyKey(const Str& strKey, const CKtvVariant& value, bool bReload);
    bool* BoolField(const Str& strKey);
    // The deck id from the stored "deck4Colors" (the settings table already looked up), else unchanged.
    void DeckFromStoredFourColors();
    std::shared_ptr<IKtvCommonDBUserSettingsTable> SettingsTable(bool bLookUp);

    bool m_bTablePrioritization = false;
    bool m_bShowAllNotifications = true;
    bool m_bPlayInCents = false;
    bool m_bAutoTopUp = false;
    bool m_bPlayInBB = false;
    bool m_bPlayInBBCashGames = false;
    bool m_bPlayInBBToggleOff = false;
    Str m_strDeckId{"normal"};
    bool m_bTableStartAnimations = false;
    bool m_bCardAnimations = true;
    bool m_bChipAnimations = true;
    bool m_bShowHandStrength = true;
    bool m_bShowdownHandStrength = true;
    bool m_bHighlightWinningHand = true;
    bool m_bColoredBetLabels = false;
    bool m_bShowAvatars = true;
    bool m_bBlurFoldedAvatars = true;
    bool m_bLowBBWarning = true;
    bool m_bThemedMttBackgrounds = true;
    bool m_bThemedCashBackgrounds = true;
    bool m_bCasinoIcons = true;
    bool m_bShowAllInEquity = true;
    bool m_bSimpleCalculator = true;
    bool m_bItmBubble = true;
    bool m_bItmCoinRain = true;
    int32_t m_nFaceDownMode = 2;
    int32_t m_nRabbitHuntMode = 2 * static_cast<int32_t>(GLOBAL_USER_SETTINGSKEY_RABBITHUNT_FEATURE_DEFAULT_VALUE);
    // Not owned: held weakly, looked up on first need and again after the database went.
    std::weak_ptr<IKtvCommonDBUserSettingsTable> m_wpSettingsTable;
    bool m_bSettingsTableLookedUp = false;
};

} // namespace ktvpokerlib
