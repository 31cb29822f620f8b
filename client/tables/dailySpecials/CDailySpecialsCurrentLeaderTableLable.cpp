// The daily-specials leader label: its configuration by event, the objects of each stage, the event's look, the
// leader's text with the label's size rule, and the refreshes on the promotion's notices, all under the stage lock.

#include "client/tables/dailySpecials/CDailySpecialsCurrentLeaderTableLable.h"

#include <algorithm>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

// The object's position and size, kept by its layout too: the next layout pass would put back the definition's.
void PlaceAt(libzarn::IDisplayObject& object, int nX, int nY)
{
    // Moves the object at once; the layout parameters below keep the place for later passes.
    object.SetPos(nX, nY);
    if (const libzarn::CLayoutParams* pParams = object.GetLayoutParams()) {
        // The parameters are read-only here, so a copy is changed and set back; the fields not
        // touched keep their values.
        libzarn::CLayoutParams params(*pParams);
        // Both modes become pixels, or nX and nY would be read in whatever unit the definition
        // chose.
        params.m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PIXELS;
        params.m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_PIXELS;
        params.m_nMarginLeft = nX;
        params.m_nMarginTop = nY;
        object.SetLayoutParams(params);
    }
}

// The object's size as its layout gives it (a size in pixels), else as it is now: before the first layout pass an
// image still has its texture's size and a text none.
libzarn::TSize<int> SizeOf(libzarn::IDisplayObject& object)
{
    const libzarn::CLayoutParams* pParams = object.GetLayoutParams();
    // Width and height are chosen separately: a layout of 120 by 0 gives 120 and the object's
    // present height.
    return libzarn::TSize<int>(pParams && pParams->m_nWidth > 0 ? pParams->m_nWidth : object.GetWidth(),
                               pParams && pParams->m_nHeight > 0 ? pParams->m_nHeight : object.GetHeight());
}

void SizeTo(libzarn::IDisplayObject& object, int nWidth, int nHeight)
{
    // Like PlaceAt, writes the size to the object and to its layout, so that SizeOf later reads
    // the same numbers back.
    object.SetSize(libzarn::TSize<int>(nWidth, nHeight));
    if (const libzarn::CLayoutParams* pParams = object.GetLayoutParams()) {
        libzarn::CLayoutParams params(*pParams);
        params.m_nWidth = nWidth;
        params.m_nHeight = nHeight;
        object.SetLayoutParams(params);
    }
}

} // namespace

// Looks up the daily-specials item once. Without the service or the item the pointer stays null,
// and Create then refuses.
CDailySpecialsCurrentLeaderTableLable::CDailySpecialsCurrentLeaderTableLable(ktvpokerlib::IKtvPokerTable* pTable)
    : m_pTable(pTable)
{
    if (ktvpokerlib::IPromotionsHelperService* pPromotions =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService()) {
        void* pItem = nullptr;
        if (pPromotions->QueryProviderItem(ktvpokerlib::IDailySpecialsPromotionProviderItem::IID, false, &pItem))
            m_pDailySpecialsItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pItem);
    }
    m_spCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

CDailySpecialsCurrentLeaderTableLable::~CDailySpecialsCurrentLeaderTableLable() = default;

bool CDailySpecialsCurrentLeaderTableLable::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                   CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || !m_pTable || !m_pDailySpecialsItem || !spContainer->GetStage() || !pszId ||
        !*pszId)
        return false;
    // The container's tag names the configuration, so the same class can serve containers with
    // different settings.
    const TKtvString<char> strDefId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationDefId"));
    if (strDefId.empty() || !pDefinitions->GetParameter(strDefId, m_varConfiguration) ||
        !dbread::IsMap(&m_varConfiguration))
        return false;
    // Points into m_varConfiguration, so that member must not be changed while m_pEvents is in
    // use.
    m_pEvents = dbread::Find(m_varConfiguration, "events");
    if (!dbread::IsMap(m_pEvents))
        return false;
    // A margin that is missing or not a number leaves the default in place.
    if (const CKtvVariant* p = dbread::Find(m_varConfiguration, "marginLeftTextField"); dbread::IsNumber(p))
        m_nMarginLeft = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(m_varConfiguration, "marginTopTextField"); dbread::IsNumber(p))
        m_nMarginTop = dbread::Int(p);
    m_strContainerId = pszId;
    // Set only after every check has passed: Show refuses while the stage is null, so a label
    // whose first Create failed cannot be shown.
    m_pStage = spContainer->GetStage();
    return true;
}

