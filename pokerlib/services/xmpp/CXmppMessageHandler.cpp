#include "pokerlib/services/xmpp/CXmppMessageHandler.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

std::atomic<uint64_t> g_nDroppedSenders{0};
std::atomic<uint64_t> g_nPosted{0};

// The parsed body, or a value that is no MAP when the body is no JSON object.
CKtvVariant ParseBody(const char* pszBody)
{
    CKtvVariant value;
    const size_t nLength = std::strlen(pszBody);
    if (nLength == 0 || nLength > static_cast<size_t>(INT32_MAX))
        return value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(pszBody, static_cast<int>(nLength), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear();
    }
    return value;
}

// tags[0] when it is a string; empty for anything else, and when tags[1] is "ach" (such messages are dropped).
TKtvString<char> ReadTag(const CKtvVariant& message)
{
    const CKtvVariant* pTags = message.GetFromMap("tags");
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR)
        return {};
    const CKtvVariant::VariantVector& vecTags = pTags->AsVector();
    if (vecTags.size() >= 2 && vecTags[1] && vecTags[1]->GetType() == CKtvVariant::Type::STRING &&
        vecTags[1]->AsString() == "ach")
        return {};
    if (vecTags.empty() || !vecTags[0])
        return {};
    return vecTags[0]->AsString();
}

// A "notify" whose payload's popup is of type "flash" gets the database's next flash notification id.
void NumberFlashNotification(CKtvVariant& message, IKtvPokerAppDB* pDatabase)
{
    CKtvVariant* pPayload = message.GetFromMap("payLoad");
    if (!pDatabase || !pPayload || pPayload->GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* pPopup = pPayload->GetFromMap("popup");
    if (!pPopup || pPopup->GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* pType = pPopup->GetFromMap("type");
    if (pType && pType->GetType() == CKtvVariant::Type::STRING && pType->AsString() == "flash")
        pPayload->AddToMap(CXmppMessageHandler::KEY_FLASH_NOTIFICATION_ID,
                           static_cast<long long>(pDatabase->GetNextFlashNotificationId()));
}

} // namespace

bool CXmppMessageHandler::IsHandTag(const char* pszTag)
{
    static const std::string_view s_aHandTags[] = {"pturn", "act",  "finished", "blinds",    "init",     "deal",
                                                   "turn",  "flop", "river",    "showcards", "manualtb", "antes"};
    if (!pszTag)
        return false;
    const std::string_view tag(pszTag);
    for (std::string_view handTag : s_aHandTags) {
        if (tag == handTag)
            return true;
    }
    return false;
}

void CXmppMessageHandler::HandleMessage(const char* pszBody, const char* pszSenderJID)
{
    if (!pszBody || !pszSenderJID)
        return;
    // Held for the whole call, so the tables it hands out stay alive while they are used.
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    IKtvPokerTokenData* pToken = spDatabase ? QueryAppDBTable<IKtvPokerTokenData>(*spDatabase) : nullptr;
    // Only the poker services may talk to the client: other players could otherwise log it out, fake hands or
    // make a table greet them. Without a token nobody can be recognised.
    if (!pToken || !pToken->IsServiceSenderJID(pszSenderJID)) {
        ++g_nDroppedSenders;
        return;
    }

    CKtvVariant message = ParseBody(pszBody);
    if (message.GetType() != CKtvVariant::Type::MAP)
        return;
    const TKtvString<char> strTag = ReadTag(message);
    if (strTag.empty())
        return;

    bool bHand = false;
    bool bTableChat = false;
    if (IsHandTag(strTag.c_str())) {
        message.AddToMap(KEY_HAND_JID, pszSenderJID);
        bHand = true;
    } else if (strTag == "lowbb") {
        bHand = true;
    } else if (strTag == "notify") {
        NumberFlashNotification(message, spDatabase.get());
    } else if (strTag == "emote") {
        bTableChat = true;
    }
    message.AddToMap(KEY_FROM_JID, pszSenderJID);

    auto spRecord = std::make_shared<CKtvVariant>();
    // The record takes the parsed entries over; nothing is copied.
    spRecord->AddToMap(KEY_DATA, std::move(message));
    if (pToken->IsPromoGamesJID(pszSenderJID))
        spRecord->AddToMap(KEY_PROMO_GAME_MSG, true);
    spRecord->AddToMap(KEY_TAG, strTag);
    spRecord->AddToMap(KEY_HAND_MSG, bHand);
    if (bTableChat)
        spRecord->AddToMap(KEY_TABLE_CHAT_MSG, true);

    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && pBoss->IsInitialized()) {
        // Moved into the window's queue, so that the message thread, not this one, frees the record.
        CKtvVariant payload(spRecord);
        spRecord.reset();
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, std::move(payload));
        ++g_nPosted;
    }
}

uint64_t CXmppMessageHandler::GetDroppedSenderCount()
{
    return g_nDroppedSenders.load();
}

uint64_t CXmppMessageHandler::GetPostedCount()
{
    return g_nPosted.load();
}

void CXmppMessageHandler::ResetCounters()
{
    g_nDroppedSenders = 0;
    g_nPosted = 0;
}

} // namespace ktvpokerlib
