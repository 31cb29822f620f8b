#pragma once
// CDefinitionCompiler: turns one definition text (with its includes and symbols) into the ".rdf.bin" bytes the
// framework's object reader takes, reads those bytes back and refuses any output that does not give the same object.

#include <set>
#include <string>
#include <vector>

#include "shared/variant/CKtvObject.h"

class CDefinitionCompiler {
public:
    struct SResult {
        bool bOk = false;
        // The first error, in the parser's "message in file 'x' in line n" form where the text is at fault.
        std::string strError;
        std::vector<unsigned char> vecBytes;
        // Every file the text read: the input first, then each include in the order it was opened (real paths).
        std::vector<std::string> vecSources;
        CKtvObject object;
    };

    CDefinitionCompiler(std::vector<std::string> vecDefines, std::vector<std::string> vecIncludeFolders);

    SResult CompileFile(const std::string& strPath) const;
    // A text in memory; includes resolve against the include folders.
    SResult CompileText(const std::string& strText) const;

    // The binary form of the object: bytes 2, 1, the int32 count, then per parameter the int32 name length, the
    // name and the value's binary form.
    static std::vector<unsigned char> Write(const CKtvObject& object);
    // Empty when the bytes read back to exactly the object (same names, kinds and values, nothing dropped),
    // else what differs.
    static std::string CheckRoundTrip(const CKtvObject& object, const std::vector<unsigned char>& vecBytes);

private:
    void Finish(SResult& result) const;

    std::vector<std::string> m_vecDefines;
    std::vector<std::string> m_vecIncludeFolders;
};
