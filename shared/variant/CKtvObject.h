#pragma once
// CKtvObject: named parameters (an ordered map from name to shared CKtvVariant; a child object is a MAP parameter).
// Copies share the value variants; empty names are refused; the ".rdf.bin" reader adds to what the object holds.

#include <memory>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

class CKtvObject
{
public:
    using ParameterMap = CKtvVariant::VariantMap;

    CKtvObject() = default;
    // Copy of the source's map (values shared): the same entries Copy into an empty object gives.
    CKtvObject(CKtvObject const& other);
    // Takes over the source's map; the source is left without parameters.
    CKtvObject(CKtvObject&& other) noexcept;
    // Copy of the map (values shared); a null pointer gives an empty object.
    explicit CKtvObject(ParameterMap const* pMap);
    virtual ~CKtvObject();

    CKtvObject& operator=(CKtvObject const& other);
    CKtvObject& operator=(CKtvObject&& other) noexcept;

    // Stores the value under the name unless the name exists; false for an empty or already present name.
    bool AddParameter(TKtvString<char> const& strName, CKtvVariant const& value);
    // As above, moving the value (it is moved from in both outcomes).
    bool AddParameter(TKtvString<char> const& strName, CKtvVariant&& value);
    bool AddParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue);
    bool AddParameter(TKtvString<char> const& strName, int nValue);
    bool AddParameter(TKtvString<char> const& strName, char const* pszValue);

    // Replaces (or adds) the parameter; false only for an empty name.
    bool SetParameter(TKtvString<char> const& strName, CKtvVariant const& value);
    bool SetParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue);
    bool SetParameter(TKtvString<char> const& strName, char const* pszValue);
    bool SetParameter(TKtvString<char> const& strName, int nValue);
    bool SetParameter(TKtvString<char> const& strName, unsigned int nValue);
    // `long` and `unsigned long` (int64_t and size_t on this platform) give INT64 and UINT64.
    bool SetParameter(TKtvString<char> const& strName, long nValue);
    bool SetParameter(TKtvString<char> const& strName, unsigned long nValue);
    bool SetParameter(TKtvString<char> const& strName, long long nValue);
    bool SetParameter(TKtvString<char> const& strName, unsigned long long nValue);
    bool SetParameter(TKtvString<char> const& strName, bool bValue);
    bool SetParameter(TKtvString<char> const& strName, double dValue);
    bool SetParameter(TKtvString<char> const& strName, CKtvVariant::VariantVector const& vecValue);

    // True when the name was present.
    bool RemoveParameter(TKtvString<char> const& strName);

    // When present: the value into the out parameter, true; when absent: false, the out parameter untouched.
    bool GetParameter(TKtvString<char> const& strName, CKtvVariant& valueOut) const;
    bool GetParameter(TKtvString<char> const& strName, int& nOut) const;
    bool GetParameter(TKtvString<char> const& strName, bool& bOut) const;
    // A parameter that is not a STRING gives the empty text.
    bool GetParameter(TKtvString<char> const& strName, TKtvString<char>& strOut) const;

    // Adds a MAP parameter sharing the child's value variants; same results as AddParameter.
    bool AddChild(TKtvString<char> const& strName, CKtvObject const& child);
    // True only for a MAP parameter: its entries are then copied into childOut (same names replaced).
    bool GetChild(TKtvString<char> const& strName, CKtvObject& childOut) const;

    // Sets every entry of the map (same shared pointers, adding or replacing); returns the number copied.
    unsigned int Copy(ParameterMap const& map);

    // Loads a ".rdf.bin" file (scheme paths allowed); a missing, empty, unreadable or corrupt file changes nothing.
    CKtvObject& Deserialize(TKtvString<char> const& strFileName);
    // Reads the ".rdf.bin" bytes, adding their parameters; false (nothing added) for a null or empty range,
    // wrong lead bytes, or truncated or corrupt content.
    bool DeserializeBuffer(char const* pData, int nLength);

    // The parameters in byte order of their names.
    ParameterMap const& GetParameters() const { return m_mapParameters; }
    void Clear() { m_mapParameters.clear(); }

private:
    ParameterMap m_mapParameters;
};
