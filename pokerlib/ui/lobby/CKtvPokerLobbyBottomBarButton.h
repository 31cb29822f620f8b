#pragma once
// One toggle button of the lobby's bottom bar: selected while the view it controls is open (driven by that view's
// messages), a message posted or broadcast on click, hover colours, and attention sets that light its badge.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerLobbyBottomBarButton : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr uint32_t DEFAULT_COLOR = 0xFFFFFFFF;
    static constexpr const char* SUFFIX_IMAGE = "Image";
    static constexpr const char* SUFFIX_ATTENTION_INDICATOR = "AttentionIndicator";
    static constexpr const char* KEY_COLOR_NORMAL = "colorNormalState";
    static constexpr const char* KEY_COLOR_HOVER_NORMAL = "colorHoverNormalState";
    static constexpr const char* KEY_COLOR_SELECTED = "colorSelectedState";
    static constexpr const char* KEY_COLOR_HOVER_SELECTED = "colorHoverSelectedState";
    // Kinds of the ids of one attention set.
    enum eAttentionKind : int { ATTENTION_SET = 0, ATTENTION_DISMISS = 1, ATTENTION_REARM = 2 };

    CKtvPokerLobbyBottomBarButton() = default;
    ~CKtvPokerLobbyBottomBarButton() override = default;
    CKtvPokerLobbyBottomBarButton(const CKtvPokerLobbyBottomBarButton&) = delete;
    CKtvPokerLobbyBottomBarButton& operator=(const CKtvPokerLobbyBottomBarButton&) = delete;

    // The container must be on a stage and have an id; visible and enabled follow it. Definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Hover and click on the root are consumed; state and attention messages are acted on and passed on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    virtual bool GetEnabled() const;
    virtual void SetEnabled(bool bEnabled);
    virtual bool GetSelectedState() const;
    virtual void SetSelectedState(bool bSelected);
    // Ids of 0 or below switch nothing.
    virtual void SetMessageForNormalState(int nId);
    virtual void SetMessageForSelectedState(int nId);
    // The click's message (0: none): to every window, or posted to the button's stage; empty payload.
    virtual void SetMessageToExecute(int nId, bool bBroadcast);
    // False, adding nothing, for a zero id, an id repeated in the three, or an id an earlier set uses.
    virtual bool AddAttentionIndicatorMessagesSet(int nSetId, int nDismissId, int nRearmId);
    // Clears every set and hides the badge.
    virtual void ResetAttentionIndicator();

    bool IsHovered() const;
    bool IsAttentionIndicatorShown() const;

protected:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpImage;
        std::weak_ptr<libzarn::IDisplayObject> wpAttentionIndicator;
        bool bRootIsButton = false;
    };

    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateObjectsWithSelectedState();
    virtual void UpdateAttentionIndicatorVisibility();

private:
    struct SAttentionState {
        bool bShown = false;
        bool bDismissed = false;
    };

    void ReadColors(const CKtvVariant& tag);
    bool HandleRootInput(libzarn::IDisplayObject* pTarget, int nId);
    // A filter of the messages this button acts on (its input, its state and attention messages), read without a
    // lock: false only for a message it has no use for; an id noted after a message's filter was read misses it.
    static uint64_t IdBit(int nId);
    void NoteReactingTo(int nId);
    bool MayReactTo(libzarn::IDisplayObject* pTarget, int nId) const;
    // True when the set's state changed in a way that needs a redraw.
    bool ApplyAttention(size_t nSet, int nKind);
    bool AnySetShown() const;

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strPrefix;
    mutable std::recursive_mutex m_mutex;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    bool m_bSelected = false;
    bool m_bHovered = false;
    int m_nMessageNormal = 0;
    int m_nMessageSelected = 0;
    int m_nMessageToExecute = 0;
    bool m_bBroadcast = false;
    uint32_t m_clrNormal = DEFAULT_COLOR;
    uint32_t m_clrSelected = DEFAULT_COLOR;
    uint32_t m_clrHoverNormal = DEFAULT_COLOR;
    uint32_t m_clrHoverSelected = DEFAULT_COLOR;
    std::vector<SAttentionState> m_vecAttention;
    std::map<int, std::pair<size_t, int>> m_mapAttentionIds;
    std::atomic<uint64_t> m_uReactingIds{0}; // IdBit of every id above
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    bool m_bSavedIndicatorVisible = false;
};

} // namespace ktvpokerlib
