#pragma once
// CPriorityErrorsFrMessageBox: the French regulatory refusal (time, bet or loss limit not set, limit exceeded,
// self-exclusion) as a one-button modal box; the button opens the code's configured link and closes every box.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IKtvPokerDBTimeLimitFr;

class CPriorityErrorsFrMessageBox : public libzarn::IWindowMessageCallback, public IKtvPriorityErrorsBox {
public:
    enum ePriorityErrorCodes : int32_t {
        PRIORITY_ERROR_NONE = 0,
        PRIORITY_ERROR_TIMELIMIT_NOT_SET = 1,
        PRIORITY_ERROR_BETLIMIT_NOT_SET = 2,
        PRIORITY_ERROR_PLAYER_SELF_EXCLUDED = 3,
        PRIORITY_ERROR_LOSS_LIMIT_EXCEEDED = 4,
        PRIORITY_ERROR_LOSSLIMIT_NOT_SET = 5,
    };
    static constexpr int ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_SHOWN = 110347;
    static constexpr int ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_HIDDEN = 110348;
    static constexpr const char* CONTAINER_ID = "priorityErrorsFrMsgBox";
    static constexpr const char* CONFIGURATION_PARAMETER = "defPriorityErrorsFrMsgBoxConfiguration";

    // The box's objects on one stage, by the container's id and a suffix; each may be null.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonOK = nullptr;
        libzarn::CTextField* pInfoText = nullptr;
    };

    // Looks up the French time-limit table of the application's database (none without a database).
    CPriorityErrorsFrMessageBox();
    ~CPriorityErrorsFrMessageBox() override;
    CPriorityErrorsFrMessageBox(const CPriorityErrorsFrMessageBox&) = delete;
    CPriorityErrorsFrMessageBox& operator=(const CPriorityErrorsFrMessageBox&) = delete;

    // The priority error of a server error code, compared exactly; none for anything else (also for null).
    static ePriorityErrorCodes GetPriorityErrorCode(const char* pszErrorCode);

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Keeps the container's stage, id and layout prefix and the configured codes; binds nothing yet.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs a stored code (and, for a missing time limit, no limit set); hiding clears the code.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Stores the code to show next; refused while a missing time limit is stored, for the stored code itself and
    // for a missing time limit while one is set.
    bool SetCurrentErrorCode(int32_t nCode) override;

    int32_t GetCurrentErrorCode() const { return m_eCurrentErrorCode; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateInfoText();
    // Seam: a framework message to every window.
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    bool IsTimeLimitSet() const;
    const CKtvVariant* CodeEntry() const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    // Copied rather than borrowed: the container that holds the tag goes when a layout replaces it.
    TKtvString<char> m_strLayoutDefIdPrefix;
    bool m_bHasLayoutDefIdPrefix = false;
    CKtvObject* m_pDefinitions = nullptr;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjects;
    __SDisplayObjectsSet__* m_pDisplayObjects = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBTimeLimitFr* m_pTimeLimitTable = nullptr;
    int32_t m_eCurrentErrorCode = PRIORITY_ERROR_NONE;
    CKtvVariant m_varErrorCodeVariables;
};

} // namespace ktvpokerlib
