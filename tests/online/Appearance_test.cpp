// The owner's paint and parts on every peer: sent once as buffered calls when the owner's
// car starts, applied on each peer's own material copies, reaching later joiners in order
// and going with the car; defaults of a car never painted; calls that are refused.
#include <cstdio>

#include "OnlineFixture.h"
#include "online/PaintLoaderOnline.h"
#include "online/TuningLoaderOnline.h"
#include "platform/core/Console.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/TextMesh.h"
#include "support/TestComponent.h"

namespace kc::test {

// Writes down the appearance calls that reach a car, as they arrive.
class CallRecorder : public Component {
 public:
  // Registered under the names the car's own loaders answer to. A call reaches the recorder and
  // the loaders alike, so a tracked car is still painted and dressed while its calls are written
  // down.
  static void Describe(Schema<CallRecorder>& s) {
    s.Remote("UpdateBody", &CallRecorder::Body);
    s.Remote("UpdateWheel", &CallRecorder::Wheel);
    s.Remote("UpdateGlass", &CallRecorder::Glass);
    s.Remote("UpdateNeon", &CallRecorder::Neon);
    s.Remote("UpdateTuning", &CallRecorder::Tuning);
  }
  // One line per call in order of arrival. The tests compare the whole list, so a repeated,
  // missing or reordered call fails as surely as a wrong number.
  std::vector<std::string> calls;
  void Body(float r, float g, float b, float gl, float m) {
    calls.push_back("UpdateBody " + Nums({r, g, b, gl, m}));
  }
  void Wheel(float r, float g, float b) { calls.push_back("UpdateWheel " + Nums({r, g, b})); }
  void Glass(float r, float g, float b, float a) { calls.push_back("UpdateGlass " + Nums({r, g, b, a})); }
  void Neon(float r, float g, float b) { calls.push_back("UpdateNeon " + Nums({r, g, b})); }
  // Twelve part numbers told apart by position alone: the front bumper is first, the spoiler
  // sixth, the brake caliper tenth, and the wheels and plate use the seventh and twelfth. They
  // become floats only so that Nums can print them.
  void Tuning(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l) {
    calls.push_back("UpdateTuning " + Nums({float(a), float(b), float(c), float(d), float(e), float(f),
                                            float(g), float(h), float(i), float(j), float(k), float(l)}));
  }

 private:
  static std::string Nums(std::initializer_list<float> v) {
    std::string out;
    char buf[32];
    for (float f : v) {
      // %g keeps six significant digits and drops trailing zeros, so 0.8f is written "0.8" and
      // 1.0f "1". Expected lines can therefore be typed as plain decimals.
      std::snprintf(buf, sizeof buf, "%g", f);
      // The separator is chosen before the number is added, so the first number gets no leading
      // space: {0, 1, 0.5} becomes "0 1 0.5".
      out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
  }
};
KC_TEST_COMPONENT(CallRecorder);

namespace {

constexpr float kEps = 1e-5f;

void ExpectColor(const Material* m, const Color& want, const char* what) {
  // A failed ASSERT leaves only this helper. It prevents the null dereference below, while the
  // calling test goes on to its next check.
  ASSERT_TRUE(m) << what;
  const Color c = m->GetColor("_Color");
  EXPECT_NEAR(c.r, want.r, kEps) << what;
  EXPECT_NEAR(c.g, want.g, kEps) << what;
  EXPECT_NEAR(c.b, want.b, kEps) << what;
  EXPECT_NEAR(c.a, want.a, kEps) << what;
}

class AppearanceTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    Json tracked = CarTemplate("Tracked", 0);
    // Added to the root, next to the NetworkView, because the tests look for both on the spawned
    // entity itself.
    tracked["root"]["components"].push_back({{"type", "CallRecorder"}});
    WriteAsset("prefabs/online/Tracked.json", tracked.dump());
    // A car with no bumper variants of its own.
    Json bare = CarTemplate("NoBumpers", 0);
    // The loop needs a reference, since a copy would leave the template unchanged. Only the list
    // is emptied: the fb0 to fb2 children stay in the prefab and the defaults test looks at fb0.
    for (auto& c : bare["root"]["components"])
      if (c["type"] == "TuningLoaderOnline") c["fields"]["FrontBumpers"] = Json::array();
    WriteAsset("prefabs/online/NoBumpers.json", bare.dump());
  }

