#pragma once
// Small readers the emote popup's classes share: a map entry of the definitions, the device orientation and the
// child of a display object at a path of child indexes (null where the path leaves the tree).

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib::chatpopupdefs {

inline const CKtvVariant* MapEntry(const CKtvObject& definitions, const TKtvString<char>& strName)
{
    const auto& params = definitions.GetParameters();
    const auto it = params.find(strName);
    if (it == params.end() || !it->second || it->second->GetType() != CKtvVariant::Type::MAP ||
        it->second->AsMap().empty())
        return nullptr;
    return it->second.get();
}

inline int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

inline std::shared_ptr<libzarn::IDisplayObject> ChildAtPath(const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                            const std::vector<uint64_t>& vecPath)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject = spRoot;
    for (uint64_t uIndex : vecPath) {
        if (!spObject || uIndex >= static_cast<uint64_t>(spObject->GetChildrenCount()))
            return nullptr;
        spObject = spObject->GetChildAt(static_cast<int>(uIndex));
    }
    return spObject;
}

} // namespace ktvpokerlib::chatpopupdefs
