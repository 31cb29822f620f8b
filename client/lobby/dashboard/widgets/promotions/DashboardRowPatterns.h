#pragma once
// Row children of the promotion widgets: the configured child-index paths of the current orientation ("landscape"
// for the landscape orientation, "portrait" otherwise) and the child a path names, when it is of the kind asked.

#include <memory>

#include "framework/app/IDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace dashboard {

// The map of paths of the orientation; null when absent or not a map.
inline const CKtvVariant* RowPatternsFor(const CKtvVariant& patterns, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    const CKtvVariant* pOrientation = ktvpokerlib::dbread::Find(
        patterns, eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "landscape" : "portrait");
    return ktvpokerlib::dbread::IsMap(pOrientation) ? pOrientation : nullptr;
}

// The child at the path under the key, when it is a T; null for a missing path, child or another kind.
template <typename T>
std::shared_ptr<T> RowChild(libzarn::IDisplayObject* pContainer, const CKtvVariant* pPatterns, const char* pszKey)
{
    const CKtvVariant* pPath = pPatterns ? ktvpokerlib::dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!pContainer || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return std::dynamic_pointer_cast<T>(libzarn::CDisplayObject::GetChildByIndexPattern(pContainer, pPath->AsString()));
}

} // namespace dashboard
