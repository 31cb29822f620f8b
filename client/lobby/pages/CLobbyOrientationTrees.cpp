/*
 * Builds each page tree in two passes, landscape (2) into entry 1, then portrait (1) into entry 0.
 * Within a pass all lookups come before the first creation, so a missing definition leaves that
 * orientation's roots untouched.
 */
#include "client/lobby/pages/CLobbyOrientationTrees.h"

#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"

bool CLobbyOrientationTrees::IsDesktopDevice()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // With no device object the answer is desktop, so portrait is neither looked up nor made.
    return !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
}

bool CLobbyOrientationTrees::Build(const Lookup& fnLookup,
                                   std::initializer_list<std::pair<TKtvString<char>, Roots*>> trees)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pCreator || !fnLookup)
        return false;
    for (int nOrientation : {2, 1}) {
        // Landscape has been built by now, so leaving here still returns true with entry 0
        // unchanged.
        if (nOrientation == 1 && IsDesktopDevice())
            break;
        const char* pszSuffix = nOrientation == 2 ? "Landscape" : "Portrait";
        std::vector<CKtvVariant> definitions(trees.size());
        // n walks the definitions in step with the tree list; both loops must keep the same order.
        size_t n = 0;
        for (const auto& [strPrefix, pRoots] : trees) {
            if (!fnLookup(strPrefix + pszSuffix, definitions[n++]))
                return false;
        }
        const size_t k = nOrientation == 1 ? 0 : 1;
        n = 0;
        for (const auto& [strPrefix, pRoots] : trees)
            (*pRoots)[k] = pCreator->CreateDisplayObjectFromDefWithChildren(definitions[n++]);
        for (const auto& [strPrefix, pRoots] : trees) {
            if (!(*pRoots)[k])
                return false;
        }
    }
    return true;
}
