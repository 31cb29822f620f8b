/*
 * Supplies the rows of a tournament info list from the entries and row templates found in the
 * display definitions. Initialize has to succeed first: it stores the entries, a landscape and
 * perhaps a portrait template, and the device's orientation. GetDisplayObject then creates a row
 * from the template for the stored orientation, or takes a recycled one, and FillRow writes the
 * entry's icon and text into it. The text comes from the popup, which the provider keeps as a
 * plain pointer and must not outlive while rows are requested. A change of orientation is passed
 * on to the observers.
 */
#include "pokerlib/table/tournament/CInfoListViewDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace ktvpokerlib {

CInfoListViewDataProvider::CInfoListViewDataProvider(CKtvPokerTournamentInfoPopup* pPopup) : m_pPopup(pPopup) {}

bool CInfoListViewDataProvider::Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix)
{
    CKtvVariant list;
    // The three definitions share the prefix, so one set of definitions can describe several
    // lists. The stored entries are replaced after the checks have passed, but the templates are
    // read straight into the members and may have changed even when false is returned.
    if (!definitions.GetParameter(strPrefix + "ItemsList", list) || !dbread::IsVector(&list))
        return false;
    if (!definitions.GetParameter(strPrefix + "ItemLandscape", m_varItemLandscape) ||
        !dbread::IsMap(&m_varItemLandscape) || m_varItemLandscape.GetSize() == 0)
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const bool bDesktop = !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    const bool bPortrait = definitions.GetParameter(strPrefix + "ItemPortrait", m_varItemPortrait) &&
                           dbread::IsMap(&m_varItemPortrait) && m_varItemPortrait.GetSize() > 0;
    // The portrait template is optional on the desktop, and a missing device object counts as
    // desktop.
    if (!bPortrait && !bDesktop)
        return false;
    m_vecEntries.clear();
    // Entries that are not maps are dropped, so positions count the usable ones: of three entries
    // with a bad second one, the third is stored at position 1.
    for (const std::shared_ptr<CKtvVariant>& spEntry : list.AsVector())
        if (spEntry && dbread::IsMap(spEntry.get()))
            m_vecEntries.push_back(spEntry);
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

bool CInfoListViewDataProvider::NotifyOrientationChanged(eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> CInfoListViewDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    if (!m_pPopup || nPosition < 0 || nPosition >= GetCount())
        return {};
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    // A recycled row keeps the layout it was created with and just has its content refilled.
    if (!spRow) {
        libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
        // Without a portrait map the landscape template serves both orientations.
        const bool bLandscape = m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ||
                                !dbread::IsMap(&m_varItemPortrait);
        if (!pCreator ||
            !(spRow = pCreator->CreateDisplayObjectFromDefWithChildren(bLandscape ? m_varItemLandscape
                                                                                 : m_varItemPortrait)))
            return {};
    }
    FillRow(spRow.get(), *m_vecEntries[static_cast<size_t>(nPosition)]);
    return spRow;
}

void CInfoListViewDataProvider::FillRow(libzarn::IDisplayObject* pRow, const CKtvVariant& entry)
{
    // An entry without a scalar texture leaves the row's icon as it is.
    if (const CKtvVariant* pTexture = dbread::Find(entry, "texture"); dbread::IsScalar(pTexture)) {
        auto spIcon = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, TKtvString<char>("0"));
        auto* pImage = spIcon ? static_cast<libzarn::IImage*>(
                                    spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                              : nullptr;
        if (pImage)
            pImage->SetTexture(std::string(dbread::String(pTexture).c_str()));
    }
    auto spField = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, TKtvString<char>("1"));
    libzarn::ITextField* pText = viewlookups::AsText(spField.get());
    if (!pText)
        return;
    if (m_pPopup->IsInfoMode()) {
        pText->SetText(m_pPopup->Localized(dbread::String(dbread::Find(entry, "infoTextId"))));
        // A recycled field may have been given to StartNextBlindsTimer for an earlier entry, so
        // paths that need no countdown reset its timer. Otherwise the old countdown could go on in
        // a row that now shows something else.
        spField->SetTimer(0, false);
        return;
    }
    // An entry without a field id asks the popup for the value of -1.
    const int nFieldId = dbread::Int(dbread::Find(entry, "fieldId"), -1);
    TKtvString<char> strText;
    m_pPopup->GetValueStringByFieldId(nFieldId, strText);
    pText->SetText(strText);
    // Field 1 counts down while time remains until the next blinds. The text is set beforehand, so
    // the row has a value before the timer first fires.
    if (nFieldId == 1 && m_pPopup->GetDynamicTimeForNextBlind() > 0)
        m_pPopup->StartNextBlindsTimer(spField.get());
    else
        spField->SetTimer(0, false);
}

} // namespace ktvpokerlib
