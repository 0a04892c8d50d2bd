/*
 * Checks the asset types used for drawing: shaders with the materials built on them, PNG pictures
 * and meshes. A material takes its starting values from the shader it is given, so shader defaults
 * are read through a fresh Material. Pictures are encoded by the texture itself or by WritePng and
 * come back through LoadImage. Meshes come from Mesh::Primitive or ParseMesh and are judged by
 * their geometry or by the text of the error.
 */
#include <gtest/gtest.h>
#include <png.h>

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
    // One shape for all types: a float sits in the first component with zeros after it, and a
    // texture property is expected to be all zeros.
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
    // Stops the test on an unknown name, because the next line dereferences the pointer.
    ASSERT_NE(s, nullptr);
    // Nothing is set on this material, so what Find returns below is the shader's own default.
    Material m(*s);
    EXPECT_TRUE(m.HasProperty(c.property));
    const Material::Value* v = m.Find(c.property);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->v, c.value);
  }
}

// An unknown name gives a usable material and not a failure: it draws with the error shader and
// remembers the name that was asked for.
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
  // Reading a missing colour gives all zeros, while PropertyToJson further down throws for a
  // missing name.
  EXPECT_EQ(m.GetColor("_Missing"), Color(0, 0, 0, 0));

  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.EnableKeyword("_EMISSION");
  // Enabled twice on purpose: the keyword must be listed once, and a single disable must turn it
  // off.
  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.keywords().size(), 1u);
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

  auto tex = Texture::Solid(Color::Red());
  // Only a rise in the version is required, not a particular step.
  uint64_t before = m.version();
  m.SetMainTexture(tex);
  EXPECT_GT(m.version(), before);
  EXPECT_EQ(m.mainTexture(), tex);
  // A texture is reported by its size, and the solid one made above is 4x4.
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
  // Each side is now changed in a different property, so a value shared in either direction would
  // show. The copy's _Blend must stay at the shader's default of 0.
  copy->SetColor("_Color", Color::White());
  shared.SetFloat("_Blend", 0.7f);
  EXPECT_EQ(shared.color(), Color::Red());
  EXPECT_FLOAT_EQ(copy->GetFloat("_Blend"), 0.0f);
}

TEST(Material, SetShaderKeepsCommonValues) {
  Material m("Standard");
  m.SetColor("_Color", Color::Red());
  // Both shaders have _Color, so the red carries over, and from here HasProperty answers for the
  // new shader.
  m.SetShader(*Shader::Find("Kitcar/Car Paint"));
  EXPECT_EQ(m.color(), Color::Red());
  EXPECT_TRUE(m.HasProperty("_Blend"));
}

