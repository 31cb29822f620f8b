// The schedule's normal rows: the start column with its colours and the late-registration countdown, the name and
// its badges, buy-in, prize pool, players, seats, rebuy marks, the tournament-kind icons, the estimated end and the
// favourite star, each element found along its child-index path.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"

#include <algorithm>
#include <climits>
#include <string>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/IEvent.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::viewlookups::AsText;
using Provider = CLobbyGamesSelectorMttListDataProvider;
using RecordRules = CLobbyGamesSelectorMttScheduleRecords;
using Str = TKtvString<char>;

namespace {

// Or-ed into a record's highlight colour so that its top byte is always full: 0x00FF8800 becomes
// 0xFFFF8800.
constexpr uint32_t OPAQUE = 0xFF000000u;

// Gives null for a null row or an empty path. An empty path means the current layout has no such
// element, and since the helpers below accept null, the fill methods can address every element
// without a branch per layout.
std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRow, const Provider::Path& path)
{
    if (!pRow || path.empty())
        return nullptr;
    const std::vector<size_t> vecPath(path.begin(), path.end());
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath);
}

libzarn::IImage* AsImage(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

void Show(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The colour is set only on an element being shown. A hidden one keeps its old colour, which does
// no harm because the fill that shows it again sets the colour first.
void ShowColored(libzarn::IDisplayObject* pObject, bool bVisible, libzarn::SColor color)
{
    if (!pObject)
        return;
    pObject->SetVisible(bVisible);
    if (bVisible)
        pObject->SetColor(color);
}

void SetText(libzarn::IDisplayObject* pObject, const Str& strText)
{
    if (libzarn::ITextField* pText = AsText(pObject))
        pText->SetText(strText);
}

// An object that is missing or is not a text field is skipped, so neither text nor colour is
// touched.
void SetTextColored(libzarn::IDisplayObject* pObject, const Str& strText, libzarn::SColor color)
{
    if (libzarn::ITextField* pText = AsText(pObject)) {
        pText->SetText(strText);
        pText->SetFontColor(color);
    }
}

// The type is tested before the string is read, so a missing value or one of another type simply
// compares as false.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

// A map that is present but empty counts as not filled; the rebuy marks rely on this.
bool IsFilledMap(const CKtvVariant* pValue)
{
    return dbread::IsMap(pValue) && !pValue->AsMap().empty();
}

} // namespace

Str CLobbyGamesSelectorMttListDataProvider::Duration(int64_t llSeconds) const
{
    // The formatter takes an int, so the 64-bit difference is clamped first: -5 becomes 0, and
    // anything above INT_MAX becomes INT_MAX instead of wrapping to a negative number.
    const int nSeconds = static_cast<int>(std::clamp<int64_t>(llSeconds, 0, INT_MAX));
    Str strOut;
    ktvpokerlib::CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(nSeconds, m_texts.unitH, m_texts.unitM,
                                                                             strOut);
    return strOut;
}

Str CLobbyGamesSelectorMttListDataProvider::Euro(int64_t llAmount, int nKind) const
{
    // Without a formatter the bare number is shown, with no currency sign or grouping.
    return m_spFormatter ? m_spFormatter->FormatEuro(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind))
                         : Str(std::to_string(llAmount).c_str());
}

Str CLobbyGamesSelectorMttListDataProvider::Credits(int64_t llAmount, int nKind) const
{
    return m_spFormatter
               ? m_spFormatter->FormatCredits(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind))
               : Str(std::to_string(llAmount).c_str());
}

// Returns the seconds left when they fit the countdown window, else -1, which tells the caller to
// show a plain duration. With a window of 600, 450 seconds left gives 450, 601 gives -1, and an
// end passed 10 seconds ago gives 0. A window of 0 or less turns the ticking countdown off.
int CLobbyGamesSelectorMttListDataProvider::GetDynamicTimeForLateReg(uint64_t uLateRegistrationEnd)
{
    if (m_nLateRegWindow <= 0 || uLateRegistrationEnd > static_cast<uint64_t>(INT64_MAX))
        return -1;
    // Signed: an end already passed counts as 0 left, never as a wrapped difference.
    const int64_t llLeft =
        std::max<int64_t>(0, RecordRules::SaturatingSub(static_cast<int64_t>(uLateRegistrationEnd),
                                                                 CDateTimeUtil::GetTimestamp()));
    return llLeft <= m_nLateRegWindow ? static_cast<int>(llLeft) : -1;
}

