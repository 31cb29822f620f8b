/*
 * Colours and shows one seat's badge from a stored bounty record. Create copies the child paths
 * and colour lists from the definitions, but binds no objects; AssignObjects does that once per
 * stage, at the first Show or at an orientation change, from the container given by
 * SetDispObjContainer. SetBounty stores the record, shows the badge and applies the colours.
 * OnMessage maintains the permission that Show checks and turns a click into a popup request
 * carrying the stored record.
 */
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Format = CMttJpPkoLevelFormat;

// A missing key or a value that is not a string gives null, so a layout may leave out elements;
// SetColor skips them later.
std::shared_ptr<libzarn::IDisplayObject> ByPath(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                const char* pszKey)
{
    const CKtvVariant* pPath = dbread::Find(patterns, pszKey);
    if (!pRoot || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPath->AsString());
}

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

bool IsSeat(const CKtvVariant& payload, int32_t nSeat)
{
    // Compared in 64 bits, so a large number is not cut down to a seat index: 4294967298 would
    // become 2 in 32 bits. A payload that is not a number matches no seat.
    return dbread::IsNumber(&payload) && dbread::Int64(&payload) == nSeat;
}

void SetColor(const std::shared_ptr<libzarn::IDisplayObject>& spObject, uint32_t uColor)
{
    if (spObject)
        spObject->SetColor(libzarn::SColor(uColor));
}

} // namespace

CPlayerJPPKOBountyBadge::CPlayerJPPKOBountyBadge(int32_t nSeatIndex) : m_nSeatIndex(nSeatIndex) {}

bool CPlayerJPPKOBountyBadge::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_nSeatIndex < 0)
        return false;
    CKtvVariant config;
    // Missing definitions do not fail Create, but the patterns then stay empty, AssignObjects
    // returns false and Show refuses.
    if (pDefinitions->GetParameter(CONFIG_ID, config)) {
        const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
        if (!pPatterns)
            return false;
        m_varChildrenPatterns = *pPatterns;
        // The colour lists are optional, unlike the patterns: a missing one leaves its member as
        // it was.
        if (const CKtvVariant* p = Format::DefaultList(dbread::Find(config, "colorBackgroundLevels")))
            m_varColorBackgroundLevels = *p;
        if (const CKtvVariant* p = Format::DefaultList(dbread::Find(config, "colorElementsLevels")))
            m_varColorElementsLevels = *p;
    }
    m_pStage = spContainer->GetStage();
    return m_pStage != nullptr;
}

bool CPlayerJPPKOBountyBadge::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return false;
    if (m_sets.Find(pStage)) {
        m_sets.Select(pStage);
        return true;
    }
    const size_t nPatterns = dbread::VectorSize(&m_varChildrenPatterns);
    if (!m_spDispObjContainer || nPatterns == 0)
        return false;
    // Orientations count from 1 and entries from 0. With two entries, orientation 1 takes entry 0
    // and 2 takes entry 1, while 0 or 3 falls back to entry 0.
    const size_t nEntry = nOrientation >= 1 && static_cast<size_t>(nOrientation) <= nPatterns
                              ? static_cast<size_t>(nOrientation - 1)
                              : 0;
    const CKtvVariant* pEntry = dbread::At(m_varChildrenPatterns, nEntry);
    const CKtvVariant patterns = dbread::IsMap(pEntry) ? *pEntry : CKtvVariant();
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    libzarn::IDisplayObject* pRoot = m_spDispObjContainer.get();
    set.spRoot = m_spDispObjContainer;
    set.spBackground = ByPath(pRoot, patterns, "imgBackground");
    // Without a background element the container itself takes the background colour.
    if (!set.spBackground)
        set.spBackground = m_spDispObjContainer;
    set.spBountyIcon = ByPath(pRoot, patterns, "imgBountyIcon");
    set.spBountyText = ByPath(pRoot, patterns, "imgBountyText");
    set.ptDesigned = pRoot->GetPos();
    return true;
}

