#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/core/JsonCodec.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace kc {
namespace {

TEST(Shader, CarShadersDeclareTheirPropertiesWithDefaults) {
  struct Case {
    const char* shader;
    const char* property;
    PropertyType type;
    Vec4 value;
  };
  const Case cases[] = {
      {"Kitcar/Car Paint", "_Color", PropertyType::Color, {1, 1, 1, 1}},
      {"Kitcar/Car Paint", "_MainTex", PropertyType::Texture, {0, 0, 0, 0}},
      {"Kitcar/Car Paint", "_Glossiness", PropertyType::Float, {0.5f, 0, 0, 0}},
      {"Kitcar/Car Paint", "_Metallic", PropertyType::Float, {0, 0, 0, 0}},
      {"Kitcar/Car Paint", "_EmissionColor", PropertyType::Color, {0, 0, 0, 1}},
      {"Kitcar/Car Paint", "_BumpStrength", PropertyType::Float, {0, 0, 0, 0}},
      {"Kitcar/Car Paint", "_Blend", PropertyType::Float, {0, 0, 0, 0}},
      {"Kitcar/Car Glass", "_Color", PropertyType::Color, {0, 0, 0, 0.5f}},
      {"Kitcar/Car Glass", "_DecalsLayer", PropertyType::Texture, {0, 0, 0, 0}},
      {"Kitcar/Car Glass", "_SecondAlpha", PropertyType::Float, {0, 0, 0, 0}},
      {"Kitcar/Road", "_GlossMapScale", PropertyType::Float, {0.2f, 0, 0, 0}},
      {"Kitcar/Clouds", "_TintColor", PropertyType::Color, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"Particles/Alpha Blended", "_TintColor", PropertyType::Color, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"Projector/Light", "_Color", PropertyType::Color, {1, 1, 1, 1}},
      {"Projector/Light", "_ShadowTex", PropertyType::Texture, {0, 0, 0, 0}},
      {"Projector/Light", "_FalloffTex", PropertyType::Texture, {0, 0, 0, 0}},
      {"Custom/Glitchy Footage Shader", "_GlitchInterval", PropertyType::Float, {5, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + " " + c.property);
    const Shader* s = Shader::Find(c.shader);
    ASSERT_NE(s, nullptr);
    Material m(*s);
    EXPECT_TRUE(m.HasProperty(c.property));
    const Material::Value* v = m.Find(c.property);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->v, c.value);
  }
}

TEST(Material, UnknownShaderFallsBackToTheErrorShader) {
  Material m("No/Such Shader");
  EXPECT_FALSE(m.shaderFound());
  EXPECT_EQ(m.shader().kind(), ShaderKind::Error);
  EXPECT_EQ(m.requestedShader(), "No/Such Shader");
}

TEST(Material, ValuesAndKeywords) {
  Material m("Standard");
  m.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
  m.SetFloat("_Glossiness", 0.9f);
  EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.9f);
  // A value the shader does not declare is kept but HasProperty stays false.
  m.SetFloat("_Custom", 3);
  EXPECT_FLOAT_EQ(m.GetFloat("_Custom"), 3);
  EXPECT_FALSE(m.HasProperty("_Custom"));
  EXPECT_FALSE(m.HasProperty("_TintColor"));
  EXPECT_EQ(m.GetColor("_Missing"), Color(0, 0, 0, 0));

  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.keywords().size(), 1u);
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

  auto tex = Texture::Solid(Color::Red());
  uint64_t before = m.version();
  m.SetMainTexture(tex);
  EXPECT_GT(m.version(), before);
  EXPECT_EQ(m.mainTexture(), tex);
  EXPECT_EQ(m.PropertyToJson("_MainTex"), Json("runtime 4x4"));
  EXPECT_EQ(m.PropertyToJson("_Glossiness"), Json(0.9f));
  EXPECT_THROW(m.PropertyToJson("_Nope"), std::invalid_argument);
}