// Decides the state in a fixed order: not started, ended, late registration open, running. When
// the record has no scalar "time", colour, label and text stay as the caller passed them, so the
// caller must hand in usable defaults.
void CLobbyGamesSelectorMttListDataProvider::GetTournamentFirstColumnData(const CKtvVariant& record,
                                                                          libzarn::SColor& colorOut,
                                                                          Str& strLabelOut, Str& strTextOut,
                                                                          uint64_t& uLateRegistrationEndOut)
{
    // Reset before the first return, so that a non-zero value leaves this method only through the
    // ticking late-registration case.
    uLateRegistrationEndOut = 0;
    const CKtvVariant* pTime = dbread::Find(record, "time");
    if (!dbread::IsScalar(pTime))
        return;
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    const int64_t llStart = dbread::Int64(pTime);
    const CKtvVariant* pCloses = dbread::Find(record, "registrationCloses");
    const bool bCloses = dbread::IsScalar(pCloses);
    const int64_t llCloses = dbread::Int64(pCloses);
    if (llStart > llNow) {
        // The start is known to be later than now, so the unsigned difference is exact even where
        // a signed one could overflow, and it compares directly with the unsigned threshold.
        const uint64_t uUntil = static_cast<uint64_t>(llStart) - static_cast<uint64_t>(llNow);
        // At or beyond the threshold the row shows the start as a date; below it, a time
        // remaining.
        if (uUntil >= m_uCountdownThreshold) {
            colorOut = m_colors.firstColumnDefaultBack;
            strLabelOut = m_texts.starts;
            strTextOut = ktvpokerlib::CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(
                static_cast<uint64_t>(llStart), m_texts.months.data(), m_texts.months.size(), m_nTimeZoneOffset,
                m_pLocalizer);
        } else if (bCloses && llCloses != 0 && llCloses < llStart && llCloses > llNow) {
            // Registration ends before the start, so that deadline is the one counted down. With
            // now 1000, closing 3000 and start 4000, the text is the duration of 2000 seconds. A
            // closing time of 0 counts as none.
            colorOut = m_colors.firstColumnAvailableBack;
            strLabelOut = m_texts.regClosesIn;
            strTextOut = Duration(RecordRules::SaturatingSub(llCloses, llNow));
        } else {
            // A closing time at or after the start means registration is still open, so the
            // available colour is used. A missing closing time or one already passed gives the
            // closed colour: with now 1000 and start 4000, closing at 4600 is available and
            // closing at 900 is closed.
            colorOut = bCloses && llCloses >= llStart ? m_colors.firstColumnAvailableBack
                                                      : m_colors.firstColumnClosedRegBack;
            strLabelOut = m_texts.startsIn;
            strTextOut = Duration(RecordRules::SaturatingSub(llStart, llNow));
        }
        return;
    }
    // Tested before late registration, so an ended tournament whose closing time still lies ahead
    // is not offered as open. The status is not looked at while the start is in the future.
    if (IsText(dbread::Find(record, "tournamentStatus"), "ENDED")) {
        colorOut = m_colors.firstColumnClosedRegBack;
        strLabelOut = m_texts.ranFor;
        // Without an end time the label stands alone and the text is left as passed in.
        if (const CKtvVariant* pEnded = dbread::Find(record, "tournamentEnded"); dbread::IsScalar(pEnded))
            strTextOut = Duration(RecordRules::SaturatingSub(dbread::Int64(pEnded), llStart));
        return;
    }
    const CKtvVariant* pEntry = dbread::Find(record, "entryAllowed");
    // A record without "entryAllowed" counts as open; only a value that is present and false
    // blocks late registration. The closing second itself still counts as open.
    if (bCloses && llCloses >= llNow && !(pEntry && !dbread::Bool(pEntry))) {
        colorOut = m_colors.firstColumnLateRegBack;
        strLabelOut = m_texts.lateRegEnds;
        // A negative closing time must not be cast to unsigned, where it would turn into a huge
        // one.
        const int nLeft = llCloses >= 0 ? GetDynamicTimeForLateReg(static_cast<uint64_t>(llCloses)) : -1;
        if (nLeft >= 0) {
            strTextOut = CDateTimeUtil::FormatTimeLeft(nLeft, false, true);
            // A non-zero end tells FillFirstColumn to start the cell's timer. The text uses the
            // same format flags as the timer's handler, so it does not change style at the first
            // tick.
            uLateRegistrationEndOut = static_cast<uint64_t>(llCloses);
        } else {
            strTextOut = Duration(RecordRules::SaturatingSub(llCloses, llNow));
        }
        return;
    }
    colorOut = m_colors.firstColumnClosedRegBack;
    strLabelOut = m_texts.runningFor;
    strTextOut = Duration(RecordRules::SaturatingSub(llNow, llStart));
}

