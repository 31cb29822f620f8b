// The high hand page: its objects per stage, the hands and phases from the high hand table, the two countdowns
// and their clock, showing and orientation changes.

#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Seconds from the server clock to the time, signed.
int64_t SecondsFromNow(uint64_t nTime)
{
    // The result is negative for a time that has passed, which CountdownFor turns into blank
    // cells.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // The time is capped before the cast, as an unsigned value above the signed maximum would
    // otherwise turn negative and look long past.
    const int64_t nTime64 = static_cast<int64_t>(std::min<uint64_t>(nTime, std::numeric_limits<int64_t>::max()));
    // With a negative clock the subtraction adds to the time and could overflow, so the result is
    // held at the maximum. With a clock of zero or more it cannot overflow, since the time is
    // never negative here.
    if (nNow < 0 && nTime64 > std::numeric_limits<int64_t>::max() + nNow)
        return std::numeric_limits<int64_t>::max();
    return nTime64 - nNow;
}

// Accepts null and answers false for it, which FindObjects uses to end its card search.
bool IsImage(libzarn::IDisplayObject* pObject)
{
    return pObject && pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE);
}

} // namespace

// Splits the seconds into six digits for the digit cells. For 3725 seconds the text is "010205",
// starting at cell 0; for 125 seconds it is "000205", starting at cell 2 with the hours hidden.
CHighHandPromoViewPages::SCountdown CHighHandPromoViewPages::CountdownFor(int64_t nSecondsLeft)
{
    SCountdown countdown;
    // A time that has run out and one at or above the upper bound both give the default countdown,
    // which callers take as blank.
    if (nSecondsLeft <= 0 || nSecondsLeft >= BLANK_FROM_SECONDS)
        return countdown;
    int64_t nMinutes = nSecondsLeft / 60;
    int64_t nHours = 0;
    // Minutes are first counted over the whole time and reduced only if there is a full hour: 3725
    // seconds are 62 minutes, which become 1 hour and 2 minutes.
    if (nMinutes >= 60) {
        nHours = nSecondsLeft / 3600;
        nMinutes -= 60 * nHours;
    }
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%02d%02d%02d", static_cast<int>(nHours), static_cast<int>(nMinutes),
                  static_cast<int>(nSecondsLeft % 60));
    countdown.bBlank = false;
    countdown.strText = szText;
    countdown.bHoursShown = nHours != 0;
    // Starting at cell 2 passes over the two hour digits, whose container is hidden in that case.
    countdown.nStartCell = countdown.bHoursShown ? 0 : 2;
    return countdown;
}

// A deck "Deck1" and a card "Ah" give "deck1/card-ah". Deck and card are both put in lower case.
TKtvString<char> CHighHandPromoViewPages::CardTextureName(const TKtvString<char>& strDeckId, const TKtvString<char>& strCard)
{
    std::string strName = std::string(strDeckId.c_str()) + "/card-" + strCard.c_str();
    std::transform(strName.begin(), strName.end(), strName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strName.c_str();
}

CHighHandPromoViewPages::CHighHandPromoViewPages() = default;

// The timer belongs to a display object and not to this page, so it has to be switched off here.
// Without a stage or an object set there is no clock to stop.
CHighHandPromoViewPages::~CHighHandPromoViewPages()
{
    if (m_pStage && m_pObjects) {
        CKtvStageLock lock(m_pStage);
        SetClock(false);
    }
}

// Prepares definitions, services and the stage, but creates no display objects; that is left to
// the first Show. A stage that is already set marks the page as created, so a second call is
// refused.
bool CHighHandPromoViewPages::Create(IPromotionProviderItem* pItem,
                                     const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!pItem || !spContainer || !pDefinitions || m_pStage || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    // The item may name another definition prefix in its custom data; anything but a string there
    // leaves the default in force.
    TKtvString<char> strPrefix = "defHighHandPromoView";
    if (const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData(); dbread::IsMap(pCustom)) {
        if (const CKtvVariant* pPrefix = dbread::Find(*pCustom, "containerDefPrefix");
            pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING)
            strPrefix = pPrefix->AsString();
    }
    const CKtvVariant landscape = Objects::Definition(pDefinitions, strPrefix + "Landscape");
    // The landscape definition is required, while a missing portrait one does not fail the call.
    // Nothing has been stored up to this point, so a failed call can be repeated.
    if (landscape.GetType() == CKtvVariant::Type::NONE)
        return false;
    m_aDefinitions[0] = Objects::Definition(pDefinitions, strPrefix + "Portrait");
    m_aDefinitions[1] = landscape;
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    // The table is a raw pointer obtained from the database, which the page holds in m_spDatabase
    // alongside it. If there is no table the page can still be created, but UpdateViewData then
    // changes nothing.
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(IKtvPokerDBHighHandPromoTable::IID, &pTable) && pTable)
        m_pTable = static_cast<IKtvPokerDBHighHandPromoTable*>(pTable);
    void* pService = nullptr;
    // The texture service is optional as well: without it ShowHand writes the hand's texts and
    // hides all its cards.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService) && pService)
        m_pTextures = static_cast<IKtvPokerTextureServices*>(pService);
    m_pLocalizer = Objects::DefaultLocalizer();
    m_strContainerId = spContainer->GetID();
    // Assigned last, because this member is also the sign that creation went through.
    m_pStage = spContainer->GetStage();
    return m_pStage != nullptr;
}

