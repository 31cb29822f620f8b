#pragma once
// Definition texts of the two reality-check popups on a 400 x 300 stage, with every object their tables name, and
// popups whose broadcasts (and, for the NL popup, auto-close juggler) the test holds.

#include <mutex>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/ui/compliance/CRealityCheckNlOriginPopup.h"
#include "pokerlib/ui/compliance/CRealityCheckPopup.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

// strChildren is a ready list of objects joined by commas, without brackets; when it is empty the
// "children" key is left out. Nothing is escaped, so a quote or backslash in an id would break the
// JSON.
inline std::string RealityCheckObject(const std::string& strType, const std::string& strId,
                                      const std::string& strChildren = "")
{
    return R"({"type": ")" + strType + R"(", "id": ")" + strId + R"(", "width": 40, "height": 20)" +
           (strChildren.empty() ? "" : R"(, "children": [)" + strChildren + "]") + "}";
}

// With prefix "p" and kind "Deposit" the first entry is the group "pContainerDailyDepositLimit"
// around the text "pTextDailyDepositLimit". The result has no brackets, so it can be spliced into
// a longer list of children.
inline std::string RealityCheckPeriods(const std::string& strPrefix, const std::string& strKind)
{
    std::string strPeriods;
    for (const char* pszName : {"Daily", "Weekly", "Monthly"}) {
        const std::string strName = pszName;
        std::string strChildren = RealityCheckObject("text", strPrefix + "Text" + strName + strKind + "Limit");
        // The progress bar's id carries no kind. Adding it for "Deposit" too would put the same
        // three ids twice into the NL layout, which joins both kinds.
        if (strKind == "Session")
            strChildren += "," + RealityCheckObject("circleprogressbar", strPrefix + "ProgressCtrl" + strName);
        strPeriods += (strPeriods.empty() ? "" : ",") +
                      RealityCheckObject("group", strPrefix + "Container" + strName + strKind + "Limit", strChildren);
    }
    return strPeriods;
}

// The server-triggered popup under "realityCheckPopupContainer".
inline std::string RealityCheckPopupLayout()
{
    const std::string p = "realityCheckPopup";
    return R"({"type": "group", "id": "realityCheckPopupContainer", "width": 400, "height": 300, "children": [)" +
           RealityCheckObject("group", p + "ButtonOk") + "," + RealityCheckObject("group", p + "ButtonFinish") + "," +
           RealityCheckObject("text", p + "TextDuration") + "," + RealityCheckObject("text", p + "TextWinAmount") +
           "," + RealityCheckObject("group", p + "ContainerSessionLimit", RealityCheckPeriods(p, "Session")) + "," +
           RealityCheckObject("text", p + "TextTimeRemainingValue") + "]}";
}

// The NL popup under "realityCheckNlOriginPopup".
inline std::string RealityCheckNlPopupLayout()
{
    const std::string p = "realityCheckNlOriginPopup";
    return R"({"type": "group", "id": "realityCheckNlOriginPopup", "width": 400, "height": 300, "children": [)" +
           RealityCheckObject("group", p + "ButtonClose") + "," + RealityCheckPeriods(p, "Session") + "," +
           RealityCheckPeriods(p, "Deposit") + "," + RealityCheckObject("text", p + "TextBalanceLimit") + "," +
           RealityCheckObject("text", p + "TextCurrentSession") + "]}";
}

struct SRecordedBroadcast {
    int nId = 0;
    CKtvVariant payload;
};

// The override does not call the base, so a broadcast ends in the list instead of going out.
template <typename TPopup>
class TBroadcastHeldPopup : public TPopup {
public:
    std::vector<SRecordedBroadcast> Broadcasts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copy is made while the lock is held, so the caller can walk it without racing a
        // later broadcast.
        return m_vecBroadcasts;
    }

protected:
    void Broadcast(int nId, const CKtvVariant& payload) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecBroadcasts.push_back({nId, payload});
    }

private:
    std::mutex m_mutex;
    std::vector<SRecordedBroadcast> m_vecBroadcasts;
};

using CHeldRealityCheckPopup = TBroadcastHeldPopup<ktvpokerlib::CRealityCheckPopup>;

class CHeldRealityCheckNlPopup : public TBroadcastHeldPopup<ktvpokerlib::CRealityCheckNlOriginPopup> {
public:
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();

protected:
    // The raw pointer stays valid as long as m_spJuggler keeps its juggler, so do not replace the
    // member while the popup may still use the old one.
    libzarn::IJuggler* GetStageJuggler() override { return m_spJuggler.get(); }
};

} // namespace ktvpokertest

#include <map>

#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"

namespace ktvpokertest {

// A jurisdiction service holding the answers the test gives by request id and recording the marks.
class CAnsweringJurisdictionService : public ktvpokerlib::IKtvPokerJurisdictionService {
public:
    int IsBuyInAllowed(int64_t) override { return BUYIN_ALLOWED; }
    int64_t RequestBuyInAllowance() override { return 0; }
    std::shared_ptr<CKtvVariant> GetRealityCheckResponseData(int64_t nRequestId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapAnswers.find(nRequestId);
        // An unknown id yields null. A known one yields the stored object itself, so a change made
        // through the pointer shows up in the next answer.
        return it == m_mapAnswers.end() ? nullptr : it->second;
    }
    bool MarkRealityCheckRequestComplianceCompleted(int64_t nRequestId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The id is recorded before the lookup, so marks for unknown ids and repeated marks appear
        // in Marked() too, in call order.
        m_vecMarked.push_back(nRequestId);
        return m_mapAnswers.count(nRequestId) != 0;
    }
    void SetAnswer(int64_t nRequestId, const CKtvVariant& answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second answer for an id replaces the pointer; whoever fetched the first keeps that one
        // alive.
        m_mapAnswers[nRequestId] = std::make_shared<CKtvVariant>(answer);
    }
    std::vector<int64_t> Marked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecMarked;
    }

private:
    std::mutex m_mutex;
    std::map<int64_t, std::shared_ptr<CKtvVariant>> m_mapAnswers;
    std::vector<int64_t> m_vecMarked;
};

} // namespace ktvpokertest
