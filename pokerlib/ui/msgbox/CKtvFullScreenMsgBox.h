#pragma once
// The full-screen message box: shows one message at a time and reports the pressed button once. So far the box's
// state and result only; its drawing from the container's definitions comes with the user-interface kit.

#include <functional>
#include <mutex>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvFullScreenMsgBox {
public:
    using ResultFunction = std::function<void(int nResult, const CKtvVariant& userParam)>;

    CKtvFullScreenMsgBox() = default;
    virtual ~CKtvFullScreenMsgBox() = default;
    CKtvFullScreenMsgBox(const CKtvFullScreenMsgBox&) = delete;
    CKtvFullScreenMsgBox& operator=(const CKtvFullScreenMsgBox&) = delete;

    // False while a box is shown; otherwise shows this one (the user parameter is copied; null means none).
    virtual bool ShowMsgBox(const TKtvString<char>& strText, int nButtons, const TKtvString<char>& strFooter,
                            const ResultFunction& fnResult, const CKtvVariant* pUserParam);
    // The user pressed the button with this index: the box hides and calls the result function once.
    virtual void OnButtonReleased(int nButtonIndex);

    bool IsShown() const;
    TKtvString<char> GetText() const;
    TKtvString<char> GetFooter() const;
    int GetButtons() const;

private:
    mutable std::recursive_mutex m_mutex;
    bool m_bShown = false;
    TKtvString<char> m_strText;
    TKtvString<char> m_strFooter;
    int m_nButtons = 0;
    ResultFunction m_fnResult;
    CKtvVariant m_varUserParam;
};

} // namespace ktvpokerlib
