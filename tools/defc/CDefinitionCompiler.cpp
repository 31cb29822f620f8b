/*
 * Parses a definition text, serializes the object it gives and accepts the bytes only after
 * reading them back and comparing. CompileFile loads the text, extends the include folders and
 * hands over to CompileText, whose parser records the files it includes. Finish then looks for
 * values the format cannot hold before Write and CheckRoundTrip run. bOk is set only at the end of
 * Finish, so each earlier return is a failed result with its reason in strError.
 */
#include "tools/defc/CDefinitionCompiler.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace {

using ktvdefparser::CKtvDefinitionParser2;
using ktvdefparser::CKtvDefParserException;

std::vector<TKtvString<char>> ToTexts(const std::vector<std::string>& vec)
{
    std::vector<TKtvString<char>> out;
    for (const std::string& s : vec)
        out.emplace_back(s.c_str());
    return out;
}

// The parser joins a folder and a name as they are: folders end in a slash.
std::vector<TKtvString<char>> ToFolders(const std::vector<std::string>& vec)
{
    std::vector<TKtvString<char>> out;
    // An empty folder stays empty, since a slash added to it would name the file system's root.
    // "a/b" becomes "a/b/".
    for (const std::string& s : vec)
        out.emplace_back((s.empty() || s.back() == '/' ? s : s + "/").c_str());
    return out;
}

// A parser that remembers every file it opens for the build's dependency list.
class CRecordingParser : public CKtvDefinitionParser2 {
public:
    using CKtvDefinitionParser2::CKtvDefinitionParser2;

    ktvdefparser::SParserFile ReadIncludedFile(TKtvString<char> const& strName, TKtvString<char> const& strPath,
                                 TKtvString<char> const& strRealPath) override
    {
        // Noted before the base class reads the file, so the list follows the order of the calls.
        // An include without a real path adds nothing, and repeated paths are not filtered out.
        if (!strRealPath.empty())
            m_vecIncluded.emplace_back(strRealPath.c_str());
        return CKtvDefinitionParser2::ReadIncludedFile(strName, strPath, strRealPath);
    }

    std::vector<std::string> m_vecIncluded;
};

// Puts the lowest byte first whatever the host's byte order: 258 is written as 2, 1, 0, 0.
// Shifting the unsigned copy gives negative numbers their two's complement bytes.
void AppendInt32(std::vector<unsigned char>& out, int32_t n)
{
    const auto u = static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFFu));
}

const char* KindName(CKtvVariant::Type eType)
{
    // Indexed by the number of the enum value, so the order here must follow CKtvVariant::Type. A
    // number past the 16 names gives "unknown".
    static const char* const s_names[] = {"none", "byte",  "int16", "uint16", "int",    "uint",  "int64",  "uint64",
                                          "float", "double", "bool", "string", "vector", "map", "pointer", "pointer"};
    const auto n = static_cast<size_t>(eType);
    return n < sizeof(s_names) / sizeof(s_names[0]) ? s_names[n] : "unknown";
}

