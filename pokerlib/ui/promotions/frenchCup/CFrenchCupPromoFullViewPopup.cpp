// The cup series full view: its layout per stage, the selectable elements and their glow, the info bubble, showing
// and hiding with their notices, orientation changes.

#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoFullViewPopup.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

} // namespace

// Puts a configured layout where the placeholder stood, collects its selectable elements and moves
// a glow filter from one to the next. Create only stores ids, configuration and filters. The
// layout itself is built by the first AssignObjects for a stage, which Show(true) or an
// orientation change while visible triggers. Each stage has its own object set in m_mapObjects,
// and m_pObjects points at the one in use, while the glow filters and the info bubble are shared
// between stages. Clicks reach the bubble first, then the close button, the root and the elements.
CFrenchCupPromoFullViewPopup::CFrenchCupPromoFullViewPopup() = default;

CFrenchCupPromoFullViewPopup::~CFrenchCupPromoFullViewPopup() = default;

// A set m_pStage marks the popup as created, so a second call after a success is refused. The
// placeholder needs an id because the ids of the layout's parts are built from it, and its tag
// must name the configuration.
bool CFrenchCupPromoFullViewPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spPlaceholder,
                                          CKtvObject* pDefinitions)
{
    if (!spPlaceholder || !pDefinitions || m_pStage)
        return false;
    const CKtvVariant& tag = spPlaceholder->GetTag();
    const TKtvString<char> strConfigurationId =
        dbread::IsMap(&tag) ? dbread::String(dbread::Find(tag, "configurationDefId")) : TKtvString<char>();
    if (strConfigurationId.empty() || !spPlaceholder->GetID() || !*spPlaceholder->GetID())
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(strConfigurationId, configuration))
        return false;
    // A configuration that is no map is still accepted: the layout prefix stays empty, no glow is
    // built, and the placeholder itself later serves as the root.
    m_configuration = configuration;
    m_strLayoutPrefix = dbread::IsMap(&configuration)
                            ? dbread::String(dbread::Find(configuration, "viewLayoutCreateDefIdPrefix"))
                            : TKtvString<char>();
    if (dbread::IsMap(&configuration)) {
        if (const CKtvVariant* pGlow = dbread::Find(configuration, "glowFilterDataSelectedItem"))
            BuildFilters(*pGlow);
    }
    // The definitions are held as a plain pointer and read again when a stage first gets its
    // layout, so they must outlive the popup.
    m_pDefinitions = pDefinitions;
    m_strContainerId = spPlaceholder->GetID();
    m_pStage = spPlaceholder->GetStage();
    return m_pStage != nullptr;
}

// Slot 0 is for portrait and slot 1 for landscape, as SelectItem picks them. A single map fills
// both slots with the same filter. A list fills them by position: with one entry only portrait
// gets a glow, and a third entry is ignored.
void CFrenchCupPromoFullViewPopup::BuildFilters(const CKtvVariant& glow)
{
    if (dbread::IsMap(&glow)) {
        std::shared_ptr<libzarn::IFragmentFilter> spFilter = libzarn::CDisplayObject::CreateFilterFromDef(glow);
        m_aGlow[0] = spFilter;
        m_aGlow[1] = spFilter;
        return;
    }
    for (size_t n = 0; n < 2 && n < dbread::VectorSize(&glow); ++n) {
        if (const CKtvVariant* pEntry = dbread::At(glow, n))
            m_aGlow[n] = libzarn::CDisplayObject::CreateFilterFromDef(*pEntry);
    }
}