bool CHighHandPromoViewPages::GetPageBannerDefinition(CKtvVariant& out)
{
    return m_pItem && Objects::CopyBannerDefinition(m_pItem->GetPromotionProviderItemCustomDefData(), out);
}

// Selects the object set for the stage, with definition 1 for orientation 2 and definition 0 for
// any other. The children are searched only when AssignSet asks for it through bFind.
void CHighHandPromoViewPages::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    m_pObjects = Objects::AssignSet(m_mapObjects, pStage, m_strContainerId, m_aDefinitions[nOrientation == 2 ? 1 : 0],
                                    m_strPageId, bFind);
    if (m_pObjects && bFind)
        FindObjects(*m_pObjects);
}

// Collects the children of a page root by id. Items and cards are numbered from 0, and each search
// ends at the first number that is missing.
void CHighHandPromoViewPages::FindObjects(SObjects& objects)
{
    libzarn::IDisplayObject* pRoot = objects.spRoot.get();
    auto find = [&](const char* pszSuffix) { return Objects::Find(pRoot, m_strPageId + pszSuffix); };
    objects.spReadMore = find("ReadMoreLayout");
    Objects::AttachLinkOpener(objects.spReadMore.get());
    objects.spExpiry = find("TextExpiredValue");
    objects.spPhaseActive = find("ContainerPhaseActive");
    objects.spPhaseWaiting = find("ContainerPhaseNotActive");
    for (int n = 0;; ++n) {
        SHandItem item;
        item.spItem = Objects::Find(pRoot, Objects::Numbered(m_strPageId + "Item", n));
        if (!item.spItem)
            break;
        // Cards and texts carry the id of their own item as a prefix, so the numbering of cards
        // starts again for each item.
        const TKtvString<char> strItemId = item.spItem->GetID() ? item.spItem->GetID() : "";
        item.spHandValue = Objects::Find(pRoot, strItemId + "TextHandValue");
        item.spAlias = Objects::Find(pRoot, strItemId + "TextAlias");
        for (int k = 0;; ++k) {
            std::shared_ptr<libzarn::IDisplayObject> spCard = Objects::Find(pRoot, Objects::Numbered(strItemId + "Card", k));
            // Only image objects get into vecCards, and none of them is null. ShowHand depends on
            // this, as it uses the cards without checking them.
            if (!IsImage(spCard.get()))
                break;
            item.vecCards.push_back(std::move(spCard));
        }
        objects.vecItems.push_back(std::move(item));
    }
    objects.spStartHours = find("TimeToStartHourDigitsContainer");
    objects.spFinishHours = find("TimeToFinishHourDigitsContainer");
    objects.vecStartCells = Objects::FindDigitCells(pRoot, m_strPageId + "TimeToStartDigit");
    objects.vecFinishCells = Objects::FindDigitCells(pRoot, m_strPageId + "TimeToFinishDigit");
    // Clears whatever digits the layout holds, so that none are seen before the first countdown is
    // written.
    Objects::BlankCells(objects.vecStartCells);
    Objects::BlankCells(objects.vecFinishCells);
}

// One timer on the active phase container drives both countdowns. OnMessage compares the sender
// with this same object, so moving the timer means changing both places.
void CHighHandPromoViewPages::SetClock(bool bRunning)
{
    if (m_pObjects && m_pObjects->spPhaseActive)
        m_pObjects->spPhaseActive->SetTimer(bRunning ? m_nClockIntervalMs : 0, bRunning);
}