// Fills one row from the record at its position. Rows are filled repeatedly with different
// records, so each step below also has to hide, clear or stop what an earlier record may have left
// behind.
void CLobbyGamesSelectorMttListDataProvider::SetupNormalRowData(int nPosition, libzarn::IDisplayObject* pRow)
{
    if (!pRow)
        return;
    // Held for the whole fill: the record pointer refers into the lists that Publish swaps under
    // this same lock, so releasing it earlier could leave the pointer dangling.
    CKtvStageLock lock(Stage());
    const CKtvVariant* pRecord = RecordAtPosition(nPosition);
    if (!pRecord)
        return;
    // Both orientations have their own path table, indexed by the same element constants; 1 is
    // landscape, 0 is the other.
    const Path* pPaths = m_patterns[Landscape() ? 1 : 0].paths.data();
    const libzarn::SColor rowColor = IsEvenDataRowByPosition(nPosition) ? m_colors.itemBackOdd : m_colors.itemBackEven;
    FillFirstColumn(*pRecord, pRow, pPaths);
    if (auto spBack = ChildAt(pRow, pPaths[ITEM_BACKGROUND]))
        spBack->SetColor(rowColor);
    FillNormalBadges(*pRecord, pRow, pPaths, rowColor);
    FillNormalInfo(*pRecord, pRow, pPaths, rowColor);
}

void CLobbyGamesSelectorMttListDataProvider::FillFirstColumn(const CKtvVariant& record, libzarn::IDisplayObject* pRow,
                                                             const Path* pPaths)
{
    libzarn::SColor color;
    Str strLabel;
    Str strText;
    uint64_t uLateEnd = 0;
    // The locals start at their defaults, so a record without a start time yields empty label and
    // time texts and no timer.
    GetTournamentFirstColumnData(record, color, strLabel, strText, uLateEnd);
    if (auto spBack = ChildAt(pRow, pPaths[FIRST_COLUMN_BACK]))
        spBack->SetColor(color);
    SetText(ChildAt(pRow, pPaths[FIRST_COLUMN_TEXT]).get(), strLabel);
    const auto spTime = ChildAt(pRow, pPaths[FIRST_COLUMN_TIME_TEXT]);
    if (!AsText(spTime.get()))
        return;
    SetText(spTime.get(), strText);
    // The cell counts down by itself from here on, without a new row fill.
    if (uLateEnd != 0 && m_spLateRegListener) {
        // Removed before being added, so that filling the same cell again does not leave the
        // listener registered twice.
        spTime->RemoveEventListener(m_spLateRegListener);
        spTime->AddEventListener(m_spLateRegListener);
        // The handler is given only the cell, so the cell has to carry the end of late
        // registration itself.
        spTime->SetTag(CKtvVariant(uLateEnd));
        spTime->SetTimer(LATE_REG_TIMER_MS, true);
        return;
    }
    // The cell may have been counting down for another record. Its numeric tag is cleared and its
    // timer stopped, or the next tick would overwrite the static text; a tag of another type is
    // left alone.
    if (dbread::IsNumber(&spTime->GetTag()))
        spTime->SetTag(CKtvVariant());
    spTime->SetTimer(0, false);
}

