#pragma once
// CKtvVariant: a dynamically typed value (scalar, text, vector or ordered map of shared variants, nested to any
// depth). Copies of containers share their element variants; CopyFrom is the deep copy; map look-ups never change a map.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"

namespace KtvMemoryBuffer {
class KtvOMemoryStream;
class KtvIMemoryStream;
} // namespace KtvMemoryBuffer

class CKtvVariant
{
public:
    // Kind codes; a value may hold a code outside this list (Reset stores any code), which then has no content.
    enum class Type : int32_t {
        NONE = 0,
        BYTE = 1,
        INT16 = 2,
        UINT16 = 3,
        INT = 4,
        UINT = 5,
        INT64 = 6,
        UINT64 = 7,
        FLOAT = 8,
        DOUBLE = 9,
        BOOL = 10,
        STRING = 11,
        VECTOR = 12,
        MAP = 13,
        VOID_P = 14,
        VARIANT_PTR = 15,
    };

    using VariantPtr = std::shared_ptr<CKtvVariant>;
    using VariantVector = std::vector<std::shared_ptr<CKtvVariant>>;
    // Ordered by plain (unsigned) byte comparison of the keys.
    using VariantMap = std::map<TKtvString<char>, std::shared_ptr<CKtvVariant>>;

    // Shared empties, never modified: answers of the const accessors for other kinds.
    static CKtvVariant const ms_varEmpty;
    static TKtvString<char> const ms_strEmpty;
    static VariantVector const ms_vecEmpty;
    static VariantMap const ms_mapEmpty;

    // Construction. `long` and `unsigned long` (int64_t and size_t on this platform) give INT64 and UINT64.
    CKtvVariant() noexcept {}
    CKtvVariant(unsigned char v) { SetScalar(Type::BYTE, static_cast<uint64_t>(v)); }
    CKtvVariant(short v) { SetScalar(Type::INT16, static_cast<uint64_t>(static_cast<int64_t>(v))); }
    CKtvVariant(unsigned short v) { SetScalar(Type::UINT16, static_cast<uint64_t>(v)); }
    CKtvVariant(int v) { SetScalar(Type::INT, static_cast<uint64_t>(static_cast<int64_t>(v))); }
    CKtvVariant(unsigned int v) { SetScalar(Type::UINT, static_cast<uint64_t>(v)); }
    CKtvVariant(long v) { SetScalar(Type::INT64, static_cast<uint64_t>(static_cast<int64_t>(v))); }
    CKtvVariant(unsigned long v) { SetScalar(Type::UINT64, static_cast<uint64_t>(v)); }
    CKtvVariant(long long v) { SetScalar(Type::INT64, static_cast<uint64_t>(static_cast<int64_t>(v))); }
    CKtvVariant(unsigned long long v) { SetScalar(Type::UINT64, static_cast<uint64_t>(v)); }
    CKtvVariant(float v);
    CKtvVariant(double v);
    CKtvVariant(bool v) { SetScalar(Type::BOOL, v ? 1u : 0u); }
    CKtvVariant(char const* psz);
    CKtvVariant(TKtvString<char> const& str);
    CKtvVariant(VariantVector const& vec);
    CKtvVariant(VariantVector&& vec);
    CKtvVariant(VariantMap const& map);
    CKtvVariant(VariantMap&& map);
    CKtvVariant(std::shared_ptr<CKtvVariant> const& ptr);
    CKtvVariant(void* p);
    CKtvVariant(CKtvVariant const& other);
    CKtvVariant(CKtvVariant&& other) noexcept;
    ~CKtvVariant();

    // Scalar assignment: Clear when the kind differs, then store.
    CKtvVariant& operator=(unsigned char v);
    CKtvVariant& operator=(short v);
    CKtvVariant& operator=(unsigned short v);
    CKtvVariant& operator=(int v);
    CKtvVariant& operator=(unsigned int v);
    CKtvVariant& operator=(long v);
    CKtvVariant& operator=(unsigned long v);
    CKtvVariant& operator=(long long v);
    CKtvVariant& operator=(unsigned long long v);
    CKtvVariant& operator=(float v);
    CKtvVariant& operator=(double v);
    CKtvVariant& operator=(bool v);
    CKtvVariant& operator=(void* p);
    // Text, container and pointer assignment: Reset to the kind without force, then assign.
    CKtvVariant& operator=(char const* psz);
    CKtvVariant& operator=(TKtvString<char> const& str);
    CKtvVariant& operator=(VariantVector const& vec);
    CKtvVariant& operator=(VariantVector&& vec);
    CKtvVariant& operator=(VariantMap const& map);
    CKtvVariant& operator=(VariantMap&& map);
    CKtvVariant& operator=(std::shared_ptr<CKtvVariant> const& ptr);
    // Copies share container elements with the source; self-assignment does nothing.
    CKtvVariant& operator=(CKtvVariant const& other);
    // The source becomes NONE without storage.
    CKtvVariant& operator=(CKtvVariant&& other) noexcept;

