/*
 * Turns the calls that change something into lines of text and answers the state questions from
 * atomics that the test writes. Those calls go through Record, which appends to one list under the
 * mutex, and Calls hands a copy of that list back to the test. The two sides are not linked:
 * adding or removing a table leaves the opened-games count as the test set it.
 */
#pragma once
// A one-window mode manager for view tests: the games limit and count, whether tiling is allowed and active as the
// test sets them, and the names of the calls that change something recorded in order; it shows nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"

namespace ktvpokertest {

class CFakeOneWindowModeManager : public ktvpokerlib::IKtvPokerAppOneWindowModeManager {
public:
    int64_t GetMaxAllowedOpenedGamesLimit() const override { return m_nLimit; }
    int64_t GetOpenedGamesCount() const override { return m_nOpened; }
    int32_t GetWorkStageZOrder() const override { return -1; }
    bool IsTilingAllowed() const override { return m_bTilingAllowed; }
    bool IsTilingActivated() const override { return m_bTilingActive; }
    bool ShowModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        // Takes over the result function: it is destroyed here without being called, so the code
        // under test gets no answer through it and must not use the pointer afterwards. Deleting
        // null does nothing, so a box without a result function works too.
        Record("ShowModalMessageBox " + std::string(data.strText.c_str()));
        delete data.pResultFunc;
        return true;
    }
    void ShowTabbedControl(bool bShow, bool) override { Record(bShow ? "ShowTabbedControl 1" : "ShowTabbedControl 0"); }
    bool AddNewActiveTable(const TKtvString<char>& strInstance, int64_t,
                           const std::shared_ptr<ktvpokerlib::IKtvPokerTable>&) override
    {
        Record("AddNewActiveTable " + std::string(strInstance.c_str()));
        return true;
    }
    bool RemoveActiveTable(const TKtvString<char>& strInstance) override
    {
        Record("RemoveActiveTable " + std::string(strInstance.c_str()));
        // No list of tables is kept, so removing a name that was not added succeeds as well.
        return true;
    }
    bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) override
    {
        // Old name first, then the new one: renaming T1 to T2 is recorded as "ChangeTableInstance
        // T1 T2".
        Record("ChangeTableInstance " + std::string(strOld.c_str()) + " " + std::string(strNew.c_str()));
        return true;
    }
    bool GetComplianceBarVisible() const override { return false; }
    void SwitchToTable(const TKtvString<char>& strInstance) override
    {
        Record("SwitchToTable " + std::string(strInstance.c_str()));
    }
    bool SwitchToNonPokerTableGameModule(int64_t nGameModuleId) override
    {
        Record("SwitchToNonPokerTableGameModule " + std::to_string(nGameModuleId));
        return true;
    }
    void HandleTablePrioritisationNotify(const TKtvString<char>& strInstance) override
    {
        Record("HandleTablePrioritisationNotify " + std::string(strInstance.c_str()));
    }
    int32_t OnWindowMessageCallback(libzarn::IDisplayObject*, int32_t, const CKtvVariant&) override { return -1; }

    std::vector<std::string> Calls() const
    {
        // Copied under the lock, so the test can walk the result while other threads go on
        // recording.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecCalls;
    }

    std::atomic<int64_t> m_nLimit{8};
    std::atomic<int64_t> m_nOpened{0};
    std::atomic<bool> m_bTilingAllowed{true};
    std::atomic<bool> m_bTilingActive{false};

private:
    void Record(const std::string& strCall)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecCalls.push_back(strCall);
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_vecCalls;
};

} // namespace ktvpokertest