  // Fills one peer's own store, with the car number in front of each key, such as "0RedMat" for
  // car 0. It must run before Spawn, because the starting car reads these values. Alpha is stored
  // for the glass alone; that of the other colours is dropped.
  static void StorePaint(World& w, int car, Color body, float gloss, float metal, Color wheel, Color glass,
                         Color neon) {
    PreferenceStore& p = Prefs(w);
    const std::string n = std::to_string(car);
    p.SetFloat(n + "RedMat", body.r), p.SetFloat(n + "GreenMat", body.g), p.SetFloat(n + "BlueMat", body.b);
    p.SetFloat(n + "GlossMat", gloss), p.SetFloat(n + "MetalMat", metal);
    p.SetFloat(n + "wheel1R", wheel.r), p.SetFloat(n + "wheel1G", wheel.g),
        p.SetFloat(n + "wheel1B", wheel.b);
    p.SetFloat(n + "GlassR", glass.r), p.SetFloat(n + "GlassG", glass.g), p.SetFloat(n + "GlassB", glass.b);
    p.SetFloat(n + "GlassA", glass.a);
    p.SetFloat(n + "neonR", neon.r), p.SetFloat(n + "neonG", neon.g), p.SetFloat(n + "neonB", neon.b);
  }
  // Picks non-zero variants, so that a part left at its default 0 is noticed. Categories not set
  // here travel as 0 in UpdateTuning.
  static void StoreParts(World& w, int car) {
    PreferenceStore& p = Prefs(w);
    const std::string n = std::to_string(car);
    p.SetInt(n + "FrontBumperSelected", 2);
    p.SetInt(n + "SpoilerSelected", 1);
    p.SetInt(n + "WheelSelected", 1);
    p.SetInt(n + "BrakeCaliperSelected", 1);
    p.SetInt(n + "LicensePlateSelected", 1);
    // Here the car number ends the key, "Plate_Text0", while the other keys begin with it.
    p.SetString("Plate_Text" + n, "ANN 1");
  }

