/*
 * Serves the library's statistics page to code that knows break popup pages only by their
 * interface. One object carries both bases, and the overrides pass the popup's calls to the
 * library's implementation, so the page has no state of its own. The calls name the base class,
 * because an unqualified call would be dispatched virtually to the same override and recurse
 * without end.
 */
#pragma once
// The advanced break popup's page of the player's tournament statistics: the library's statistics page, forwarded
// as a break popup page; it keeps its creation parameters and takes no show parameters.

#include "pokerlib/table/tournament/IKtvPokerMttBreakAdvancedPopupPage.h"
#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"

class CMttBreakAdvancedPopupStatsViewPage : public ktvpokerlib::CKtvPokerStatsViewPage,
                                            public ktvpokerlib::IKtvPokerMttBreakAdvancedPopupPage {
public:
    using Library = ktvpokerlib::CKtvPokerStatsViewPage;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override
    {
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
    void SetCreationParams(const CKtvVariant& params) override { Library::SetCreationParams(params); }
    // Show parameters are dropped here, so handing over others changes nothing in the page; only
    // the creation parameters reach the library.
    void SetShowParams(const CKtvVariant&) override {}
};
