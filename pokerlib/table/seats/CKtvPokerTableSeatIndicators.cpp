/*
 * Keeps one seat's marks, badge, emotes and HUD layout in step with the table. Bind comes first:
 * it looks up the objects and leaves a null pointer for each one not found, which the later
 * methods test before use. OnMessage is the way in for events: it offers them to the HUD row and
 * the emotion view, then handles touches, then table messages. Results leave as posted messages or
 * as calls back into the seat container. The HUD-mode properties and the pending flag for HUD
 * statistics are shared state that steers both the touch-area layout and the bounty offset.
 */
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/app/IDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerHUDElements.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatChildrenPatterns.h"
#include "pokerlib/table/seats/IKtvPokerTableSeatBountyBadge.h"
#include "pokerlib/table/seats/IKtvPokerTableSeatEmotionView.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"

namespace ktvpokerlib {

namespace {

using Patterns = CKtvPokerTableSeatChildrenPatterns;

// The HUD-mode keys in the order of the designed rectangles.
constexpr const char* kHUDModeKeys[6] = {"imagePlayerPlate", "textAction", "textAlias",
                                         "textBalance",      "textHandStrength", "playerTurnTimer"};

// Returns null for a missing parent, missing patterns or an empty path, so a result can be passed
// straight in as the parent of another lookup. The paths used are the landscape ones.
std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IDisplayObject* pFrom, const Patterns* pPatterns,
                                              Patterns::eChild eChild)
{
    if (!pFrom || !pPatterns)
        return nullptr;
    const Patterns::Path& path = pPatterns->For(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE).m_arrPaths[eChild];
    return path.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pFrom, path);
}

// The result is a raw pointer into the object, so it may be used only while the caller keeps that
// object alive.
libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// A list of exactly two numbers.
bool ReadPair(const CKtvVariant* pList, libzarn::TPoint<int>& out)
{
    // Every check comes before the write, so on failure the caller's point keeps its value; the
    // bounty offset relies on this for its (0, 0) default.
    if (!dbread::IsVector(pList) || pList->GetSize() != 2)
        return false;
    const CKtvVariant* pX = dbread::At(*pList, 0);
    const CKtvVariant* pY = dbread::At(*pList, 1);
    if (!dbread::IsNumber(pX) || !dbread::IsNumber(pY))
        return false;
    out = libzarn::TPoint<int>(dbread::Int(pX), dbread::Int(pY));
    return true;
}

// Sets the alpha byte to full and keeps the colour: 0x00FF6B00 becomes 0xFFFF6B00.
uint32_t Opaque(uint32_t uColor) { return uColor | 0xFF000000u; }

} // namespace

// The HUD service is optional. Without it the pointer stays null, no HUD row or HUD-mode layout is
// made, and an avatar touch counts as a plain seat touch.
CKtvPokerTableSeatIndicators::CKtvPokerTableSeatIndicators(CKtvPokerTablePlayerContainer& seat, IKtvPokerTable* pTable)
    : m_seat(seat), m_pTable(pTable)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTableHUDService::IID, &pService))
        m_pHUDService = static_cast<IKtvPokerTableHUDService*>(pService);
}

// Defined here rather than in the header because the unique_ptr members need the complete types of
// the badge, emotion view and HUD row to delete them.
CKtvPokerTableSeatIndicators::~CKtvPokerTableSeatIndicators() = default;