// Where two values first differ, as a dotted path; empty when they are the same.
std::string FirstDifference(const CKtvVariant& a, const CKtvVariant& b, const std::string& strPath)
{
    // Kinds are compared before values, so a 1 that comes back as 1.0 is a difference. From here
    // on both sides have the same kind, which lets b be read as a map or vector after testing only
    // a.
    if (a.GetType() != b.GetType())
        return strPath + ": " + KindName(a.GetType()) + " became " + KindName(b.GetType());
    if (a.GetType() == CKtvVariant::Type::MAP) {
        const auto& ma = a.AsMap();
        const auto& mb = b.AsMap();
        for (const auto& [key, value] : ma) {
            auto it = mb.find(key);
            const std::string strChild = strPath + "." + key.c_str();
            if (it == mb.end())
                return strChild + ": lost";
            // A null pointer is compared as a value of kind none, so a null entry and a none entry
            // count as the same.
            const CKtvVariant none;
            std::string s = FirstDifference(value ? *value : none, it->second ? *it->second : none, strChild);
            if (!s.empty())
                return s;
        }
        // Each key of a has been found in b by now, so unequal sizes mean that b holds further
        // keys.
        if (ma.size() != mb.size())
            return strPath + ": entries added";
        return {};
    }
    if (a.GetType() == CKtvVariant::Type::VECTOR) {
        const auto& va = a.AsVector();
        const auto& vb = b.AsVector();
        // Equal lengths are settled first because the loop below uses one index for both vectors.
        if (va.size() != vb.size())
            return strPath + ": " + std::to_string(va.size()) + " elements became " + std::to_string(vb.size());
        const CKtvVariant none;
        for (size_t i = 0; i < va.size(); ++i) {
            std::string s = FirstDifference(va[i] ? *va[i] : none, vb[i] ? *vb[i] : none,
                                            strPath + "[" + std::to_string(i) + "]");
            if (!s.empty())
                return s;
        }
        return {};
    }
    return a == b ? std::string() : strPath + ": value changed";
}

// What the binary form cannot hold: a null value (the reader drops null parameters) or an empty map key (the
// reader takes a key length of 0 as the end of the map). Named here so that the author sees which key to fix.
std::string FindUnstorable(const CKtvVariant& value, const std::string& strPath)
{
    if (value.GetType() == CKtvVariant::Type::NONE)
        return strPath;
    // The path grows with each step down: for "a: {b: [1, null]}" it goes from "a" to "a.b" to
    // "a.b[1]", which is returned. The first find ends the walk.
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [key, child] : value.AsMap()) {
            if (key.empty())
                return strPath + ".(empty key)";
            std::string s = child ? FindUnstorable(*child, strPath + "." + key.c_str()) : strPath + "." + key.c_str();
            if (!s.empty())
                return s;
        }
    } else if (value.GetType() == CKtvVariant::Type::VECTOR) {
        const auto& vec = value.AsVector();
        for (size_t i = 0; i < vec.size(); ++i) {
            const std::string strChild = strPath + "[" + std::to_string(i) + "]";
            std::string s = vec[i] ? FindUnstorable(*vec[i], strChild) : strChild;
            if (!s.empty())
                return s;
        }
    }
    return {};
}

} // namespace

CDefinitionCompiler::CDefinitionCompiler(std::vector<std::string> vecDefines, std::vector<std::string> vecIncludeFolders)
    : m_vecDefines(std::move(vecDefines)), m_vecIncludeFolders(std::move(vecIncludeFolders))
{
}

CDefinitionCompiler::SResult CDefinitionCompiler::CompileFile(const std::string& strPath) const
{
    SResult result;
    std::error_code ec;
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream text;
    if (!std::filesystem::is_regular_file(strPath, ec) || !(text << in.rdbuf())) {
        result.strError = strPath + " is not a readable file";
        return result;
    }
    // The parser reads definition text from memory; includes then resolve against the file's own folder first.
    const std::filesystem::path path = std::filesystem::absolute(strPath, ec).lexically_normal();
    std::vector<std::string> vecFolders{path.parent_path().string()};
    vecFolders.insert(vecFolders.end(), m_vecIncludeFolders.begin(), m_vecIncludeFolders.end());
    // A second compiler carries the extended folder list, so this one stays unchanged and can
    // compile further files from other folders.
    result = CDefinitionCompiler(m_vecDefines, vecFolders).CompileText(text.str());
    // The input is listed even when the compile failed. The includes are then missing if the parse
    // threw, because CompileText copies them only after parsing.
    result.vecSources.insert(result.vecSources.begin(), path.string());
    // The text was handed over from memory, so the parser knows no name for it.
    const std::string strUnnamed = "in file ''";
    if (const size_t nAt = result.strError.find(strUnnamed); nAt != std::string::npos)
        result.strError.replace(nAt, strUnnamed.size(), "in file '" + path.string() + "'");
    return result;
}

