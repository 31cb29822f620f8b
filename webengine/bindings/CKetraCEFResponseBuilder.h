#pragma once
// Writes the scripts the program runs in a page: event scripts that call the page's engine._trigger with a name and
// optional data, and reply scripts that complete a page call ("_Result", the request id, the result); gives a bound
// callback typed access to the page call's arguments. One builder writes one script, on one thread.

#include <ostream>
#include <sstream>
#include <string>

#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFBrowser {

class CKetraCEFResponseBuilder {
public:
    // For an event script.
    CKetraCEFResponseBuilder();
    // For a reply over a page call's argument list (not owned; it outlives the builder).
    explicit CKetraCEFResponseBuilder(CefListValue* pArgs);
    // The same, writing into the storage of strBuffer (its text is dropped).
    CKetraCEFResponseBuilder(CefListValue* pArgs, std::string strBuffer);
    // A reply appended to *pJoined (not owned; it outlives the builder, its text stays) as the argument list
    // engine._trigger takes, ["_Result",<id>[,<result>]], as a script of several replies runs them.
    CKetraCEFResponseBuilder(CefListValue* pArgs, std::string* pJoined);
    virtual ~CKetraCEFResponseBuilder();
    CKetraCEFResponseBuilder(const CKetraCEFResponseBuilder&) = delete;
    CKetraCEFResponseBuilder& operator=(const CKetraCEFResponseBuilder&) = delete;

    // engine._trigger("name"[,"data"]); false, writing nothing, for a null or empty name.
    bool BuildTriggerEventScript(const char* pszEventName, const char* pszData);
    // engine._trigger("_Result",<id> (or ["_Result",<id>); false without a list of at least 4 elements.
    bool StartResponseScript();
    // Appends ");" (or "],"); false without a list of more than 3 elements or with nothing written.
    bool FinishResponseScript();
    const std::string& GetScript() const { return *m_pScript; }
    // The script, moved out: the builder is left empty.
    std::string TakeScript() { return std::move(*m_pScript); }

    // Call argument nIndex (list element nIndex + offset), or false, zero, the empty text when out of range.
    void GetArgumentInternal(int nIndex, bool& bOut) const;
    void GetArgumentInternal(int nIndex, char& cOut) const;
    void GetArgumentInternal(int nIndex, unsigned char& cOut) const;
    void GetArgumentInternal(int nIndex, int& nOut) const;
    void GetArgumentInternal(int nIndex, unsigned int& nOut) const;
    void GetArgumentInternal(int nIndex, float& fOut) const;
    void GetArgumentInternal(int nIndex, double& dOut) const;
    void GetArgumentInternal(int nIndex, std::string& strOut) const;
    void GetArgumentInternal(int nIndex, std::wstring& strOut) const;

    void SetResultVoid();
    void SetResultInternal(bool bResult);
    void SetResultInternal(int nResult);
    void SetResultInternal(unsigned int nResult);
    void SetResultInternal(float fResult);
    void SetResultInternal(double dResult);
    void SetResultInternal(const std::string& strResult);

    // Appends the bytes escaped for the inside of a JSON (and script) string literal: only printable ASCII is
    // written as itself, never < > " \ or /.
    static void ConvertStringBufferToJSONNoQuotes(std::ostream& os, const char* pBytes, size_t nLength);
    // Writes the UTF-8 sequence at pBytes as \u escapes of its UTF-16 units (\ufffd for a malformed one);
    // returns the bytes consumed (at least 1 when nAvailable > 0).
    static size_t EncodeUtf16(std::ostream& os, const char* pBytes, size_t nAvailable);

private:
    // Writes the escapes of the sequence at pBytes at pOut (at most twelve characters) and advances it.
    static size_t WriteUtf16Escapes(char*& pOut, const char* pBytes, size_t nAvailable);
    // ConvertStringBufferToJSONNoQuotes's escapes appended to a text.
    static void AppendEscaped(std::string& strOut, const char* pBytes, size_t nLength);
    bool ArgumentIndex(int nIndex, size_t& nElement) const;
    void AppendQuoted(const char* pBytes, size_t nLength);

    std::string m_strScript;
    // Where the script is written: m_strScript, or the text a reply is appended to as an argument list.
    std::string* m_pScript = &m_strScript;
    bool m_bArgumentList = false;
    bool m_bWritten = false;
    CefListValue* m_pArgs = nullptr;
    int m_nArgOffset = 0;
};

} // namespace KetraGaming::CEFBrowser