// An object of an unexpected type ends up null just like a missing one, since the casts are
// dynamic. Call this before any HUD mode is applied: the rectangles recorded below must be the
// designed ones.
void CKtvPokerTableSeatIndicators::Bind(libzarn::IStage* pStage, const ObjectPtr& spRoot, const Patterns* pPatterns,
                                        CKtvObject* pDefinitions)
{
    m_pStage = pStage;
    m_spRoot = spRoot;
    m_pDefinitions = pDefinitions;
    libzarn::IDisplayObject* pRoot = spRoot.get();
    m_spFadeableGroup = Find(pRoot, pPatterns, Patterns::FADEABLE_GROUP);
    m_spAvatar = std::dynamic_pointer_cast<CKtvPokerAvatar>(Find(pRoot, pPatterns, Patterns::AVATAR));
    m_spPlate = std::dynamic_pointer_cast<libzarn::CImage>(Find(pRoot, pPatterns, Patterns::PLAYER_PLATE_IMAGE));
    m_spActionText = std::dynamic_pointer_cast<libzarn::CTextField>(Find(pRoot, pPatterns, Patterns::ACTION_TEXT));
    m_spAliasText = std::dynamic_pointer_cast<libzarn::CTextField>(Find(pRoot, pPatterns, Patterns::ALIAS_TEXT));
    m_spLowBBIndicator = Find(pRoot, pPatterns, Patterns::LOW_BB_WARNING_INDICATOR);
    // Borrowed from the indicator, whose shared pointer keeps it valid; the two must be replaced
    // together.
    m_pLowBBAnimation = AnimationOf(m_spLowBBIndicator.get());
    // The warning's image lies under its indicator.
    m_spLowBBImage = Find(m_spLowBBIndicator.get(), pPatterns, Patterns::LOW_BB_WARNING_IMAGE);
    m_spRebuyImage = std::dynamic_pointer_cast<libzarn::CImage>(Find(pRoot, pPatterns, Patterns::REBUY_IMAGE));
    if (m_spRebuyImage) {
        // A colour key absent from the tag leaves the present colour in place.
        const CKtvVariant& tag = m_spRebuyImage->GetTag();
        if (const CKtvVariant* p = dbread::Find(tag, "colorRebuy"))
            m_clrRebuy = Opaque(libzarn::CDisplayObject::ParseDefinitionFileColorValue(*p).m_uARGB);
        if (const CKtvVariant* p = dbread::Find(tag, "colorAddon"))
            m_clrAddon = Opaque(libzarn::CDisplayObject::ParseDefinitionFileColorValue(*p).m_uARGB);
    }
    m_spRebuyTouch = Find(pRoot, pPatterns, Patterns::TOUCH_REBUY_QUAD);
    m_spBBToggle = Find(pRoot, pPatterns, Patterns::TOUCH_BB_TOGGLE_QUAD);
    m_spBountyContainer = Find(pRoot, pPatterns, Patterns::BOUNTY_CONTAINER);
    m_spEmotionsContainer = Find(pRoot, pPatterns, Patterns::EMOTIONS_CONTAINER);
    m_spLeader =
        std::dynamic_pointer_cast<libzarn::CImage>(Find(pRoot, pPatterns, Patterns::IMAGE_DAILY_SPECIALS_LEADER_INDICATOR));
    // The order must match kHUDModeKeys, because SetupObjectsByHUDUIMode pairs the two by index:
    // slot 3 is the balance text here and "textBalance" there.
    const Patterns::eChild arrDesigned[6] = {Patterns::PLAYER_PLATE_IMAGE, Patterns::ACTION_TEXT,
                                             Patterns::ALIAS_TEXT,         Patterns::BALANCE_TEXT,
                                             Patterns::HAND_STRENGTH_TEXT, Patterns::TURN_TIMER};
    for (size_t i = 0; i < 6; ++i) {
        SDesignedRect& designed = m_arrDesigned[i];
        designed.m_spObject = Find(pRoot, pPatterns, arrDesigned[i]);
        // Stored as edges, not as a size: an object at (10, 20) measuring 100 by 40 gives (10, 20,
        // 110, 60), and RestoreDesignedRects subtracts to get the size back.
        if (designed.m_spObject)
            designed.m_rect = libzarn::TRect<int>(designed.m_spObject->GetPosX(), designed.m_spObject->GetPosY(),
                                                  designed.m_spObject->GetPosX() + designed.m_spObject->GetWidth(),
                                                  designed.m_spObject->GetPosY() + designed.m_spObject->GetHeight());
    }
    // Runs last because it needs the avatar, rebuy image, touch area and colours found above.
    SetRebuyAddonIndicatorVisiblity();
}

void CKtvPokerTableSeatIndicators::Configure(const CKtvVariant& seatConfig, const CKtvVariant& commonConfig)
{
    m_varSeatConfig = seatConfig;
    m_varCommonConfig = commonConfig;
}

const CKtvVariant* CKtvPokerTableSeatIndicators::ConfigValue(const char* pszKey) const
{
    // A key present in the seat's entry hides the common one even if its value has the wrong type;
    // checking the type is left to the caller. The result is null when neither entry has the key.
    if (const CKtvVariant* p = dbread::Find(m_varSeatConfig, pszKey))
        return p;
    return dbread::Find(m_varCommonConfig, pszKey);
}