void CLobbyGamesSelectorMttListDataProvider::FillNormalBadges(const CKtvVariant& record, libzarn::IDisplayObject* pRow,
                                                              const Path* pPaths, libzarn::SColor rowColor)
{
    const libzarn::SColor color1 = m_colors.elements1;
    libzarn::SColor nameColor = color1;
    if (const CKtvVariant* pHighlight = dbread::Find(record, "highlight"); dbread::IsScalar(pHighlight))
        nameColor = libzarn::SColor(dbread::UInt(pHighlight) | OPAQUE);
    // The key's presence decides, not its value, and only while the published pass included pinned
    // records.
    ShowColored(ChildAt(pRow, pPaths[ICON_PINNED]).get(),
                m_bPinnedShown && record.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_PINNED), color1);
    Show(ChildAt(pRow, pPaths[ICON_TROPHY]).get(), RecordRules::HasTag(record, "trophy"));
    if (auto spName = ChildAt(pRow, pPaths[TEXT_TOURNAMENT_NAME]); libzarn::ITextField* pName = AsText(spName.get())) {
        const CKtvVariant* pTname = dbread::Find(record, "tname");
        // A missing name clears the field, so the name of the row's previous tournament does not
        // remain.
        if (dbread::IsScalar(pTname)) {
            pName->SetText(dbread::String(pTname));
            pName->SetFontColor(nameColor);
        } else {
            pName->SetText(Str());
        }
    }
    // Layouts come with one of two icon containers, and a filled path for the first one selects
    // it. The choice also decides below whether tickets count as a reason to show the container.
    const bool bFirstContainer = !pPaths[CONTAINER_TOURNAMENT_ICONS].empty();
    const auto spContainer =
        ChildAt(pRow, pPaths[bFirstContainer ? CONTAINER_TOURNAMENT_ICONS : CONTAINER_TOURNAMENT_ICONS_VARIANT2]);
    const bool bTwitch = RecordRules::HasLink(record, RecordRules::KEY_LINK_TWITCH, "twitch", m_strPartnerId);
    const bool bPromo = RecordRules::HasLink(record, RecordRules::KEY_LINK_PROMO, "promo", m_strPartnerId);
    const bool bTickets = RecordRules::HasTicket(record, m_pTickets);
    const CKtvVariant* pTags = dbread::Find(record, "tournamentTags");
    const bool bBingo = m_pBingo && dbread::IsVector(pTags) && m_pBingo->IsEligibleMTTbyTags(pTags->AsVector());
    // With tickets as the only badge, the first container is shown, while the second variant stays
    // hidden.
    const bool bIcons = bTwitch || bPromo || (bFirstContainer && bTickets);
    Show(spContainer.get(), bIcons);
    if (bIcons) {
        if (auto spBack = ChildAt(pRow, pPaths[BACKGROUND_TOURNAMENT_ICONS]))
            spBack->SetColor(rowColor);
        ShowColored(ChildAt(pRow, pPaths[ICON_PROMO]).get(), bPromo, color1);
        ShowColored(ChildAt(pRow, pPaths[ICON_TWITCH]).get(), bTwitch, color1);
        Show(ChildAt(pRow, pPaths[ICON_BINGO_PROMO]).get(), bBingo);
    }
    // Set outside the container's block, because in the second variant the ticket icon can be
    // needed while the container is hidden.
    ShowColored(ChildAt(pRow, pPaths[ICON_TICKETS]).get(), bTickets, color1);
    const bool bRegistered = record.KeyExists("__registered");
    // Read once, so that the buy-in and the registered indicator below agree even if the flag
    // changes during the fill.
    const bool bRegisteredList = m_bRegisteredList.load();
    if (auto spBuyIn = ChildAt(pRow, pPaths[TEXT_BUY_IN])) {
        // Outside the registered list, a registered tournament shows the indicator instead of its
        // buy-in; inside that list the buy-in stays and the indicator is hidden.
        const bool bShown = !bRegistered || bRegisteredList;
        spBuyIn->SetVisible(bShown);
        // A missing buy-in and one below 1 both read as a freeroll.
        const CKtvVariant* pBuyIn = dbread::Find(record, "buyIn");
        if (bShown)
            SetTextColored(spBuyIn.get(), !pBuyIn || dbread::Int64(pBuyIn) < 1 ? m_texts.freeroll
                                                                                : Euro(dbread::Int64(pBuyIn), 0),
                           color1);
    }
    Show(ChildAt(pRow, pPaths[ICON_REGISTERED_INDICATOR]).get(), bRegistered && !bRegisteredList);
}

