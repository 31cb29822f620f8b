#pragma once
// Table server messages for the state tests, built as the connection layer hands them to a table: the payload
// parsed from JSON text by the server message reader (integers stay integers), "tags", "fromjid" and "hjid".

#include <cstring>
#include <string>

#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

inline CKtvVariant ParseTableJson(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// A message of the kind with the payload; a hand message also carries the hand's address.
inline CKtvObject TableMessage(const std::string& strKind, const std::string& strPayloadJson, bool bHandMessage = true)
{
    static const char* const s_pszHandJid = "h700001@game.localhost/1001";
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(strKind.c_str());
    message.SetParameter("tags", tags);
    message.SetParameter("payLoad", ParseTableJson(strPayloadJson));
    message.SetParameter("fromjid", s_pszHandJid);
    if (bHandMessage)
        message.SetParameter("hjid", s_pszHandJid);
    return message;
}

} // namespace ktvpokertest
