// The rendering components and assets as models, in a World with a manual clock and no
// window.
#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace kc {
namespace {

// A temporary asset folder with a few files.
struct AssetFolder : test::AssetDir {
  AssetFolder() : AssetDir("render-assets") {}
};

// Declare the folder before the World in a test, as all of them do here: locals go in reverse
// order, so the World is destroyed while its files still exist.
World::Options InFolder(const AssetFolder& f) { return f.Options(); }

TEST(RenderAssets, MaterialFileWithTextureAndDefaults) {
  AssetFolder files;
  Texture livery(2, 2, Texture::Format::RGB8, Color::Red());
  files.Write("textures/livery.png", livery.EncodeToPNG());
  files.Write("materials/body.mat", R"({"shader": "Kitcar/Car Paint",
      "properties": {"_Color": "#ff8000", "_Metallic": 0.5, "_MainTex": "@textures/livery.png", "_Extra": 2},
      "keywords": ["_EMISSION"]})");
  World w(InFolder(files));
  auto m = w.assets().Load<Material>("materials/body.mat");
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->isPlaceholder());
  EXPECT_EQ(m->name(), "body");
  EXPECT_EQ(m->shader().name(), "Kitcar/Car Paint");
  // The hex pair 80 is 128, so green is 128 / 255 = 0.50196. The narrow tolerance would catch a
  // reader that rounds it to 0.5.
  EXPECT_NEAR(m->color().g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);  // shader default
  EXPECT_TRUE(m->HasProperty("_Extra"));               // named by the file
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  ASSERT_TRUE(m->mainTexture());
  // The texture describes itself by the same "@" reference that the material file used, not by a
  // plain path.
  EXPECT_EQ(m->mainTexture()->Describe(), "@textures/livery.png");
  EXPECT_EQ(m->mainTexture()->GetPixel(1, 1), Color::Red());
  // Shared: a second load is the same object.
  EXPECT_EQ(w.assets().Load<Material>("materials/body.mat"), m);
}

// Loading never leaves the caller without an object here: a picture that can't be read or found
// comes back as a placeholder, and the log names the path so that the cause can be traced.
TEST(RenderAssets, BrokenAndMissingPicturesBecomeMagentaWithALogLine) {
  AssetFolder files;
  // The eight signature bytes are right and what follows is plain text, so a check of the
  // signature alone would let this through; the failure has to be noticed while decoding.
  files.Write("textures/broken.png", "\x89PNG\r\n\x1a\n but not really");
  files.Write("materials/m.mat", R"({"shader": "Standard", "properties": {"_MainTex": "@textures/gone.png"}})");
  files.Write("materials/badshader.mat", R"({"shader": "Nope/Shader"})");
  World w(InFolder(files));
  auto broken = w.assets().Load<Texture>("textures/broken.png");
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->isPlaceholder());
  EXPECT_EQ(broken->GetPixel(0, 0), Color::Magenta());
  EXPECT_TRUE(w.log().Contains("textures/broken.png"));
  auto m = w.assets().Load<Material>("materials/m.mat");
  ASSERT_TRUE(m && m->mainTexture());
  EXPECT_TRUE(m->mainTexture()->isPlaceholder());
  EXPECT_TRUE(w.log().Contains("textures/gone.png"));
  auto bad = w.assets().Load<Material>("materials/badshader.mat");
  // An unknown shader name does not fail the material's load. The material gets a shader of the
  // Error kind, and the log holds the name that was asked for.
  EXPECT_EQ(bad->shader().kind(), ShaderKind::Error);
  EXPECT_TRUE(w.log().Contains("Nope/Shader"));
}