TEST(Texture, PngRoundTripKeepsPixelsAndFormat) {
  for (Texture::Format f : {Texture::Format::RGB8, Texture::Format::RGBA8}) {
    Texture t(5, 3, f, Color(0, 0, 1, 1));
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    // RGB8 has no room for this alpha, and 0.5 is not a whole byte value. The bytes are therefore
    // compared with t.data() and not with the colour given here.
    t.SetPixel(4, 2, Color(0, 1, 0, 0.5f));
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // Starts with another size, so LoadImage has to replace the dimensions as well as the pixels.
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

// A PNG written by libpng's own writer: any bit depth and colour type, no gamma chunk (as
// paint programs write them). Rows of 8-bit samples are given; 16-bit files repeat each
// byte (0xAB -> 0xABAB), the same brightness.
std::vector<uint8_t> WritePng(int w, int h, int colorType, int depth, const std::vector<uint8_t>& samples8,
                              bool interlaced = false) {
  std::vector<uint8_t> out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng hands over the encoded bytes in pieces. The address of out travels as the io pointer,
  // and the callback appends each piece to it. No flush callback is needed for a vector.
  png_set_write_fn(
      p, &out,
      [](png_structp s, png_bytep d, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(s));
        v->insert(v->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(p, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(p, info);
  const int channels = png_get_channels(p, info);
  // Sized for samples of 8 or 16 bits: six RGBA pixels at 16 bits take 6 * 4 * 2 = 48 bytes.
  std::vector<uint8_t> rowBytes(static_cast<size_t>(w) * channels * (depth / 8));
  // Gives 7 passes for Adam7 and 1 otherwise. Every pass must be fed all the full rows, and libpng
  // picks out the pixels that belong to it.
  const int passes = png_set_interlace_handling(p);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < h; ++y) {
      for (int i = 0; i < w * channels; ++i) {
        const uint8_t v = samples8[static_cast<size_t>(y) * w * channels + i];
        // With two equal bytes the byte order does not matter, and the brightness is exact: 0xAB
        // is 171 of 255, and 0xABAB is 43947 of 65535, the same fraction.
        if (depth == 16) rowBytes[2 * i] = rowBytes[2 * i + 1] = v;
        else rowBytes[i] = v;
      }
      png_write_row(p, rowBytes.data());
    }
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &info);
  return out;
}

// 16-bit files keep their brightness: each decodes to the pixels of its 8-bit twin, in
// every colour type (grey, grey and alpha, RGB, RGBA) and interlaced too.
TEST(Texture, SixteenBitPicturesDecodeToTheBrightnessOfTheirEightBitTwin) {
  const int types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA};
  for (int type : types) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(std::to_string(type) + (interlaced ? " interlaced" : ""));
      const int channels = type == PNG_COLOR_TYPE_GRAY ? 1 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : type == PNG_COLOR_TYPE_RGB ? 3 : 4;
      std::vector<uint8_t> samples(static_cast<size_t>(6 * 5 * channels));
      // Gives 0, 37, 74 and so on, wrapping from 222 to 3. As 37 and 256 share no factor, none of
      // the at most 120 samples repeats, so swapped channels or pixels would show.
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 37 % 256);
      Texture eight(1, 1), sixteen(1, 1);
      ASSERT_TRUE(eight.LoadImage(WritePng(6, 5, type, 8, samples, interlaced)));
      ASSERT_TRUE(sixteen.LoadImage(WritePng(6, 5, type, 16, samples, interlaced)));
      EXPECT_EQ(sixteen.format(), eight.format());
      EXPECT_EQ(sixteen.data(), eight.data());
      // Mid grey stays mid grey: 0x80 -> 128, not the 188 a linear-to-sRGB step would give.
      EXPECT_EQ(eight.data()[0], samples[0]);
    }
  }
}

// A picture above the cap is scaled down by a whole factor while it is read (each pixel the
// mean of its box) and the load says so; one within it is kept as it is.
TEST(Texture, PicturesAboveTheCapAreScaledDownOnLoad) {
  // The cap is 4096, so w is 8194, just too wide for halving (4097), and the factor becomes 3.
  const int w = kMaxPictureSide * 2 + 2, h = 3;  // factor 3: 2732 x 1
  std::vector<uint8_t> samples(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) samples[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>(x % 3 == 0 ? 30 : 0);
  Texture t(1, 1);
  std::string error, note;
  ASSERT_TRUE(t.LoadImage(WritePng(w, h, PNG_COLOR_TYPE_RGB, 8, samples), &error, &note)) << error;
  // Rounds up: 8194 is 2731 full boxes and one column left over, so 2732 columns.
  EXPECT_EQ(t.width(), (w + 2) / 3);
  EXPECT_EQ(t.height(), 1);
  EXPECT_EQ(t.data()[0], 10);  // (30 + 0 + 0) / 3 in each box
  EXPECT_NE(note.find("scaled down from 8194x3 to 2732x1"), std::string::npos) << note;
  // Cleared because the next picture, exactly at the cap, must load unscaled and leave the note
  // empty.
  note.clear();
  ASSERT_TRUE(t.LoadImage(WritePng(kMaxPictureSide, 1, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(kMaxPictureSide * 3, 7)), &error, &note));
  EXPECT_EQ(t.width(), kMaxPictureSide);
  EXPECT_TRUE(note.empty());
}

TEST(Texture, BrokenPngLeavesThePictureAndSaysWhy) {
  Texture t(2, 2, Texture::Format::RGBA8, Color::White());
  std::vector<uint8_t> png = t.EncodeToPNG();
  // Three ways to fail: no bytes at all, bytes that are not a PNG, and a real PNG that breaks off
  // after a valid start.
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'p', 'n', 'g'},
      std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
  };
  for (auto& bytes : bad) {
    std::string error;
    EXPECT_FALSE(t.LoadImage(bytes, &error));
    EXPECT_FALSE(error.empty());
    // The old size and pixels must survive even the file cut short, so a failed load may not leave
    // a half-read picture behind.
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color::White());
  }
}

