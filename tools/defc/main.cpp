// ktv_defc: the build's definition compiler. "ktv_defc [-D SYMBOL]... [-I FOLDER]... -o OUT [--depfile FILE] IN"
// compiles a definition text into its ".rdf.bin" form and fails unless the bytes read back exactly;
// "ktv_defc --manifest BUNDLE -o OUT" writes the bundle's content-validation manifest; "ktv_defc --json IN -o OUT"
// copies a JSON text (a language file) after checking that it is one object of texts.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/defc/CBundleManifest.h"
#include "tools/defc/CDefinitionCompiler.h"
#include "tools/defc/CJsonTextCheck.h"

namespace {

// Wrong arguments end with status 2, while a failed read, check or write ends with 1.
int Usage()
{
    std::fprintf(stderr, "usage: ktv_defc [-D SYMBOL]... [-I FOLDER]... -o OUT [--depfile FILE] IN\n"
                         "       ktv_defc --manifest BUNDLE -o OUT\n"
                         "       ktv_defc --json IN -o OUT\n");
    return 2;
}

// Writes beside the target and renames, so that a failed run never leaves a half file for the next build.
bool WriteFile(const std::string& strPath, const void* pData, size_t nSize)
{
    // The temporary name lies in the target's own folder, so the rename stays within one file
    // system and can replace an existing target.
    const std::string strTemp = strPath + ".tmp";
    {
        // The inner block closes the stream before the rename, so that buffered bytes have gone
        // out to the temporary file first.
        std::ofstream out(strTemp, std::ios::binary | std::ios::trunc);
        if (!out.write(static_cast<const char*>(pData), static_cast<std::streamsize>(nSize)))
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(strTemp, strPath, ec);
    return !ec;
}

// Reports no error itself: if the folder cannot be made, the write that follows fails and gives
// the message. A bare file name has no parent and needs no folder.
void MakeParentFolder(const std::string& strPath)
{
    const std::filesystem::path parent = std::filesystem::path(strPath).parent_path();
    std::error_code ec;
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
}

std::string DepfileEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> vecDefines, vecIncludes;
    std::string strOut, strDepfile, strIn, strManifest;
    bool bJson = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool bHasValue = i + 1 < argc;
        // Checked here for all options that take a value, so that the ++i in the branches below
        // cannot run past the last argument. A new option with a value must be added to this test
        // too.
        if ((arg == "-D" || arg == "-I" || arg == "-o" || arg == "--depfile" || arg == "--manifest") && !bHasValue)
            return Usage();
        // The next argument is taken as it is, even if it starts with a dash. Repeated -D and -I
        // add up in the order given, while the other options with a value keep the last one.
        if (arg == "-D")
            vecDefines.emplace_back(argv[++i]);
        else if (arg == "-I")
            vecIncludes.emplace_back(argv[++i]);
        else if (arg == "-o")
            strOut = argv[++i];
        else if (arg == "--depfile")
            strDepfile = argv[++i];
        else if (arg == "--manifest")
            strManifest = argv[++i];
        else if (arg == "--json")
            bJson = true;
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else if (strIn.empty())
            strIn = arg;
        else
            return Usage();
    }
    // Equal emptiness means that IN and the manifest folder are both given or both absent, and
    // exactly one of them is needed.
    if (strOut.empty() || strIn.empty() == strManifest.empty())
        return Usage();

    if (bJson) {
        std::ifstream in(strIn, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CKtvObject object;
        std::string strError;
        // The parsed object is not used any further; the check is run for its verdict and its
        // message. A failed stream is tested first, so an unreadable file is not reported as bad
        // JSON.
        if (!in || !CJsonTextCheck::Check(text.str(), object, strError)) {
            std::fprintf(stderr, "ktv_defc: %s: %s\n", strIn.c_str(), in ? strError.c_str() : "cannot be read");
            return 1;
        }
        MakeParentFolder(strOut);
        // The output is the input byte for byte, with any byte order mark and spacing kept.
        const std::string strCopy = text.str();
        if (!WriteFile(strOut, strCopy.data(), strCopy.size())) {
            std::fprintf(stderr, "ktv_defc: cannot write %s\n", strOut.c_str());
            return 1;
        }
        return 0;
    }
    if (!strManifest.empty()) {
        std::string strJson, strError;
        // The whole text is built in memory before the output is touched, so a failed build leaves
        // an earlier manifest in place.
        if (!CBundleManifest::Build(strManifest, strJson, strError)) {
            std::fprintf(stderr, "ktv_defc: %s\n", strError.c_str());
            return 1;
        }
        MakeParentFolder(strOut);
        if (!WriteFile(strOut, strJson.data(), strJson.size())) {
            std::fprintf(stderr, "ktv_defc: cannot write %s\n", strOut.c_str());
            return 1;
        }
        return 0;
    }

    const CDefinitionCompiler compiler(vecDefines, vecIncludes);
    const CDefinitionCompiler::SResult result = compiler.CompileFile(strIn);
    // Returns before any write, so bytes that did not pass the round trip never reach the output
    // file.
    if (!result.bOk) {
        std::fprintf(stderr, "ktv_defc: %s: %s\n", strIn.c_str(), result.strError.c_str());
        return 1;
    }
    MakeParentFolder(strOut);
    if (!WriteFile(strOut, result.vecBytes.data(), result.vecBytes.size())) {
        std::fprintf(stderr, "ktv_defc: cannot write %s\n", strOut.c_str());
        return 1;
    }
    // The rule names OUT as the target, then the input and each recorded include on a continued
    // line of its own. A build tool that reads it can rebuild OUT when one of those files changes.
    if (!strDepfile.empty()) {
        std::string strDeps = DepfileEscape(strOut) + ":";
        for (const std::string& strSource : result.vecSources)
            strDeps += " \\\n  " + DepfileEscape(strSource);
        strDeps += "\n";
        if (!WriteFile(strDepfile, strDeps.data(), strDeps.size())) {
            std::fprintf(stderr, "ktv_defc: cannot write %s\n", strDepfile.c_str());
            return 1;
        }
    }
    return 0;
}