TEST(RenderAssets, EveryBuiltInShaderHasItsAssetFile) {
  World w;  // the game's own assets folder
  for (const Shader* s : Shader::All()) {
    // rfind with start position 0 can match only at the beginning, so this is a "starts with"
    // check. Shaders under that prefix need no asset file.
    if (s->name().rfind("Hidden/", 0) == 0) continue;
    SCOPED_TRACE(s->name());
    // Slashes in the shader's name become folders: "Projector/Light" is looked for at
    // shaders/Projector/Light.shader. A new built-in shader therefore needs a file at the matching
    // path, or this loop fails on it.
    auto a = w.assets().Load<Shader>("shaders/" + s->name() + ".shader");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a->name(), s->name());
    // Compares addresses: the name read from the file must lead back to the very built-in object
    // that the loop started from.
    EXPECT_EQ(Shader::Find(a->name()), s);
  }
}

TEST(RenderAssets, FontsFromTheSystemFolderOrTheBuiltInLineFont) {
  AssetFolder files;
  files.Write("fonts/Sans.font", R"({"system": "DejaVuSans.ttf", "size": 32})");
  files.Write("fonts/Gone.font", R"({"system": "NoSuchFont.ttf"})");
  files.Write("fonts/Bad.ttf", "not a font at all");
  World w(InFolder(files));
  auto sans = w.assets().Load<Font>("fonts/Sans.font");
  ASSERT_TRUE(sans);
  // These checks depend on the machine. Where no default font is found, only the fallback paths
  // below are exercised.
  if (!FontAtlas::DefaultFontPath().empty()) {
    EXPECT_FALSE(sans->atlas().isBuiltIn());
    EXPECT_FLOAT_EQ(sans->atlas().pixelHeight(), 32);
    EXPECT_TRUE(sans->atlas().Find(0x010D));  // c with caron, for Slovak names
  }
  // A font description whose system font is missing still loads and can be drawn with: its atlas
  // is the built-in one, and the log names the missing file.
  auto gone = w.assets().Load<Font>("fonts/Gone.font");
  EXPECT_TRUE(gone->atlas().isBuiltIn());
  EXPECT_TRUE(w.log().Contains("NoSuchFont.ttf"));
  auto bad = w.assets().Load<Font>("fonts/Bad.ttf");
  EXPECT_TRUE(bad->isPlaceholder());
  EXPECT_TRUE(bad->atlas().isBuiltIn());
  // A real font file cut short or with a damaged table directory is refused, not read.
  std::string real = FontAtlas::DefaultFontPath();
  if (!real.empty()) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(real, bytes));
    // The first third keeps the header and the start of the file, so the table directory may look
    // sound while tables it points to lie past the end of the buffer.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 3);
    std::string error;
    EXPECT_FALSE(FontAtlas::FromTrueType(cut, 32, &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> damaged = bytes;
    // A TrueType file starts with a 12-byte header, followed by directory records of 16 bytes
    // each. This overwrites bytes 12 to 75, the first four records, so their tags, offsets and
    // lengths are all nonsense, with offsets far beyond the file.
    for (size_t i = 12; i < 12 + 16 * 4; ++i) damaged[i] = 0xFF;
    EXPECT_FALSE(FontAtlas::FromTrueType(damaged, 32, &error));
    // The untouched bytes must still load; otherwise the two refusals above could come from a
    // reader that refuses everything.
    EXPECT_TRUE(FontAtlas::FromTrueType(bytes, 32, &error)) << error;
  }
  // The built-in font lays out ASCII with positive advances; unknown letters become '?'.
  const FontAtlas& builtIn = bad->atlas();
  EXPECT_GT(builtIn.Measure("AB", 20), builtIn.Measure("A", 20));
  // 0x4E2D is a Chinese character, far outside ASCII. Finding it must give the same glyph as '?',
  // so text with unknown letters still has something to draw and measure.
  EXPECT_EQ(builtIn.Find(0x4E2D), builtIn.Find('?'));
}

