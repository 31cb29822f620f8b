// Reading the lists' definitions and finding a row's parts.

#include "client/lobby/mtt/CTalvekLobbyMttListDefinitions.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Defs = CTalvekLobbyMttListDefinitions;

namespace {

// Reads a list's layouts, part paths and colours out of the definitions and turns them into rows
// and typed parts. ReadLayouts comes first: its config feeds ReadPaths, ReadPathTexts and
// ReadColors, and its item maps feed CreateRow. Child then follows a path inside a row, and AsText
// or AsImage asks the part for its interface. Layouts and paths share one orientation index, and
// no state is held between calls.
bool Read(const CKtvObject* pDefinitions, const TKtvString<char>& strName, CKtvVariant& out)
{
    out = CKtvVariant();
    return pDefinitions->GetParameter(strName, out);
}

// Null when the config has no patterns or none for this orientation; the readers then leave that
// set's entries empty.
const CKtvVariant* PathSet(const CKtvVariant& config, size_t nSet)
{
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    return pPatterns ? dbread::Find(*pPatterns, nSet == Defs::PORTRAIT ? "portrait" : "landscape") : nullptr;
}

} // namespace

bool CTalvekLobbyMttListDefinitions::IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

bool CTalvekLobbyMttListDefinitions::ReadLayouts(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix,
                                                 SLayouts& out)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    // Everything is gathered in a local and moved to out at the end, so a false return leaves the
    // caller's layouts as they were.
    SLayouts read;
    if (!Read(pDefinitions, strPrefix + "Config", read.config))
        return false;
    if (!Read(pDefinitions, strPrefix + "ItemLandscape", read.item[LANDSCAPE]) || !IsFilledMap(read.item[LANDSCAPE]))
        return false;
    // The result is ignored because a list may do without an empty-row layout.
    Read(pDefinitions, strPrefix + "EmptyItemLandscape", read.emptyItem[LANDSCAPE]);
    Read(pDefinitions, strPrefix + "ItemPortrait", read.item[PORTRAIT]);
    // On the desktop a missing or empty portrait row is accepted and replaced by a default
    // variant, so a value of the wrong kind is not kept; on other devices the whole read fails.
    if (!IsFilledMap(read.item[PORTRAIT])) {
        if (libzarn::CDevice::GetInstance()->GetDeviceType() != DEVICE_TYPE_DESKTOP)
            return false;
        read.item[PORTRAIT] = CKtvVariant();
    }
    Read(pDefinitions, strPrefix + "EmptyItemPortrait", read.emptyItem[PORTRAIT]);
    out = std::move(read);
    return true;
}

void CTalvekLobbyMttListDefinitions::ReadPaths(const CKtvVariant& config, const char* const* ppKeys, size_t nKeys,
                                               std::array<std::vector<Path>, 2>& out)
{
    for (size_t nSet = 0; nSet < 2; ++nSet) {
        // Each set gets its nKeys entries before any look-up, so indexing by key stays in range
        // even when a pattern is missing. Such an entry is an empty path, for which Child returns
        // null.
        out[nSet].assign(nKeys, Path());
        const CKtvVariant* pSet = PathSet(config, nSet);
        for (size_t n = 0; pSet && n < nKeys; ++n) {
            const CKtvVariant* pPath = dbread::Find(*pSet, ppKeys[n]);
            if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
                ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), out[nSet][n]);
        }
    }
}

void CTalvekLobbyMttListDefinitions::ReadPathTexts(const CKtvVariant& config, const char* const* ppKeys,
                                                   size_t nKeys, std::array<std::vector<TKtvString<char>>, 2>& out)
{
    for (size_t nSet = 0; nSet < 2; ++nSet) {
        out[nSet].assign(nKeys, TKtvString<char>());
        const CKtvVariant* pSet = PathSet(config, nSet);
        for (size_t n = 0; pSet && n < nKeys; ++n) {
            const CKtvVariant* pPath = dbread::Find(*pSet, ppKeys[n]);
            if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
                out[nSet][n] = pPath->AsString();
        }
    }
}

void CTalvekLobbyMttListDefinitions::ReadColors(const CKtvVariant& config, const char* const* ppOverrides,
                                                size_t nColors, libzarn::SColor* pOut)
{
    const CKtvVariant* pColors = dbread::Find(config, "colors");
    // Without a colours map pOut is not written, so the caller must have given the colours their
    // initial values.
    if (!dbread::IsMap(pColors))
        return;
    const libzarn::SColor clrDefault(dbread::UInt(dbread::Find(*pColors, "itemDefault")));
    for (size_t n = 0; n < nColors; ++n) {
        pOut[n] = clrDefault;
        // ppOverrides needs nColors entries, null ones included. With two colours and overrides
        // {null, "x"}, the first keeps itemDefault and the second takes the colour under x if the
        // map has one.
        if (ppOverrides[n] && dbread::Find(*pColors, ppOverrides[n]))
            pOut[n] = libzarn::SColor(dbread::UInt(dbread::Find(*pColors, ppOverrides[n])));
    }
}

int CTalvekLobbyMttListDefinitions::DeviceOrientation()
{
    return static_cast<int>(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
}

std::shared_ptr<libzarn::IDisplayObject>
CTalvekLobbyMttListDefinitions::CreateRow(libzarn::CDisplayObjectsCreator* pCreator, const CKtvVariant& layout)
{
    if (!pCreator || layout.GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    return pCreator->CreateDisplayObjectFromDefWithChildren(layout);
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbyMttListDefinitions::Child(libzarn::IDisplayObject* pRow,
                                                                              const Path& path)
{
    if (!pRow || path.empty())
        return nullptr;
    // Paths hold uint64_t while the look-up takes size_t indexes, so they are copied into a vector
    // of that type.
    const std::vector<size_t> vecPath(path.begin(), path.end());
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath);
}

// The cast relies on the interface id and the target type matching, so change both together. The
// pointer does not own the object, which must be kept alive elsewhere.
libzarn::ITextField* CTalvekLobbyMttListDefinitions::AsText(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

libzarn::IImage* CTalvekLobbyMttListDefinitions::AsImage(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

void CTalvekLobbyMttListDefinitions::SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText,
                                             libzarn::SColor color)
{
    // An object that is not a text field is left alone altogether, its colour included.
    if (libzarn::ITextField* pText = AsText(pObject)) {
        pText->SetText(strText);
        pObject->SetColor(color);
    }
}
