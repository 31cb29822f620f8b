// CKtvVariant: the binary form to and from memory streams and files.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>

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

constexpr int kModeReadBinary = CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY;   // 17, "rb"
constexpr int kModeWriteBinary = CKtvFileAccessMode::WRITE | CKtvFileAccessMode::BINARY; // 18, "wb"

// A name beside the target that no other writer (thread or process) uses at the same time.
TKtvString<char> TemporarySuffix()
{
    static std::atomic<unsigned> s_nCounter{0};
    return KtvFormatString(".tmp-%ld-%u", static_cast<long>(getpid()), ++s_nCounter);
}

// Flushes the file's data to the disk, so that the rename never publishes a file whose bytes are still missing.
bool SyncFile(TKtvString<char> const& strPath)
{
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool bOk = fsync(fd) == 0;
    close(fd);
    return bOk;
}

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

    // The bytes go to a temporary file opened through the same scheme path, hence in the folder the target
    // resolves to; renaming it over the target replaces the old file in one step, so a crash at any moment
    // leaves either the old file or the new one.
    TKtvString<char> const strSuffix = TemporarySuffix();
    TKtvString<char> strTempName = strFileName + strSuffix;
    unsigned int nWritten = 0;
    {
        CKtvFile file(strTempName, kModeWriteBinary);
        if (!file.IsOpen()) {
            KtvLogDebug("CKtvVariant::Serialize: cannot create %s", strTempName.c_str());
            return false;
        }
        nWritten = file.Write(stream.GetData(), nSize);
    }
    TKtvString<char> strTempPath = KtvGetRealPath(strTempName);
    if (strTempPath.size() <= strSuffix.size()) {
        KtvLogDebug("CKtvVariant::Serialize: temporary file of %s not found", strFileName.c_str());
        return false;
    }
    bool bOk = nWritten == nSize && SyncFile(strTempPath);
    TKtvString<char> strTargetPath = strTempPath.substr(0, strTempPath.size() - strSuffix.size());
    if (bOk)
        bOk = std::rename(strTempPath.c_str(), strTargetPath.c_str()) == 0;
    if (!bOk) {
        KtvLogDebug("CKtvVariant::Serialize: writing %s failed", strTargetPath.c_str());
        std::remove(strTempPath.c_str());
    }
    return bOk;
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
