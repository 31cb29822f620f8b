/*
 * Stores the texts of a program in plain strings, filled either from C strings or from counted
 * bytes, with a flag telling which Create ran last. Location lookups and uniform setters answer
 * -1, and no graphics state is touched. The deletion log is held through a shared pointer, so
 * whoever else holds it can read the entry after the program is gone.
 */
#pragma once
// A GPU program that only remembers what it was built from; on destruction it writes its vertex text into the
// log its driver gave it, so tests can see which programs a cache deleted.

#include <memory>
#include <string>
#include <vector>

#include "framework/render/IGPUProgram.h"

namespace libzarn::test {

class CTestGPUProgram : public IGPUProgram {
public:
    using DeletionLog = std::vector<std::string>;

    explicit CTestGPUProgram(std::shared_ptr<DeletionLog> spLog) : m_spLog(std::move(spLog)) {}
    // A program destroyed before a Create logs an empty string. m_spLog must not be null here.
    ~CTestGPUProgram() override { m_spLog->push_back(m_strVertex); }

    // Both pointers must be non-null because they are assigned to std::string. m_strExtraData is
    // left as it was, which is empty on a new program.
    bool Create(const char* pszVertex, const char* pszFragment, bool) override
    {
        m_strVertex = pszVertex;
        m_strFragment = pszFragment;
        m_bFromByteArrays = false;
        return true;
    }
    bool Create(const unsigned char* pVertex, int vertexLength, const unsigned char* pFragment, int fragmentLength,
                const char* pszExtraData, bool) override
    {
        // The lengths decide where each text ends, so embedded zero bytes are kept, which the C
        // string overload cannot do.
        m_strVertex.assign(reinterpret_cast<const char*>(pVertex), size_t(vertexLength));
        m_strFragment.assign(reinterpret_cast<const char*>(pFragment), size_t(fragmentLength));
        // Null and empty extra data look the same afterwards.
        m_strExtraData = pszExtraData ? pszExtraData : "";
        m_bFromByteArrays = true;
        return true;
    }
    int GetMaxSamplers2DCount() const override { return m_nMaxSamplers; }
    void SetMaxSamplers2DCount(int count) override { m_nMaxSamplers = count; }
    bool ReCreate() override
    {
        // The attempt is counted and reported as failed; the stored texts stay unchanged.
        ++m_nReCreateCalls;
        return false;
    }
    void Use() override {}
    void Commit() override {}
    void Cancel() override {}
    int GetAttributeLocation(const char*) override { return -1; }
    int GetUniformLocation(const char*) override { return -1; }
    bool SetVertexAttribArray(const char*, int, int, bool, int, const void*) override { return false; }
    int SetUniform1f(const char*, float) override { return -1; }
    int SetUniform1i(const char*, int) override { return -1; }
    int SetUniformiArrayPointer(const char*, int, const int*) override { return -1; }
    int SetUniform2fvArrayPointer(const char*, int, const float*) override { return -1; }
    int SetUniform3fvArrayPointer(const char*, int, const float*) override { return -1; }
    int SetUniform4fvArrayPointer(const char*, int, const float*) override { return -1; }
    int SetUniformMatrix4fPointer(const char*, int, bool, const float*) override { return -1; }
    void BindFragDataLocation(const char*, int) override {}

    const std::string& GetVertex() const { return m_strVertex; }
    const std::string& GetFragment() const { return m_strFragment; }
    const std::string& GetExtraData() const { return m_strExtraData; }
    bool IsFromByteArrays() const { return m_bFromByteArrays; }
    int GetReCreateCalls() const { return m_nReCreateCalls; }

private:
    std::shared_ptr<DeletionLog> m_spLog;
    std::string m_strVertex;
    std::string m_strFragment;
    std::string m_strExtraData;
    bool m_bFromByteArrays = false;
    int m_nMaxSamplers = 1;
    int m_nReCreateCalls = 0;
};

} // namespace libzarn::test