bool CKtvPokerTableSeatIndicators::IsHero() const { return m_seat.IsLocalPlayerSeat(); }

void CKtvPokerTableSeatIndicators::Post(int nId, const CKtvVariant& payload)
{
    // Without a stage the message is dropped.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

// The order matters: the HUD row and the emotion view see each message first, and a result of 0
// from either means consumed and ends the handling. Apart from touches, the messages handled here
// still return false, so they stay open to other receivers.
bool CKtvPokerTableSeatIndicators::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    if (m_pHUDRow && m_pHUDRow->OnMessage(pTarget, nId, value) == 0)
        return true;
    if (m_pEmotion && m_pEmotion->OnMessage(pTarget, nId, value) == 0)
        return true;
    // A touch counts only when its target is on this seat's stage.
    if (nId == libzarn::ZRM_LCLICK_END && pTarget && m_pStage && pTarget->GetStage() == m_pStage)
        return OnTouch(pTarget);
    if ((nId == ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE || nId == ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW) && IsHero()) {
        SetRebuyAddonIndicatorVisiblity();
        m_seat.RefreshActionText();
    } else if (nId == ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED && IsHero() && m_spBBToggle) {
        UpdateBBTableTogglePossibility();
    } else if (nId == ZRM_KTVPOKERLIB_TABLE_ID_SET && pTarget) {
        HideEmotion();
    } else if (nId == IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED && !pTarget && m_bHUDStatsPending) {
        // The update names its table in "tid". Without the comparison, statistics for another
        // table would clear this seat's pending flag.
        const CKtvVariant* pTid = dbread::Find(value, "tid");
        if (m_pTable && m_pStage && dbread::IsNumber(pTid) &&
            dbread::UInt64(pTid) == m_pTable->GetTableParameters().m_uTableId) {
            m_pStage->Lock();
            // Cleared before the reconfigure so that whatever reads the flag during it sees the
            // statistics as arrived; the bounty offset and the rebuy touch area both depend on it.
            m_bHUDStatsPending = false;
            m_seat.ConfigureDisplayObjects();
            m_pStage->Unlock();
        }
    } else if (nId == IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED && !pTarget && m_pStage) {
        m_pStage->Lock();
        m_seat.ConfigureDisplayObjects();
        m_pStage->Unlock();
    }
    return false;
}

// Targets are matched by identity. A touch on one of the seat's own objects is consumed even when
// nothing is posted, as when the hero touches his own plate.
bool CKtvPokerTableSeatIndicators::OnTouch(libzarn::IDisplayObject* pTarget)
{
    const bool bHero = IsHero();
    if (m_spPlate && pTarget == m_spPlate.get()) {
        if (!bHero)
            Post(ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED, CKtvVariant(m_seat.GetLocalIndex()));
        return true;
    }
    if (m_spAvatar && pTarget == m_spAvatar.get()) {
        // With a HUD service, a live table opens the statistics popup without notes, for the hero
        // too. A replayed or watched table opens it with notes, but not for the hero. With no
        // service or no table, a touch on another player's avatar is reported like a plate touch.
        const bool bReplayOrSpectate = m_pTable && (m_pTable->IsReplayerTable() || m_pTable->IsSpectatingTable());
        if (m_pHUDService && m_pTable && !bReplayOrSpectate)
            PostHUDPopup(false);
        else if (m_pHUDService && bReplayOrSpectate && !bHero)
            PostHUDPopup(true);
        else if (!bHero)
            Post(ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED, CKtvVariant(m_seat.GetLocalIndex()));
        return true;
    }
    if (m_spRebuyTouch && pTarget == m_spRebuyTouch.get()) {
        // There is no hero check here: where the seat has a rebuy image,
        // SetRebuyAddonIndicatorVisiblity shows this area only on the hero's seat while a rebuy or
        // add-on is available.
        Post(ZRM_KTVPOKERLIB_TABLE_BALANCE_POPUP_SHOW, CKtvVariant());
        return true;
    }
    if (m_spBBToggle && pTarget == m_spBBToggle.get()) {
        if (bHero)
            Post(ZRM_KTVPOKERLIB_TABLE_BB_UNITS_TOGGLED, CKtvVariant(m_seat.GetLocalIndex()));
        return true;
    }
    return false;
}

