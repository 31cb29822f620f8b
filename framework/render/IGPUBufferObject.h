#pragma once
// A vertex or index buffer on the GPU, created by a video driver and bound for each draw. Static buffers get their
// contents at creation, dynamic ones before each draw through SetData.

namespace libzarn {

class IVideoDriver;

class IGPUBufferObject {
public:
    enum eBufferType {
        BUFFER_TYPE_VERTEX = 0,
        BUFFER_TYPE_INDEX = 1,
    };
    enum eBufferUsage {
        BUFFER_USAGE_STATIC = 0,
        BUFFER_USAGE_DYNAMIC = 1,
    };

    virtual ~IGPUBufferObject() = default;

    // Value a is the vertex stride in bytes, value b is 0; both are recorded only.
    virtual bool Create(IVideoDriver* pDriver, eBufferType type, eBufferUsage usage, const void* pData, int length,
                        unsigned int valueA, unsigned int valueB) = 0;
    virtual bool Destroy() = 0;
    virtual bool Bind() = 0;
    virtual bool Unbind() = 0;
    virtual bool SetData(const void* pData, int length) = 0;
};

} // namespace libzarn