TEST(RenderAssets, MaterialMadeFromALoadedShaderOutlivesIt) {
  World w;
  std::shared_ptr<Material> m;
  {
    auto shader = w.assets().Load<Shader>("shaders/Projector/Light.shader");
    ASSERT_TRUE(shader && !shader->isPlaceholder());
    m = std::make_shared<Material>(*shader);
    // Clear comes while the local handle is alive, and the handle goes at the closing brace. After
    // that neither the asset store nor the test holds the loaded shader, and the material has to
    // manage without it.
    w.assets().Clear();
  }
  // The material refers to the built-in shader of that name, not to the loaded object it was
  // constructed from; this is why it can outlive the asset.
  EXPECT_EQ(&m->shader(), Shader::Find("Projector/Light"));
  EXPECT_TRUE(m->HasProperty("_FalloffTex"));
}

TEST(Renderer, SharedMaterialsChangeForEveryUserUntilARendererCopiesItsSlots) {
  World w;
  auto shared = std::make_shared<Material>("Kitcar/Car Paint");
  auto glass = std::make_shared<Material>("Kitcar/Car Glass");
  auto* a = w.CreateEntity("A")->AddComponent<MeshRenderer>();
  auto* b = w.CreateEntity("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterials({shared, glass});
  b->SetSharedMaterials({shared});
  shared->SetColor("_Color", Color::Red());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());

  Material* own = a->material(0);  // the first change through the renderer copies its slots
  EXPECT_NE(own, shared.get());
  EXPECT_TRUE(a->ownsCopies());
  // Only slot 0 was asked for, yet slot 1 is a copy too: the first call to material() copies the
  // whole list, not the single slot.
  EXPECT_NE(a->sharedMaterial(1), glass.get());
  own->SetColor("_Color", Color::White());
  EXPECT_EQ(shared->color(), Color::Red());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());
  // Later changes to the shared material no longer reach the copy.
  shared->SetFloat("_Blend", 1);
  // The shared material now has 1 and the copy still 0. On this renderer sharedMaterial() answers
  // with its own copy, so it is not a way back to the original.
  EXPECT_FLOAT_EQ(a->sharedMaterial()->GetFloat("_Blend"), 0);
  // Asking again hands out the same copies.
  EXPECT_EQ(a->material(0), own);
  EXPECT_EQ(a->materials().size(), 2u);
}

TEST(Renderer, RegistersWhileEnabledAndActive) {
  World w;
  Entity* e = w.CreateEntity("Cube");
  auto* r = e->AddComponent<MeshRenderer>();
  auto& reg = w.System<RenderRegistry>();
  EXPECT_EQ(reg.renderers().size(), 1u);
  r->SetEnabled(false);
  EXPECT_TRUE(reg.renderers().empty());
  r->SetEnabled(true);
  // The component itself stays enabled here; an inactive entity is enough to take its renderer out
  // of the registry, and activating it brings the renderer back just once.
  e->SetActive(false);
  EXPECT_TRUE(reg.renderers().empty());
  e->SetActive(true);
  EXPECT_EQ(reg.renderers().size(), 1u);
  r->primitive = "Cube";
  // Both sides are the same mesh from the registry, so renderers that name one primitive share it
  // instead of building their own.
  EXPECT_EQ(r->resolvedMesh(), reg.Primitive(PrimitiveType::Cube));
}

