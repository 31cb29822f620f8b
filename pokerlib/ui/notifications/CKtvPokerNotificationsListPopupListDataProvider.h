#pragma once
// The rows of the notifications list popup: one per record of the notifications list table, read under the popup's
// stage lock, each with the subject's icon, localized subject and body, the date and an open indicator shown exactly
// when the notification's click rules give it an action (kept in the row's tag under "notisAction").

#include <memory>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerNotificationsListPopup;
class IKtvPokerAppDB;
class IKtvPokerDBNotificationsListTable;
class IKtvPokerDBServerNotificationHelperTable;

class CKtvPokerNotificationsListPopupListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr const char* KEY_NOTIFICATION_ACTION = "notisAction";

    explicit CKtvPokerNotificationsListPopupListDataProvider(CKtvPokerNotificationsListPopup* pPopup);
    ~CKtvPokerNotificationsListPopupListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override;
    bool HasStableIds() override { return false; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // The prefix's "ItemObjectLandscape" map is required, its "ItemObjectPortrait" optional but a map when present.
    virtual bool Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix);
    // A changed orientation is kept and the observers told (the list rebuilds its rows).
    virtual void NotifyOrientationChanged(eDeviceOrientation eOrientation);

private:
    void ReadPatterns(const CKtvVariant& tag);
    void FillIcon(libzarn::IDisplayObject* pItem, int nSubjectId, const CKtvVariant::VariantVector* pPlaceholders);
    void FillText(libzarn::IDisplayObject* pItem, const TKtvString<char>& strPattern, const TKtvString<char>& strText);
    TKtvString<char> LocalizedWithTags(const char* pszPrefix, int nId,
                                       const CKtvVariant::VariantVector& vecPlaceholders) const;

    CKtvPokerNotificationsListPopup* m_pPopup;
    CKtvVariant m_varItemDefLandscape;
    CKtvVariant m_varItemDefPortrait;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    TKtvString<char> m_strPatternWidget;
    TKtvString<char> m_strPatternTextSubject;
    TKtvString<char> m_strPatternTextBody;
    TKtvString<char> m_strPatternTextDate;
    TKtvString<char> m_strPatternOpenIndicator;
    // Keeps the tables below alive.
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBNotificationsListTable* m_pNotificationsListTable = nullptr;
    IKtvPokerDBServerNotificationHelperTable* m_pServerNotificationHelperTable = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
};

} // namespace ktvpokerlib