void CKtvPokerTableSeatIndicators::PostHUDPopup(bool bShowNotes)
{
    // The index is the local one, the same that the plate touch sends.
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    payload.AddToMap("idxPlayer", CKtvVariant(m_seat.GetLocalIndex()));
    payload.AddToMap("showNotes", CKtvVariant(bShowNotes));
    Post(ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, payload);
}

void CKtvPokerTableSeatIndicators::ShowLowBBWarning(bool bShow)
{
    // Recorded before the guard, so IsLowBBWarningShown reports the last request even on a seat
    // that has no indicator. The guard also stands before Lock, which keeps each Lock paired with
    // its Unlock.
    m_bLowBBWarning = bShow;
    if (!m_pLowBBAnimation || !m_pStage || !m_spLowBBIndicator)
        return;
    m_pStage->Lock();
    // Rewinds first, so a repeated warning begins at its first frame.
    if (bShow)
        m_pLowBBAnimation->ShowFrame(0);
    m_pLowBBAnimation->Play(bShow);
    m_spLowBBIndicator->SetVisible(bShow);
    // Must come before the image is sized: it can change the plate's height, and the image copies
    // the plate's size below.
    m_seat.SetPlayerPlateHeightToExtended(m_spActionText && !m_spActionText->GetText().empty());
    // While it plays the warning covers the plate.
    if (bShow && m_spLowBBImage && m_spPlate)
        m_spLowBBImage->SetSize(m_spPlate->GetWidth(), m_spPlate->GetHeight());
    m_pStage->Unlock();
}

void CKtvPokerTableSeatIndicators::SetRebuyAddonIndicatorVisiblity()
{
    // Without a rebuy image nothing changes, not even the rebuy touch area.
    if (!m_spRebuyImage)
        return;
    bool bShown = false;
    if (IsHero() && m_pTable) {
        // The cash-game rebuy is tried first; if it does not apply, the tournament states are
        // checked.
        if (m_pTable->GetTableParameters().m_nCashGameId > 0 && m_pTable->IsCashGameRebuyAvailableByPlayerStack()) {
            m_spRebuyImage->SetColor(libzarn::SColor(m_clrRebuy));
            bShown = true;
        } else if (m_pTable->IsMttRebuyAvailable() || m_pTable->IsMttAddonAvailable()) {
            // When a rebuy and an add-on are both available, the add-on colour wins.
            m_spRebuyImage->SetColor(libzarn::SColor(m_pTable->IsMttAddonAvailable() ? m_clrAddon : m_clrRebuy));
            bShown = true;
        }
        // Without a HUD service, the hero's avatar takes touches only while the mark shows. With
        // the service, avatar touches open the statistics popup, so the setting is left alone.
        if (m_spAvatar && !m_pHUDService)
            m_spAvatar->SetTouchable(bShown);
    }
    // Other players' seats also get here, with bShown still false, which hides the mark and its
    // touch area.
    m_spRebuyImage->SetVisible(bShown);
    if (m_spRebuyTouch)
        m_spRebuyTouch->SetVisible(bShown);
}

void CKtvPokerTableSeatIndicators::UpdateBBTableTogglePossibility()
{
    if (!IsHero() || !m_pTable || !m_spBBToggle)
        return;
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    // With no state yet, or a table type other than 0, only the toggle's visibility is set and the
    // rebuy touch area keeps its place.
    if (!pState || pState->GetTableType() != 0) {
        m_spBBToggle->SetVisible(m_pTable->IsShowValuesInBBUnits(true));
        return;
    }
    if (m_spPlate && m_spRebuyTouch) {
        // Fits the rebuy touch area between the avatar and the room kept for the toggle. With a
        // plate from 0 to 200, an avatar ending at 60 and a toggle 50 wide, it starts at 60 and is
        // 200 - (50 + 60) = 90 wide. Plate and avatar are both measured within the fadeable group,
        // so their edges can be compared.
        libzarn::TRect<int> plate;
        m_spPlate->GetBounds(m_spFadeableGroup.get(), plate);
        int nLeft = plate.left;
        // The avatar takes up room only once the HUD statistics are no longer pending; until then
        // the area starts at the plate's left edge.
        if (m_pTable->IsAvatarVisible() && !m_bHUDStatsPending && m_spAvatar) {
            libzarn::TRect<int> avatar;
            m_spAvatar->GetBounds(m_spFadeableGroup.get(), avatar);
            nLeft = std::max(nLeft, avatar.right);
        }
        m_spRebuyTouch->SetPosX(nLeft);
        // The lower bound of 0 keeps the width from going negative when avatar and toggle fill the
        // plate.
        m_spRebuyTouch->SetWidth(std::max(0, plate.right - (m_spBBToggle->GetWidth() + nLeft)));
    }
    // The toggle needs playing in big blinds enabled and the toggle-off setting disabled; with no
    // cached settings it is hidden.
    const CKtvPokerTableSettingsCache* pSettings = m_pTable->GetCachedSettings();
    m_spBBToggle->SetVisible(pSettings && !pSettings->GetCashGamesPlayInBBTableToggleOffEnabled() &&
                             pSettings->GetCashGamesPlayInBBEnabled());
}