TEST(ParticleSystem, EmitsAtItsRateUpToItsMaximumAndStops) {
  World w;
  auto* ps = w.CreateEntity("Rain")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying);  // play on awake
  ps->rateOverTime = 50;
  // Far longer than the 2.2 seconds run before the stop, so no particle dies and the count equals
  // the number emitted.
  ps->startLifetime = 100;
  ps->maxParticles = 30;
  for (int i = 0; i < 10; ++i) w.Frame(0.02f);
  EXPECT_EQ(ps->particleCount(), 10);  // 50/s for 0.2 s
  // Two more seconds at 50 a second would bring the total to 110; the maximum holds it at 30.
  for (int i = 0; i < 100; ++i) w.Frame(0.02f);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying);
  // Stop ends the emission and Clear removes the particles already there. Ten more frames would
  // give ten new ones if the system were still emitting.
  ps->Clear();
  for (int i = 0; i < 10; ++i) w.Frame(0.02f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, OneShotEndsAfterItsDurationAndPausesWithTimeScale) {
  World w;
  auto* ps = w.CreateEntity("Spray")->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->startLifetime = 0.2f;
  w.Frame(0.1f);
  EXPECT_TRUE(ps->isPlaying);
  w.time().timeScale = 0;
  // Two seconds of frames, four times the duration. With the time scale at 0 none of it counts, so
  // the system must still be playing.
  for (int i = 0; i < 20; ++i) w.Frame(0.1f);
  EXPECT_TRUE(ps->isPlaying);  // no game time passed
  w.time().timeScale = 1;
  // Another second of game time after the first 0.1 s. The duration of 0.5 s and the last
  // particle's 0.2 s of life both fit in it, so the system has ended and is empty.
  for (int i = 0; i < 10; ++i) w.Frame(0.1f);
  EXPECT_FALSE(ps->isPlaying);
  EXPECT_EQ(ps->particleCount(), 0);
  // Emit works on a system that has already ended: the particles appear at once, with no frame in
  // between.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST(Camera, ProjectsLikeTheScreenAndFindsTheMainCamera) {
  World w;
  Entity* e = w.CreateEntity("Cam");
  e->SetTag("MainCamera");
  e->transform().SetPosition({0, 0, -10});
  auto* cam = e->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(w), cam);
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, w.screen().width / 2.0f, 1e-3f);
  EXPECT_NEAR(centre.y, w.screen().height / 2.0f, 1e-3f);
  // The z of a screen point is the distance in front of the camera, in world units: from z = -10
  // to the origin is 10.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // +X is to the right of the screen, +Y up.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, centre.x);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, centre.y);
  Ray r = cam->ScreenPointToRay({w.screen().width / 2.0f, w.screen().height / 2.0f});
  // The ray through the middle of the screen runs along +Z, the way an unrotated camera looks.
  EXPECT_NEAR(r.direction.z, 1, 1e-4f);
  cam->SetCullingMask({"Default", "UI_mapa"});
  EXPECT_TRUE(cam->cullingMask.Contains(0));
  // The mask holds layer numbers, so the name is looked up in the project's settings. Layer 1 was
  // not named and must stay out.
  EXPECT_TRUE(cam->cullingMask.Contains(w.settings().LayerFromName("UI_mapa")));
  EXPECT_FALSE(cam->cullingMask.Contains(1));
}

