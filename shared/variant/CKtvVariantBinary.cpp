// CKtvVariant: the binary form to and from memory streams and files.

#include <climits>

#include "shared/files/CKtvAtomicFileWriter.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/variant/CKtvVariantBinaryReader.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"
#include "shared/files/KtvIMemoryStream.h"
#include "shared/files/KtvOMemoryStream.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/text/KtvStringUtils.h"

namespace {

constexpr int kModeReadBinary = CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY; // 17, "rb"

} // namespace

bool CKtvVariant::Serialize(KtvMemoryBuffer::KtvOMemoryStream& stream) const
{
    CKtvVariantBinaryWriter writer(stream.GetBuffer());
    writer.WriteValue(*this);
    writer.Finish();
    return true;
}

bool CKtvVariant::Serialize(TKtvString<char> const& strFileName) const
{
    if (strFileName.empty())
        return false;
    KtvMemoryBuffer::KtvOMemoryStream stream;
    Serialize(stream);
    if (stream.GetSize() > UINT_MAX)
        return false;
    auto const nSize = static_cast<unsigned int>(stream.GetSize());

    // The bytes go to a temporary file beside the target, renamed over it only once all of them are on the disk,
    // so a crash or a full disk at any moment leaves either the old file or the new one.
    CKtvAtomicFileWriter writer(strFileName);
    if (!writer.IsOpen()) {
        KtvLogDebug("CKtvVariant::Serialize: cannot create a temporary file for %s", strFileName.c_str());
        return false;
    }
    return writer.Write(stream.GetData(), nSize) && writer.Commit();
}

CKtvVariant& CKtvVariant::Deserialize(KtvMemoryBuffer::KtvIMemoryStream& stream)
{
    // A failed stream delivers nothing: its lead bytes read as zeros, which leaves the value unchanged.
    if (stream.fail())
        return *this;
    KtvMemoryBuffer::KtvMemoryBuffer& buffer = stream.GetMemoryBuffer();
    CKtvVariantBinaryReader reader(reinterpret_cast<unsigned char const*>(buffer.Current()), buffer.Remaining());
    bool bOk = reader.ReadValue(*this);
    buffer.Advance(reader.GetConsumed());
    if (!bOk)
        stream.setstate(reader.HitEnd() ? std::ios_base::failbit | std::ios_base::eofbit : std::ios_base::failbit);
    return *this;
}

CKtvVariant& CKtvVariant::Deserialize(TKtvString<char> const& strFileName)
{
    CKtvFile file(strFileName, kModeReadBinary);
    if (!file.IsOpen())
        return *this;
    int64_t nSize = file.GetSize();
    if (nSize <= 0)
        return *this;
    if (nSize > INT_MAX) {
        KtvLogDebug("CKtvVariant::Deserialize: %s is too large (%lld bytes)", strFileName.c_str(),
                    static_cast<long long>(nSize));
        return *this;
    }
    CKtvBlob blob(static_cast<int>(nSize));
    if (file.Read(blob.GetData(), static_cast<unsigned int>(nSize)) < static_cast<unsigned int>(nSize))
        return *this;
    KtvMemoryBuffer::KtvIMemoryStream stream(blob.GetData(), static_cast<int>(nSize));
    Deserialize(stream);
    if (stream.fail())
        KtvLogDebug("CKtvVariant::Deserialize: %s is truncated or corrupt", strFileName.c_str());
    return *this;
}
