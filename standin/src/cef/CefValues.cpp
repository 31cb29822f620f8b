// Plain value objects of the browser stand-in: list values, process messages, script values, command lines,
// requests, responses, menus.

#include <cmath>
#include <limits>

#include <standin/cef.h>

namespace standin::cef {

CefRefPtr<CefListValue> CefListValue::Create()
{
    return new CefListValue();
}

// Growing adds default entries at the end and shrinking drops entries from the end.
bool CefListValue::SetSize(size_t nSize)
{
    m_vecValues.resize(nSize);
    return true;
}

bool CefListValue::Clear()
{
    m_vecValues.clear();
    return true;
}

// The range check for the whole class: an index past the end reads as VTYPE_INVALID, and the typed
// getters test this result before they index, so they fall back to their default instead of
// reading outside the vector.
cef_value_type_t CefListValue::GetType(size_t nIndex) const
{
    return nIndex < m_vecValues.size() ? m_vecValues[nIndex].eType : VTYPE_INVALID;
}

bool CefListValue::GetBool(size_t nIndex) const
{
    return GetType(nIndex) == VTYPE_BOOL && m_vecValues[nIndex].b;
}

int CefListValue::GetInt(size_t nIndex) const
{
    return GetType(nIndex) == VTYPE_INT ? m_vecValues[nIndex].n : 0;
}

// Integers widen to double, but not the other way round: after SetInt(0, 3) GetDouble(0) gives
// 3.0, while after SetDouble(0, 3.0) GetInt(0) gives 0.
double CefListValue::GetDouble(size_t nIndex) const
{
    switch (GetType(nIndex)) {
    case VTYPE_DOUBLE: return m_vecValues[nIndex].d;
    case VTYPE_INT: return m_vecValues[nIndex].n;
    default: return 0;
    }
}

const CefString& CefListValue::GetString(size_t nIndex) const
{
    // Static because a reference is returned and must stay valid after the call; a reference to a
    // stored entry lasts only until the list changes.
    static const CefString s_strEmpty;
    return GetType(nIndex) == VTYPE_STRING ? m_vecValues[nIndex].str : s_strEmpty;
}

// The common first step of the setters: grows the list to reach the index and wipes the slot, so
// no payload of an earlier type survives. On an empty list SetInt(2, 7) leaves three entries, the
// first two default ones. The returned reference is good only until the next resize.
CefListValue::SValue& CefListValue::At(size_t nIndex)
{
    if (nIndex >= m_vecValues.size())
        m_vecValues.resize(nIndex + 1);
    m_vecValues[nIndex] = SValue();
    return m_vecValues[nIndex];
}

bool CefListValue::SetNull(size_t nIndex)
{
    // The wipe is the whole job, since a null entry is simply a default one.
    At(nIndex);
    return true;
}

bool CefListValue::SetBool(size_t nIndex, bool bValue)
{
    SValue& value = At(nIndex);
    value.eType = VTYPE_BOOL;
    value.b = bValue;
    return true;
}

bool CefListValue::SetInt(size_t nIndex, int nValue)
{
    SValue& value = At(nIndex);
    value.eType = VTYPE_INT;
    value.n = nValue;
    return true;
}

bool CefListValue::SetDouble(size_t nIndex, double dValue)
{
    SValue& value = At(nIndex);
    value.eType = VTYPE_DOUBLE;
    value.d = dValue;
    return true;
}

bool CefListValue::SetString(size_t nIndex, const CefString& strValue)
{
    SValue& value = At(nIndex);
    value.eType = VTYPE_STRING;
    value.str = strValue;
    return true;
}

// Sets the type tag alone and leaves the payload at its defaults, for entries whose kind matters
// but whose content is not kept.
bool CefListValue::SetOpaque(size_t nIndex, cef_value_type_t eType)
{
    At(nIndex).eType = eType;
    return true;
}

CefRefPtr<CefListValue> CefListValue::Copy() const
{
    CefRefPtr<CefListValue> spCopy = Create();
    // The entries are copied, so later setters on one list do not show in the other.
    spCopy->m_vecValues = m_vecValues;
    return spCopy;
}

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& strName)
{
    auto* pMessage = new CefProcessMessage();
    pMessage->m_strName = strName;
    // Made together with the message, so an argument list is there before the first argument is
    // set.
    pMessage->m_spArgs = CefListValue::Create();
    return pMessage;
}

