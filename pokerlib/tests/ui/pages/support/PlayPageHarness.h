#pragma once
// The view harness of the multiplier play page: the digit cell registered (its owners register it) and a
// 320 x 240 holder "pageHolder" on the stage; null when the harness is not up or the holder is not built.

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvpokertest {

inline std::unique_ptr<CViewHarnessModule> PlayPageHarness()
{
    auto upHarness = std::make_unique<CViewHarnessModule>();
    if (!upHarness->IsUp())
        return nullptr;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
        pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    if (!upHarness->Build(R"({"type": "group", "id": "pageHolder", "width": 320, "height": 240})"))
        return nullptr;
    return upHarness;
}

} // namespace ktvpokertest