TEST(Material, CopiesAreIndependent) {
  Material shared("Kitcar/Car Paint");
  shared.SetName("body");
  shared.SetColor("_Color", Color::Red());
  auto copy = shared.Clone();
  EXPECT_EQ(copy->name(), "body (Instance)");
  EXPECT_EQ(copy->color(), Color::Red());
  copy->SetColor("_Color", Color::White());
  shared.SetFloat("_Blend", 0.7f);
  EXPECT_EQ(shared.color(), Color::Red());
  EXPECT_FLOAT_EQ(copy->GetFloat("_Blend"), 0.0f);
}

TEST(Material, SetShaderKeepsCommonValues) {
  Material m("Standard");
  m.SetColor("_Color", Color::Red());
  m.SetShader(*Shader::Find("Kitcar/Car Paint"));
  EXPECT_EQ(m.color(), Color::Red());
  EXPECT_TRUE(m.HasProperty("_Blend"));
}

TEST(Texture, PngRoundTripKeepsPixelsAndFormat) {
  for (Texture::Format f : {Texture::Format::RGB8, Texture::Format::RGBA8}) {
    Texture t(5, 3, f, Color(0, 0, 1, 1));
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(4, 2, Color(0, 1, 0, 0.5f));
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    Texture back(1024, 1024);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.height(), 3);
    EXPECT_EQ(back.format(), f);
    EXPECT_EQ(back.data(), t.data());
    EXPECT_EQ(back.GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(back.Describe(), "runtime 5x3");
  }
}

TEST(Texture, BrokenPngLeavesThePictureAndSaysWhy) {
  Texture t(2, 2, Texture::Format::RGBA8, Color::White());
  std::vector<uint8_t> png = t.EncodeToPNG();
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'p', 'n', 'g'},
      std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
  };
  for (auto& bytes : bad) {
    std::string error;
    EXPECT_FALSE(t.LoadImage(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color::White());
  }
}

TEST(Texture, FullyTransparentPicture) {
  Texture t(4, 4);
  EXPECT_EQ(t.GetPixel(2, 2), Color::Clear());
  Texture back(1, 1);
  ASSERT_TRUE(back.LoadImage(t.EncodeToPNG()));
  EXPECT_EQ(back.format(), Texture::Format::RGBA8);
  EXPECT_EQ(back.GetPixel(3, 3).a, 0.0f);
}

TEST(Mesh, PrimitivesAreClosedAndWoundOutwards) {
  for (PrimitiveType p : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Plane,
                          PrimitiveType::Quad, PrimitiveType::Capsule}) {
    SCOPED_TRACE(PrimitiveName(p));
    auto m = Mesh::Primitive(p);
    ASSERT_TRUE(m);
    std::string error;
    ASSERT_TRUE(m->Validate(&error)) << error;
    // Every non-degenerate triangle's winding normal agrees with its vertex normals.
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
      uint32_t a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
      Vec3 n = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
      if (glm::length(n) < 1e-7f) continue;
      EXPECT_GT(glm::dot(n, m->normals[a] + m->normals[b] + m->normals[c]), 0) << "triangle " << t / 3;
    }
  }
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube)->bounds().extents(), Vec3(0.5f));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->bounds().extents(), Vec3(5, 0, 5));
  EXPECT_NEAR(Mesh::Primitive(PrimitiveType::Capsule)->bounds().extents().y, 1.0f, 1e-5f);
  EXPECT_EQ(ParsePrimitive("cube"), PrimitiveType::Cube);
  EXPECT_EQ(ParsePrimitive("Teapot"), PrimitiveType::None);
}

TEST(Mesh, ParsesJsonAndObjAndRejectsBadIndices) {
  auto j = ParseMesh(R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0, 2, 1]})", "t.json");
  EXPECT_EQ(j->vertices.size(), 3u);
  EXPECT_EQ(j->normals.size(), 3u);  // computed
  auto o = ParseMesh("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1 4/1\n", "t.obj");
  EXPECT_EQ(o->triangles.size(), 6u);
  EXPECT_THROW(ParseMesh(R"({"vertices": [0,0,0], "triangles": [0, 1, 2]})", "bad.json"), std::runtime_error);
  EXPECT_THROW(ParseMesh("v 0 0 0\nf 1 2 3\n", "bad.obj"), std::runtime_error);
  EXPECT_THROW(ParseMesh("{ nope", "bad.json"), std::runtime_error);
}

}  // namespace
}  // namespace kc
