#pragma once
// The panel a ticket page opens over itself for one ticket: the ticket's texts and the list of games it can be used
// for, each row's play button handing its game to the lobby and closing the panel; closed by its close button too.

#include <cstdint>
#include <map>
#include <vector>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CListView;
class CTextField;
} // namespace libzarn
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CTicketDetailsGamesListDataProvider;

class CTicketDetailsView : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    // The member's ticket objects follow the four shared ones (null when not found).
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::CListView* pGamesList = nullptr;
        libzarn::IDisplayObject* pTicketItemContainer = nullptr;
        std::map<TKtvString<char>, libzarn::IDisplayObject*> mapTicketObjects;
    };

    CTicketDetailsView();
    ~CTicketDetailsView() override;
    CTicketDetailsView(const CTicketDetailsView&) = delete;
    CTicketDetailsView& operator=(const CTicketDetailsView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // False without a container on a stage, without its id, or when the row layouts are missing.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Refused while no ticket is set; hiding forgets the ticket and its rows.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void SetTicketId(uint64_t uTicketId);
    virtual void SetParentView(libzarn::IDisplayObject* pParent) { m_pParentView = pParent; }
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateUIObjects() = 0;

    uint64_t GetTicketId() const { return m_uTicketId; }
    const TKtvString<char>& GetViewId() const { return m_strViewId; }
    const TKtvString<char>& GetPlayButtonId() const { return m_strPlayButtonId; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const std::shared_ptr<CTicketDetailsGamesListDataProvider>& GetProvider() const { return m_spProvider; }
    libzarn::CLangLocalizer* GetLocalizer() const { return m_pLocalizer; }
    ktvpokerlib::CKtvPokerCurrencyFormatter* GetFormatter() const { return m_spFormatter.get(); }

protected:
    virtual int GetShownMessageId() const = 0;
    virtual int GetHiddenMessageId() const = 0;
    // The member's ticket objects, by suffix after the view id.
    virtual std::vector<const char*> GetTicketObjectSuffixes() const = 0;
    // Whether the ticket object may be any display object (else only a text field is kept).
    virtual bool IsAnyObject(const char* /*pszSuffix*/) const { return false; }
    virtual std::shared_ptr<CTicketDetailsGamesListDataProvider> CreateProvider() = 0;
    // The definitions key of the games list's rows.
    virtual TKtvString<char> GetRowLayoutKey() const = 0;
    // Posts the play message for the game of a play button's tag; false (nothing posted) without a usable id.
    virtual bool PostPlay(const CKtvVariant& tag) = 0;
    // Whether the list lets go of the provider before the orientation changes.
    virtual bool DetachesBeforeOrientation() const { return true; }
    // Hooks of the refreshing member: after showing, on hiding and before the orientation changes.
    virtual void OnShown() {}
    virtual void OnHiding() {}
    // A message of the member's own before the shared cases; 0 consumed, -1 to go on, 1 not handled.
    virtual int OnOwnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nMessageId*/, const CKtvVariant& /*payload*/)
    {
        return 1;
    }

    libzarn::IDisplayObject* TicketObject(const char* pszSuffix) const;
    void SetTicketText(const char* pszSuffix, const TKtvString<char>& strText) const;
    // Hands the list the provider after the ticket is set.
    void AttachGamesList();
    void PostToStage(int nId, const CKtvVariant& payload) const;
    libzarn::IStage* GetStage() const { return m_pStage; }

private:
    TKtvString<char> m_strViewId;
    libzarn::IDisplayObject* m_pParentView = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    uint64_t m_uTicketId = 0;
    TKtvString<char> m_strPlayButtonId;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<CTicketDetailsGamesListDataProvider> m_spProvider;
};