// Adds the HUD mode's extra shift to the configured base. A "bountyOffset" of [4, -2] with a
// "bountyBadge" of [10, 6] gives (14, 4). A missing or malformed pair counts as no shift.
libzarn::TPoint<int> CKtvPokerTableSeatIndicators::CalculateBountyBadgeOffset() const
{
    libzarn::TPoint<int> offset(0, 0);
    const bool bAvatars = m_pTable && m_pTable->IsAvatarVisible();
    ReadPair(ConfigValue(bAvatars ? "bountyOffset" : "bountyNoAvatarOffset"), offset);
    const bool bSpectating = m_pTable && m_pTable->IsSpectatingTable();
    // The base offset stands alone while spectating, while statistics are pending, or when no
    // HUD-mode properties are held.
    if (bSpectating || m_bHUDStatsPending || !m_bHUDModeProps)
        return offset;
    // With avatars off, the entry inside "noAvatarMode" takes precedence, and the general
    // "bountyBadge" is used if that one is absent.
    const CKtvVariant* pList = nullptr;
    if (!bAvatars)
        if (const CKtvVariant* pNoAvatar = dbread::Find(m_varHUDModeProps, "noAvatarMode"); dbread::IsMap(pNoAvatar))
            pList = dbread::Find(*pNoAvatar, "bountyBadge");
    if (!pList)
        pList = dbread::Find(m_varHUDModeProps, "bountyBadge");
    libzarn::TPoint<int> extra;
    if (ReadPair(pList, extra))
        offset = libzarn::TPoint<int>(offset.x + extra.x, offset.y + extra.y);
    return offset;
}

void CKtvPokerTableSeatIndicators::SetBounty(const TKtvString<char>& strText, bool bAlternative)
{
    // An existing badge takes an empty text as well; only the creation of a badge needs a text.
    if (m_pBounty) {
        m_pBounty->SetBounty(strText, bAlternative);
        return;
    }
    if (strText.empty())
        return;
    m_pBounty = IKtvPokerTableSeatBountyBadge::Make();
    if (!m_pBounty)
        return;
    m_pBounty->SetDispObjContainer(m_spBountyContainer);
    if (!m_pBounty->Create(m_spRoot, nullptr)) {
        m_pBounty.reset();
        return;
    }
    // The text is set before the badge is placed. After this, SetupObjectsByHUDUIMode places the
    // badge again whenever the HUD layout is applied.
    m_pBounty->SetBounty(strText, bAlternative);
    PositionBountyBadge();
}

void CKtvPokerTableSeatIndicators::PositionBountyBadge()
{
    if (m_pBounty)
        m_pBounty->OffsetPosition(CalculateBountyBadgeOffset());
}

