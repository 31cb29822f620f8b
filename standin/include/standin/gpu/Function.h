#pragma once
// A shader function taken from a library: its registration (name, stage, C++ entry point, inputs, arguments)
// and the reflection the client reads from it.
#include <string>
#include <vector>

#include "standin/gpu/Descriptors.h"
#include "standin/shader.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
}

class Function {
 public:
  Function(const detail::PassKey&, shader::FunctionDecl decl) : m_decl(std::move(decl)) {}

  const std::string& Name() const { return m_decl.name; }
  FunctionStage Stage() const { return m_decl.stage; }
  // The vertex inputs in the order they were declared; empty for fragment functions.
  std::vector<VertexAttribute> VertexAttributes() const;
  const shader::FunctionDecl& Decl() const { return m_decl; }

 private:
  shader::FunctionDecl m_decl;
};

}  // namespace standin::gpu