void CLobbyGamesSelectorMttListDataProvider::FillNormalInfo(const CKtvVariant& record, libzarn::IDisplayObject* pRow,
                                                            const Path* pPaths, libzarn::SColor rowColor)
{
    const libzarn::SColor color1 = m_colors.elements1;
    const libzarn::SColor color2 = m_colors.elements2;
    const bool bBounty = record.KeyExists("__tagBounty");
    const CKtvVariant* pPool = dbread::Find(record, "prizePool");
    // For a bounty tournament the amount comes from PrizePoolWithBounties instead of the plain
    // field. A record without "prizePool" shows an empty text in either case, not a zero.
    SetTextColored(ChildAt(pRow, pPaths[TEXT_PRIZEPOOL]).get(),
                   !pPool ? Str()
                          : Euro(bBounty ? RecordRules::PrizePoolWithBounties(record) : dbread::Int64(pPool), 1),
                   color1);
    // Players left are put before the total only while the tournament runs or is on a break: 45
    // left of 120 gives "45/120", before the start just "120", and with neither value the text is
    // empty.
    std::string strPlayers;
    const CKtvVariant* pRunning = dbread::Find(record, "running");
    const bool bRunning = dbread::Bool(pRunning);
    // A break counts only when "running" is present and false; a record without that field never
    // shows players left on the strength of its status.
    const bool bOnBreak = pRunning && !bRunning && IsText(dbread::Find(record, "tournamentStatus"), "ON_BREAK");
    if (const CKtvVariant* pLeft = dbread::Find(record, "playersleft"); pLeft && (bRunning || bOnBreak))
        strPlayers = std::to_string(dbread::Int(pLeft)) + "/";
    if (const CKtvVariant* pCount = dbread::Find(record, "count"))
        strPlayers += std::to_string(dbread::Int(pCount));
    SetTextColored(ChildAt(pRow, pPaths[TEXT_PLAYERS]).get(), Str(strPlayers.c_str()), color1);
    if (auto spBack = ChildAt(pRow, pPaths[BACKGROUND_TOURNAMENT_INFO_ICONS]))
        spBack->SetColor(rowColor);
    const CKtvVariant* pSeatsValue = dbread::Find(record, "seats");
    // A missing seat count is taken as 6. Any size other than 6 or 9, such as 8, hides both icons.
    const int nSeats = pSeatsValue ? dbread::Int(pSeatsValue) : 6;
    ShowColored(ChildAt(pRow, pPaths[ICON_SEATS6]).get(), nSeats == 6, color2);
    ShowColored(ChildAt(pRow, pPaths[ICON_SEATS9]).get(), nSeats == 9, color2);
    const CKtvVariant* pRules = dbread::Find(record, "rebuyRules");
    // The rule's map must have content: an empty "rebuys" or "addon" map gives no mark.
    const bool bRebuys = pRules && IsFilledMap(dbread::Find(*pRules, "rebuys"));
    const bool bAddon = pRules && IsFilledMap(dbread::Find(*pRules, "addon"));
    // When neither rule applies, hiding the container is enough, and the icon and text inside keep
    // their old state unseen.
    Show(ChildAt(pRow, pPaths[CONTAINER_REBUY]).get(), bRebuys || bAddon);
    if (bRebuys || bAddon) {
        if (auto spIcon = ChildAt(pRow, pPaths[ICON_REBUY]))
            spIcon->SetColor(color2);
        SetTextColored(ChildAt(pRow, pPaths[TEXT_REBUY_ADDON_INDICATOR]).get(),
                       bRebuys && bAddon ? Str("R/A") : Str(bRebuys ? "R" : "A"), color2);
    }
    // Two icon slots are filled from the left: first flip or satellite, with flip winning, then
    // one speed. Satellite plus turbo gives the qualifier and turbo textures; turbo alone goes
    // into the first slot and leaves the second empty.
    std::string strKind1;
    std::string strKind2;
    if (RecordRules::HasTag(record, "flip"))
        strKind1 = m_textures.flip;
    else if (RecordRules::HasTag(record, "satellite"))
        strKind1 = m_textures.qualifier;
    // The order is the precedence, since the loop stops at the first tag found: a record tagged
    // both hyper and turbo shows hyper. The texture list below must keep the same order.
    const char* pszSpeeds[3] = {"hyper", "turbo", "slow"};
    const std::string* pSpeedTextures[3] = {&m_textures.hyper, &m_textures.turbo, &m_textures.slow};
    for (size_t n = 0; n < 3; ++n) {
        if (!RecordRules::HasTag(record, pszSpeeds[n]))
            continue;
        (strKind1.empty() ? strKind1 : strKind2) = *pSpeedTextures[n];
        break;
    }
    const std::string* pKinds[2] = {&strKind1, &strKind2};
    // Both slots are visited even when empty, so that an icon from the row's previous record is
    // hidden.
    for (size_t n = 0; n < 2; ++n) {
        auto spIcon = ChildAt(pRow, pPaths[n == 0 ? ICON_TOUR_TYPE_INDICATOR1 : ICON_TOUR_TYPE_INDICATOR2]);
        ShowColored(spIcon.get(), !pKinds[n]->empty(), color2);
        if (libzarn::IImage* pImage = AsImage(spIcon.get()); pImage && !pKinds[n]->empty())
            pImage->SetTexture(*pKinds[n]);
    }
    if (auto spBounty = ChildAt(pRow, pPaths[ICON_BOUNTY])) {
        ShowColored(spBounty.get(), bBounty, color2);
        const std::string& strTexture = dbread::Bool(dbread::Find(record, "mysteryProgressive"))
                                            ? m_textures.bountyTypeJPPKO
                                            : m_textures.bountyTypeDefault;
        // An empty texture name leaves the image with the texture it already has.
        if (libzarn::IImage* pImage = AsImage(spBounty.get()); pImage && bBounty && !strTexture.empty())
            pImage->SetTexture(strTexture);
    }
    const CKtvVariant* pTime = dbread::Find(record, "time");
    const CKtvVariant* pEstimate = dbread::Find(record, "durationEstimateSeconds");
    const int64_t llStart = dbread::Int64(pTime);
    // Stays empty, and so clears the field, unless the start is still ahead and an estimate
    // exists. The end is start plus estimate: a start at 18:00 with 9000 seconds gives 20:30.
    Str strEstimated;
    if (dbread::IsScalar(pTime) && llStart > CDateTimeUtil::GetTimestamp() && dbread::IsScalar(pEstimate))
        strEstimated = CDateTimeUtil::FormatTimestamp(RecordRules::SaturatingAdd(llStart, dbread::Int(pEstimate)),
                                                      "%H:%M", true, false, false);
    SetTextColored(ChildAt(pRow, pPaths[TEXT_ESTIMATED]).get(), strEstimated, color1);
    const int64_t llTemplate = dbread::Int64(dbread::Find(record, "templateId"));
    if (auto spFavorites = ChildAt(pRow, pPaths[CONTAINER_FAVORITES_ICONS])) {
        // Favourites are kept by template, so a record without a positive template id gets no star
        // at all.
        spFavorites->SetVisible(llTemplate > 0);
        if (llTemplate > 0) {
            spFavorites->SetTag(CKtvVariant(llTemplate));
            const bool bFavorite = IsFavorite(llTemplate);
            Show(ChildAt(pRow, pPaths[ICON_FAVORITES_SELECTED]).get(), bFavorite);
            Show(ChildAt(pRow, pPaths[ICON_FAVORITES_NORMAL]).get(), !bFavorite);
        }
    }
}