bool CKtvPokerTableSeatIndicators::ShowEmotion(const CKtvVariant& request)
{
    // The view is made on the first request. If making it fails, the pointer is left empty, so the
    // next request tries again.
    if (!m_pEmotion) {
        m_pEmotion = IKtvPokerTableSeatEmotionView::Make(m_pTable);
        if (!m_pEmotion)
            return false;
        if (!m_spEmotionsContainer || !m_pEmotion->Create(m_spEmotionsContainer, m_pDefinitions)) {
            m_pEmotion.reset();
            return false;
        }
        // The mirroring may have been set before the view existed, so the stored flag is applied
        // now.
        m_pEmotion->SetPlayerHorzMirroredView(m_bEmotionMirrored);
    }
    const CKtvVariant* pId = dbread::Find(request, "assetid");
    const CKtvVariant* pTime = dbread::Find(request, "showtime");
    // A missing or non-numeric value counts as 0.
    const int64_t llId = dbread::IsNumber(pId) ? dbread::Int64(pId) : 0;
    const int64_t llTime = dbread::IsNumber(pTime) ? dbread::Int64(pTime) : 0;
    // Ids outside 32 bits name no asset; times are whole seconds, at most a minute.
    const int32_t nId = llId < INT32_MIN || llId > INT32_MAX ? 0 : static_cast<int32_t>(llId);
    // A request of 90 seconds becomes 60 and one of -5 becomes 0. The clamp runs on 64 bits, so
    // the narrowing cast cannot overflow.
    const int32_t nTime = static_cast<int32_t>(std::clamp<int64_t>(llTime, 0, MAX_EMOTION_SECONDS));
    const bool bShown = m_pEmotion->ShowEmotion(nId, nTime);
    // Only the hero's own emote, once shown, is announced, and through CBoss as a broadcast rather
    // than through this seat's stage.
    if (bShown && IsHero())
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_EMOTION_SHOWN, CKtvVariant());
    return bShown;
}

void CKtvPokerTableSeatIndicators::HideEmotion()
{
    // The view is kept, so the next request need not create it again.
    if (m_pEmotion)
        m_pEmotion->Show(false);
}

void CKtvPokerTableSeatIndicators::SetEmotionMirrored(bool bMirrored)
{
    // Stored even without a view; ShowEmotion hands it to the one it creates.
    m_bEmotionMirrored = bMirrored;
    if (m_pEmotion)
        m_pEmotion->SetPlayerHorzMirroredView(bMirrored);
}

void CKtvPokerTableSeatIndicators::SetDailySpecialsPromoLeaderIndicatorTexture(const TKtvString<char>& strName)
{
    if (m_spLeader)
        m_spLeader->SetTexture(std::string(strName.c_str()));
}

std::string CKtvPokerTableSeatIndicators::GetLeaderTexture() const
{
    std::string strName;
    if (m_spLeader)
        m_spLeader->GetTextureName(strName);
    return strName;
}

void CKtvPokerTableSeatIndicators::OnBeforeOrientationChanged(int nOrientation)
{
    // The bounty badge is told as well; children not created yet are passed over.
    if (m_pBounty)
        m_pBounty->OnBeforeOrientationChanged(nOrientation);
    if (m_pEmotion)
        m_pEmotion->OnBeforeOrientationChanged(nOrientation);
    if (m_pHUDRow)
        m_pHUDRow->OnBeforeOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation));
}

void CKtvPokerTableSeatIndicators::OnOrientationChanged(int nOrientation, libzarn::IStage* pStage)
{
    if (m_pBounty)
        m_pBounty->OnOrientationChanged(nOrientation, pStage);
    if (m_pEmotion)
        m_pEmotion->OnOrientationChanged(nOrientation, pStage);
    if (m_pHUDRow)
        m_pHUDRow->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation), pStage);
}

// Compares with the alias text on the seat at the time of the call, so it has to be called again
// after that text changes. Upper and lower case count as equal: "Ann7" matches "ANN7". An empty
// alias matches nobody, which hides the mark.
void CKtvPokerTableSeatIndicators::ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(const TKtvString<char>& strAlias)
{
    if (!m_spLeader || !m_spAliasText)
        return;
    const std::string strShown = m_spAliasText->GetText().c_str();
    const std::string strWanted = strAlias.c_str();
    // The sizes must be compared first: this form of std::equal takes no end for the second range
    // and would read past a shorter string.
    const bool bMatch = !strWanted.empty() && strShown.size() == strWanted.size() &&
                        std::equal(strShown.begin(), strShown.end(), strWanted.begin(), [](char a, char b) {
                            // The cast is required because std::tolower has undefined behaviour
                            // for negative char values.
                            return std::tolower(static_cast<unsigned char>(a)) ==
                                   std::tolower(static_cast<unsigned char>(b));
                        });
    m_spLeader->SetVisible(bMatch);
    // Reached only when both objects exist; otherwise the earlier alias stays recorded.
    m_strLeaderAlias = strAlias;
}

