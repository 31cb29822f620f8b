/*
 * Joins the library's play page to the break popup's page interface by passing each call on to the
 * library's version. The popup can so hold it like its other pages, while the behaviour stays the
 * library's.
 */
#pragma once
// The advanced break popup's page to play a multiplier sit-and-go during the break: the library's play page,
// forwarded as a break popup page.

#include "pokerlib/table/tournament/IKtvPokerMttBreakAdvancedPopupPage.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"

// Keeps no state of its own. It has two base classes, and each override settles on the library
// page's version of the call.
class CMttBreakAdvancedPopupPlayZentrixPage : public ktvpokerlib::CKtvPokerPlayZenTrixViewPage,
                                              public ktvpokerlib::IKtvPokerMttBreakAdvancedPopupPage {
public:
    using Library = ktvpokerlib::CKtvPokerPlayZenTrixViewPage;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override
    {
        // The Library qualifier is needed here and in the other forwards: an unqualified call
        // would come back to this override and recurse without end.
        return Library::Create(container, pDefinitions);
    }
    bool GetVisible() const override { return Library::GetVisible(); }
    bool Show(bool bShow) override { return Library::Show(bShow); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override
    {
        Library::OnBeforeOrientationChanged(eOrientation);
    }
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override
    {
        Library::OnOrientationChanged(eOrientation, pStage);
    }
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override
    {
        return Library::OnMessage(pTarget, nId, data);
    }
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return Library::GetPageContainerDispObject(); }
    const TKtvString<char>& GetPageTitle() override { return Library::GetPageTitle(); }
    // CMttBreakAdvancedPopup calls this before Create.
    void SetCreationParams(const CKtvVariant& params) override { Library::SetCreationParams(params); }
    void SetShowParams(const CKtvVariant& params) override { Library::SetShowParams(params); }
};