TEST(RenderConsole, MaterialRenderTextAndScreenshotHeadless) {
  AssetFolder files;
  files.Write("materials/car0_body.mat", R"({"shader": "Kitcar/Car Paint", "properties": {"_Blend": 0.25}})");
  World w(InFolder(files));
  Console console(w);
  auto body = w.assets().Load<Material>("materials/car0_body.mat");
  Entity* car = w.CreateEntity("Car");
  auto* r = car->AddComponent<MeshRenderer>();
  r->SetSharedMaterials({body, std::make_shared<Material>("Kitcar/Car Glass")});
  car->AddComponent<TextMesh>()->text = "KRVT";
  // Each command answers with one JSON object, which the checks read by key: "ok" and "value", or
  // "error" when it fails.
  auto ask = [&](const std::string& line) { return Json::parse(console.Execute(line)); };

  // One material can be asked for by its name, by its asset path or through an entity that uses
  // it. The next lines try all three.
  EXPECT_EQ(ask("material get car0_body _Blend")["value"], Json(0.25f));
  EXPECT_EQ(ask("material get materials/car0_body.mat _Glossiness")["value"], Json(0.5f));
  EXPECT_EQ(ask("material get /Car _Blend")["value"], Json(0.25f));
  // The number in brackets is the renderer's slot, counted from 0; without it slot 0 answers.
  EXPECT_EQ(ask("material get /Car[1] _SecondAlpha")["value"], Json(0.0f));
  EXPECT_EQ(ask("material get /Car[1] _Color")["value"], Json::parse("[0, 0, 0, 0.5]"));
  EXPECT_EQ(ask("material get /Car[1] shader")["value"], "Kitcar/Car Glass");
  // The renderer has two slots, so index 2 is past the end. That, an unknown property and an
  // unknown material each give an answer with "ok" false.
  EXPECT_FALSE(ask("material get /Car[2] _Color")["ok"].get<bool>());
  EXPECT_FALSE(ask("material get car0_body _Nope")["ok"].get<bool>());
  EXPECT_FALSE(ask("material get nothing _Color")["ok"].get<bool>());
  // A renderer's own copy is what its slot answers from then on.
  r->material(0)->SetFloat("_Blend", 0.75f);
  EXPECT_EQ(ask("material get /Car _Blend")["value"], Json(0.75f));
  // The name still leads to the shared asset, which keeps 0.25, while the entity's path now leads
  // to the copy with 0.75.
  EXPECT_EQ(ask("material get car0_body _Blend")["value"], Json(0.25f));

  w.System<RenderSettings>().fogDensity = 0.04f;
  EXPECT_EQ(ask("render get fogDensity")["value"], Json(0.04f));
  EXPECT_TRUE(ask("render set fogColor [1, 0, 0, 1]")["ok"].get<bool>());
  EXPECT_EQ(ask("render get fogColor")["value"], Json::parse("[1, 0, 0, 1]"));
  w.time().timeScale = 0.5f;
  // The time scale lives in the World's clock, not in RenderSettings, yet the render command
  // answers for it as well.
  EXPECT_EQ(ask("render get timeScale")["value"], Json(0.5f));
  EXPECT_EQ(ask("text /Car")["value"], "KRVT");

  Json shot = ask("screenshot out.png");
  EXPECT_FALSE(shot["ok"].get<bool>());
  // A World without a window refuses the screenshot with a reason in the answer; it must not throw
  // or claim success.
  EXPECT_EQ(shot["error"], "no window: running headless");
}

TEST(RenderSettings, SceneChangeResetsAndSceneComponentApplies) {
  AssetFolder files;
  files.Write("settings/project.json", R"({"layers": {"0": "Default"}, "tags": []})");
  files.Write("scenes/build.json", R"({"scenes": ["Foggy", "Plain"]})");
  files.Write("scenes/Foggy.json", R"({"entities": [{"name": "Env", "components": [
      {"type": "SceneRenderSettings", "fields": {"fog": true, "fogDensity": 0.03, "fogColor": [0.5, 0.6, 0.7]}}]}]})");
  files.Write("scenes/Plain.json", R"({"entities": [{"name": "Nothing"}]})");
  World w(InFolder(files));
  ASSERT_TRUE(w.scenes().LoadNow("Foggy"));
  w.Frame(0.02f);
  // The reference is taken once and read again after the scene change, so the settings have to be
  // reset in place, in the same object.
  RenderSettings& rs = w.System<RenderSettings>();
  EXPECT_TRUE(rs.fog);
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.03f);
  ASSERT_TRUE(w.scenes().LoadNow("Plain"));
  w.Frame(0.02f);
  // The second scene has no settings component, so fog can be off only because the change of scene
  // reset it.
  EXPECT_FALSE(rs.fog);
}

}  // namespace
}  // namespace kc

#include "platform/render/Cubemap.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/Window.h"