// Orientation 2 takes the landscape layout and any other value the portrait one. The orientation
// matters only on a stage's first call, since a known stage keeps the layout it has.
void CFrenchCupPromoFullViewPopup::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    SObjects* pObjects = nullptr;
    if (auto it = m_mapObjects.find(pStage); it != m_mapObjects.end()) {
        pObjects = it->second.get();
    } else {
        if (!m_strLayoutPrefix.empty()) {
            std::shared_ptr<libzarn::IDisplayObject> spPlaceholder =
                pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
            // Leaving before an entry is stored lets a later call for this stage try the whole
            // build again.
            if (!spPlaceholder)
                return;
            const CKtvVariant layout =
                Objects::Definition(m_pDefinitions, m_strLayoutPrefix + (nOrientation == 2 ? "Landscape" : "Portrait"));
            libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
            if (dbread::IsMap(&layout) && pCreator && spPlaceholder->GetParent()) {
                // The root is looked up below by the container id, so the new tree must carry the
                // same id as the placeholder it replaces. If no tree can be made, the placeholder
                // stays and is found instead.
                if (std::shared_ptr<libzarn::IDisplayObject> spTree = pCreator->CreateDisplayObjectFromDefWithChildren(layout))
                    spPlaceholder->GetParent()->ReplaceChild(spPlaceholder, spTree, true);
            }
        }
        auto upObjects = std::make_unique<SObjects>();
        pObjects = upObjects.get();
        m_mapObjects[pStage] = std::move(upObjects);
    }
    // The root is also empty in a known set whose earlier lookup failed, so the search is repeated
    // until it succeeds.
    if (!pObjects->spRoot) {
        pObjects->spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        if (pObjects->spRoot) {
            pObjects->spClose = Objects::Find(pObjects->spRoot.get(), m_strContainerId + "ButtonClose");
            // One bubble control serves all stages. It is made from the first root that contains
            // the bubble object and kept only if its Create succeeds.
            if (!m_upBubble) {
                if (std::shared_ptr<libzarn::IDisplayObject> spBubble =
                        Objects::Find(pObjects->spRoot.get(), m_strContainerId + "InfoBubblePopup")) {
                    auto upBubble = std::make_unique<CKtvInfoBubbleCtrl>();
                    if (upBubble->Create(spBubble, nullptr))
                        m_upBubble = std::move(upBubble);
                }
            }
        }
    }
    FindElements(*pObjects);
    m_pObjects = pObjects;
}

// The order of collection defines the index that SelectItem takes: arrows, then wild-card items,
// then the logo. With 4 arrows and 2 items, the items are 4 and 5 and the logo is 6.
void CFrenchCupPromoFullViewPopup::FindElements(SObjects& objects)
{
    objects.vecElements.clear();
    libzarn::IDisplayObject* pRoot = objects.spRoot.get();
    if (!pRoot)
        return;
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spArrow = Objects::Find(pRoot, Objects::Numbered(m_strContainerId + "BigArrow", n));
        // Numbering starts at 0 and the first missing number, or an arrow that is no image, ends
        // the search, so a gap hides the arrows after it.
        if (!spArrow || !spArrow->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            break;
        objects.vecElements.push_back(std::move(spArrow));
    }
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spItem =
            Objects::Find(pRoot, Objects::Numbered(m_strContainerId + "SecondChanceWildCardsItem", n));
        if (!spItem)
            break;
        objects.vecElements.push_back(std::move(spItem));
    }
    if (std::shared_ptr<libzarn::IDisplayObject> spLogo = Objects::Find(pRoot, m_strContainerId + "FinalLogo"))
        objects.vecElements.push_back(std::move(spLogo));
    if (!m_upBubble)
        return;
    for (const std::shared_ptr<libzarn::IDisplayObject>& spElement : objects.vecElements) {
        const CKtvVariant& tag = spElement->GetTag();
        const CKtvVariant* pParams = dbread::IsMap(&tag) ? dbread::Find(tag, "infoBubbleParams") : nullptr;
        // Elements without bubble parameters, or not touchable at this moment, can still be in the
        // list but open no bubble.
        if (pParams && spElement->GetTouchable())
            m_upBubble->AddTargetObject(spElement.get(), *pParams);
    }
}

// Gives null for an index outside the current set, which lets -1 stand for no selection without a
// special case in SelectItem.
libzarn::IDisplayObject* CFrenchCupPromoFullViewPopup::Element(int nIndex) const
{
    if (!m_pObjects || nIndex < 0 || static_cast<size_t>(nIndex) >= m_pObjects->vecElements.size())
        return nullptr;
    return m_pObjects->vecElements[static_cast<size_t>(nIndex)].get();
}

