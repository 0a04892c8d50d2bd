/*
 * Issues the OpenGL draw calls for meshes and counts them in the stats. Each function gets the
 * mesh's vertex array from GpuResources, binds it, sets the matrices and draws its indices.
 */
#include "platform/render/MeshDraw.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Mesh.h"

namespace kc {

void DrawMesh(GpuResources& gpu, GlProgram& p, const DrawItem& d, RenderStats& stats) {
  const GpuLink& g = gpu.MeshArrays(*d.mesh);
  glBindVertexArray(g.vao);
  p.Set("uModel", d.model);
  // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2,1,1)
  // turns into (0.5,1,1) for normals.
  p.Set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
  glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += g.count / 3;
}

void DrawMeshDepth(GpuResources& gpu, GlProgram& p, const DrawItem& d, RenderStats& stats) {
  const GpuLink& g = gpu.MeshArrays(*d.mesh);
  glBindVertexArray(g.vao);
  p.Set("uModel", d.model);
  glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
}

// Creating and deleting the buffer both need a current OpenGL context.
InstanceBuffer::InstanceBuffer() { glGenBuffers(1, &vbo_); }

InstanceBuffer::~InstanceBuffer() { glDeleteBuffers(1, &vbo_); }

void InstanceBuffer::Draw(GpuResources& gpu, GlProgram& p, const Mesh& mesh, const std::vector<Mat4>& ms,
                          RenderStats& stats) {
  const GpuLink& g = gpu.MeshArrays(mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ms.size() * sizeof(Mat4)), ms.data(), GL_STREAM_DRAW);
  const GLuint first = Attr(VertexAttr::InstanceModel0);
  // A matrix attribute takes four consecutive slots of one Vec4 each. The divisor of 1 moves them
  // on once per copy instead of once per vertex.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(first + i);
    glVertexAttribPointer(first + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(i * sizeof(Vec4)));
    glVertexAttribDivisor(first + i, 1);
  }
  p.Set("uInstanced", 1);
  glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(ms.size()));
  p.Set("uInstanced", 0);
  // The vertex array belongs to the mesh and remembers enabled attributes, so they are switched
  // off again for draws that are not instanced.
  for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(first + i);
  ++stats.drawCalls;
  stats.instanced += static_cast<int>(ms.size());
  stats.triangles += g.count / 3 * static_cast<int>(ms.size());
}

}  // namespace kc
