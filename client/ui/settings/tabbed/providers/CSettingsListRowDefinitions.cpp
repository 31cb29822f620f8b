/*
 * Reads up to four row maps from a definitions object and makes list rows from them. Read has to
 * run first: it fills one variant for each kind of row and orientation, and HasFiller and Create
 * then choose among them. A variant that holds no map stands for a row that isn't defined.
 */
#include "client/ui/settings/tabbed/providers/CSettingsListRowDefinitions.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

bool ReadMap(const CKtvObject& definitions, const TKtvString<char>& strName, CKtvVariant& out)
{
    if (!strName.empty() && definitions.GetParameter(strName, out) && dbread::IsMap(&out))
        return true;
    // Clearing the output keeps a value of another type, or a map left by an earlier Read, from
    // passing the later IsMap checks.
    out = CKtvVariant();
    return false;
}

} // namespace

bool CSettingsListRowDefinitions::Read(const CKtvObject& definitions, const TKtvString<char>& strItemLandscape,
                                       const TKtvString<char>& strItemPortrait,
                                       const TKtvString<char>& strFillerLandscape,
                                       const TKtvString<char>& strFillerPortrait)
{
    if (!ReadMap(definitions, strItemLandscape, m_varItemLandscape))
        return false;
    if (!ReadMap(definitions, strItemPortrait, m_varItemPortrait)) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // With no device instance the landscape row is reused as on a desktop; only a device known
        // to be something else fails here.
        if (pDevice && pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)
            return false;
        m_varItemPortrait = CKtvVariant().CopyFrom(m_varItemLandscape);
    }
    // The results are ignored because a filler is optional: a failed read leaves a variant that
    // HasFiller reports as no filler.
    ReadMap(definitions, strFillerLandscape, m_varFillerLandscape);
    ReadMap(definitions, strFillerPortrait, m_varFillerPortrait);
    return true;
}

bool CSettingsListRowDefinitions::HasFiller(bool bLandscape) const
{
    return dbread::IsMap(bLandscape ? &m_varFillerLandscape : &m_varFillerPortrait);
}

std::shared_ptr<libzarn::IDisplayObject> CSettingsListRowDefinitions::Create(libzarn::CDisplayObjectsCreator* pCreator,
                                                                            bool bLandscape, bool bFiller) const
{
    const CKtvVariant& definition = bFiller ? (bLandscape ? m_varFillerLandscape : m_varFillerPortrait)
                                            : (bLandscape ? m_varItemLandscape : m_varItemPortrait);
    if (!pCreator || !dbread::IsMap(&definition))
        return nullptr;
    return pCreator->CreateDisplayObjectFromDefWithChildren(definition);
}
