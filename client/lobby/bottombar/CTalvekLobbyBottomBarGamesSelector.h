#pragma once
// A pager strip of game types for the bottom bar: the types the player may play (availability filters and the
// jurisdiction's game exclusions) are shown, and picking one broadcasts the message configured for it.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CPagerStrip;
}

class CTalvekLobbyBottomBarGamesSelector : public libzarn::IWindowMessageCallback,
                                           public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED = 109031;
    static constexpr const char* KEY_PROVIDER_SUFFIX = "pagerStripDataProviderSuffix";
    static constexpr const char* DEFAULT_PROVIDER_PREFIX = "defLobbyBottomBarGamesSelectorPagerStrip";
    static constexpr const char* SUFFIX_PAGER_STRIP = "PagerStrip";

    // The strip's tabs: every configured game type, of which those that pass the filters are shown.
    class CPagerStripDataProvider : public ktvpokerlib::CKtvGenericPagerStripDataProvider {
    public:
        static constexpr const char* KEY_AVAILABILITY_FILTER = "availabilityFilter";
        static constexpr const char* KEY_TABLE_TYPE = "tableType";
        static constexpr const char* KEY_ACTION_MSG = "actionMsg";

        // The base's Initialize; its items become the configured ones and none is shown.
        bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix) override;
        // Only while none is shown: the configured types that pass, in configured order.
        virtual void ApplyGamesFilters();
        virtual void ClearGamesFilters();
        // The shown type at the position; false and an empty record outside.
        virtual bool GetItemRecord(int nPosition, CKtvVariant& recordOut);

    private:
        std::vector<std::shared_ptr<CKtvVariant>> m_vecConfigured;
    };

    CTalvekLobbyBottomBarGamesSelector() = default;
    ~CTalvekLobbyBottomBarGamesSelector() override;
    CTalvekLobbyBottomBarGamesSelector(const CTalvekLobbyBottomBarGamesSelector&) = delete;
    CTalvekLobbyBottomBarGamesSelector& operator=(const CTalvekLobbyBottomBarGamesSelector&) = delete;

    // Fails without a stage or an id, or when the provider cannot be read from the definitions; starts hidden.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    std::shared_ptr<CPagerStripDataProvider> GetDataProvider() const { return m_spProvider; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::CPagerStrip> wpStrip;
    };

    void AttachProvider(libzarn::IDevice::eDeviceOrientation eOrientation);
    void DetachProvider();
    bool HasObjects() const;

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strPrefix;
    mutable std::recursive_mutex m_mutex;
    bool m_bVisible = false;
    std::shared_ptr<CPagerStripDataProvider> m_spProvider;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_records;
};