// Returns true only if the state really changed. It returns false if the page is already in that
// state or if no objects could be assigned.
bool CHighHandPromoViewPages::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Done on each showing, because OnOrientationChanged assigns no objects while the page is
        // hidden and the set may belong to the other orientation.
        AssignObjects(m_pStage, Objects::DeviceOrientation());
        if (!m_pObjects)
            return false;
        // The data is written before the root becomes visible further down, so the page does not
        // appear with old values.
        UpdateViewData();
    }
    if (m_pObjects) {
        SetClock(bShow);
        Objects::SetVisible(m_pObjects->spRoot.get(), bShow);
    }
    // Reached only on success. A failed showing leaves the flag false and can be tried again.
    m_bVisible = bShow;
    return true;
}

// Puts the old stage's objects to rest before the turn. m_bVisible stays true, which tells
// OnOrientationChanged to bring the page back.
void CHighHandPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pObjects)
        return;
    CKtvStageLock lock(m_pStage);
    // The visibility of the two phases is remembered because the next stage has its own objects,
    // which know nothing of the current phase.
    m_bActiveWasVisible = m_pObjects->spPhaseActive && m_pObjects->spPhaseActive->GetVisible();
    m_bWaitingWasVisible = m_pObjects->spPhaseWaiting && m_pObjects->spPhaseWaiting->GetVisible();
    SetClock(false);
    Objects::SetVisible(m_pObjects->spRoot.get(), false);
}

void CHighHandPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    // The stage is stored even while the page is hidden, so that the next Show builds on the right
    // one.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pObjects)
        return;
    // Must be restored here: UpdateViewData leaves the waiting container alone if the period start
    // has not changed, so the new objects would otherwise keep the visibility of their layout.
    Objects::SetVisible(m_pObjects->spPhaseActive.get(), m_bActiveWasVisible);
    Objects::SetVisible(m_pObjects->spPhaseWaiting.get(), m_bWaitingWasVisible);
    UpdateViewData();
    // The clock was stopped on the old stage's object and is started on the new one.
    SetClock(true);
    Objects::SetVisible(m_pObjects->spRoot.get(), true);
}

