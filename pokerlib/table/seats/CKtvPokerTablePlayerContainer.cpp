/*
 * Runs one table seat: it finds the seat's display objects below a root container, lays them out
 * from configuration and leaves cards, timers, indicators, pot stack and equity box to helper
 * objects. The working order is SetCommonConfig, which supplies the child paths, then Create,
 * which binds the objects and builds the helpers, then Configure, which positions and fills them.
 * Messages enter through OnMessage and are offered to the helpers in a fixed order until one takes
 * them. A helper can be absent, before Create or after its own setup failed, so the forwarding
 * methods test the pointer and otherwise do nothing or return a neutral value.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"

#include <algorithm>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

namespace ktvpokerlib {

namespace {

using Patterns = CKtvPokerTableSeatChildrenPatterns;

// Gives null for a missing root, pattern set or path, so every child has to be treated as
// optional. The landscape paths are used whatever the current orientation is.
std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IDisplayObject* pRoot, const Patterns* pPatterns,
                                               Patterns::eChild eChild)
{
    if (!pRoot || !pPatterns)
        return nullptr;
    const Patterns::Path& path = pPatterns->For(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE).m_arrPaths[eChild];
    if (path.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, path);
}

// A child of a type other than T gives null just like a missing one, so the seat simply runs
// without it.
template <class T>
std::shared_ptr<T> ChildAs(libzarn::IDisplayObject* pRoot, const Patterns* pPatterns, Patterns::eChild eChild)
{
    return std::dynamic_pointer_cast<T>(Child(pRoot, pPatterns, eChild));
}

// Writes out only when both elements are numbers, so a failed read leaves the caller's earlier
// value in place. [120, 40] gives x 120 and y 40, while [120, "a"] returns false and changes
// nothing.
bool ReadPoint(const CKtvVariant* pValue, libzarn::TPoint<int>& out)
{
    if (!pValue)
        return false;
    const CKtvVariant* pX = dbread::At(*pValue, 0);
    const CKtvVariant* pY = dbread::At(*pValue, 1);
    if (!dbread::IsNumber(pX) || !dbread::IsNumber(pY))
        return false;
    out = libzarn::TPoint<int>(dbread::Int(pX), dbread::Int(pY));
    return true;
}

} // namespace

CKtvPokerTablePlayerContainer::CKtvPokerTablePlayerContainer(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CKtvPokerTablePlayerContainer::~CKtvPokerTablePlayerContainer() = default;

// Call this before Create. The child paths come from here, and AssignObjects looks the children up
// only once, so a pattern set that arrives later does not fill in children that were not found.
void CKtvPokerTablePlayerContainer::SetCommonConfig(const CKtvVariant& config)
{
    m_varCommonConfig = config;
    m_spPatterns = Patterns::FromCommonConfig(config);
}

// Fails when the container has no stage or no id, since the helpers are bound to the first and
// named after the second. A pot stack or equity box that cannot be created does not fail the seat.
bool CKtvPokerTablePlayerContainer::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* pDefinitions)
{
    if (!spContainer || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    // Kept as a plain pointer because CreateEquityBoxControl reads it again, so the definitions
    // must outlive any later call of that method.
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    m_bVisible = spContainer->GetVisible();
    // Has to run before the helpers are built: they are bound to the root and the fadeable group
    // that it finds.
    AssignObjects(m_pStage, spContainer);
    if (!m_pObjects || !m_pObjects->m_spRoot)
        return false;
    const std::string strId(pszId);
    m_pHoleCards = std::make_unique<CKtvPokerTableSeatHoleCards>(*this, m_pTable);
    m_pHoleCards->Bind(m_pStage, m_pObjects->m_spRoot, m_pObjects->m_spFadeableGroup,
                       m_spObjects->m_vecFoldedCardImages, m_strContainerId);
    m_pTimers = std::make_unique<CKtvPokerTableSeatTimers>(m_pTable);
    m_pTimers->Bind(m_pStage, m_pObjects->m_spRoot, m_spPatterns.get());
    m_pIndicators = std::make_unique<CKtvPokerTableSeatIndicators>(*this, m_pTable);
    m_pIndicators->Bind(m_pStage, m_pObjects->m_spRoot, m_spPatterns.get(), pDefinitions);
    m_pPotStack = std::make_unique<CKtvPokerTableChipStackPlayer>(m_pTable);
    // The stack is looked up by the container id plus a suffix, so a container "Seat3" needs an
    // object "Seat3PotStack". On failure the helper is dropped, and the null pointer then switches
    // off all pot stack calls.
    if (!m_pPotStack->Create(m_pStage->GetDisplayObjectPtr(strId + "PotStack"), pDefinitions))
        m_pPotStack.reset();
    CreateEquityBoxControl();
    return true;
}

// Does nothing while an equity box exists, so it can be called again to retry after a failed
// attempt. It needs the container id and stage that Create stores.
void CKtvPokerTablePlayerContainer::CreateEquityBoxControl()
{
    if (m_pEquityBox || !m_pStage)
        return;
    m_pEquityBox = std::make_unique<CKtvPokerTablePlayerEquityBox>(m_pTable);
    if (!m_pEquityBox->Create(m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()) + "EquityBox"),
                              m_pDefinitions))
        m_pEquityBox.reset();
}

std::unique_ptr<CKtvPokerTablePlayerContainer::__SPlayerDisplayObjectsSet__>
CKtvPokerTablePlayerContainer::CreatePlayerDisplayObjectsSet()
{
    return std::make_unique<__SPlayerDisplayObjectsSet__>();
}

std::unique_ptr<CKtvPokerTablePlayerContainer::__SPlayerConfigData__>
CKtvPokerTablePlayerContainer::CreatePlayerConfigData()
{
    return std::make_unique<__SPlayerConfigData__>();
}

// Creates the record on first use and falls back to the plain type if the factory returns null, so
// the reference is always valid.
CKtvPokerTablePlayerContainer::__SPlayerConfigData__& CKtvPokerTablePlayerContainer::Config()
{
    if (!m_spConfig)
        m_spConfig = CreatePlayerConfigData();
    if (!m_spConfig)
        m_spConfig = std::make_unique<__SPlayerConfigData__>();
    return *m_spConfig;
}

const libzarn::TPoint<int>& CKtvPokerTablePlayerContainer::GetDealCoordinates() const
{
    // The method returns a reference, so an unconfigured seat needs a point that outlives the
    // call; a local one would dangle.
    static const libzarn::TPoint<int> s_ptNone;
    return m_spConfig ? m_spConfig->m_ptDeal : s_ptNone;
}

// The first call looks up the children and records their designed layout. Later calls keep that
// root and its children, even if another root is passed, and only refresh the stage and the
// current set.
void CKtvPokerTablePlayerContainer::AssignObjects(libzarn::IStage* pStage,
                                                  const std::shared_ptr<libzarn::IDisplayObject>& spRoot)
{
    if (!pStage || !spRoot)
        return;
    if (!m_spObjects)
        m_spObjects = CreatePlayerDisplayObjectsSet();
    if (!m_spObjects)
        m_spObjects = std::make_unique<__SPlayerDisplayObjectsSet__>();
    __SPlayerDisplayObjectsSet__& set = *m_spObjects;
    set.m_pStage = pStage;
    if (!set.m_spRoot) {
        libzarn::IDisplayObject* pRoot = spRoot.get();
        const Patterns* pPatterns = m_spPatterns.get();
        set.m_spRoot = spRoot;
        set.m_spFadeableGroup = Child(pRoot, pPatterns, Patterns::FADEABLE_GROUP);
        set.m_spAvatar = ChildAs<CKtvPokerAvatar>(pRoot, pPatterns, Patterns::AVATAR);
        set.m_spPlateImage = ChildAs<libzarn::CImage>(pRoot, pPatterns, Patterns::PLAYER_PLATE_IMAGE);
        set.m_spPlayerDataContainer = Child(pRoot, pPatterns, Patterns::PLAYER_DATA_CONTAINER);
        set.m_spAliasText = ChildAs<libzarn::CTextField>(pRoot, pPatterns, Patterns::ALIAS_TEXT);
        set.m_spBalanceText = ChildAs<libzarn::CTextField>(pRoot, pPatterns, Patterns::BALANCE_TEXT);
        set.m_spActionText = ChildAs<libzarn::CTextField>(pRoot, pPatterns, Patterns::ACTION_TEXT);
        set.m_spSitOutIcon = ChildAs<libzarn::CImage>(pRoot, pPatterns, Patterns::SITOUT_INDICATOR_IMAGE);
        set.m_spHandStrengthText = ChildAs<libzarn::CTextField>(pRoot, pPatterns, Patterns::HAND_STRENGTH_TEXT);
        if (set.m_spHandStrengthText) {
            // Both colours are optional entries in the text's tag; a missing one leaves the
            // present value of its member.
            const CKtvVariant& tag = set.m_spHandStrengthText->GetTag();
            if (const CKtvVariant* p = dbread::Find(tag, "normalColor"))
                m_clrNormal = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*p).m_uARGB;
            if (const CKtvVariant* p = dbread::Find(tag, "winColor"))
                m_clrWin = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*p).m_uARGB;
        }
        set.m_spStatusIndicatorsContainer = Child(pRoot, pPatterns, Patterns::STATUS_INDICATORS_CONTAINER);
        // Must come before anything moves or mirrors the children, because these values are the
        // base of every later layout pass.
        RecordDesignedLayout(set);
        AssignAddionalObjects(pStage, set, m_eOrientation);
        // Covers a seat position that was read before the root was bound. ReadSeatEntry handles
        // the opposite order, with the same test for an unplaced root.
        if (spRoot->GetPosX() == -1000 && spRoot->GetPosY() == -1000 && m_spConfig && m_spConfig->m_bSeatPosConfigured)
            spRoot->SetPos(m_spConfig->m_ptSeatPos.x, m_spConfig->m_ptSeatPos.y);
    }
    m_pObjects = &set;
    // The first binding only records the empty seat; nothing is faded yet.
    if (!m_pCurrentState)
        m_pCurrentState = &m_stateNoPlayer;
}

// Stores the layout as designed so that ConfigureDisplayObjects can compute from it each time
// instead of from positions it has already changed.
void CKtvPokerTablePlayerContainer::RecordDesignedLayout(__SPlayerDisplayObjectsSet__& set)
{
    constexpr int kHorizontalBits = libzarn::ITextField::ALIGN_LEFT | libzarn::ITextField::ALIGN_HCENTER |
                                    libzarn::ITextField::ALIGN_RIGHT;
    if (set.m_spAvatar) {
        set.m_fDesignedAvatarAlpha = set.m_spAvatar->GetAlpha();
        set.m_ptDesignedAvatarPos = set.m_spAvatar->GetPos();
    }
    if (set.m_spPlateImage) {
        set.m_bDesignedPlateFlip = set.m_spPlateImage->GetFlipTextureU();
        set.m_nDesignedPlateWidth = set.m_spPlateImage->GetWidth();
    }
    if (set.m_spStatusIndicatorsContainer)
        set.m_ptDesignedStatusPos = set.m_spStatusIndicatorsContainer->GetPos();
    // The first text found, in the order alias, balance, action, sets the alignment for all three;
    // the others are not compared with it.
    for (const auto& spText : {set.m_spAliasText, set.m_spBalanceText, set.m_spActionText})
        if (spText) {
            set.m_nDesignedTextAlign = spText->GetAlign() & kHorizontalBits;
            break;
        }
}

int CKtvPokerTablePlayerContainer::MirrorHorizontalAlign(int nAlign)
{
    if (nAlign & libzarn::ITextField::ALIGN_LEFT)
        return libzarn::ITextField::ALIGN_RIGHT;
    if (nAlign & libzarn::ITextField::ALIGN_RIGHT)
        return libzarn::ITextField::ALIGN_LEFT;
    return 0;
}

// Mirrors the seat when the avatar is not on the left, always starting from the designed values,
// so repeated calls give the same result. With a designed plate width of 200 and an avatar at x
// 30, the mirrored x is 200 - 30 = 170. A second pass gives 170 again, where mirroring the current
// position would return it to 30.
void CKtvPokerTablePlayerContainer::ConfigureDisplayObjects()
{
    if (!m_pObjects)
        return;
    constexpr int kHorizontalBits = libzarn::ITextField::ALIGN_LEFT | libzarn::ITextField::ALIGN_HCENTER |
                                    libzarn::ITextField::ALIGN_RIGHT;
    __SPlayerDisplayObjectsSet__& set = *m_pObjects;
    const bool bAvatarLeft = IsAvatarAlignedLeft();
    const int nWidth = set.m_nDesignedPlateWidth;
    if (set.m_spAvatar)
        set.m_spAvatar->SetPos(bAvatarLeft ? set.m_ptDesignedAvatarPos.x : nWidth - set.m_ptDesignedAvatarPos.x,
                               set.m_ptDesignedAvatarPos.y);
    if (set.m_spPlateImage)
        set.m_spPlateImage->SetFlipTextureU(bAvatarLeft ? set.m_bDesignedPlateFlip : !set.m_bDesignedPlateFlip);
    if (set.m_spStatusIndicatorsContainer)
        set.m_spStatusIndicatorsContainer->SetPos(
            bAvatarLeft ? set.m_ptDesignedStatusPos.x : nWidth - set.m_ptDesignedStatusPos.x,
            set.m_ptDesignedStatusPos.y);
    const int nAlign = bAvatarLeft ? set.m_nDesignedTextAlign : MirrorHorizontalAlign(set.m_nDesignedTextAlign);
    // Only the horizontal bits are replaced; the other alignment bits of each text stay as they
    // were.
    for (const auto& spText : {set.m_spAliasText, set.m_spBalanceText, set.m_spActionText})
        if (spText)
            spText->SetAlign((spText->GetAlign() & ~kHorizontalBits) | nAlign);
    if (m_pIndicators) {
        m_pIndicators->SetEmotionMirrored(!bAvatarLeft);
        m_pIndicators->RefreshHUDStatsPending();
        m_pIndicators->SetupObjectsByHUDUIMode();
        m_pIndicators->UpdateBBTableTogglePossibility();
    }
    if (m_spConfig)
        ConfigureAdditionalDisplayObjects(set, *m_spConfig);
}

// Applies a layout for the given number of seats and can be called again when that number or the
// configuration changes. A count of zero or less is refused before anything is changed. The
// table's hand card count has to be taken first, as it selects the sub-entries read below.
bool CKtvPokerTablePlayerContainer::Configure(int32_t nSeatsCount, const CKtvVariant& seatConfig)
{
    if (nSeatsCount <= 0)
        return false;
    m_nSeatsCount = nSeatsCount;
    // Without a table state, or with a count of 0, the seat keeps the count it already has.
    if (m_pTable)
        if (CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState(); pState && pState->GetHandCardsCount() > 0)
            m_nHandCardsCount = pState->GetHandCardsCount();
    __SPlayerConfigData__& config = Config();
    ReadSeatEntry(seatConfig, nSeatsCount);
    const CKtvVariant* pAlign = dbread::Find(seatConfig, "avatar_align");
    // Only the string "right" puts the avatar on the right; a missing entry, another type or
    // another word means left.
    config.m_bAvatarLeft = !(pAlign && pAlign->GetType() == CKtvVariant::Type::STRING && pAlign->AsString() == "right");
    // The common configuration may be a vector, in which case the element at index 1 is used, or
    // the settings themselves. An empty variant stands in when there is no such element, so the
    // lookups below find nothing.
    const CKtvVariant* pCommon = dbread::IsVector(&m_varCommonConfig) ? dbread::At(m_varCommonConfig, 1)
                                                                        : &m_varCommonConfig;
    const CKtvVariant common = pCommon ? *pCommon : CKtvVariant();
    // A missing or non-numeric width becomes 0, which UpdateAvatarVisibility takes as no width
    // given. The clamp keeps the cast to 32 bits in range: 250000 becomes 100000 and -5 becomes 0.
    auto width = [&](const char* pszKey) {
        const CKtvVariant* pWidth = dbread::Find(common, pszKey);
        return dbread::IsNumber(pWidth) ? std::clamp<int64_t>(dbread::Int64(pWidth), 0, 100000) : 0;
    };
    config.m_nPlateWidthAvatar = static_cast<int32_t>(width("playerPlateWidthAvatar"));
    config.m_nPlateWidthNoAvatar = static_cast<int32_t>(width("playerPlateWidthNoAvatar"));
    ConfigureAdditionalData(seatConfig, common, config);
    if (m_pIndicators)
        m_pIndicators->Configure(seatConfig, common);
    ConfigureDisplayObjects();
    if (m_pTimers)
        m_pTimers->Configure(common);
    if (m_pHoleCards) {
        // The cards are created after their configuration and card count are set, and the deck is
        // refreshed last so that it reaches the new cards.
        m_pHoleCards->Configure(seatConfig, common, m_nHandCardsCount);
        m_pHoleCards->CreateCards(m_bLocalPlayer);
        m_pHoleCards->RefreshCardDeck();
    }
    if (m_pPotStack) {
        m_pPotStack->Configure({seatConfig, seatConfig}, {common, common}, nSeatsCount);
        m_pPotStack->Show(m_bVisible);
    }
    // Both layouts of the box, index 0 and 1, get the same entry, along with the sub-entry for the
    // current hand card count, for example "4" for four cards.
    if (m_pEquityBox)
        for (unsigned long uIndex = 0; uIndex < 2; ++uIndex)
            m_pEquityBox->Configure(uIndex, &seatConfig,
                                    dbread::Find(seatConfig, std::to_string(m_nHandCardsCount).c_str()));
    // Runs after ConfigureDisplayObjects so that an entry for this seat count wins over the
    // positions set there.
    ApplySeatCountOverrides(nSeatsCount);
    RefreshActionText();
    m_bConfigured = true;
    return true;
}

// Reads the seat's points and deck. The seat and dealer button positions and the deck keep their
// earlier values when the entry lacks them, while the deal point starts again from its default on
// each call.
void CKtvPokerTablePlayerContainer::ReadSeatEntry(const CKtvVariant& seatConfig, int32_t)
{
    const CKtvVariant* pSub = dbread::Find(seatConfig, std::to_string(m_nHandCardsCount).c_str());
    // A key directly in the seat entry wins over the same key in the sub-entry for the hand card
    // count. With two cards, "pos" is looked for first in the entry itself and then under "2".
    auto keyOrSub = [&](const char* pszKey) {
        const CKtvVariant* p = dbread::Find(seatConfig, pszKey);
        return p ? p : (pSub ? dbread::Find(*pSub, pszKey) : nullptr);
    };
    __SPlayerConfigData__& config = Config();
    config.m_ptDeal = libzarn::TPoint<int>();
    // The older fallback key "dealPos" is read from the seat entry only, never from the sub-entry.
    if (!ReadPoint(keyOrSub("deal_from_pos"), config.m_ptDeal))
        ReadPoint(dbread::Find(seatConfig, "dealPos"), config.m_ptDeal);
    ReadPoint(keyOrSub("dealer_button_pos"), config.m_ptDealerButton);
    if (const CKtvVariant* pDeck = dbread::Find(seatConfig, "cardsDeck"))
        m_varCardsDeck = *pDeck;
    if (ReadPoint(keyOrSub("pos"), config.m_ptSeatPos)) {
        config.m_bSeatPosConfigured = true;
        // Only a root placed at the designed (-1000, -1000) takes the configured seat position.
        if (m_pObjects && m_pObjects->m_spRoot && m_pObjects->m_spRoot->GetPosX() == -1000 &&
            m_pObjects->m_spRoot->GetPosY() == -1000)
            m_pObjects->m_spRoot->SetPos(config.m_ptSeatPos.x, config.m_ptSeatPos.y);
    }
}

// Lets a child carry its own properties per seat count in its tag: at a table of 6 the key is
// "6pl". Only direct children of the root are looked at, and an entry that is not a map is
// ignored.
void CKtvPokerTablePlayerContainer::ApplySeatCountOverrides(int32_t nSeatsCount)
{
    if (!m_pObjects || !m_pObjects->m_spRoot)
        return;
    const std::string strKey = std::to_string(nSeatsCount) + "pl";
    libzarn::IDisplayObject* pRoot = m_pObjects->m_spRoot.get();
    for (int i = 0; i < pRoot->GetChildrenCount(); ++i)
        if (std::shared_ptr<libzarn::IDisplayObject> spChild = pRoot->GetChildAt(i))
            if (const CKtvVariant* pEntry = dbread::Find(spChild->GetTag(), strKey.c_str()); dbread::IsMap(pEntry))
                spChild->SetPropertiesAsVariant(*pEntry);
}

// A call that repeats the current visibility does nothing. Hiding also clears the seat: it sets
// the no-player state, hides the equity box, HUD and emotion, and stops the timers, so a later
// show does not bring back the last player's display.
bool CKtvPokerTablePlayerContainer::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    if (!bShow) {
        // Runs while m_bVisible still holds true, since the flag is changed only after this
        // clean-up.
        SetPlayerState(POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
        if (m_pEquityBox)
            m_pEquityBox->Show(false);
        ShowHUDElements(false);
        if (m_pIndicators) {
            m_pIndicators->HideEmotion();
            m_pIndicators->ForgetHUDModeProps();
        }
        if (m_pTimers) {
            m_pTimers->StopTurn();
            m_pTimers->HideTimeBank();
        }
    }
    m_bVisible = bShow;
    if (m_pPotStack)
        m_pPotStack->Show(bShow);
    return !bShow;
}

// Returns 0 once a part has taken the message and -1 otherwise. The order matters: a message taken
// by the indicators, hole cards or timers never reaches the seat's own handling below. Until the
// stage and objects are bound, every message gets -1.
int CKtvPokerTablePlayerContainer::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    if (!m_pStage || !m_pObjects)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_SEAT_INTERNAL_TWEEN_DONE && pTarget && pTarget == m_pObjects->m_spRoot.get()) {
        const CKtvVariant* pSerial = dbread::Find(value, "serial");
        const CKtvVariant* pProperties = dbread::Find(value, "properties");
        // Only the latest fade may complete. If a message with serial 3 arrives when
        // m_uRootFadeSerial is already 4, it is swallowed with 0 and has no effect, so an outdated
        // fade cannot finish the newer one.
        if (dbread::IsNumber(pSerial) && dbread::UInt64(pSerial) == m_uRootFadeSerial && pProperties)
            OnDisplayGroupTweenCompleted(*pProperties);
        return 0;
    }
    // The HUD row and the emotion view see the messages before the rest of the seat.
    if (m_pIndicators && m_pIndicators->OnMessage(pTarget, nId, value))
        return 0;
    if (m_pHoleCards && m_pHoleCards->OnMessage(pTarget, nId, value))
        return 0;
    if (m_pTimers && m_pTimers->OnMessage(pTarget, nId, value))
        return 0;
    // Answers -1 even though the seat has used the message, unlike the helpers above.
    if (pTarget && IsHeroSeat() && OnPendingBuyInMessage(nId, value))
        return -1;
    if (nId == ZRM_KTVPOKERLIB_TABLE_ID_SET && pTarget && m_pEquityBox)
        m_pEquityBox->Show(false);
    if (nId == ZRM_KTVPOKERLIB_TABLE_GAME_READY && m_pObjects->m_spRoot) {
        // The whole refresh is one step under the stage lock. A return added before Unlock would
        // leave the stage locked.
        m_pStage->Lock();
        if (m_pObjects->m_spRoot->GetVisible())
            RefreshBalanceText();
        RefreshAvatarLook();
        if (m_pPotStack)
            m_pPotStack->SetAction(m_eLastAction);
        // The conditions are checked afresh here, so a box that no longer qualifies is hidden
        // rather than left with its last label.
        if (m_pEquityBox && m_pEquityBox->CheckShowConditions()) {
            m_pEquityBox->Show(true);
            m_pEquityBox->UpdateLabel();
        } else if (m_pEquityBox) {
            m_pEquityBox->Show(false);
        }
        m_pStage->Unlock();
    }
    // This helper signals a taken message with 0, where the three above return true.
    if (m_pEquityBox && m_pEquityBox->OnMessage(pTarget, nId, value) == 0)
        return 0;
    return -1;
}

// Remembers an amount from the buy-in popup until the table confirms it or reports a cash event,
// redrawing the balance at each change. A payload of 5000 sets m_llPendingBuyIn to 5000 and the
// confirmation sets it to 0; a payload that is not a number counts as 0. Other messages return
// false and leave the balance alone.
bool CKtvPokerTablePlayerContainer::OnPendingBuyInMessage(int nId, const CKtvVariant& value)
{
    if (nId == CKtvPokerCashGameBuyInPopup::ZRM_KTVPOKERLIB_CASH_BUYIN_PROCEED)
        m_llPendingBuyIn = dbread::IsNumber(&value) ? dbread::Int64(&value) : 0;
    else if (nId == ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN_OK || nId == ZRM_KTVPOKERLIB_CASH_TABLE_EVENT)
        m_llPendingBuyIn = 0;
    else
        return false;
    RefreshBalanceText();
    return true;
}

// Sets the avatar's look at once from the stored blur and alpha values. It reads m_pObjects
// without a test, so call it only after the objects are bound.
void CKtvPokerTablePlayerContainer::RefreshAvatarLook()
{
    const std::shared_ptr<CKtvPokerAvatar>& spAvatar = m_pObjects->m_spAvatar;
    UpdateAvatarVisibility();
    if (!spAvatar)
        return;
    const CKtvPokerTableSettingsCache* pSettings = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
    const bool bBlur = pSettings && pSettings->GetBlurFoldedAvatarsEnabled();
    // Emptying the handle ends a running avatar fade: the juggler holds it only weakly.
    m_spAvatarTween.reset();
    // A folded look is either blur or transparency, not both: with blur enabled the avatar gets
    // its designed alpha back, and without it the blur is 0 and the stored alpha applies.
    spAvatar->SetBlurEnabled(bBlur);
    spAvatar->SetBlurValue(bBlur ? m_fAvatarBlur : 0.0f);
    spAvatar->SetAlpha(bBlur ? m_pObjects->m_fDesignedAvatarAlpha : m_fAvatarAlpha);
}

void CKtvPokerTablePlayerContainer::UpdateAvatarIdByPlayerStateValue(int32_t nAvatarId)
{
    if (m_pObjects && m_pObjects->m_spAvatar)
        m_pObjects->m_spAvatar->SetAvatarId(nAvatarId);
}

// Shows or hides the avatar as the table says, then fits the plate width to the choice. Without a
// table the avatar is left alone and the width for a visible avatar is used.
void CKtvPokerTablePlayerContainer::UpdateAvatarVisibility()
{
    if (!m_pObjects)
        return;
    const bool bVisible = !m_pTable || m_pTable->IsAvatarVisible();
    if (m_pObjects->m_spAvatar && m_pTable)
        m_pObjects->m_spAvatar->SetVisible(bVisible);
    // Only the local player's plate changes width, and not before Configure has finished reading
    // the widths.
    if (!m_bLocalPlayer || !m_bConfigured)
        return;
    const int32_t nWidth = !m_spConfig ? 0 : bVisible ? m_spConfig->m_nPlateWidthAvatar : m_spConfig->m_nPlateWidthNoAvatar;
    // A width of 0 means none was configured, so the plate keeps the one it has.
    if (nWidth < 1)
        return;
    if (m_pObjects->m_spPlateImage)
        m_pObjects->m_spPlateImage->SetWidth(nWidth);
    // The low-balance image gets the same width as the plate so that the two stay matched.
    if (m_pIndicators && m_pIndicators->GetLowBBImage())
        m_pIndicators->GetLowBBImage()->SetWidth(nWidth);
}

// Gives the seat a glide of its own to start with. Call it before ShareDealerButtonGlide, since
// attaching again replaces a shared glide with a new one.
void CKtvPokerTablePlayerContainer::AttachDealerButton(const std::shared_ptr<libzarn::IDisplayObject>& spButton)
{
    m_spDealerButton = spButton;
    m_strDealerButtonId = spButton && spButton->GetID() ? spButton->GetID() : "";
    m_spDealerButtonGlide = std::make_shared<CKtvDealerButtonGlide>(spButton, DEALER_BUTTON_MOVE_MS);
}

// Takes the glide only if it drives this seat's button. Sharing matters because a glide stops only
// its own tween: with one per seat, two tweens could pull the same button to different points.
void CKtvPokerTablePlayerContainer::ShareDealerButtonGlide(const std::shared_ptr<CKtvDealerButtonGlide>& spGlide)
{
    if (spGlide && spGlide->Button() == m_spDealerButton)
        m_spDealerButtonGlide = spGlide;
}

// Acts only for the dealer and never hides the button for the others, because the button is shared
// and the dealer's seat moves it.
void CKtvPokerTablePlayerContainer::MoveDealerButton(const CKtvPokerTableDataPlayerState& player)
{
    if (!m_spDealerButton || !m_spDealerButtonGlide || !player.IsDealer())
        return;
    m_spDealerButton->SetVisible(true);
    const libzarn::TPoint<int> ptButton = m_spConfig ? m_spConfig->m_ptDealerButton : libzarn::TPoint<int>();
    // While data is being restored the button is put in place at once. The glide needs a juggler
    // and does nothing without one, whereas the jump sets the position either way.
    if (m_bDataRestoring)
        m_spDealerButtonGlide->JumpTo(ptButton, Juggler());
    else
        m_spDealerButtonGlide->GlideTo(ptButton, Juggler(), m_pStage);
}

void CKtvPokerTablePlayerContainer::OnStageScaleChange(float fScale)
{
    if (m_pPotStack)
        m_pPotStack->OnStageScaleChange(fScale);
    if (m_pEquityBox)
        m_pEquityBox->OnStageScaleChange(fScale);
}

void CKtvPokerTablePlayerContainer::UseEquityStreetFromTableState()
{
    if (m_pEquityBox)
        m_pEquityBox->UpdateStreetFromTableState();
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTablePlayerContainer::GetDisplayGroup() const
{
    return m_pObjects ? m_pObjects->m_spRoot : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTablePlayerContainer::GetFadeableGroupObj() const
{
    return m_pObjects ? m_pObjects->m_spFadeableGroup : nullptr;
}

std::shared_ptr<libzarn::CImage> CKtvPokerTablePlayerContainer::GetPlateImageObj() const
{
    return m_pObjects ? m_pObjects->m_spPlateImage : nullptr;
}

std::shared_ptr<CKtvPokerAvatar> CKtvPokerTablePlayerContainer::GetAvatarDisplayObj() const
{
    return m_pObjects ? m_pObjects->m_spAvatar : nullptr;
}

// Null before the stage is bound or when it has no window, so callers have to cope with having no
// juggler.
libzarn::IJuggler* CKtvPokerTablePlayerContainer::Juggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// The message is dropped silently if the seat has no stage yet.
void CKtvPokerTablePlayerContainer::PostToStage(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

void CKtvPokerTablePlayerContainer::StartNewHand()
{
    ++m_nHandsStarted;
    if (m_pHoleCards)
        m_pHoleCards->StartNewHand();
    if (m_pEquityBox)
        m_pEquityBox->Show(false);
    // Cleared here and set by CollectWinnings, so the flag tells whether winnings were collected
    // since the last hand began.
    m_bWinningsCollected = false;
}

// The amount is not used: the pot stack takes the winnings from the pots itself.
void CKtvPokerTablePlayerContainer::CollectWinnings(int64_t)
{
    if (m_pPotStack)
        m_pPotStack->GetWinningsFromPots();
    if (m_pEquityBox)
        m_pEquityBox->Show(false);
    m_bWinningsCollected = true;
}

void CKtvPokerTablePlayerContainer::RefreshMonetaryValues()
{
    RefreshBalanceText();
    if (m_pPotStack)
        m_pPotStack->RefreshLabelText();
}

} // namespace ktvpokerlib

namespace ktvpokerlib {

// False also when the hole cards have not been created, so it does not prove that the card is face
// up.
bool CKtvPokerTablePlayerContainer::IsPlayerHandCardDealtFaceDown() const
{
    return m_pHoleCards && m_pHoleCards->IsPlayerHandCardDealtFaceDown();
}

bool CKtvPokerTablePlayerContainer::IsPreFlopCardsDealt() const
{
    return m_pHoleCards && m_pHoleCards->IsPreFlopCardsDealt();
}

void CKtvPokerTablePlayerContainer::HighlightWinningCards(const TKtvString<char>& strText)
{
    if (m_pHoleCards)
        m_pHoleCards->HighlightWinningCards(strText);
}

void CKtvPokerTablePlayerContainer::ShowFoldedCardCurrentFaces(const std::vector<TKtvString<char>>& vecFaces)
{
    if (m_pHoleCards)
        m_pHoleCards->ShowFoldedCardCurrentFaces(vecFaces);
}

// When this returns false for lack of hole cards, rect has not been touched and must not be used.
bool CKtvPokerTablePlayerContainer::GetPlayerHandCardsBounds(libzarn::TRect<int>& rect) const
{
    return m_pHoleCards && m_pHoleCards->GetPlayerHandCardsBounds(rect);
}

void CKtvPokerTablePlayerContainer::RefreshCardDeck()
{
    if (m_pHoleCards)
        m_pHoleCards->RefreshCardDeck();
}

// The state is stored even when there are no timers to notify.
void CKtvPokerTablePlayerContainer::OnMasterConnectionStateChangeNotify(uint8_t uState)
{
    m_uConnectionState = uState;
    if (m_pTimers)
        m_pTimers->OnMasterConnectionStateChangeNotify(uState);
}

void CKtvPokerTablePlayerContainer::RevealFaceDownHoleCard(const CKtvVariant&)
{
    if (m_pHoleCards)
        m_pHoleCards->RevealFaceDownHoleCard();
}

} // namespace ktvpokerlib

namespace ktvpokerlib {

// The HUD row is made only if the indicators exist, that is after Create; an earlier call just
// stores the index.
void CKtvPokerTablePlayerContainer::SetLocalIndex(int32_t nIndex)
{
    m_nLocalIndex = nIndex;
    if (m_pIndicators)
        m_pIndicators->CreateHUDRow(nIndex);
}

void CKtvPokerTablePlayerContainer::ShowLowBBWarning(bool bShow)
{
    m_bLowBBWarning = bShow;
    if (m_pIndicators)
        m_pIndicators->ShowLowBBWarning(bShow);
}

bool CKtvPokerTablePlayerContainer::ShowEmotion(const CKtvVariant& emote)
{
    // Counts each request, including one that the indicators refuse or that comes before they
    // exist.
    ++m_nEmotionsShown;
    return m_pIndicators && m_pIndicators->ShowEmotion(emote);
}

void CKtvPokerTablePlayerContainer::ShowHUDElements(bool bShow)
{
    if (m_pIndicators)
        m_pIndicators->ShowHUDRow(bShow);
}

void CKtvPokerTablePlayerContainer::SetRebuyAddonIndicatorVisiblity()
{
    if (m_pIndicators)
        m_pIndicators->SetRebuyAddonIndicatorVisiblity();
}

void CKtvPokerTablePlayerContainer::UpdateBBTableTogglePossibility()
{
    if (m_pIndicators)
        m_pIndicators->UpdateBBTableTogglePossibility();
}

// Accepts either a plain value or a vector of text and flag: ["12", true] passes "12" with the
// flag set, while "12" alone passes it with the flag false. The raw value is kept even when there
// are no indicators to show it.
void CKtvPokerTablePlayerContainer::SetBounty(const CKtvVariant& bounty)
{
    m_varBounty = bounty;
    const CKtvVariant* pText = dbread::IsVector(&bounty) ? dbread::At(bounty, 0) : &bounty;
    const CKtvVariant* pAlternative = dbread::IsVector(&bounty) ? dbread::At(bounty, 1) : nullptr;
    if (m_pIndicators)
        m_pIndicators->SetBounty(dbread::String(pText), pAlternative && dbread::Bool(pAlternative));
}

// Without indicators the offset is (0, 0), so a caller that adds it leaves its position unchanged.
libzarn::TPoint<int> CKtvPokerTablePlayerContainer::CalculateBountyBadgeOffset() const
{
    return m_pIndicators ? m_pIndicators->CalculateBountyBadgeOffset() : libzarn::TPoint<int>(0, 0);
}

void CKtvPokerTablePlayerContainer::SetDailySpecialsPromoLeaderIndicatorTexture(const TKtvString<char>& strName)
{
    if (m_pIndicators)
        m_pIndicators->SetDailySpecialsPromoLeaderIndicatorTexture(strName);
}

void CKtvPokerTablePlayerContainer::ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(const TKtvString<char>& strAlias)
{
    if (m_pIndicators)
        m_pIndicators->ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(strAlias);
}

void CKtvPokerTablePlayerContainer::SetupObjectsByHUDUIMode()
{
    if (m_pIndicators)
        m_pIndicators->SetupObjectsByHUDUIMode();
}

} // namespace ktvpokerlib