  // The four colours come first and gloss and metal last, unlike StorePaint, which takes gloss and
  // metal straight after the body. Keep this in mind when copying values from one to the other.
  struct Look {
    Color body, wheel, glass, neon;
    float gloss, metal;
  };
  // What a peer's copy of the car shows.
  void ExpectLook(NetPeer& p, int id, const Look& l) {
    SCOPED_TRACE(p.net->nickName());
    Entity* car = CopyOf(p, id);
    ASSERT_TRUE(car);
    auto* body = car->Find("Body")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(body->ownsCopies());  // the renderer's own copies, not the shared asset
    // The body renderer has two painted slots, and a loader that changed only the first would pass
    // without this loop.
    for (int slot : {0, 1}) {
      ExpectColor(body->sharedMaterial(slot), Color(l.body.r, l.body.g, l.body.b, 1), "body");
      EXPECT_NEAR(body->sharedMaterial(slot)->GetFloat("_Glossiness"), l.gloss, kEps);
      EXPECT_NEAR(body->sharedMaterial(slot)->GetFloat("_Metallic"), l.metal, kEps);
    }
    ExpectColor(car->Find("Rim")->GetComponent<MeshRenderer>()->sharedMaterial(0),
                Color(l.wheel.r, l.wheel.g, l.wheel.b, 1), "wheel");
    ExpectColor(car->Find("Glass")->GetComponent<MeshRenderer>()->sharedMaterial(0), l.glass, "glass");
    const Projector* neon = car->Find("Neon")->GetComponent<Projector>();
    ASSERT_TRUE(neon->material);
    // Checked apart from the colour, since a material with a different shader could hold the same
    // _Color.
    EXPECT_EQ(neon->material->shader().name(), "Projector/Light");
    ExpectColor(neon->material.get(), Color(l.neon.r, l.neon.g, l.neon.b, 1), "neon");
    // The shared material assets keep the template's grey.
    ExpectColor(p.world->assets().Load<Material>("materials/body.mat").get(), Color(0.5f, 0.5f, 0.5f, 1),
                "shared body");
  }
  // Which variant of each list is shown.
  void ExpectParts(NetPeer& p, int id, int bumper, int spoiler, int wheel, int caliper, int plate) {
    SCOPED_TRACE(p.net->nickName());
    Entity* car = CopyOf(p, id);
    ASSERT_TRUE(car);
    // Gives the index of the one active variant, or -1 if none or several are active. With only
    // fb2 on the answer is 2; with fb0 and fb2 both on, count is 2 and the answer is -1, so a part
    // left on under the new one fails the check.
    auto shown = [&](const char* prefix, int n) {
      int found = -1, count = 0;
      for (int i = 0; i < n; ++i) {
        if (car->Find(prefix + std::to_string(i))->activeSelf()) found = i, ++count;
      }
      return count == 1 ? found : -1;
    };
    // A negative bumper skips this check, for a car whose list of front bumpers is empty.
    if (bumper >= 0) {
      EXPECT_EQ(shown("fb", 3), bumper);
    }
    EXPECT_EQ(shown("sp", 2), spoiler);
    for (const char* corner : {"wfr", "wfl", "wrr", "wrl"}) EXPECT_EQ(shown(corner, 2), wheel) << corner;
    EXPECT_EQ(shown("bcfl", 2), caliper);
    EXPECT_EQ(shown("lp", 2), plate);
  }
};

TEST_F(AppearanceTest, TheOwnersPaintAndPartsReachEveryPeerAndALaterJoinerInOrder) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  const Look anns{
      {0.8f, 0.1f, 0.2f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.1f, 0.2f, 0.3f, 0.4f}, {0, 1, 0.5f, 1}, 0.4f, 0.7f};
  // Stored before the spawn, because the calls are made from what the store holds when the car
  // starts.
  StorePaint(*a.world, 0, anns.body, anns.gloss, anns.metal, anns.wheel, anns.glass, anns.neon);
  StoreParts(*a.world, 0);
  // Bob's own store says something else about car 0: it is never read for Ann's car.
  StorePaint(*b.world, 0, {1, 1, 1, 1}, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1});
  Entity* car = a.net->Spawn("Online Vehicles/Tracked", {0, 0.5f, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(car);
  // The view id is the same on every peer, so it is what finds the other peers' copies of this
  // car.
  const int id = car->GetComponent<NetworkView>()->viewId;
  Frames(3);
  // The calls in the order they must arrive. In UpdateTuning the leading 2 is the stored front
  // bumper, the four other stored parts give the 1s, and parts never stored are 0.
  const std::vector<std::string> sent{"UpdateBody 0.8 0.1 0.2 0.4 0.7", "UpdateWheel 0.3 0.6 0.9",
                                      "UpdateGlass 0.1 0.2 0.3 0.4", "UpdateNeon 0 1 0.5",
                                      "UpdateTuning 2 0 0 0 0 1 1 0 0 1 0 1"};
  // The owner's car gets its own calls too, so Ann's copy is dressed by the same path as Bob's.
  EXPECT_EQ(car->GetComponent<CallRecorder>()->calls, sent);
  for (NetPeer* p : {&a, &b}) {
    ExpectLook(*p, id, anns);
    ExpectParts(*p, id, 2, 1, 1, 1, 1);
  }
  // The plate text travels with no call: the owner shows the stored one, the others the
  // template's configured text.
  EXPECT_EQ(On<TextMesh>(a, id, "PlateText")->text, "ANN 1");
  EXPECT_EQ(On<TextMesh>(b, id, "PlateText")->text, "null");

  // Cid was absent when the calls were made; what he receives is what the room kept.
  NetPeer& c = Joined("Cid");
  Frames(3);
  ASSERT_TRUE(CopyOf(c, id));
  EXPECT_EQ(On<CallRecorder>(c, id)->calls, sent);
  ExpectLook(c, id, anns);
  ExpectParts(c, id, 2, 1, 1, 1, 1);
  // Nothing is sent again: one set per spawned car.
  EXPECT_EQ(On<CallRecorder>(b, id)->calls, sent);

  // A respawn: the old car's calls go with it; a later joiner gets only the new set.
  StorePaint(*a.world, 0, {0, 0, 1, 1}, 0.5f, 0.5f, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1});
  a.net->Destroy(car);
  Entity* again = a.net->Spawn("Online Vehicles/Tracked", {0, 0.5f, 0}, Quat(1, 0, 0, 0));
  const int id2 = again->GetComponent<NetworkView>()->viewId;
  Frames(3);
  NetPeer& d = Joined("Dee");
  Frames(3);
  EXPECT_FALSE(d.net->FindView(id));
  ASSERT_TRUE(CopyOf(d, id2));
  const auto& calls = On<CallRecorder>(d, id2)->calls;
  // Stops the test here if the count is wrong, so that calls[0] is not read from an empty list.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "UpdateBody 0 0 1 0.5 0.5");
  // Had the destroyed car's spawn and five calls stayed in the room, the count would be at least
  // 12.
  EXPECT_EQ(server_->FindRoom("Garage")->buffered, 6u);  // the spawn and its five calls
}