void CPlayerJPPKOBountyBadge::SetBounty(const CKtvVariant& record)
{
    if (!dbread::IsMap(&record) || record.AsMap().empty()) {
        Show(false);
        return;
    }
    // Stored before Show, whose result is not needed. If the popup is covering a badge that counts
    // as shown, Show returns false, the colours are still updated on the hidden root, and closing
    // the popup reveals them.
    m_varBounty = record;
    CKtvStageLock lock(m_pStage);
    Show(true);
    UpdateBadgeUIElements();
}

void CPlayerJPPKOBountyBadge::UpdateBadgeUIElements()
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet || !dbread::IsMap(&m_varBounty) || m_varBounty.AsMap().empty())
        return;
    const int32_t nLevel = Format::LevelOf(m_varBounty);
    // Levels count from 1 and the colour lists from 0, so level 3 reads index 2. A level below 1
    // would give a negative index and leaves the colours alone.
    if (nLevel < 1)
        return;
    if (const auto uColor = Format::ColorAt(&m_varColorBackgroundLevels, nLevel - 1))
        SetColor(pSet->spBackground, *uColor);
    if (const auto uColor = Format::ColorAt(&m_varColorElementsLevels, nLevel - 1)) {
        SetColor(pSet->spBountyIcon, *uColor);
        SetColor(pSet->spBountyText, *uColor);
    }
}

bool CPlayerJPPKOBountyBadge::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bShown)
        return false;
    if (bShow) {
        // A refusal leaves m_bShown false, so a later call tries again.
        if (!m_bAllowedToShow || !AssignObjects(m_pStage, DeviceOrientation()))
            return false;
        // No null tests are needed: a successful AssignObjects has selected a record, and its root
        // is the container tested there.
        m_sets.Current()->spRoot->SetVisible(true);
    } else {
        if (__SDisplayObjectsSet__* pSet = m_sets.Current())
            pSet->spRoot->SetVisible(false);
        m_varBounty = CKtvVariant();
    }
    m_bShown = bShow;
    return true;
}

void CPlayerJPPKOBountyBadge::OffsetPosition(const libzarn::TPoint<int>& ptOffset)
{
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        pSet->spRoot->SetPos(pSet->ptDesigned.x + ptOffset.x, pSet->ptDesigned.y + ptOffset.y);
}

int CPlayerJPPKOBountyBadge::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!pSender)
        return -1;
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    // The popup's showing and leaving of the seat decide whether the badge may show, shown or not: a badge hidden
    // meanwhile by an empty record shows again with its next record once the popup has left the seat.
    if ((nId == ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER || nId == ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED) &&
        IsSeat(payload, m_nSeatIndex)) {
        CKtvStageLock lock(m_pStage);
        m_bAllowedToShow = nId == ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED;
        // Only the root's visibility follows the popup. m_bShown stays true, so the badge comes
        // back when the popup closes without needing a new record.
        if (m_bShown && pSet)
            pSet->spRoot->SetVisible(m_bAllowedToShow);
        return -1;
    }
    // The sender must be the root itself; a click reported by one of its children is not taken.
    if (nId == libzarn::ZRM_LCLICK_END && m_bShown && pSet && pSender == pSet->spRoot.get()) {
        CKtvVariant request;
        request.AddToMap("idxPlayer", static_cast<int>(m_nSeatIndex));
        request.AddToMap("bountyData", m_varBounty);
        if (m_pStage)
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_SHOW, request);
        return 0;
    }
    return -1;
}

void CPlayerJPPKOBountyBadge::OnBeforeOrientationChanged(Orientation /*eOrientation*/)
{
    // Only the old root is hidden; m_bShown and the record stay for OnOrientationChanged.
    if (__SDisplayObjectsSet__* pSet = m_sets.Current(); m_bShown && pSet)
        pSet->spRoot->SetVisible(false);
}

void CPlayerJPPKOBountyBadge::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bShown)
        return;
    // Copied so that SetBounty does not receive a reference to the member it assigns.
    const CKtvVariant record = m_varBounty;
    // Shown again with its record, on the new stage's objects.
    m_bShown = false;
    // Binding here uses the orientation passed in. Show then finds the record already built and
    // does not choose a pattern entry from the device's orientation. If binding fails, the badge
    // stays marked as not shown.
    if (AssignObjects(pStage, static_cast<int>(eOrientation)))
        SetBounty(record);
}

} // namespace ktvpokerlib