    // Deep copy: containers get new element variants, recursively; other kinds copy as by assignment.
    CKtvVariant& CopyFrom(CKtvVariant const& other);
    CKtvVariant& CopyFrom(VariantVector const& vec);
    CKtvVariant& CopyFrom(VariantMap const& map);

    // Frees the storage and becomes NONE.
    void Clear() noexcept;
    // Without force, nothing happens when the kind is already eType; otherwise Clear and fresh empty storage.
    void Reset(Type eType, bool bForce = false);
    Type GetType() const { return m_type; }

    // Conversions; a VECTOR or MAP is a programming error (asserts in debug builds, 0/false/empty otherwise).
    unsigned char AsByte() const;
    short AsInt16() const;
    unsigned short AsUInt16() const;
    int AsInt() const;
    unsigned int AsUInt() const;
    long long AsInt64() const;
    unsigned long long AsUInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    bool AsBool() const;
    TKtvString<char> ToString() const;
    // The text of a STRING, ms_strEmpty for every other kind; converts nothing.
    TKtvString<char> const& AsString() const;

    // Map access. AddToMap turns NONE into an empty MAP, replaces an existing key with a new shared variant and
    // returns true (false, nothing stored, when called on another kind than NONE or MAP).
    bool AddToMap(char const* pszKey, unsigned char v);
    bool AddToMap(char const* pszKey, short v);
    bool AddToMap(char const* pszKey, unsigned short v);
    bool AddToMap(char const* pszKey, int v);
    bool AddToMap(char const* pszKey, unsigned int v);
    bool AddToMap(char const* pszKey, long v);
    bool AddToMap(char const* pszKey, unsigned long v);
    bool AddToMap(char const* pszKey, long long v);
    bool AddToMap(char const* pszKey, unsigned long long v);
    bool AddToMap(char const* pszKey, float v);
    bool AddToMap(char const* pszKey, double v);
    bool AddToMap(char const* pszKey, bool v);
    bool AddToMap(char const* pszKey, char const* v);
    bool AddToMap(char const* pszKey, TKtvString<char> const& v);
    bool AddToMap(char const* pszKey, void* v);
    bool AddToMap(char const* pszKey, CKtvVariant&& v);
    bool AddToMap(char const* pszKey, CKtvVariant const& v);
    // Stores that very pointer: the variant becomes shared.
    bool AddToMap(char const* pszKey, std::shared_ptr<CKtvVariant> const& ptr);

    // Raw / shared pointer of the value under the key; null when absent. The map is not changed.
    CKtvVariant* GetFromMap(char const* pszKey) const;
    std::shared_ptr<CKtvVariant> GetPtrFromMap(char const* pszKey) const;
    // True when this is a MAP holding the key; false for every other kind.
    bool KeyExists(TKtvString<char> const& strKey) const;
    bool KeyExists(char const* pszKey) const;
    // When this is a MAP holding the key: the entry's pointer into the out parameter, true; else false, untouched.
    bool GetExistingValue(TKtvString<char> const& strKey, std::shared_ptr<CKtvVariant>& ptrOut) const;
    bool GetExistingValueRaw(TKtvString<char> const& strKey, CKtvVariant*& pOut) const;

    // Vector access. AddToVector turns NONE into an empty VECTOR and appends (nothing on another kind).
    void AddToVector(unsigned char v);
    void AddToVector(short v);
    void AddToVector(unsigned short v);
    void AddToVector(int v);
    void AddToVector(unsigned int v);
    void AddToVector(long v);
    void AddToVector(unsigned long v);
    void AddToVector(long long v);
    void AddToVector(unsigned long long v);
    void AddToVector(float v);
    void AddToVector(double v);
    void AddToVector(bool v);
    void AddToVector(char const* v);
    void AddToVector(TKtvString<char> const& v);
    void AddToVector(void* v);
    void AddToVector(CKtvVariant&& v);
    void AddToVector(CKtvVariant const& v);
    void AddToVector(std::shared_ptr<CKtvVariant> const& ptr);