TEST_F(AppearanceTest, ACarNeverPaintedShowsTheDefaultsOnEveryPeer) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* car = a.net->Spawn("Online Vehicles/NoBumpers", {0, 0.5f, 0}, Quat(1, 0, 0, 0));
  const int id = car->GetComponent<NetworkView>()->viewId;
  Frames(3);
  // Black with gloss 0.95 differs from the template's grey 0.5, so this shows that defaults were
  // really applied and not that the car was left alone.
  const Look defaults{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.95f, 0};
  for (NetPeer* p : {&a, &b}) {
    ExpectLook(*p, id, defaults);
    // No bumper variants of its own: the other categories still apply.
    ExpectParts(*p, id, -1, 0, 0, 0, 0);
    EXPECT_TRUE(CopyOf(*p, id)->Find("fb0")->activeSelf());
  }
  EXPECT_EQ(On<TextMesh>(a, id, "PlateText")->text, "KRVT");
  EXPECT_EQ(On<TextMesh>(b, id, "PlateText")->text, "null");
}

// Both cars have number 0, each in its owner's store, and share the same material assets. If
// copies were shared between cars, or a store were read on the wrong peer, one car would show the
// other's colours.
TEST_F(AppearanceTest, TwoPlayersInTheSameModelKeepTheirOwnColoursOnEveryPeer) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  StorePaint(*a.world, 0, {1, 0, 0, 1}, 0.2f, 0.1f, {1, 1, 0, 1}, {0, 0, 0, 0.5f}, {1, 0, 0, 1});
  StorePaint(*b.world, 0, {0, 0, 1, 1}, 0.8f, 0.9f, {0, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.9f}, {0, 0, 1, 1});
  const int annsCar = a.net->Spawn("Online Vehicles/Hatch", {0, 0.5f, 0}, Quat(1, 0, 0, 0))
                          ->GetComponent<NetworkView>()
                          ->viewId;
  const int bobsCar = b.net->Spawn("Online Vehicles/Hatch", {5, 0.5f, 0}, Quat(1, 0, 0, 0))
                          ->GetComponent<NetworkView>()
                          ->viewId;
  Frames(3);
  for (NetPeer* p : {&a, &b}) {
    ExpectLook(*p, annsCar, {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 0.5f}, {1, 0, 0, 1}, 0.2f, 0.1f});
    ExpectLook(*p, bobsCar, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.9f}, {0, 0, 1, 1}, 0.8f, 0.9f});
  }
}

