#pragma once
// A table for the action panel tests: a real table state fed with hand messages, amounts formatted as plain
// numbers, and a record of the alert permissions and message boxes the panel asked for.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"

namespace ktvpokertest {

class CActionPanelTable : public CFakeTableModule {
public:
    CActionPanelTable() : CFakeTableModule("actionPanelTable")
    {
        m_params.m_nCashGameId = 11;
        m_params.m_strInstance = "cg000001";
        m_params.m_uTableId = 1001;
        m_params.m_strTableJid = "t1001@game.localhost";
    }

    Parameters GetTableParameters() const override { return m_params; }
    TKtvString<char> GetTableInstance() const override { return m_params.m_strInstance; }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool IsPotLimitGameType() override { return false; }
    bool IsShowValuesInBBUnits(bool) override { return m_bInBB; }
    TKtvString<char> FormatMoney(int64_t nAmount, ktvpokerlib::eMoneyFormat, eSpecialChipsFormat) override
    {
        return std::to_string(nAmount).c_str();
    }
    void SetLocalPlayerAlertSoundAllowability(bool bAllowed) override
    {
        std::lock_guard<std::mutex> lock(m_mutexRecord);
        m_vecAlerts.push_back(bAllowed);
    }
    void ShowModalMessageBox(const SMessageBoxParameters& params) override
    {
        std::lock_guard<std::mutex> lock(m_mutexRecord);
        m_vecBoxes.push_back(params);
    }

    // Applies a hand message to the state (the panel hears the turn event at once).
    bool Apply(const CKtvObject& message)
    {
        CKtvVariant tags;
        message.GetParameter("tags", tags);
        const TKtvString<char> strKind = tags.AsVector().empty() ? "" : tags.AsVector()[0]->AsString();
        return m_state.UpdateFromMessageData(message, strKind);
    }
    // The hero's (server seat 1) turn on the street with the actions given as JSON.
    bool HeroTurn(int nAid, const std::string& strActions, int nStreet = 1)
    {
        std::string strPayload = HandPayload({.strKind = "pturn", .nAid = nAid, .nStreet = nStreet});
        const std::string strTurn = "\"d\":[1,15,0]";
        strPayload.replace(strPayload.find(strTurn), strTurn.size(), "\"d\":[1,15,0," + strActions + "]");
        return Apply(TableMessage("pturn", strPayload));
    }

    Parameters m_params;
    bool m_bInBB = false;
    std::mutex m_mutexRecord;
    std::vector<bool> m_vecAlerts;
    std::vector<SMessageBoxParameters> m_vecBoxes;

private:
    ktvpokerlib::CKtvPokerDataTableState m_state;
};

} // namespace ktvpokertest