TEST(Texture, FullyTransparentPicture) {
  Texture t(4, 4);
  EXPECT_EQ(t.GetPixel(2, 2), Color::Clear());
  Texture back(1, 1);
  ASSERT_TRUE(back.LoadImage(t.EncodeToPNG()));
  // The alpha channel must be kept even when every pixel is transparent.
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
      // The cross product of two edges points to the side from which the corners run
      // counterclockwise, which has to be the outside.
      Vec3 n = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
      // The length is twice the triangle's area. Near zero the direction means nothing, so such
      // triangles are skipped.
      if (glm::length(n) < 1e-7f) continue;
      // Only the sign matters, so the sum of the three normals need not be averaged or normalised.
      EXPECT_GT(glm::dot(n, m->normals[a] + m->normals[b] + m->normals[c]), 0) << "triangle " << t / 3;
    }
  }
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube)->bounds().extents(), Vec3(0.5f));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->bounds().extents(), Vec3(5, 0, 5));
  EXPECT_NEAR(Mesh::Primitive(PrimitiveType::Capsule)->bounds().extents().y, 1.0f, 1e-5f);
  EXPECT_EQ(ParsePrimitive("cube"), PrimitiveType::Cube);
  // An unknown name gives None and does not throw.
  EXPECT_EQ(ParsePrimitive("Teapot"), PrimitiveType::None);
}

TEST(Mesh, ParsesJsonAndObjAndRejectsBadIndices) {
  auto j = ParseMesh(R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0, 2, 1]})", "t.json");
  EXPECT_EQ(j->vertices.size(), 3u);
  EXPECT_EQ(j->normals.size(), 3u);  // computed
  // The face has four corners, which are split into two triangles, hence six indices. OBJ counts
  // vertices from 1, and the number after the slash is a texture coordinate.
  auto o = ParseMesh("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1 4/1\n", "t.obj");
  EXPECT_EQ(o->triangles.size(), 6u);
  EXPECT_THROW(ParseMesh(R"({"vertices": [0,0,0], "triangles": [0, 1, 2]})", "bad.json"), std::runtime_error);
  // The file has one vertex, so corners 2 and 3 point at nothing.
  EXPECT_THROW(ParseMesh("v 0 0 0\nf 1 2 3\n", "bad.obj"), std::runtime_error);
  EXPECT_THROW(ParseMesh("{ nope", "bad.json"), std::runtime_error);
}

// Mesh files made to break the reader: each gets one clear error naming the file.
TEST(Mesh, OutsideFilesGetAClearError) {
  const std::string tri = R"("vertices": [0,0,0, 1,0,0, 0,1,0])";
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // The large indices are chosen to look valid once cut to 32 bits: 4294967296 becomes 0 and
  // 4294967298 becomes 2, so the range check must come before any narrowing. Likewise 1e39 is
  // above the largest float, about 3.4e38, and 300 brackets pass the depth limit of 256.
  const Case cases[] = {
      {"IndexOf2To32", "{" + tri + R"(, "triangles": [0, 1, 4294967296]})", "triangle index 4294967296 is not one of"},
      {"IndexOf2To32Plus2", "{" + tri + R"(, "triangles": [4294967298, 1, 2]})", "is not one of"},
      {"NegativeIndex", "{" + tri + R"(, "triangles": [0, 1, -1]})", "is not one of"},
      {"VertexPastTheFloats", R"({"vertices": [0,0,0, 1e39,0,0, 0,1,0], "triangles": [0, 1, 2]})", "past the float range"},
      {"NestedTooDeep", R"({"vertices": )" + std::string(300, '[') + std::string(300, ']') + "}", "nests deeper than 256"},
      {"ObjVertexPastTheFloats", "v 0 0 0\nv 1e39 0 0\nv 0 1 0\nf 1 2 3\n", "bad vertex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Every text goes in under the .json name, the OBJ one included, and that one still expects
      // "bad vertex". The reader therefore cannot go by the extension alone.
      ParseMesh(c.text, "meshes/x.json");
      // Reached only when ParseMesh returns normally, which means the broken text was taken as a
      // mesh.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& ex) {
      EXPECT_NE(std::string(ex.what()).find(c.error), std::string::npos) << ex.what();
      EXPECT_NE(std::string(ex.what()).find("meshes/x.json"), std::string::npos) << ex.what();
    }
  }
}

}  // namespace
}  // namespace kc
