#pragma once
// Hand messages of a small table for the table module tests: a common block with the action id, street, dealer,
// table type and blinds given, and the record of the kind ("blinds", "pturn", "act" or none).

#include <cstdint>
#include <string>
#include <vector>

#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

struct SHandMessage {
    std::string strKind = "act";
    int nAid = 1;
    uint64_t uHand = 700001;
    uint64_t uTable = 1001;
    int nSeats = 3;
    int nStreet = 0;
    int nDealer = 2;
    int nTableType = 0;
    long long nBigBlind = 2000;
    bool bHandMessage = true; // carries "hjid"
};

inline std::string HandArray(int nCount, long long nValue)
{
    std::string strOut = "[";
    for (int i = 0; i < nCount; ++i)
        strOut += (i ? "," : "") + std::to_string(nValue);
    return strOut + "]";
}

inline std::string HandPayload(const SHandMessage& m)
{
    std::string strNames;
    for (int i = 0; i < m.nSeats; ++i)
        strNames += (i ? "|s" : "s") + std::to_string(i);
    std::string strData;
    if (m.strKind == "blinds")
        strData = "[[" + HandArray(m.nSeats, 0) + "],1,2]";
    else if (m.strKind == "pturn")
        strData = "[1,15,0]";
    else if (m.strKind == "act")
        strData = "[" + std::to_string(m.nAid % m.nSeats) + ",2,200]";
    const std::string strCommon = "[\"" + strNames + "\"," + HandArray(m.nSeats, 1) + "," +
                                  HandArray(m.nSeats, 500000) + "," + HandArray(m.nSeats, 0) + ",[],\"\",\"\",\"\"," +
                                  std::to_string(m.nDealer) + "," + std::to_string(m.nAid) + "," +
                                  std::to_string(m.nTableType) + ",0,0," + std::to_string(m.nStreet) + "," +
                                  HandArray(m.nSeats, 4) + "," + std::to_string(m.nBigBlind) + ",0," +
                                  std::to_string(m.nBigBlind / 2) + ",0]";
    std::string strPayload = "{\"p\":[\"mt1\",1,0,\"AsAd\"],\"hid\":" + std::to_string(m.uHand) +
                             ",\"tid\":" + std::to_string(m.uTable) + ",\"c\":" + strCommon;
    if (!strData.empty())
        strPayload += ",\"d\":" + strData;
    return strPayload + "}";
}

inline CKtvObject HandMessage(const SHandMessage& m)
{
    return TableMessage(m.strKind, HandPayload(m), m.bHandMessage);
}

// The hand's end on the river, with the winner record (one pot of 28000).
inline CKtvObject FinishedMessage(int nAid)
{
    std::string strPayload = HandPayload({.strKind = "finished", .nAid = nAid, .nStreet = 3});
    strPayload.insert(strPayload.size() - 1, R"(,"d":[0,0,[[28000]],[0,0,0],[]])");
    return TableMessage("finished", strPayload);
}

} // namespace ktvpokertest
