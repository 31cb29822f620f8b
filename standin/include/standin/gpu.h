#pragma once
// The GPU stand-in: a device, command queues and buffers, render and blit encoders, pipelines, fixed-function
// states, textures, buffers and the drawing layer with its drawables, executed on the CPU at the moment of each
// call. Shader functions are C++ functions registered by name (standin/shader.h).
#include "standin/gpu/BlitCommandEncoder.h"
#include "standin/gpu/Buffer.h"
#include "standin/gpu/CommandBuffer.h"
#include "standin/gpu/CommandQueue.h"
#include "standin/gpu/DepthStencilState.h"
#include "standin/gpu/Descriptors.h"
#include "standin/gpu/Device.h"
#include "standin/gpu/Drawable.h"
#include "standin/gpu/Function.h"
#include "standin/gpu/Library.h"
#include "standin/gpu/MetalLayer.h"
#include "standin/gpu/RenderCommandEncoder.h"
#include "standin/gpu/RenderPipelineState.h"
#include "standin/gpu/SamplerState.h"
#include "standin/gpu/Texture.h"
#include "standin/gpu/Types.h"
#include "standin/shader.h"
