#pragma once
// The suite of the loyalty views' tests: the framework up once per suite, with the circle progress bar's program
// registered before it comes up and its display-object type known to the creator.

#include <mutex>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {

class CLoyaltySuite : public CFrameworkSuite {
protected:
    static void SetUpTestSuite()
    {
        static std::once_flag s_once;
        std::call_once(s_once, [] { ktvpokerlib::CCircleProgressBar::RegisterGPUProgram(); });
        CFrameworkSuite::SetUpTestSuite();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME,
                               ktvpokerlib::CCircleProgressBar::CreateWithInit);
    }
};

} // namespace ktvpokertest
