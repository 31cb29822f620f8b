// The prize drop's views: binding to the container and its stage, and the layouts built per stage into the
// container with their named objects.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableView.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

// Binds a view to its container and keeps one built layout per stage for derived classes to show
// and hide. Create remembers the container by id rather than by pointer, so AssignObjects can look
// it up on whichever stage is passed. It then builds or reuses that stage's layout and makes it
// current, and Object reads from it by position. The definitions are held as a raw pointer and
// must outlive the view's use of them.
bool CKtvPrizeDropPromoTableView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || m_strPrefix.empty() || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    ReadConfiguration();
    return true;
}

int CKtvPrizeDropPromoTableView::CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

bool CKtvPrizeDropPromoTableView::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage || !m_pDefinitions)
        return false;
    // A stage already known returns its layout at once, and nOrientation is then ignored; it
    // matters only for the first build.
    if (const auto it = m_mapDisplayObjectsSets.find(pStage); it != m_mapDisplayObjectsSets.end()) {
        m_pCurrentSet = it->second.get();
        return true;
    }
    const auto& params = m_pDefinitions->GetParameters();
    // A prefix "Drop" with orientation 2 looks up "DropLandscape", and with any other value
    // "DropPortrait".
    const auto itDef = params.find(Str(m_strPrefix + (nOrientation == 2 ? "Landscape" : "Portrait")));
    const CKtvVariant* pDefinition = itDef == params.end() ? nullptr : itDef->second.get();
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    // Failing here or below leaves the previous current layout in place.
    if (!dbread::IsMap(pDefinition) || pDefinition->AsMap().empty() || !spContainer || !pCreator)
        return false;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(*pDefinition);
    if (!spRoot)
        return false;
    // Hidden before it is attached, so a new layout does not appear until the derived class shows
    // it.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    // The first root's id is kept for all later layouts, so the named objects of each orientation
    // must start with that same id.
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    // Missing objects are stored as null rather than skipped, which keeps positions aligned with
    // ObjectSuffixes.
    for (const char* pszSuffix : ObjectSuffixes())
        upSet->vecObjects.push_back(pStage->GetDisplayObjectPtr(Str(m_strRootId + pszSuffix), spRoot.get()));
    // Taken before the move below empties upSet; the layout itself stays at the same address in
    // the map.
    m_pCurrentSet = upSet.get();
    m_mapDisplayObjectsSets[pStage] = std::move(upSet);
    return true;
}

// Null covers three cases: no layout yet, an index past the end, and an object the layout lacks.
libzarn::IDisplayObject* CKtvPrizeDropPromoTableView::Object(size_t nIndex) const
{
    return m_pCurrentSet && nIndex < m_pCurrentSet->vecObjects.size() ? m_pCurrentSet->vecObjects[nIndex].get()
                                                                      : nullptr;
}

} // namespace ktvpokerlib
