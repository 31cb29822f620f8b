#pragma once
// CLogSecretMasker: replaces the values of secret keys in a log line by "***" before it reaches the file; any text
// is accepted, and what is not a secret's value is kept byte for byte.

#include <string>
#include <string_view>

// A secret key is a name (letters, digits, "_", "-", ".") that is one of password, passwd, pwd, pass, token,
// ticket, secret, authorization, sessionid, cookie, castgc, or ends in one of them (after "_", "-" or "." for the
// short pwd and pass: "ketratoken", "JSESSIONID", "db_pass"; not "tickets"). Its value is masked in the forms
//   key=value, key: value, "key": "value" (JSON escapes honoured), key='value', \"key\":\"value\",
//   key%3Dvalue and %22key%22%3A%22value%22 (URL-encoded), <key>value</key>, and SASL <auth ...>value</auth>
//   and <response ...>value</response>;
// an unquoted value ends at a blank, a line end or one of & , ; } ) ] < > (or its %-encoding), while the value of
// an authorization or cookie header ("Authorization: Bearer X", "Cookie: a=b; c=d") runs to the end of the line.
class CLogSecretMasker {
public:
    static std::string Mask(std::string_view text);

private:
    explicit CLogSecretMasker(std::string_view text) : m_text(text), m_nLimit(text.size()) {}

    void Run();
    // Masks the secrets whose names start in [nFrom, nTo); values end at nTo at the latest.
    void ScanRange(size_t nFrom, size_t nTo, bool bElements);
    size_t NameEnd(size_t nAt) const;
    // Whether the name is a secret key; bWholeLine: its header value runs to the line end.
    static bool IsSecretName(std::string_view name, bool& bWholeLine);
    // After a secret name ending at nEnd: masks its value and returns where scanning goes on, or npos when no value
    // follows the name.
    size_t MaskAssignedValue(size_t nEnd, bool bWholeLine);
    size_t MaskElementContent(size_t nNameEnd);
    size_t QuotedValueEnd(size_t nAt, std::string_view quote) const;
    size_t PlainValueEnd(size_t nAt, bool bWholeLine) const;
    // The length of a quote at nAt (", ', \" or %22), 0 when there is none.
    size_t QuoteLength(size_t nAt) const;
    size_t SeparatorLength(size_t nAt) const;
    size_t EncodedLength(size_t nAt) const;
    size_t SkipBlanks(size_t nAt) const;
    void EmitMasked(size_t nValueStart, size_t nValueEnd);

    std::string_view m_text;
    size_t m_nLimit; // the end of the range being scanned
    std::string m_out;
    size_t m_nCopied = 0; // the input up to here is in m_out
    size_t m_nTagEnd = 0; // the first '>' at or after the last element start looked at (npos: none)
};