CDefinitionCompiler::SResult CDefinitionCompiler::CompileText(const std::string& strText) const
{
    SResult result;
    const std::vector<TKtvString<char>> vecDefines = ToTexts(m_vecDefines);
    // The parser is given a pointer into strText, which outlives it here. The symbols go in as a
    // set, so one given twice counts once. The parser is declared outside the try block because
    // the handler still asks it for the place of the error.
    CRecordingParser parser(strText.c_str(), static_cast<int>(strText.size()),
                            std::set<TKtvString<char>>(vecDefines.begin(), vecDefines.end()),
                            ToFolders(m_vecIncludeFolders));
    try {
        // An empty text skips the parser and compiles to an object without parameters, whose bytes
        // are 2, 1 and a count of four zero bytes.
        if (!strText.empty() && !parser.ParseString(result.object)) {
            result.strError = "the text could not be read";
            return result;
        }
    } catch (const CKtvDefParserException& e) {
        result.strError = e.what(parser.GetObjectContext()).c_str();
        return result;
    }
    result.vecSources = parser.m_vecIncluded;
    Finish(result);
    return result;
}

// Looks for unstorable values before writing, so that such an error names the key and leaves
// vecBytes empty. If the round trip fails instead, vecBytes stays filled, so callers must test bOk
// before they use the bytes.
void CDefinitionCompiler::Finish(SResult& result) const
{
    for (const auto& [name, value] : result.object.GetParameters()) {
        const std::string strNull = value ? FindUnstorable(*value, name.c_str()) : std::string(name.c_str());
        if (!strNull.empty()) {
            result.strError = "a null value or an empty key at " + strNull + " cannot be stored";
            return;
        }
    }
    result.vecBytes = Write(result.object);
    result.strError = CheckRoundTrip(result.object, result.vecBytes);
    result.bOk = result.strError.empty();
}

std::vector<unsigned char> CDefinitionCompiler::Write(const CKtvObject& object)
{
    std::vector<unsigned char> out{2, 1};
    AppendInt32(out, static_cast<int32_t>(object.GetParameters().size()));
    for (const auto& [name, value] : object.GetParameters()) {
        AppendInt32(out, static_cast<int32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        // Each value gets its own writer on the shared vector, finished before the next
        // parameter's length and name are appended.
        CKtvVariantBinaryWriter writer(out);
        writer.WriteValue(value ? *value : CKtvVariant());
        writer.Finish();
    }
    return out;
}

std::string CDefinitionCompiler::CheckRoundTrip(const CKtvObject& object, const std::vector<unsigned char>& vecBytes)
{
    CKtvObject back;
    if (!back.DeserializeBuffer(reinterpret_cast<const char*>(vecBytes.data()), static_cast<int>(vecBytes.size())))
        return "the written bytes do not read back";
    // Both parameter lists are packed into map values, so that one call of FirstDifference also
    // finds names that were lost or added.
    CKtvVariant a;
    CKtvVariant b;
    for (const auto& [name, value] : object.GetParameters())
        a.AddToMap(name.c_str(), value ? *value : CKtvVariant());
    for (const auto& [name, value] : back.GetParameters())
        b.AddToMap(name.c_str(), value ? *value : CKtvVariant());
    std::string strDiff = FirstDifference(a, b, "");
    // The walk starts from an empty path, so a difference below the top begins with a dot: ".a.b:
    // ..." is shown as "a.b: ...". One at the top itself, such as ": entries added", has no dot
    // and keeps its first character.
    if (!strDiff.empty())
        return "the written bytes read back differently at " + strDiff.substr(strDiff[0] == '.' ? 1 : 0);
    // A second check that does not rely on how two variants compare: the object read back must
    // serialize to the very same bytes.
    if (Write(back) != vecBytes)
        return "the bytes written again from what was read back differ";
    return {};
}
