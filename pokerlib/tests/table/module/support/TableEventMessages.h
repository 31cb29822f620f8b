#pragma once
// Table event messages for the table module tests, built as the connection layer hands them over: "tags" with the
// kind and sub-kind, the payload parsed from JSON text by the server message reader and the sender's JID; and the
// hero's turn of the small table's hand, with the actions the hero may take.

#include <string>

#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

inline CKtvObject EventMessage(const std::string& strKind, const std::string& strSubKind,
                               const std::string& strPayloadJson, const std::string& strFromJid)
{
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(strKind.c_str());
    if (!strSubKind.empty())
        tags.AddToVector(strSubKind.c_str());
    message.SetParameter("tags", tags);
    message.SetParameter("payLoad", ParseTableJson(strPayloadJson));
    message.SetParameter("fromjid", strFromJid.c_str());
    return message;
}

// The hero's (server seat 1) turn at the action id of the hand.
inline CKtvObject HeroTurnMessage(int nAid, uint64_t uHand = 700001)
{
    std::string strPayload = HandPayload({.strKind = "pturn", .nAid = nAid, .uHand = uHand});
    const std::string strTurn = "\"d\":[1,15,0]";
    strPayload.replace(strPayload.find(strTurn), strTurn.size(), "\"d\":[1,15,0,[1,2,3]]");
    return TableMessage("pturn", strPayload);
}

} // namespace ktvpokertest