void CDailySpecialsCurrentLeaderTableLable::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Each stage has its own set, added on first use. The sets live on the heap, so m_pCurrentSet
    // stays valid when the map grows.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pCurrentSet = upSet.get();
    // A set whose container was found is not looked up again; one without a container is searched
    // for on the next call.
    if (upSet->spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    upSet->spContainer = pStage->GetDisplayObjectPtr(strId);
    // The image and the text are found by the container's id plus a suffix. Either is null when
    // absent or of another class, so their users test them.
    upSet->spImage = std::dynamic_pointer_cast<libzarn::CImage>(pStage->GetDisplayObjectPtr(strId + "Image"));
    upSet->spText = std::dynamic_pointer_cast<libzarn::CTextField>(pStage->GetDisplayObjectPtr(strId + "Text"));
}

const CKtvVariant* CDailySpecialsCurrentLeaderTableLable::EventEntry() const
{
    // Events are keyed by their decimal id, so event 7 is found under "7". Id 0 means no event and
    // gives null.
    return m_nEventId > 0 && m_pEvents ? dbread::Find(*m_pEvents, std::to_string(m_nEventId).c_str()) : nullptr;
}

void CDailySpecialsCurrentLeaderTableLable::SetupEventUIProperties()
{
    const CKtvVariant* pEvent = EventEntry();
    // Needs m_nEventId and m_pCurrentSet set beforehand, which is why TakeActiveEvent calls it
    // last.
    if (!m_pDailySpecialsItem || !m_pCurrentSet || !dbread::IsMap(pEvent))
        return;
    // One colour serves both the image and the text; without a number both keep the colour they
    // have.
    if (const CKtvVariant* pColor = dbread::Find(*pEvent, "colorTableLabel"); dbread::IsNumber(pColor)) {
        const libzarn::SColor color(static_cast<uint32_t>(dbread::UInt64(pColor)));
        if (m_pCurrentSet->spImage)
            m_pCurrentSet->spImage->SetColor(color);
        if (m_pCurrentSet->spText)
            m_pCurrentSet->spText->SetFontColor(color);
    }
    const TKtvString<char> strTexture = dbread::String(dbread::Find(*pEvent, "textureTableLabel"));
    // An event without a texture leaves the image's present one.
    if (m_pCurrentSet->spImage && !strTexture.empty())
        m_pCurrentSet->spImage->SetTexture(std::string(strTexture.c_str()));
}

TKtvString<char> CDailySpecialsCurrentLeaderTableLable::FormatLeaderText(const TKtvString<char>& strName,
                                                                        int64_t llAmount) const
{
    // Without a formatter the amount is plain digits: name "Ace" and amount 1500 give "Ace - 1500
    // BB".
    const TKtvString<char> strAmount =
        m_spCurrencyFormatter ? m_spCurrencyFormatter->FormatCredits(llAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                              : TKtvString<char>(std::to_string(llAmount));
    // The name is an argument of the fixed pattern, never a pattern itself.
    return KtvFormatString(LEADER_PATTERN, strName.c_str(), strAmount.c_str());
}

// Lays out the image on the left and the text on its right, then fits the container around them.
// Callers in this class hold the stage lock.
void CDailySpecialsCurrentLeaderTableLable::UpdateLabelUI()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spContainer)
        return;
    TKtvString<char> strName;
    int64_t llAmount = 0;
    // The item answers an empty name for an event whose standings have not come yet: no leader either.
    const bool bLeader = m_pDailySpecialsItem &&
                         m_pDailySpecialsItem->GetEventLeaderData(m_nEventId, strName, llAmount) && !strName.empty();
    libzarn::CTextField* pText = m_pCurrentSet->spText.get();
    // Without a leader the old text stays, unseen, because the container is hidden at the end.
    if (bLeader && pText)
        pText->SetText(FormatLeaderText(strName, llAmount));
    const libzarn::TSize<int> image = m_pCurrentSet->spImage ? SizeOf(*m_pCurrentSet->spImage) : libzarn::TSize<int>();
    const libzarn::TSize<int> text = pText ? SizeOf(*pText) : libzarn::TSize<int>();
    int nWidth = image.width;
    const int nImageHeight = image.height;
    // The gap is added only after an image; a text alone starts at x 0.
    if (nWidth > 0)
        nWidth += m_nMarginLeft;
    const int nTextWidth = text.width;
    const int nTextHeight = text.height;
    const int nHeight = std::max(nTextHeight, nImageHeight);
    // With an image of 40 by 30, a text of 100 by 20 and margins 20 and 5, the text goes to x 40 +
    // 20 = 60 and y 30 + 5 - 20 = 15.
    if (pText)
        PlaceAt(*pText, nWidth, nHeight + m_nMarginTop - nTextHeight);
    // In the same example the container becomes 60 + 100 = 160 wide and 30 high.
    SizeTo(*m_pCurrentSet->spContainer, nWidth + nTextWidth, nHeight);
    m_pCurrentSet->spContainer->SetVisible(bLeader);
}

