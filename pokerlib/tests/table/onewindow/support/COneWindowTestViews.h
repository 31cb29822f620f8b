/*
 * Both classes take the manager's calls in memory and draw nothing, so a test can drive the
 * manager and then read back what it told its views. The plain view sorts what it gets into
 * separate lists that keep growing and are read as copies, while the tab strip keeps a single
 * ordered log of text lines that is emptied on reading. Answers to the manager are fixed, apart
 * from a missing container and one refused error code. Each object guards its state with its own
 * mutex.
 */
#pragma once
// Recording stand-ins for the one window's views that this application has no classes for: the tab strip, which
// writes every call as a line of text, and a plain view (disconnection view, compliance bar, popups) that keeps
// whether it is shown, what orientations it was told and the codes and values it was given.

#include <mutex>
#include <string>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "pokerlib/table/onewindow/IKtvRealityCheckOriginPopup.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"

namespace ktvpokertest {

// One class implements both popup interfaces, so a single override of a method they share serves
// either role, and the test manager can use separate instances of it for four different views.
class COneWindowTestView : public ktvpokerlib::IKtvPriorityErrorsBox, public ktvpokerlib::IKtvRealityCheckOriginPopup {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        // The container is only checked for presence and not kept, so creation fails just when the
        // manager passes a null one.
        return container != nullptr;
    }
    bool GetVisible() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bVisible;
    }
    bool Show(bool bShow) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bVisible = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored negated to tell this call from the one after the change: a turn to an orientation
        // with value 2 is logged as -2 here and then 2.
        m_vecOrientations.push_back(-static_cast<int>(eOrientation));
    }
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecOrientations.push_back(static_cast<int>(eOrientation));
    }
    bool SetCurrentErrorCode(int32_t nCode) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The code is stored before the answer is chosen, so a refused code still shows up in
        // Codes().
        m_vecCodes.push_back(nCode);
        // 99 is the code the test manager gives for "ERR_REFUSED", which lets a test reach the
        // refusal path; its 7 for "ERR_SEAT" is accepted.
        return nCode != 99;
    }
    bool ShowView(int64_t nValue, bool bFromLobby) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the value is kept; GetVisible() follows Show() and does not change here.
        m_vecValues.push_back(bFromLobby ? nValue : -nValue);
        return true;
    }
    std::vector<int> Orientations() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecOrientations;
    }
    std::vector<int32_t> Codes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecCodes;
    }
    // Values shown, negative when shown from a table.
    std::vector<int64_t> Values() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecValues;
    }

private:
    mutable std::mutex m_mutex;
    bool m_bVisible = false;
    std::vector<int> m_vecOrientations;
    std::vector<int32_t> m_vecCodes;
    std::vector<int64_t> m_vecValues;
};

class CRecordingTabStrip : public ktvpokerlib::IKtvTablesTabStrip {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        return container != nullptr;
    }
    bool GetVisible() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bVisible;
    }
    bool Show(bool bShow) override
    {
        // Record takes the same non-recursive mutex, so it has to run before the lock below;
        // calling it with the lock held would deadlock.
        Record(std::string("show ") + (bShow ? "1" : "0"));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bVisible = bShow;
        return true;
    }
    // The orientation and resize callbacks leave no line in the log, so expected call lists must
    // not include them.
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    bool AddPokerTableItem(ktvpokerlib::IKtvPokerTable* pTable, bool bActive, bool bSeated) override
    {
        // The active flag comes first, then the seated one: an active, unseated table cg000001
        // gives "add cg000001 1 0". The table pointer must not be null.
        Record("add " + Text(pTable->GetTableInstance()) + Flags(bActive, bSeated));
        return true;
    }
    bool RemovePokerTableItem(const TKtvString<char>& strInstance) override
    {
        Record("remove " + Text(strInstance));
        return true;
    }
    bool AddNonPokerTableGameModuleItem(int64_t nId, bool bActive) override
    {
        // The word "module" keeps these lines apart from those of poker tables: id 5, inactive,
        // gives "add module 5 0".
        Record("add module " + std::to_string(nId) + Flags(bActive));
        return true;
    }
    bool RemoveNonPokerTableGameModuleItem(int64_t nId) override
    {
        Record("remove module " + std::to_string(nId));
        return true;
    }
    void SetPokerTableItemActiveStatus(const TKtvString<char>& strInstance, bool bActive) override
    {
        Record("active " + Text(strInstance) + Flags(bActive));
    }
    void SetGameModuleActiveStatus(int64_t nId, bool bActive) override
    {
        Record("active module " + std::to_string(nId) + Flags(bActive));
    }
    void NotifyItemTableStateChanged(const TKtvString<char>& strInstance) override
    {
        Record("state " + Text(strInstance));
    }
    void SetUserTurnToActStatus(const TKtvString<char>& strInstance, bool bTurn, bool bTimeBank) override
    {
        Record("turn " + Text(strInstance) + Flags(bTurn, bTimeBank));
    }
    bool SetZenTrixLotteryStatus(const TKtvString<char>& strInstance, int32_t nStatus) override
    {
        Record("lottery " + Text(strInstance) + " " + std::to_string(nStatus));
        return true;
    }
    void SetHomeButtonVisibleStatus(bool bVisible) override { Record("home visible" + Flags(bVisible)); }
    void SetHomeButtonActiveStatus(bool bActive) override { Record("home active" + Flags(bActive)); }
    void UpdateRestoreTablesIndicatorVisibility(bool bVisible) override { Record("restore" + Flags(bVisible)); }
    void ResetToDefaultState() override { Record("reset"); }
    void OnStageResizedNotify() override {}
    bool SetCardsBackId(const TKtvString<char>& strId) override
    {
        Record("card back " + Text(strId));
        return true;
    }

    // The calls since the last time, then forgets them.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> vecOut;
        // Swapping under the lock hands over the log and empties it in one step, so a call from
        // another thread lands either in this batch or the next.
        vecOut.swap(m_vecCalls);
        return vecOut;
    }

private:
    static std::string Text(const TKtvString<char>& str) { return std::string(str.c_str()); }
    // The leading space lets the result be appended straight to a name, as in "reset"-style words
    // followed by flags: "restore" becomes "restore 1".
    static std::string Flags(bool bFirst) { return bFirst ? " 1" : " 0"; }
    static std::string Flags(bool bFirst, bool bSecond) { return Flags(bFirst) + Flags(bSecond); }
    void Record(const std::string& strCall)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecCalls.push_back(strCall);
    }

    mutable std::mutex m_mutex;
    bool m_bVisible = false;
    std::vector<std::string> m_vecCalls;
};

} // namespace ktvpokertest
