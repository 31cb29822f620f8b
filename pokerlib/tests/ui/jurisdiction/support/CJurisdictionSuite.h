/*
 * Gives each test a container created for one jurisdiction code, on a stage the test can inspect.
 * A test calls Build, drives the container with Send, and reads the outcome through Object,
 * Visible, Text and Item. Build has to come first, because Send and Item use the container
 * unchecked and the other readers default to its harness. The registered database, fixed clock and
 * device orientation are process-wide, so they are reset after each test.
 */
#pragma once
// The jurisdiction elements' fixture: the framework up once per suite, the test database registered, a layout
// stage of the headless window built from JurisdictionLayout, server time fixed, and readers of the objects.

#include <memory>
#include <set>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionTestDatabase.h"
#include "pokerlib/tests/ui/jurisdiction/support/JurisdictionLayouts.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIContainer.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {

class CJurisdictionSuite : public CFrameworkSuite {
protected:
    static constexpr int64_t LOGIN_TIME = 1'800'000'000;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_db->m_llLoginTime = LOGIN_TIME;
        // Makes the time since login 59: 1,800,000,059 minus 1,800,000,000.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(LOGIN_TIME + 59);
    }
    void TearDown() override
    {
        // The container goes before the harness whose stage it was created on.
        m_upContainer.reset();
        m_upHarness.reset();
        m_upOther.reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
    // The layout stage, then the container on it for the code.
    void Build(const std::string& strCode, const std::set<std::string>& setOmit = {}, const std::string& strColors = "")
    {
        // On a repeated Build the old container must go while its stage still exists. The code is
        // set before Create, so the new container can read it from the start.
        m_upContainer.reset();
        m_db->m_token.SetJurisdiction(strCode);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(JurisdictionLayout(setOmit, strColors)), nullptr);
        m_upContainer = std::make_unique<ktvpokerlib::CKtvPokerJurisdictionUIContainer>();
        ASSERT_TRUE(m_upContainer->Create(m_upHarness->Stage()->GetSelfDisplayObjectPtr(), nullptr));
    }
    // A second stage with the same kinds of objects (another orientation's layout).
    libzarn::IStage* BuildOther(const std::string& strColors = "")
    {
        m_upOther = std::make_unique<CViewHarnessModule>();
        m_upOther->Build(JurisdictionLayout({}, strColors));
        return m_upOther->Stage();
    }
    libzarn::IDisplayObject* Object(const std::string& strId, CViewHarnessModule* pOn = nullptr) const
    {
        // The pointer owns nothing and is good only while the layout keeps the object.
        return (pOn ? pOn : m_upHarness.get())->Find(strId).get();
    }
    bool Visible(const std::string& strId, CViewHarnessModule* pOn = nullptr) const
    {
        libzarn::IDisplayObject* pObject = Object(strId, pOn);
        // False for a missing object too, so a left-out container reads as hidden.
        return pObject && pObject->GetVisible();
    }
    std::string Text(const std::string& strId, CViewHarnessModule* pOn = nullptr) const
    {
        auto* pField = dynamic_cast<libzarn::CTextField*>(Object(strId, pOn));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    int Send(const std::string& strTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_upContainer->OnMessage(strTarget.empty() ? nullptr : Object(strTarget), nId, payload);
    }
    template <typename TItem>
    TItem* Item() const
    {
        // Null when the active item is of another type.
        return dynamic_cast<TItem*>(m_upContainer->GetActiveItem());
    }

    // Declared first, so destroyed last: the factory is reset after the objects below are gone.
    CScopedJurisdictionDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::unique_ptr<CViewHarnessModule> m_upOther;
    std::unique_ptr<ktvpokerlib::CKtvPokerJurisdictionUIContainer> m_upContainer;
};

} // namespace ktvpokertest
