/*
 * On the owner's copy, Start reads the saved colours for this car number and sends one buffered
 * call for each group of parts the car has. The four Update methods run on the receiving peers,
 * check the sender and write the values into their own copy of the car. The colours travel as
 * plain floats, so a peer needs none of the owner's saved preferences.
 */
#include "online/PaintLoaderOnline.h"

#include "garage/SaveKeys.h"
#include "online/NetCalls.h"
#include "platform/core/World.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"

namespace kc {

// One paintable place on the car: a renderer and the index of a material slot on it, resolved
// later by OwnSlot. The wheel and glass types follow the same pattern.
void PaintLoaderOnline::Parts::Describe(Schema<Parts>& s) {
  s.Field("PartRend", &Parts::PartRend);
  s.Field("MatIndex", &Parts::MatIndex);
}
void PaintLoaderOnline::Wheels::Describe(Schema<Wheels>& s) {
  s.Field("WheelRend", &Wheels::WheelRend);
  s.Field("WheelMatIndex", &Wheels::WheelMatIndex);
}
void PaintLoaderOnline::Glass::Describe(Schema<Glass>& s) {
  s.Field("GlassRend", &Glass::GlassRend);
  s.Field("GlassMatIndex", &Glass::GlassMatIndex);
}

void PaintLoaderOnline::Describe(Schema<PaintLoaderOnline>& s) {
  s.Field("CarNumber", &PaintLoaderOnline::CarNumber);
  s.Field("view", &PaintLoaderOnline::view);
  s.Field("BodyParts", &PaintLoaderOnline::BodyParts);
  s.Field("WheelsParts", &PaintLoaderOnline::WheelsParts);
  s.Field("GlassParts", &PaintLoaderOnline::GlassParts);
  s.Field("projector", &PaintLoaderOnline::projector);
  s.Field("NeonShader", &PaintLoaderOnline::NeonShader);
  s.Field("NeonTXT", &PaintLoaderOnline::NeonTXT);
  s.Field("NeonFallOff", &PaintLoaderOnline::NeonFallOff);
  s.Remote("UpdateBody", &PaintLoaderOnline::UpdateBody);
  s.Remote("UpdateWheel", &PaintLoaderOnline::UpdateWheel);
  s.Remote("UpdateGlass", &PaintLoaderOnline::UpdateGlass);
  s.Remote("UpdateNeon", &PaintLoaderOnline::UpdateNeon);
}
KC_COMPONENT(PaintLoaderOnline);

void PaintLoaderOnline::Start() {
  // A view set in the template is kept, and the one on this object is only the fallback.
  if (!view) view = GetComponent<NetworkView>();
  NetworkView* v = view.get();
  if (!v || !v->IsMine()) return;  // another's car: its owner's calls paint it
  const PreferenceStore& prefs = Prefs(world());
  const int n = CarNumber;
  // The key joins the car number and the word, so each car number has its own saved paint. The
  // fallback is used when nothing is stored under that key.
  auto get = [&](keys::CarThenWord word, float fallback) {
    return prefs.GetFloat(keys::CarKey(n, word), fallback);
  };
  // Buffered, so that peers who join later also receive the paint.
  const RpcTarget everyone = RpcTarget::AllBuffered;
  // A car with no parts in a group sends no call for it, and those materials stay as the template
  // has them.
  if (!BodyParts.empty()) {
    R = get(keys::kRedMat, 0);
    G = get(keys::kGreenMat, 0);
    B = get(keys::kBlueMat, 0);
    // A car with no saved paint is sent as colour 0, 0, 0 with glossiness 0.95 and metallic 0.
    Glossiness = get(keys::kGlossMat, 0.95f);
    Metallic = get(keys::kMetalMat, 0);
    // The values go by position, so their order must match the parameters of UpdateBody.
    v->Rpc("UpdateBody", everyone, {R, G, B, Glossiness, Metallic});
  }
  if (!WheelsParts.empty()) {
    wR = get(keys::kWheel1R, 0);
    wG = get(keys::kWheel1G, 0);
    wB = get(keys::kWheel1B, 0);
    v->Rpc("UpdateWheel", everyone, {wR, wG, wB});
  }
  if (!GlassParts.empty()) {
    gR = get(keys::kGlassR, 0);
    gG = get(keys::kGlassG, 0);
    gB = get(keys::kGlassB, 0);
    // Alpha falls back to 1, while the colour channels fall back to 0.
    gA = get(keys::kGlassA, 1);
    v->Rpc("UpdateGlass", everyone, {gR, gG, gB, gA});
  }
  if (projector) {
    nR = get(keys::kNeonR, 0);
    nG = get(keys::kNeonG, 0);
    nB = get(keys::kNeonB, 0);
    v->Rpc("UpdateNeon", everyone, {nR, nG, nB});
  }
}

namespace {
// The renderer's own copy of that slot (null for a missing renderer or slot).
Material* OwnSlot(const Ref<Renderer>& r, int slot) {
  Renderer* rend = r.get();
  // With 2 materials, slots 0 and 1 are valid, while -1 and 2 give null and the caller skips that
  // part.
  if (!rend || slot < 0 || slot >= rend->materialCount()) return nullptr;
  return rend->material(slot);
}
}  // namespace

void PaintLoaderOnline::UpdateBody(float BR, float BG, float BB, float Gloss, float Metal) {
  // Start fills in the view, so the one on this object is looked up here in case the call runs
  // before Start has done so.
  if (!netcalls::FromOwner(*this, view.get() ? view.get() : GetComponent<NetworkView>(), "UpdateBody"))
    return;
  for (const Parts& p : BodyParts)
    if (Material* m = OwnSlot(p.PartRend, p.MatIndex)) {
      // Alpha is fixed at 1 for the body, as it is for wheels and neon; only the glass call
      // carries its own.
      m->SetColor("_Color", Color(BR, BG, BB, 1));
      m->SetFloat("_Glossiness", Gloss);
      m->SetFloat("_Metallic", Metal);
    }
}

void PaintLoaderOnline::UpdateWheel(float WR, float WG, float WB) {
  if (!netcalls::FromOwner(*this, view.get() ? view.get() : GetComponent<NetworkView>(), "UpdateWheel"))
    return;
  for (const Wheels& w : WheelsParts)
    if (Material* m = OwnSlot(w.WheelRend, w.WheelMatIndex)) m->SetColor("_Color", Color(WR, WG, WB, 1));
}

void PaintLoaderOnline::UpdateGlass(float GlR, float GlG, float GlB, float GlA) {
  if (!netcalls::FromOwner(*this, view.get() ? view.get() : GetComponent<NetworkView>(), "UpdateGlass"))
    return;
  for (const Glass& g : GlassParts)
    if (Material* m = OwnSlot(g.GlassRend, g.GlassMatIndex)) m->SetColor("_Color", Color(GlR, GlG, GlB, GlA));
}

void PaintLoaderOnline::UpdateNeon(float neR, float neG, float neB) {
  if (!netcalls::FromOwner(*this, view.get() ? view.get() : GetComponent<NetworkView>(), "UpdateNeon"))
    return;
  Projector* p = projector.get();
  if (!p) return;
  // Each call builds a new material instead of editing the projector's current one, so whatever
  // else uses that one keeps its look. Without a NeonShader, the shader is chosen by the name
  // "Projector/Light".
  auto neon = std::make_shared<Material>(NeonShader ? std::string_view(NeonShader->name())
                                                    : std::string_view("Projector/Light"));
  neon->SetName("Neon of " + entity().name());
  neon->SetColor("_Color", Color(neR, neG, neB, 1));
  // The new material takes nothing over from the old one, so both textures must be set again along
  // with the colour.
  neon->SetTexture("_ShadowTex", NeonTXT);
  neon->SetTexture("_FalloffTex", NeonFallOff);
  p->material = std::move(neon);
}

}  // namespace kc