// What a peer sends on a car it does not own, and calls that fit no operation, change
// nothing on any peer.
TEST_F(AppearanceTest, CallsFromAnotherPeerOrWithTheWrongArgumentsAreRefused) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  StorePaint(*a.world, 0, {0.8f, 0.1f, 0.2f, 1}, 0.4f, 0.7f, {0.3f, 0.6f, 0.9f, 1}, {0.1f, 0.2f, 0.3f, 0.4f},
             {0, 1, 0.5f, 1});
  StoreParts(*a.world, 0);
  Entity* car = a.net->Spawn("Online Vehicles/Hatch", {0, 0.5f, 0}, Quat(1, 0, 0, 0));
  const int id = car->GetComponent<NetworkView>()->viewId;
  Frames(3);
  // The path is looked up in Bob's world, where Ann's car is the only Hatch, so it names his copy
  // of it.
  const std::string path = "/Hatch(Clone)";
  Console bobs(*b.world);
  struct Case {
    const char* command;
    const char* loggedOnAnn;
  };
  // The first three are well formed but come from a peer that is not the owner. The next two have
  // three numbers where five are needed and 1.5 where a whole number is needed. The last names no
  // operation.
  const Case cases[] = {
      {"UpdateBody 1 1 1 1 1", "\"UpdateBody\" from actor 2 refused: the object is actor 1's"},
      {"UpdateNeon 1 1 1", "\"UpdateNeon\" from actor 2 refused"},
      {"UpdateTuning 0 0 0 0 0 0 0 0 0 0 0 0", "\"UpdateTuning\" from actor 2 refused"},
      {"UpdateBody 1 1 1", "(wrong arguments)"},
      {"UpdateTuning 1.5 0 0 0 0 0 0 0 0 0 0 0", "(wrong arguments)"},
      {"RepaintEverything 1", "(unknown operation)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    // The console answers ok because sending succeeds; the refusal happens where the call arrives.
    // Being buffered, the call is also kept for later joiners, which Cid's part below relies on.
    EXPECT_EQ(bobs.Execute("net call --buffered " + path + " " + k.command), "{\"ok\":true}");
    Frames(2);
    EXPECT_TRUE(a.world->log().Contains(k.loggedOnAnn));
  }
  // Also what the owner's car is dressed as stays the owner's on the sender itself.
  EXPECT_TRUE(b.world->log().Contains("\"UpdateBody\" from actor 2 refused"));
  NetPeer& c = Joined("Cid");  // the refused calls were kept by the room all the same
  Frames(3);
  const Look anns{
      {0.8f, 0.1f, 0.2f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.1f, 0.2f, 0.3f, 0.4f}, {0, 1, 0.5f, 1}, 0.4f, 0.7f};
  // Cid gets Ann's calls and Bob's from the room and must sort them out himself, ending with the
  // same look as those who were present.
  for (NetPeer* p : {&a, &b, &c}) {
    ExpectLook(*p, id, anns);
    ExpectParts(*p, id, 2, 1, 1, 1, 1);
  }
  EXPECT_TRUE(c.world->log().Contains("\"UpdateBody\" from actor 2 refused"));
}

TEST_F(AppearanceTest, AVariantTheCarDoesNotHaveShowsTheStandardPart) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* car = a.net->Spawn("Online Vehicles/Hatch", {0, 0.5f, 0}, Quat(1, 0, 0, 0));
  const int id = car->GetComponent<NetworkView>()->viewId;
  Frames(3);
  // Sent through the owner's own view, so it is accepted and only the values are at fault. 7 is
  // beyond the three bumpers and -3 is below zero; the 1s for wheels and plate are valid. Each
  // value is braced as int32_t because the operation takes whole numbers.
  car->GetComponent<NetworkView>()->Rpc(
      "UpdateTuning", RpcTarget::All,
      {int32_t{7}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{-3}, int32_t{1}, int32_t{0},
       int32_t{0}, int32_t{0}, int32_t{0}, int32_t{1}});
  Frames(2);
  // The bumper and spoiler fall back to 0, while the wheels and plate still change to 1: one bad
  // number does not discard the rest of the call.
  ExpectParts(b, id, 0, 0, 1, 0, 1);
  EXPECT_TRUE(
      b.world->log().Contains("has no FrontBumper variant 7 (3 variants); showing the standard part"));
  EXPECT_TRUE(b.world->log().Contains("has no Spoiler variant -3"));
}

}  // namespace
}  // namespace kc::test
