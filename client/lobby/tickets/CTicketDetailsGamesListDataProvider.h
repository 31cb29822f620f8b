#pragma once
// The games list of a ticket details view: the games the view's ticket can be used for, held under a recursive rows
// lock and laid out one row per game; a play button is enabled (with the game in its tag) while buying in is allowed.

#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CTicketDetailsView;
namespace ktvpokerlib {
class IKtvPokerJurisdictionService;
}

class CTicketDetailsGamesListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    explicit CTicketDetailsGamesListDataProvider(CTicketDetailsView* pOwner);
    ~CTicketDetailsGamesListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int /*nPosition*/) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }

    // False without definitions or key, or without a non-empty "<key>Landscape" map (off the desktop also
    // "<key>Portrait").
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strKey);
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // 0 empties the rows; another id fills them.
    virtual void SetTicketId(uint64_t uTicketId);
    virtual void UpdateGamesList() = 0;

    uint64_t GetTicketId() const { return m_uTicketId; }
    void SetJurisdictionService(ktvpokerlib::IKtvPokerJurisdictionService* pService) { m_pJurisdiction = pService; }

protected:
    // Under the rows lock.
    virtual size_t RowCount() const = 0;
    virtual void ClearRows() = 0;
    virtual void FillRow(libzarn::IDisplayObject* pRow, size_t nPosition) = 0;
    // Sets the button's "gameId" and enables it while buying in is allowed; otherwise clears both.
    void SetPlayButton(libzarn::IDisplayObject* pButton, const CKtvVariant& gameId, bool bAllowedOtherwise = true) const;
    bool IsBuyInBlocked() const;
    bool IsPortrait() const { return static_cast<int>(m_eOrientation) == 1; }
    CTicketDetailsView* GetOwner() const { return m_pOwner; }

    std::recursive_mutex m_rowsLock;

private:
    CTicketDetailsView* m_pOwner;
    uint64_t m_uTicketId = 0;
    CKtvVariant m_varRowLandscape;
    CKtvVariant m_varRowPortrait;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    ktvpokerlib::IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
};
