#pragma once
// One message of the headless browser's debugging protocol, decoded: a reply (its id, result or error) or an
// event (its method, session and parameters); reads of a missing or mistyped member answer empty, 0 or false.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <standin/cef.h>

struct cJSON;

namespace standin::cef::chromium {

class CCdpMessage {
public:
    // False (and an empty message) when the text is not one JSON object.
    bool Decode(const std::string& strText);
    bool IsReply() const { return m_nId >= 0; }
    bool IsEvent() const { return m_nId < 0 && !m_strMethod.empty(); }
    int Id() const { return m_nId; }
    bool IsError() const { return m_bError; }
    const std::string& Method() const { return m_strMethod; }
    const std::string& SessionId() const { return m_strSessionId; }
    // Members below "params" of an event or "result" of a reply, by path.
    std::string Text(std::initializer_list<const char*> path) const;
    double Number(std::initializer_list<const char*> path) const;
    bool Flag(std::initializer_list<const char*> path) const;
    // The length of an array below the payload; 0 for anything else.
    size_t Count(std::initializer_list<const char*> path) const;

    // A screencast frame's base64 PNG decoded into BGRA, when its size is at most the bound (a view's size).
    static bool DecodeFrame(const std::string& strBase64, int nMaxWidth, int nMaxHeight,
                            std::vector<uint8_t>& vecBgra, int& nWidth, int& nHeight);
    // The page-call message of a page's binding call: its payload is the JSON text the page script builds (see
    // kPageScript), the frame's identifier goes first in the list, then 0, then at most kMaxCallArguments
    // arguments. Null for a payload of another shape.
    static CefRefPtr<CefProcessMessage> PageCallMessage(const std::string& strPayload, const std::string& strFrameId);
    static constexpr size_t kMaxCallArguments = 256;
    // The binding every frame gets, and the script that builds the page's engine object over it.
    static constexpr const char* kBindingName = "__ktvEngineCall";
    static const char* const kPageScript;

    // The browser's error number of its error text ("net::ERR_CONNECTION_REFUSED" -> -102); -2 for any other text.
    static int NetErrorCode(const std::string& strErrorText);
    // Text as a JSON string literal, quotes included.
    static std::string Quote(const std::string& strText);

private:
    const cJSON* Find(std::initializer_list<const char*> path) const;

    struct SDelete {
        void operator()(cJSON* p) const;
    };
    std::unique_ptr<cJSON, SDelete> m_spRoot;
    const cJSON* m_pPayload = nullptr;
    int m_nId = -1;
    bool m_bError = false;
    std::string m_strMethod;
    std::string m_strSessionId;
};

} // namespace standin::cef::chromium
