/*
 * Keeps the cached table settings current, either from a map of changes or by reading every
 * setting again from the settings table. Both ways walk a fixed list of keys and hand each value
 * found to one routine, which checks its kind and writes the matching field. The order of those
 * lists matters because two keys write the same deck id, so the later one can overrule the
 * earlier. The settings table is held weakly and looked up again when the held one has expired.
 */
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// These four keys have names because ApplyKey gives each its own branch; the others are plain
// flags found through BoolField.
constexpr const char* KEY_DECK_FOUR_COLORS = "deck4Colors";
constexpr const char* KEY_DECK_SIMPLE = "deckSimple";
constexpr const char* KEY_FACE_DOWN = "heroDealHandCardsFaceDownOnAceEnabled";
constexpr const char* KEY_RABBIT_HUNT = "rabbitHuntFeature";

// The order a map of changes is applied in.
constexpr const char* MAP_ORDER[] = {
    "tablePrioritization", "tableShowAllNotifications", "playInBB", "playInBBCashGames",
    "playInBBCashGamesTableToggleOff", "playInCents", "autoTopUpToInitialBuyinInCashGames", KEY_DECK_FOUR_COLORS,
    KEY_DECK_SIMPLE, "cardMovementAnimations", "chipMovementAnimations", "showHandStrength", "showdownHandStrength",
    "highlightWinningHand", "displayAvatars", "blurFoldedAvatars", "tableStartAnimations", "showLowBBWarningZentrix",
    "coloredBetAmountsLabels", "enableThemedMttBackgrounds", "enableThemedCashGamesBackgrounds",
    "enableTableCasinoIcons", "showAllInEquity", "enableSimpleCalculatorBetUI", "mttITMBubbleAnimations",
    "mttITMCoinRainAnimation", KEY_FACE_DOWN, KEY_RABBIT_HUNT,
};

// The order of the fields, which a full reload follows.
constexpr const char* RELOAD_ORDER[] = {
    "tablePrioritization", "tableShowAllNotifications", "playInCents", "autoTopUpToInitialBuyinInCashGames",
    "playInBB", "playInBBCashGames", "playInBBCashGamesTableToggleOff", KEY_DECK_FOUR_COLORS, KEY_DECK_SIMPLE,
    "tableStartAnimations", "cardMovementAnimations", "chipMovementAnimations", "showHandStrength",
    "showdownHandStrength", "highlightWinningHand", "coloredBetAmountsLabels", "displayAvatars", "blurFoldedAvatars",
    "showLowBBWarningZentrix", "enableThemedMttBackgrounds", "enableThemedCashGamesBackgrounds",
    "enableTableCasinoIcons", "showAllInEquity", "enableSimpleCalculatorBetUI", "mttITMBubbleAnimations",
    "mttITMCoinRainAnimation", KEY_FACE_DOWN, KEY_RABBIT_HUNT,
};

// Strict on purpose: a number such as 1 does not pass for true.
bool IsBool(const CKtvVariant& value) { return value.GetType() == CKtvVariant::Type::BOOL; }

} // namespace

bool CKtvPokerTableSettingsCache::Update(const CKtvVariant* pSettings)
{
    // Even an empty map counts as a map: it changes nothing and gives false, without falling back
    // to a reload.
    if (pSettings && pSettings->GetType() == CKtvVariant::Type::MAP)
        return UpdateFromMap(*pSettings);
    return ReloadAll();
}

bool CKtvPokerTableSettingsCache::UpdateFromMap(const CKtvVariant& settings)
{
    bool bAny = false;
    // The list drives the walk, not the map, so keys it lacks are ignored and the result does not
    // depend on the map's own order. With both deck keys true, the id becomes "4color" first and
    // then "simple".
    for (const char* pszKey : MAP_ORDER) {
        const CKtvVariant* pValue = dbread::Find(settings, pszKey);
        if (pValue && ApplyKey(pszKey, *pValue, false))
            bAny = true;
    }
    return bAny;
}

bool CKtvPokerTableSettingsCache::ReloadAll()
{
    const std::shared_ptr<IKtvCommonDBUserSettingsTable> spTable = SettingsTable(true);
    if (!spTable)
        return false;
    // Copies, taken under the settings table's lock: a stored value may be replaced meanwhile on another thread.
    for (const char* pszKey : RELOAD_ORDER) {
        CKtvVariant value;
        // The answer is ignored: a setting that is absent or of the wrong kind leaves its field at
        // the value it had, and the reload still counts as done.
        if (spTable->GetValue(pszKey, value))
            ApplyKey(pszKey, value, true);
    }
    return true;
}