namespace kc {
namespace {

// What the window would draw, gathered headless.
TEST(WindowGather, ProbesSwitchDayAndNightAndTheSceneSunWins) {
  World w;
  auto day = w.CreateEntity("Day")->AddComponent<ReflectionProbe>();
  day->skyColor = Color(0.5f, 0.7f, 1, 1);
  auto night = w.CreateEntity("Night")->AddComponent<ReflectionProbe>();
  night->cubemap = std::make_shared<Cubemap>();
  night->cubemap->sky = Color(0.02f, 0.02f, 0.06f, 1);
  night->SetEnabled(false);
  Window& win = w.System<Window>();
  // A probe without a cubemap gives its own sky colour. The night probe has a cubemap, and below
  // it is the cubemap's sky that comes through.
  EXPECT_EQ(win.Gather().environment.reflectionSky, day->skyColor);
  day->SetEnabled(false);
  night->SetEnabled(true);
  EXPECT_EQ(win.Gather().environment.reflectionSky, Color(0.02f, 0.02f, 0.06f, 1));
  // With both probes off, the custom reflection of the render settings takes over.
  night->SetEnabled(false);
  auto custom = std::make_shared<Cubemap>();
  custom->horizon = Color(1, 0, 0, 1);
  w.System<RenderSettings>().customReflection = custom;
  EXPECT_EQ(win.Gather().environment.reflectionHorizon, Color(1, 0, 0, 1));

  auto* bright = w.CreateEntity("Lamp")->AddComponent<Light>();
  // Three times the sun's strength and created first, so a choice by brightness or by order would
  // pick this lamp. The light named in the settings must win.
  bright->intensity = 3;
  auto* sun = w.CreateEntity("Sun")->AddComponent<Light>();
  sun->intensity = 1;
  w.System<RenderSettings>().sun = sun;
  RenderFrame f = win.Gather();
  ASSERT_EQ(f.lights.size(), 2u);
  EXPECT_FALSE(f.lights[0].isSun);
  EXPECT_TRUE(f.lights[1].isSun);
}

TEST(WindowGather, CameraEffectsFollowComponentOrderAndEnabledFlags) {
  World w;
  Entity* e = w.CreateEntity("Cam");
  e->AddComponent<Camera>();
  auto* pp = e->AddComponent<PostProcessing>();
  auto* bloom = e->AddComponent<Bloom>();
  Window& win = w.System<Window>();
  // A PostProcessing without a preset changes nothing.
  ASSERT_EQ(win.Gather().cameras.size(), 1u);
  // The one effect is the bloom: a PostProcessing without a profile adds no entry, not even an
  // empty one.
  EXPECT_EQ(win.Gather().cameras[0].effects.size(), 1u);
  pp->profile = std::make_shared<PostProcessProfile>();
  auto effects = win.Gather().cameras[0].effects;
  ASSERT_EQ(effects.size(), 2u);
  // The entry points at the profile's own settings and is not a copy. The profile has to stay
  // alive as long as the gathered effects are used.
  EXPECT_EQ(effects[0].settings, &pp->profile->settings);
  EXPECT_TRUE(effects[1].settings->bloom);
  bloom->SetEnabled(false);
  pp->SetEnabled(false);
  EXPECT_TRUE(win.Gather().cameras[0].effects.empty());
}

TEST(PostProcessProfile, ReadsPresetsAndRefusesBadEntries) {
  // An entry may be an object or, as with the vignette, a bare number. Giving bloom an object
  // switches it on without an "enabled" key, while "enabled": false keeps glitch off. A colour of
  // three numbers gets alpha 1.
  PostProcessSettings s = PostProcessSettingsFromJson(Json::parse(
      R"({"bloom": {"intensity": 2}, "vignette": 0.4, "colorTint": [1, 0.5, 0.5], "glitch": {"enabled": false}})"));
  EXPECT_TRUE(s.bloom);
  EXPECT_FLOAT_EQ(s.bloomIntensity, 2);
  EXPECT_FLOAT_EQ(s.vignette, 0.4f);
  EXPECT_EQ(s.colorTint, Color(1, 0.5f, 0.5f, 1));
  EXPECT_FALSE(s.glitch);
  EXPECT_TRUE(s.NeedsComposite());
  EXPECT_FALSE(PostProcessSettings{}.NeedsComposite());
  // A value of the wrong type or a colour with too few numbers throws, so a faulty preset is not
  // read as defaults without notice.
  EXPECT_THROW(PostProcessSettingsFromJson(Json::parse(R"({"vignette": "strong"})")), std::runtime_error);
  EXPECT_THROW(PostProcessSettingsFromJson(Json::parse(R"({"colorTint": [1]})")), std::runtime_error);
}

}  // namespace
}  // namespace kc
