#pragma once
// The headless framework up once per suite with an application object beside it, never run: the lobby's views
// read the application's start-up parameters from it.

#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvclienttest {

class CAppFrameworkSuite : public ktvpokertest::CFrameworkSuite {
protected:
    class CTestApp : public ktvpokerlib::CKtvPokerLibApp {
    public:
        bool applicationDidFinishLaunching() override { return true; }
    };

    static void SetUpTestSuite()
    {
        ms_pApp = new CTestApp();
        CFrameworkSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        CFrameworkSuite::TearDownTestSuite();
        delete ms_pApp;
        ms_pApp = nullptr;
    }

    static inline CTestApp* ms_pApp = nullptr;
};

} // namespace ktvclienttest