// Finds the flag behind a key by a linear search; null means the key is no plain flag. The pointer
// leads into this object, so it must not outlive it.
bool* CKtvPokerTableSettingsCache::BoolField(const Str& strKey)
{
    struct SField {
        const char* pszKey;
        bool CKtvPokerTableSettingsCache::*pField;
    };
    // Pointers to members hold no object, so one constant table serves every instance; they are
    // bound to this one only on return.
    static constexpr SField s_aFields[] = {
        {"tablePrioritization", &CKtvPokerTableSettingsCache::m_bTablePrioritization},
        {"tableShowAllNotifications", &CKtvPokerTableSettingsCache::m_bShowAllNotifications},
        {"playInCents", &CKtvPokerTableSettingsCache::m_bPlayInCents},
        {"autoTopUpToInitialBuyinInCashGames", &CKtvPokerTableSettingsCache::m_bAutoTopUp},
        {"playInBB", &CKtvPokerTableSettingsCache::m_bPlayInBB},
        {"playInBBCashGames", &CKtvPokerTableSettingsCache::m_bPlayInBBCashGames},
        {"playInBBCashGamesTableToggleOff", &CKtvPokerTableSettingsCache::m_bPlayInBBToggleOff},
        {"tableStartAnimations", &CKtvPokerTableSettingsCache::m_bTableStartAnimations},
        {"cardMovementAnimations", &CKtvPokerTableSettingsCache::m_bCardAnimations},
        {"chipMovementAnimations", &CKtvPokerTableSettingsCache::m_bChipAnimations},
        {"showHandStrength", &CKtvPokerTableSettingsCache::m_bShowHandStrength},
        {"showdownHandStrength", &CKtvPokerTableSettingsCache::m_bShowdownHandStrength},
        {"highlightWinningHand", &CKtvPokerTableSettingsCache::m_bHighlightWinningHand},
        {"coloredBetAmountsLabels", &CKtvPokerTableSettingsCache::m_bColoredBetLabels},
        {"displayAvatars", &CKtvPokerTableSettingsCache::m_bShowAvatars},
        {"blurFoldedAvatars", &CKtvPokerTableSettingsCache::m_bBlurFoldedAvatars},
        {"showLowBBWarningZentrix", &CKtvPokerTableSettingsCache::m_bLowBBWarning},
        {"enableThemedMttBackgrounds", &CKtvPokerTableSettingsCache::m_bThemedMttBackgrounds},
        {"enableThemedCashGamesBackgrounds", &CKtvPokerTableSettingsCache::m_bThemedCashBackgrounds},
        {"enableTableCasinoIcons", &CKtvPokerTableSettingsCache::m_bCasinoIcons},
        {"showAllInEquity", &CKtvPokerTableSettingsCache::m_bShowAllInEquity},
        {"enableSimpleCalculatorBetUI", &CKtvPokerTableSettingsCache::m_bSimpleCalculator},
        {"mttITMBubbleAnimations", &CKtvPokerTableSettingsCache::m_bItmBubble},
        {"mttITMCoinRainAnimation", &CKtvPokerTableSettingsCache::m_bItmCoinRain},
    };
    for (const SField& field : s_aFields)
        if (strKey == field.pszKey)
            return &(this->*field.pField);
    return nullptr;
}

bool CKtvPokerTableSettingsCache::ApplyKey(const Str& strKey, const CKtvVariant& value, bool bReload)
{
    // Must come before the IsBool test, which would turn this numeric setting away.
    if (strKey == KEY_RABBIT_HUNT) {
        if (!dbread::IsNumber(&value))
            return false;
        m_nRabbitHuntMode = value.AsInt();
        return true;
    }
    if (!IsBool(value))
        return false;
    const bool bValue = value.AsBool();
    if (strKey == KEY_DECK_FOUR_COLORS) {
        // False gives "normal" even over "simple". In a reload with "deck4Colors" false and
        // "deckSimple" true, the later key then makes it "simple" again.
        m_strDeckId = bValue ? "4color" : "normal";
    } else if (strKey == KEY_DECK_SIMPLE) {
        // False says only that the deck is not the simple one, so the four-colour flag has to
        // decide. A reload has applied that flag just before, and its result stands; a map may not
        // hold it, so the stored flag is read.
        if (bValue)
            m_strDeckId = "simple";
        else if (!bReload)
            DeckFromStoredFourColors();
    } else if (strKey == KEY_FACE_DOWN) {
        m_nFaceDownMode = bValue ? 2 : 0;
    } else if (bool* pField = BoolField(strKey)) {
        *pField = bValue;
    } else {
        // A key added to the order lists but not to BoolField's table ends here and is skipped
        // silently.
        return false;
    }
    return true;
}

void CKtvPokerTableSettingsCache::DeckFromStoredFourColors()
{
    // Passing false means this call does not make the first lookup; without a table the deck id
    // stays as it was, even "simple".
    const std::shared_ptr<IKtvCommonDBUserSettingsTable> spTable = SettingsTable(false);
    if (!spTable)
        return;
    CKtvVariant value;
    // A flag that is missing, not a bool or false gives "normal".
    const bool bFourColors = spTable->GetValue(KEY_DECK_FOUR_COLORS, value) && IsBool(value) && value.AsBool();
    m_strDeckId = bFourColors ? "4color" : "normal";
}

// The shared pointer handed back keeps the table alive while the caller uses it, which the weak
// member alone would not.
std::shared_ptr<IKtvCommonDBUserSettingsTable> CKtvPokerTableSettingsCache::SettingsTable(bool bLookUp)
{
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spTable = m_wpSettingsTable.lock();
    // A live table is returned at once. With none, a caller passing false goes on only if some
    // earlier lookup succeeded, which means the table has since expired.
    if (spTable || (!bLookUp && !m_bSettingsTableLookedUp))
        return spTable;
    spTable = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    // A failed lookup records nothing, so the next reload tries again. Once set, the flag is not
    // cleared here, which lets later calls replace an expired table.
    if (spTable) {
        m_wpSettingsTable = spTable;
        m_bSettingsTableLookedUp = true;
    }
    return spTable;
}

} // namespace ktvpokerlib
