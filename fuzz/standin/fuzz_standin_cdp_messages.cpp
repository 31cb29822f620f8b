// Fuzzes the chromium backend's protocol input: the bytes go through the pipe's framing (a small message bound
// here, so that the oversized path runs) and every message through the decoder and each read the backend makes of
// replies and events; a page's binding call becomes its page-call list, and a screencast frame's or a screenshot's
// base64 PNG is decoded for a 64x48 view. No crash, no message over the bound, no call list over its bound, no
// frame over the view's size, a decoded frame exactly its BGRA size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <standin/cdp.h>
#include <standin/cdp_framer.h>

#include "fuzz/support/CFuzzCheck.h"

namespace {

using standin::cef::chromium::CCdpFramer;
using standin::cef::chromium::CCdpMessage;

constexpr CFuzzCheck Check("fuzz_standin_cdp_messages");
constexpr size_t kBound = 1 << 20;
constexpr int kViewWidth = 64;
constexpr int kViewHeight = 48;

void ReadLikeTheBackend(const CCdpMessage& message)
{
    // Every read the backend makes; the answers only need to exist.
    (void)message.Text({"targetId"});
    (void)message.Text({"sessionId"});
    (void)message.Text({"product"});
    (void)message.Text({"frameId"});
    (void)message.Text({"frame", "parentId"});
    (void)message.Text({"frame", "url"});
    (void)message.Text({"url"});
    (void)message.Text({"windowName"});
    (void)message.Flag({"userGesture"});
    (void)message.Text({"targetInfo", "openerId"});
    (void)message.Text({"targetInfo", "type"});
    (void)message.Text({"targetInfo", "targetId"});
    (void)message.Number({"sessionId"});
    (void)message.Flag({"metadata", "deviceWidth"});
    (void)message.Count({"cookies"});
    // A frame's document request, its answer and its failure.
    (void)message.Text({"type"});
    (void)message.Text({"requestId"});
    (void)message.Text({"request", "url"});
    (void)message.Number({"response", "status"});
    (void)message.Flag({"canceled"});
    (void)message.Text({"loaderId"});
    const int nError = CCdpMessage::NetErrorCode(message.Text({"errorText"}));
    Check(nError < 0, "an error code is negative");
    if (message.IsReply() || message.Method() == "Page.screencastFrame") {
        std::vector<uint8_t> vecBgra;
        int nWidth = 0;
        int nHeight = 0;
        if (CCdpMessage::DecodeFrame(message.Text({"data"}), kViewWidth, kViewHeight, vecBgra, nWidth, nHeight)) {
            Check(nWidth > 0 && nWidth <= kViewWidth && nHeight > 0 && nHeight <= kViewHeight, "frame within view");
            Check(vecBgra.size() == static_cast<size_t>(nWidth) * nHeight * 4, "frame is its BGRA size");
        }
    }
    // A page's binding call: its payload is the page's own text.
    if (message.Method() == "Runtime.bindingCalled") {
        standin::cef::CefRefPtr<standin::cef::CefProcessMessage> spCall =
            CCdpMessage::PageCallMessage(message.Text({"payload"}), message.Text({"frameId"}));
        if (spCall)
            Check(spCall->GetArgumentList()->GetSize() <= CCdpMessage::kMaxCallArguments + 2, "call list bounded");
    }
    // A quoted text parses back as a string.
    const std::string strQuoted = CCdpMessage::Quote(message.Method());
    CCdpMessage echo;
    Check(echo.Decode("{\"method\":" + strQuoted + "}") && echo.Method() == message.Method(), "quote round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CCdpFramer framer(kBound);
    std::vector<std::string> vecMessages;
    framer.Feed(reinterpret_cast<const char*>(pData), nSize, vecMessages);
    // The pipe's end completes the last message, as the process's read does not: it is fed a closing NUL.
    framer.Feed("", 1, vecMessages);
    Check(framer.Pending() == 0, "nothing pending after a NUL");
    CCdpMessage message;
    for (const std::string& strText : vecMessages) {
        Check(strText.size() <= kBound, "message within the bound");
        if (message.Decode(strText))
            ReadLikeTheBackend(message);
    }
    return 0;
}