void CKtvPokerTableSeatIndicators::CreateHUDRow(int32_t nLocalIndex)
{
    // A call made before there is a stage returns here without using up the single try.
    if (!m_pHUDService || m_pHUDRow || m_bHUDRowTried || !m_pStage)
        return;
    // A row that fails once is not tried again.
    m_bHUDRowTried = true;
    const char* pszId = m_spRoot ? m_spRoot->GetID() : nullptr;
    if (!pszId)
        return;
    // The row's object is looked up by name: a root with the ID "seat3" needs one called
    // "seat3HUDElements". The row becomes a member only after Create succeeds, so a half-built one
    // is never used.
    auto pRow = std::make_unique<CKtvPokerTablePlayerHUDElements>(m_pTable, nLocalIndex);
    if (pRow->Create(m_pStage->GetDisplayObjectPtr(std::string(pszId) + "HUDElements"), m_pDefinitions))
        m_pHUDRow = std::move(pRow);
}

void CKtvPokerTableSeatIndicators::ShowHUDRow(bool bShow)
{
    if (m_pHUDRow)
        m_pHUDRow->Show(bShow);
}

void CKtvPokerTableSeatIndicators::RefreshHUDStatsPending()
{
    // Asks the service only while the flag is still set. Once false, the flag is not set again by
    // this class.
    if (m_pHUDService && m_pTable && m_bHUDStatsPending)
        m_bHUDStatsPending = !m_pHUDService->IsSubscribedToTable(m_pTable->GetTableParameters().m_uTableId);
}

void CKtvPokerTableSeatIndicators::RestoreDesignedRects()
{
    // Puts back position and size only; other properties that a HUD mode has set stay as they are.
    for (const SDesignedRect& designed : m_arrDesigned)
        if (designed.m_spObject) {
            designed.m_spObject->SetPos(designed.m_rect.left, designed.m_rect.top);
            designed.m_spObject->SetSize(designed.m_rect.right - designed.m_rect.left,
                                         designed.m_rect.bottom - designed.m_rect.top);
        }
}

// Applies the layout for the current HUD mode, or goes back to the designed one if the
// configuration has none. Without a HUD service or a "hudModeObjectsProps" map it changes nothing.
void CKtvPokerTableSeatIndicators::SetupObjectsByHUDUIMode()
{
    const CKtvVariant* pModes = ConfigValue("hudModeObjectsProps");
    if (!m_pHUDService || !dbread::IsMap(pModes))
        return;
    const bool bNotesOnly = m_pTable && (m_pTable->IsSpectatingTable() || m_pTable->IsReplayerTable());
    // Spectated and replayed tables use mode 0 whatever the service reports. The mode is looked up
    // as decimal text: mode 2 reads the key "2", then "default" if that holds no map.
    const int32_t nMode = bNotesOnly ? 0 : static_cast<int32_t>(m_pHUDService->GetHUDUIMode());
    const CKtvVariant* pProps = dbread::Find(*pModes, std::to_string(nMode).c_str());
    if (!dbread::IsMap(pProps))
        pProps = dbread::Find(*pModes, "default");
    if (dbread::IsMap(pProps)) {
        // An object without an entry for this mode keeps the properties it has now.
        for (size_t i = 0; i < 6; ++i)
            if (const CKtvVariant* pEntry = dbread::Find(*pProps, kHUDModeKeys[i]);
                dbread::IsMap(pEntry) && m_arrDesigned[i].m_spObject)
                m_arrDesigned[i].m_spObject->SetPropertiesAsVariant(*pEntry);
        // Kept because CalculateBountyBadgeOffset reads the badge's extra shift from it later.
        m_varHUDModeProps = *pProps;
        m_bHUDModeProps = true;
    } else {
        // The rectangles are put back only if mode properties are held; otherwise the objects are
        // left where they are.
        if (m_bHUDModeProps)
            RestoreDesignedRects();
        ForgetHUDModeProps();
    }
    // These come last and in this order: the toggle layout measures the plate and avatar as they
    // now stand, and the bounty offset depends on avatar visibility and the properties stored
    // above.
    m_seat.UpdateAvatarVisibility();
    UpdateBBTableTogglePossibility();
    PositionBountyBadge();
}

} // namespace ktvpokerlib