bool CDailySpecialsCurrentLeaderTableLable::TakeActiveEvent()
{
    const int32_t nActive = m_pDailySpecialsItem ? m_pDailySpecialsItem->GetCurrentlyActiveEventId() : 0;
    // Tested before anything is changed, so a false answer leaves the event and the objects as
    // they were.
    if (nActive < 1 || !m_pEvents || !dbread::Find(*m_pEvents, std::to_string(nActive).c_str()))
        return false;
    // The order matters: the look is found by the new id and applied to the set that AssignObjects
    // makes current.
    m_nEventId = nActive;
    AssignObjects(m_pStage);
    SetupEventUIProperties();
    return true;
}

bool CDailySpecialsCurrentLeaderTableLable::Show(bool bShow)
{
    // A request for the state the label already has answers false and takes no lock.
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        if (!TakeActiveEvent())
            return false;
    } else {
        // Clears the event, so that EventEntry finds nothing while the label is hidden.
        m_nEventId = 0;
    }
    if (m_pCurrentSet && m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetVisible(bShow);
    // Runs after the container was made visible and has the last word: without a leader it hides
    // the container again.
    if (bShow)
        UpdateLabelUI();
    // Means that the label is switched on, not that it is seen: with no leader yet it stays true,
    // so a later leader notice can reveal the container.
    m_bVisible = bShow;
    return true;
}

int CDailySpecialsCurrentLeaderTableLable::OnMessage(libzarn::IDisplayObject* /*pSender*/, int nId,
                                                     const CKtvVariant& payload)
{
    // A label that is switched off ignores notices; the next Show reads the current event and
    // leader anyway.
    if (!m_bVisible || !m_pStage)
        return -1;
    if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED) {
        const CKtvVariant* pEventId = dbread::Find(payload, "eventId");
        // Compared in 64 bits, so a large id is not cut down to one that happens to match. A
        // notice without a numeric id is ignored.
        if (dbread::IsNumber(pEventId) && dbread::Int64(pEventId) == m_nEventId) {
            CKtvStageLock lock(m_pStage);
            UpdateLabelUI();
        }
    } else if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED) {
        // The day's events changed: the event, its look and its leader are taken again.
        CKtvStageLock lock(m_pStage);
        if (TakeActiveEvent()) {
            UpdateLabelUI();
        } else if (m_pCurrentSet && m_pCurrentSet->spContainer) {
            // No configured event is active any more, so the label is switched off. Later notices
            // stop at the check above, and only Show(true) brings it back.
            m_pCurrentSet->spContainer->SetVisible(false);
            m_nEventId = 0;
            m_bVisible = false;
        }
    }
    return -1;
}

void CDailySpecialsCurrentLeaderTableLable::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // Empties and hides the old stage's objects but leaves m_bVisible and the event id, from which
    // OnOrientationChanged restores the label.
    if (!m_bVisible || !m_pCurrentSet || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet->spText)
        m_pCurrentSet->spText->SetText(TKtvString<char>());
    if (m_pCurrentSet->spImage)
        m_pCurrentSet->spImage->ClearTexture();
    if (m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetVisible(false);
}

void CDailySpecialsCurrentLeaderTableLable::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                                 libzarn::IStage* pStage)
{
    // Taken even while the label is off, so that a later Show works on the new stage.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // Switches m_pCurrentSet to the new stage's set, which the two calls after it fill. It sets
    // the pointer for any non-null stage, so the pointer is used below without a test; an override
    // must keep to that.
    AssignObjects(m_pStage);
    SetupEventUIProperties();
    if (m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetVisible(true);
    // Sets the text again and hides the container if the leader is gone.
    UpdateLabelUI();
}