CefRefPtr<CefRequest> CefRequest::Create(const CefString& strUrl)
{
    auto* pRequest = new CefRequest();
    pRequest->m_strUrl = strUrl;
    return pRequest;
}

CefRefPtr<CefResponse> CefResponse::Create(int nStatus, HeaderMap mapHeaders)
{
    auto* pResponse = new CefResponse();
    pResponse->m_nStatus = nStatus;
    pResponse->m_mapHeaders = std::move(mapHeaders);
    return pResponse;
}

CefRefPtr<CefMenuModel> CefMenuModel::Create()
{
    return new CefMenuModel();
}

CefRefPtr<CefContextMenuParams> CefContextMenuParams::Create(int nX, int nY)
{
    auto* pParams = new CefContextMenuParams();
    pParams->m_nX = nX;
    pParams->m_nY = nY;
    return pParams;
}

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine()
{
    return new CefCommandLine();
}

// Compares the UTF-8 names exactly, case included, and ignores the switch's value.
bool CefCommandLine::HasSwitch(const CefString& strName) const
{
    const std::string strWanted = strName.ToString();
    for (const auto& [strSwitch, strValue] : m_vecSwitches)
        if (strSwitch == strWanted)
            return true;
    return false;
}

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() { return new CefV8Value(EKind::Undefined); }
CefRefPtr<CefV8Value> CefV8Value::CreateNull() { return new CefV8Value(EKind::Null); }
CefRefPtr<CefV8Value> CefV8Value::CreateObject() { return new CefV8Value(EKind::Object); }
// The length is ignored: CreateArray(5) and CreateArray(0) give the same value.
CefRefPtr<CefV8Value> CefV8Value::CreateArray(int) { return new CefV8Value(EKind::Array); }

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool bValue)
{
    auto* pValue = new CefV8Value(EKind::Bool);
    pValue->m_bValue = bValue;
    return pValue;
}

// Numbers have one kind, stored as double, which holds every 32-bit integer exactly; IsInt later
// decides from the value, so CreateDouble(3.0) also counts as an integer.
CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t nValue)
{
    return CreateDouble(nValue);
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double dValue)
{
    auto* pValue = new CefV8Value(EKind::Number);
    pValue->m_dValue = dValue;
    return pValue;
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& strValue)
{
    auto* pValue = new CefV8Value(EKind::String);
    pValue->m_strValue = strValue;
    return pValue;
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& strName)
{
    auto* pValue = new CefV8Value(EKind::Function);
    // The name shares its field with string content, so the kind has to be checked before
    // m_strValue is read as text.
    pValue->m_strValue = strName;
    return pValue;
}

CefRefPtr<CefV8Value> CefV8Value::CreateDate(double dTime)
{
    auto* pValue = new CefV8Value(EKind::Date);
    pValue->m_dValue = dTime;
    return pValue;
}

bool CefV8Value::IsInt() const
{
    // -0 is a number but not an integer value of the 32-bit kind.
    return m_eKind == EKind::Number && std::isfinite(m_dValue) && m_dValue == std::trunc(m_dValue) &&
           m_dValue >= std::numeric_limits<int32_t>::min() && m_dValue <= std::numeric_limits<int32_t>::max() &&
           !(m_dValue == 0 && std::signbit(m_dValue));
}

// As in JavaScript, arrays, functions and dates are objects too; null is a kind of its own and is
// not.
bool CefV8Value::IsObject() const
{
    return m_eKind == EKind::Object || m_eKind == EKind::Array || m_eKind == EKind::Function ||
           m_eKind == EKind::Date;
}

int32_t CefV8Value::GetIntValue() const
{
    // Nothing is rounded or clamped: 3.5 gives 0. The check also keeps the cast defined, as
    // converting an out-of-range double to int is undefined.
    return IsInt() ? static_cast<int32_t>(m_dValue) : 0;
}

} // namespace standin::cef