    // Element at nIndex; throws std::out_of_range outside 0..size-1. The non-const form turns NONE into VECTOR.
    CKtvVariant* VectorAt(int nIndex);
    CKtvVariant const* VectorAt(int nIndex) const;
    std::shared_ptr<CKtvVariant> VectorPtrAt(int nIndex) const;

    // Element count of a VECTOR, entry count of a MAP, 0 for every other kind.
    size_t GetSize() const;

    // Storage access; the kind must be VECTOR / MAP (the const forms answer the shared empties for other kinds).
    VariantVector& AsVector();
    VariantVector* AsVectorRaw();
    VariantVector const& AsVector() const;
    VariantMap& AsMap();
    VariantMap* AsMapRaw();
    VariantMap const& AsMap() const;
    // The kind must be VOID_P.
    void* AsVoidP() const;
    // Empty unless VARIANT_PTR.
    std::shared_ptr<CKtvVariant> const& AsVariantPtr() const { return m_ptrVariant; }

    // Integer kinds compare by their 64-bit values; other kinds only with their own kind (see the .cpp). Only const
    // forms: with C++20's reversed comparison candidates, non-const twins would make a == b ambiguous.
    bool operator==(CKtvVariant const& other) const;
    bool operator!=(CKtvVariant const& other) const;
    bool operator<(CKtvVariant const& other) const;
    bool operator<=(CKtvVariant const& other) const;
    bool operator>(CKtvVariant const& other) const;
    bool operator>=(CKtvVariant const& other) const;

    // Binary form. Serialize to a file replaces it atomically (temporary file, then rename); Deserialize from a
    // file leaves the value unchanged when the file is missing, empty, unreadable, truncated or corrupt.
    bool Serialize(KtvMemoryBuffer::KtvOMemoryStream& stream) const;
    bool Serialize(TKtvString<char> const& strFileName) const;
    CKtvVariant& Deserialize(KtvMemoryBuffer::KtvIMemoryStream& stream);
    CKtvVariant& Deserialize(TKtvString<char> const& strFileName);

    // Deepest nesting of containers the binary reader accepts; deeper input is treated as corrupt.
    static constexpr int ms_nMaxReadDepth = 512;

private:
    friend class CKtvVariantBinaryReader;
    friend class CKtvVariantBinaryWriter;

    void SetScalar(Type eType, uint64_t nBits) noexcept
    {
        m_value.u64 = nBits;
        m_type = eType;
    }
    template <typename T>
    CKtvVariant& AssignScalar(Type eType, T v);
    template <typename T>
    bool AddToMapValue(char const* pszKey, T&& v);
    template <typename T>
    void AddToVectorValue(T&& v);
    bool MapRequired(char const* pszOperation) const;
    bool VectorRequired(char const* pszOperation) const;
    bool ScalarRequired(char const* pszOperation) const;
    // A numeric conversion: R() for a container or a kind without a value, fromReal for FLOAT and DOUBLE (as a
    // double), fromText for STRING, and the stored value cast to R for the integer kinds, BYTE and BOOL.
    template <typename R, typename FromReal, typename FromText>
    R ConvertScalar(char const* pszOperation, FromReal fromReal, FromText fromText) const;
    bool IsIntegerKind() const { return m_type >= Type::BYTE && m_type <= Type::UINT64; }
    bool IsEqual(CKtvVariant const& other) const;
    // -1, 0, 1 for ordered comparable values; 2 when the pair has no order.
    int Order(CKtvVariant const& other) const;

    union Value {
        uint64_t u64;
        int64_t i64;
        unsigned char byte;
        float f;
        double d;
        TKtvString<char>* pStr;
        VariantVector* pVec;
        VariantMap* pMap;
        void* pVoid;
    };

    Value m_value{0};
    std::shared_ptr<CKtvVariant> m_ptrVariant;
    Type m_type = Type::NONE;
};

// Fills the numbered tags "{0}", "{1}"... of the text with the texts of the vector's STRING elements (other kinds
// and missing elements give the empty text); other tags stay as written.
TKtvString<char> FormatStringWithTags(char const* pszText, CKtvVariant::VariantVector const& vecArgs);
