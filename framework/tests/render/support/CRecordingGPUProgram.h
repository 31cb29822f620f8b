/*
 * Takes the place of a real shader program without compiling anything: uniform and attribute
 * setters store what they are given in maps keyed by name, where a later call replaces an earlier
 * one. Use, Commit and Cancel go to the driver instead, so they land in its log in order with the
 * draws. Tests set up the program through the driver's AddProgram and read the maps back
 * afterwards.
 */
#pragma once
// A GPU program that reports what drawing code does with it to its recording driver: being made current, vertex
// inputs, uniform values, commit and cancel. Which uniforms it "has" is chosen by the test.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/render/IGPUProgram.h"

namespace libzarn::test {

// The driver's header includes this one, so only a forward declaration is possible here. The three
// methods that call the driver are therefore defined in CRecordingVideoDriver.cpp.
class CRecordingVideoDriver;

class CRecordingGPUProgram : public IGPUProgram {
public:
    struct SAttribute {
        int components = 0;
        int type = 0;
        int stride = 0;
        // Stored as a plain pointer value and never read through.
        const void* pOffset = nullptr;
    };

    CRecordingGPUProgram(CRecordingVideoDriver& driver, std::string strName, int maxSamplers,
                         std::set<std::string> uniforms)
        : m_driver(driver), m_strName(std::move(strName)), m_nMaxSamplers(maxSamplers),
          m_setUniforms(std::move(uniforms))
    {
    }

    // Succeeds without looking at the sources, as do the other overload and ReCreate.
    bool Create(const char*, const char*, bool) override { return true; }
    bool Create(const unsigned char*, int, const unsigned char*, int, const char*, bool) override { return true; }
    int GetMaxSamplers2DCount() const override { return m_nMaxSamplers; }
    void SetMaxSamplers2DCount(int count) override { m_nMaxSamplers = count; }
    bool ReCreate() override { return true; }
    void Use() override;
    void Commit() override;
    void Cancel() override;
    int GetAttributeLocation(const char*) override { return -1; }
    // Tells only whether the name is in the set: two known names both get 0. The setters do not
    // consult the set, so values for other names are recorded too.
    int GetUniformLocation(const char* pszName) override { return m_setUniforms.count(pszName) ? 0 : -1; }
    bool SetVertexAttribArray(const char* pszName, int components, int type, bool, int stride,
                              const void* pOffset) override
    {
        m_mapAttributes[pszName] = SAttribute{components, type, stride, pOffset};
        return true;
    }
    int SetUniform1f(const char* pszName, float value) override
    {
        // A single float becomes a vector of length one, in the same map as the 3- and 4-float
        // values.
        m_mapVectorUniforms[pszName] = {value};
        return -1;
    }
    int SetUniform1i(const char* pszName, int value) override
    {
        m_mapIntUniforms[pszName] = {value};
        return -1;
    }
    int SetUniformiArrayPointer(const char* pszName, int count, const int* pValues) override
    {
        // Copies the values, so the caller may reuse its array after the call.
        m_mapIntUniforms[pszName].assign(pValues, pValues + count);
        return 0;
    }
    // Leaves no record, unlike the 3- and 4-float versions.
    int SetUniform2fvArrayPointer(const char*, int, const float*) override { return -1; }
    int SetUniform3fvArrayPointer(const char* pszName, int count, const float* pValues) override
    {
        // The count is in vectors, not floats: a count of 2 stores 6 values.
        m_mapVectorUniforms[pszName].assign(pValues, pValues + 3 * count);
        return -1;
    }
    int SetUniform4fvArrayPointer(const char* pszName, int count, const float* pValues) override
    {
        m_mapVectorUniforms[pszName].assign(pValues, pValues + 4 * count);
        return -1;
    }
    int SetUniformMatrix4fPointer(const char* pszName, int count, bool, const float* pValues) override
    {
        // Each matrix takes 16 floats, so a count of 2 stores 32. The bool argument is not
        // recorded.
        m_mapFloatUniforms[pszName].assign(pValues, pValues + 16 * count);
        return 0;
    }
    void BindFragDataLocation(const char*, int) override {}

    const std::string& GetName() const { return m_strName; }
    const std::map<std::string, SAttribute>& GetAttributes() const { return m_mapAttributes; }
    const std::map<std::string, std::vector<int>>& GetIntUniforms() const { return m_mapIntUniforms; }
    const std::map<std::string, std::vector<float>>& GetFloatUniforms() const { return m_mapFloatUniforms; }
    // Single values and 3- or 4-float vectors, by name.
    const std::map<std::string, std::vector<float>>& GetVectorUniforms() const { return m_mapVectorUniforms; }

private:
    // Not owned: the driver must still exist when Use, Commit or Cancel is called.
    CRecordingVideoDriver& m_driver;
    std::string m_strName;
    int m_nMaxSamplers;
    std::set<std::string> m_setUniforms;
    std::map<std::string, SAttribute> m_mapAttributes;
    std::map<std::string, std::vector<int>> m_mapIntUniforms;
    std::map<std::string, std::vector<float>> m_mapFloatUniforms;
    std::map<std::string, std::vector<float>> m_mapVectorUniforms;
};

} // namespace libzarn::test
