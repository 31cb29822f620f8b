/*
 * Copies out the declared vertex attributes, inactive ones included with their flag; for any other
 * stage the list is empty.
 */
#include "standin/gpu/Function.h"

namespace standin::gpu {

std::vector<VertexAttribute> Function::VertexAttributes() const {
  std::vector<VertexAttribute> out;
  if (m_decl.stage != FunctionStage::Vertex) return out;
  out.reserve(m_decl.attributes.size());
  for (const auto& a : m_decl.attributes) out.push_back({a.index, a.type, a.active});
  return out;
}

}  // namespace standin::gpu