void CHighHandPromoViewPages::ShowHand(SHandItem& item, const TKtvString<char>& strHand, const TKtvString<char>& strLeader,
                                       const std::vector<TKtvString<char>>& vecCards, const TKtvString<char>& strDeckId)
{
    Objects::SetText(item.spHandValue.get(), strHand);
    Objects::SetText(item.spAlias.get(), strLeader);
    // The leader's name is hidden when it is empty and also when no localizer was found.
    Objects::SetVisible(item.spAlias.get(), !strLeader.empty() && m_pLocalizer);
    // With 5 cards in the hand and 7 images in the item, five images get a texture and the last
    // two are hidden. Cards beyond the number of images are not shown.
    const size_t nShown = m_pTextures ? std::min(vecCards.size(), item.vecCards.size()) : 0;
    for (size_t k = 0; k < item.vecCards.size(); ++k) {
        libzarn::IDisplayObject* pCard = item.vecCards[k].get();
        if (k < nShown) {
            if (auto* pImage = static_cast<libzarn::IImage*>(pCard->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
                pImage->SetTexture(std::string(CardTextureName(strDeckId, vecCards[k]).c_str()));
        }
        pCard->SetVisible(k < nShown);
    }
    Objects::SetVisible(item.spItem.get(), true);
}

// Expects the object set and the table to exist; UpdateViewData checks both before calling.
void CHighHandPromoViewPages::UpdateHands()
{
    const TKtvString<char> strDeckId = m_pTextures ? m_pTextures->GetCurrentCardsDeckId() : TKtvString<char>();
    for (size_t n = 0; n < m_pObjects->vecItems.size(); ++n) {
        SHandItem& item = m_pObjects->vecItems[n];
        TKtvString<char> strHand;
        TKtvString<char> strLeader;
        std::vector<TKtvString<char>> vecCards;
        bool bKnown = false;
        // The position decides the game: item 0 shows the best Holdem hand, item 1 the best Omaha
        // hand. Further items never become known and are hidden, as is an item whose hand the
        // table cannot give.
        if (n == 0)
            bKnown = m_pTable->GetHoldemBestHand(false, strHand, strLeader, vecCards);
        else if (n == 1)
            bKnown = m_pTable->GetOmahaBestHand(false, strHand, strLeader, vecCards);
        if (bKnown)
            ShowHand(item, strHand, strLeader, vecCards, strDeckId);
        else
            Objects::SetVisible(item.spItem.get(), false);
    }
}

// Decides between the running and the waiting phase, and remembers the times it acted on. The
// clock tick reads only those remembered times and does not ask the table again.
void CHighHandPromoViewPages::UpdateViewData()
{
    if (!m_pObjects || !m_pTable)
        return;
    // The table answers the first end and the first start later than now: a period whose start is still ahead of
    // its end has not begun, and counts as no running period.
    const uint64_t nStart = m_pTable->GetActivePeriodStartTime();
    uint64_t nEnd = m_pTable->GetActivePeriodEndTime();
    // At time 100, an end of 200 with a start of 300 means a period is running. An end of 200 with
    // a start of 150 means the next one has not begun, so the end is dropped. A start of zero
    // leaves the end as it is.
    if (nStart != 0 && nStart < nEnd)
        nEnd = 0;
    if (nEnd != 0 && nEnd >= m_nLastPeriodEnd) {
        // Stored before the digits are updated, because UpdateTimeDigits computes from this
        // member.
        m_nLastPeriodEnd = nEnd;
        UpdateHands();
        UpdateTimeDigits(true);
        Objects::SetVisible(m_pObjects->spPhaseActive.get(), true);
        Objects::SetVisible(m_pObjects->spPhaseWaiting.get(), false);
    } else {
        if (nEnd < m_nLastPeriodEnd) {
            m_nLastPeriodEnd = nEnd;
            Objects::SetVisible(m_pObjects->spPhaseActive.get(), false);
        }
        // Only a changed start touches the waiting container. A first start of 500 is stored, its
        // digits are written and the container is shown; a further call with 500 changes nothing,
        // and the ticks keep the digits current.
        if (nStart > m_nLastPeriodStart) {
            m_nLastPeriodStart = nStart;
            UpdateTimeDigits(false);
            Objects::SetVisible(m_pObjects->spPhaseWaiting.get(), true);
        } else if (nStart < m_nLastPeriodStart) {
            // Also covers a start of zero, when no further period is known and there is nothing to
            // wait for.
            m_nLastPeriodStart = nStart;
            Objects::SetVisible(m_pObjects->spPhaseWaiting.get(), false);
        }
    }
    if (m_pObjects->spExpiry)
        Objects::SetText(m_pObjects->spExpiry.get(), Objects::ExpiryText(m_pTable->GetPromotionExpireDate()));
}

// Rewrites one of the two countdowns from the remembered period times. It runs from UpdateViewData
// and from each clock tick.
void CHighHandPromoViewPages::UpdateTimeDigits(bool bToFinish)
{
    if (!m_pObjects)
        return;
    const CPromotionPageObjects::DigitCells& vecCells = bToFinish ? m_pObjects->vecFinishCells : m_pObjects->vecStartCells;
    const SCountdown countdown = CountdownFor(SecondsFromNow(bToFinish ? m_nLastPeriodEnd : m_nLastPeriodStart));
    if (countdown.bBlank) {
        // A blank countdown empties all cells and leaves the hours container as it was.
        Objects::BlankCells(vecCells);
        return;
    }
    Objects::SetVisible((bToFinish ? m_pObjects->spFinishHours : m_pObjects->spStartHours).get(), countdown.bHoursShown);
    CZentrixPromoBannerPage::SpreadOverCells(countdown.strText, vecCells, countdown.nStartCell);
}

// Each path passes the message on, so other receivers still get it. A hidden page ignores
// messages, and Show reads the data afresh when it comes back.
int CHighHandPromoViewPages::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pObjects)
        return MESSAGE_PASSED_ON;
    // Messages with a sender are of interest only as ticks of this page's clock. The table,
    // language and deck messages below are handled only when they come without one.
    if (pSender) {
        if (nMessageId == libzarn::ZRM_STAGE_TIMER && pSender == m_pObjects->spPhaseActive.get()) {
            // The render thread draws the cells the tick rewrites.
            CKtvStageLock lock(m_pStage);
            // The visibility of the active phase container tells which countdown is on screen: the
            // time to the finish if it is visible, the time to the start if not.
            UpdateTimeDigits(m_pObjects->spPhaseActive->GetVisible());
        }
        return MESSAGE_PASSED_ON;
    }
    if (nMessageId == ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_TABLE_UPDATED) {
        // A promotion that has ended takes the page down, and Show acquires the stage lock itself.
        // Without a table the other branch runs, where UpdateViewData returns at once.
        if (m_pTable && !m_pTable->IsActive()) {
            Show(false);
        } else {
            CKtvStageLock lock(m_pStage);
            UpdateViewData();
        }
    } else if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED ||
               nMessageId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED) {
        // A new language or a newly loaded card deck leaves the data the same, but texts and card
        // textures have to be set again.
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