void CFrenchCupPromoFullViewPopup::SelectItem(int nIndex)
{
    // The filter follows the current device orientation. If its slot is empty, no element is
    // touched and only the index changes.
    const std::shared_ptr<libzarn::IFragmentFilter>& spFilter = m_aGlow[Objects::DeviceOrientation() == 2 ? 1 : 0];
    // Clearing comes before setting, so selecting the element that is already selected leaves it
    // with its glow.
    if (libzarn::IDisplayObject* pPrevious = Element(m_nSelected); pPrevious && spFilter)
        pPrevious->SetFilter(nullptr);
    if (libzarn::IDisplayObject* pNext = Element(nIndex); pNext && spFilter) {
        pNext->SetFilter(spFilter);
        spFilter->CreateCache();
    }
    m_nSelected = nIndex;
}

// Returns false when nothing changes or no stage is set, and then posts no notice.
bool CFrenchCupPromoFullViewPopup::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    {
        // The inner block ends the lock's life before the notice is posted below.
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage, Objects::DeviceOrientation());
            if (m_upBubble) {
                // The root can belong to another stage than at the last showing, so the bubble's
                // owner is set anew each time.
                m_upBubble->SetParentOwnerObject(m_pObjects ? m_pObjects->spRoot.get() : nullptr);
                m_upBubble->ActivateControl(true, false);
            }
        } else {
            // Dropping the selection here means the next showing starts with no element glowing.
            SelectItem(-1);
            if (m_upBubble) {
                m_upBubble->Show(false);
                m_upBubble->ActivateControl(false, true);
            }
        }
        if (m_pObjects)
            Objects::SetVisible(m_pObjects->spRoot.get(), bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_FRENCH_CUP_PROMO_FULL_VIEW_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_FRENCH_CUP_PROMO_FULL_VIEW_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

// Handles nothing while hidden. The bubble's own result is kept and returned when no later branch
// takes the message, so callers can receive values other than consumed or passed on.
int CFrenchCupPromoFullViewPopup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pObjects)
        return MESSAGE_PASSED_ON;
    int nBubble = MESSAGE_PASSED_ON;
    if (m_upBubble) {
        nBubble = m_upBubble->OnMessage(pSender, nMessageId, payload);
        // A bubble result of 2 or more ends the handling here and clears the selection; lower
        // results let the click go on to the popup's own objects.
        if (nBubble >= 2) {
            CKtvStageLock lock(m_pStage);
            SelectItem(-1);
            return MESSAGE_CONSUMED;
        }
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END || !pSender)
        return nBubble;
    if (pSender == m_pObjects->spClose.get()) {
        Show(false);
        return MESSAGE_CONSUMED;
    }
    // A click whose sender is the root itself, not one of the elements in it, clears the
    // selection.
    if (pSender == m_pObjects->spRoot.get()) {
        CKtvStageLock lock(m_pStage);
        SelectItem(-1);
        return MESSAGE_CONSUMED;
    }
    for (size_t n = 0; n < m_pObjects->vecElements.size(); ++n) {
        if (m_pObjects->vecElements[n].get() == pSender) {
            CKtvStageLock lock(m_pStage);
            SelectItem(static_cast<int>(n));
            return MESSAGE_CONSUMED;
        }
    }
    return nBubble;
}

// The selection must be cleared here, while m_pObjects still points at the old stage's set; later
// the old element could no longer be reached to remove its glow. m_bVisible stays true, which
// tells OnOrientationChanged to show the popup again.
void CFrenchCupPromoFullViewPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upBubble)
        m_upBubble->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pObjects)
        return;
    CKtvStageLock lock(m_pStage);
    SelectItem(-1);
    Objects::SetVisible(m_pObjects->spRoot.get(), false);
}

void CFrenchCupPromoFullViewPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    // The stage is replaced even while hidden, so that the next Show builds on the new one.
    m_pStage = pStage;
    if (m_upBubble)
        m_upBubble->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pObjects)
        return;
    if (m_upBubble)
        m_upBubble->SetParentOwnerObject(m_pObjects->spRoot.get());
    Objects::SetVisible(m_pObjects->spRoot.get(), true);
}

} // namespace ktvpokerlib
