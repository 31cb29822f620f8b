#pragma once
// CKtvParameterSet: an ordered set of text parameters, name -> value, ordered by the byte order of the names.
// Names are never empty and occur once; adding never overwrites, setting replaces.

#include <map>

#include "shared/text/TKtvString.h"

class CKtvParameterSet
{
public:
    using ParameterMap = std::map<TKtvString<char>, TKtvString<char>>;

    virtual ~CKtvParameterSet() {}

    // Adds the pair unless the name is empty or already present; true when added.
    bool AddParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue);
    // The same; a null text is the empty value.
    bool AddParameter(TKtvString<char> const& strName, char const* pszValue);
    // Adds the decimal text of the value; false only for an empty name (an existing name keeps its value).
    bool AddParameter(TKtvString<char> const& strName, int nValue);
    // Adds "1" or "0" through the int form.
    bool AddParameter(TKtvString<char> const& strName, bool bValue);

    // Replaces any pair of that name; false for an empty name.
    bool SetParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue);
    // Copies the value when present.
    bool GetParameter(TKtvString<char> const& strName, TKtvString<char>& strValue) const;
    // True when a pair was removed.
    bool RemoveParameter(TKtvString<char> const& strName);

    // Iteration: the empty name gives the first name, a present name the one after it; false on an empty set,
    // after the last name and for a name that is not present.
    bool GetNextParameterName(TKtvString<char>& strName) const;
    // The position GetNextParameterName reads: the first entry for the empty name, the entry after a present
    // name, and the end otherwise.
    ParameterMap::const_iterator GetNextParameter(TKtvString<char> const& strName) const;

    // Writes every pair of the other set into this one, replacing equal names; returns the number copied.
    int Copy(CKtvParameterSet const& other);

    bool IsEmpty() const { return m_mapParameters.empty(); }
    ParameterMap const& GetParameters() const { return m_mapParameters; }

private:
    ParameterMap m_mapParameters;
};
