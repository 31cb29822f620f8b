#pragma once
// A GPU program as the drawing code holds it: a vertex and a fragment function with their inputs and constants.
// Drawing calls Use, sets uniforms, Commit, binds buffers and textures, draws and calls Cancel.

namespace libzarn {

class IGPUProgram {
public:
    virtual ~IGPUProgram() = default;

    // Builds the program from two texts (for the Metal driver the names of the two functions).
    virtual bool Create(const char* pszVertexProgram, const char* pszFragmentProgram, bool bFlag) = 0;
    // Builds the program from two byte arrays and extra data (JSON describing inputs and constants).
    virtual bool Create(const unsigned char* pVertexProgram, int vertexLength, const unsigned char* pFragmentProgram,
                        int fragmentLength, const char* pszExtraData, bool bFlag) = 0;
    // How many textures one draw of this program can sample.
    virtual int GetMaxSamplers2DCount() const = 0;
    virtual void SetMaxSamplers2DCount(int count) = 0;
    virtual bool ReCreate() = 0;
    virtual void Use() = 0;
    virtual void Commit() = 0;
    virtual void Cancel() = 0;
    // -1 when the program has no such input or uniform.
    virtual int GetAttributeLocation(const char* pszName) = 0;
    virtual int GetUniformLocation(const char* pszName) = 0;
    // Describes one vertex input: components of a type at a byte offset (or array) with a stride.
    virtual bool SetVertexAttribArray(const char* pszName, int components, int type, bool bNormalized, int stride,
                                      const void* pOffset) = 0;
    // Uniform setters answer 0 when the name is known, -1 otherwise.
    virtual int SetUniform1f(const char* pszName, float value) = 0;
    virtual int SetUniform1i(const char* pszName, int value) = 0;
    virtual int SetUniformiArrayPointer(const char* pszName, int count, const int* pValues) = 0;
    virtual int SetUniform2fvArrayPointer(const char* pszName, int count, const float* pValues) = 0;
    virtual int SetUniform3fvArrayPointer(const char* pszName, int count, const float* pValues) = 0;
    virtual int SetUniform4fvArrayPointer(const char* pszName, int count, const float* pValues) = 0;
    virtual int SetUniformMatrix4fPointer(const char* pszName, int count, bool bTranspose, const float* pValues) = 0;
    virtual void BindFragDataLocation(const char* pszName, int colorNumber) = 0;
};

} // namespace libzarn