bool CLobbyGamesSelectorMttListDataProvider::IsFavorite(int64_t llTemplateId)
{
    if (!m_pPage)
        return false;
    // The page changes its favourites under the stage lock, so the lookup takes it too. A row fill
    // already holds it when it gets here, so the lock must be one its own thread can take again.
    CKtvStageLock lock(Stage());
    // Only the key's presence counts: id 42 is a favourite when the map has a key "42", whatever
    // its value.
    return dbread::Find(m_pPage->GetScheduleFavorites(), std::to_string(llTemplateId).c_str()) != nullptr;
}

// Runs on each tick of a cell started by FillFirstColumn and works out the time left from the
// tagged end, not by counting ticks, so late or lost ticks do not make it drift.
void CLobbyGamesSelectorMttListDataProvider::OnLateRegItemTimeUpdateEventHandler(libzarn::IEvent* pEvent)
{
    auto* pCell = pEvent ? dynamic_cast<libzarn::CDisplayObject*>(pEvent->GetCurrentTarget()) : nullptr;
    libzarn::ITextField* pText = AsText(pCell);
    if (!pText)
        return;
    const CKtvVariant& tag = pCell->GetTag();
    if (!m_pPage || !m_pPage->IsScheduleShown() || !dbread::IsNumber(&tag) || tag.GetType() == CKtvVariant::Type::DOUBLE ||
        tag.GetType() == CKtvVariant::Type::FLOAT) {
        // With the schedule hidden or no integer end in the tag, the cell stops ticking; the next
        // row fill that finds late registration within the window starts it again.
        pCell->SetTimer(0, false);
        return;
    }
    const uint64_t uEnd = dbread::UInt64(&tag);
    // An end beyond the signed range is treated as the largest time left, since casting it would
    // make it negative and show 0.
    const int64_t llLeft = uEnd > static_cast<uint64_t>(INT64_MAX)
                               ? INT64_MAX
                               : std::max<int64_t>(0, RecordRules::SaturatingSub(static_cast<int64_t>(uEnd),
                                                                                 CDateTimeUtil::GetTimestamp()));
    libzarn::TRect<int> bounds;
    // Taken before the text changes, in the parent's coordinates, which are the ones Layout is
    // given below.
    pCell->GetBounds(pCell->GetParent(), bounds);
    // The text change and both measurements happen with layout requests off, and the cell is
    // placed by hand. They must be turned on again on every way out, so do not add a return before
    // that.
    pCell->DisableLayoutRequests(true);
    // The cell grows or shrinks to its left by what the new text's width differs from the old one's, so that its
    // right edge stays and a text of the same width stays where the row's layout put it (the cell's laid-out size
    // need not be its unconstrained measure, and taking that measure moved the text at the first tick).
    pCell->Measure(0, 0);
    // Has to be read before the new text is set, as the second Measure replaces it.
    const int nOldWidth = pCell->GetMeasuredWidth();
    pText->SetText(CDateTimeUtil::FormatTimeLeft(llLeft, false, true));
    pCell->Measure(0, 0);
    // With bounds from 100 to 160 and a width growing from 50 to 58, the left edge moves to 92;
    // shrinking to 44 moves it to 106.
    const int nLeft = bounds.left - (pCell->GetMeasuredWidth() - nOldWidth);
    // The left edge is held at the right one at most, so a much narrower text cannot produce a
    // negative width.
    pCell->Layout(std::min(nLeft, bounds.right), bounds.top, bounds.right, bounds.bottom);
    pCell->DisableLayoutRequests(false);
    // The timer stops only after the zero has been shown. Label and colour stay as they are until
    // the row is filled again.
    if (llLeft == 0)
        pCell->SetTimer(0, false);
}
