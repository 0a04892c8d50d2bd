// Several Worlds in one room for the online components: the room server and peers of the
// networking tests, the networked car template built here (root with its network view,
// driving sync, paint and parts loaders, lights, the no-collision zone and the owner-only
// parts; props on children with nested views), the online vehicle list, materials, an
// animation controller and a horn sound.
#pragma once

#include <cstdint>
#include <fstream>

#include "platform/core/Json.h"
#include "platform/net/NetFixture.h"
#include "platform/net/NetworkView.h"

namespace kc::test {

// Writes to disk, before each test, the assets the online tests load: materials, an animation
// controller, a horn clip, two car prefabs and the vehicle list. The cars are built as JSON in
// which components point at entities by "#id" and at files by "@path", so an id and its references
// have to change together. Tests then spawn a car through one peer and use the lookup helpers,
// which take a view id, to compare the copies held by the peers.
class OnlineTest : public NetRoomTest {
 protected:
  // The base set-up comes first, then the assets are written afresh. One room manager test calls
  // TearDown and SetUp again for each of its cases and deletes the vehicle list in one, so this
  // has to stand being run repeatedly.
  void SetUp() override {
    NetRoomTest::SetUp();
    for (const char* m : {"body", "trim", "wheel", "glass"})
      WriteAsset(
          std::string("materials/") + m + ".mat",
          R"({"shader": "Kitcar/Car Paint", "properties": {"_Color": [0.5, 0.5, 0.5, 1], "_Glossiness": 0.3}})");
    WriteAsset("materials/source.mat",
               R"({"shader": "Standard", "properties": {"_Color": [0.9, 0.2, 0.1, 1]}})");
    // Starts white, unlike the source's 0.9, 0.2, 0.1, so a test can tell a copied colour from one
    // that was never copied.
    WriteAsset("materials/target.mat", R"({"shader": "Standard", "properties": {"_Color": [1, 1, 1, 1]}})");
    // One controller serves the animated props and the gate: anim1 to anim4 cover the prop with
    // the most flags, the trunk with four, and isopen is what the gate test reads.
    WriteAsset("animations/props.controller.json", R"({"defaultState": "Idle",
        "parameters": [{"name": "anim1", "type": "bool"}, {"name": "anim2", "type": "bool"},
                       {"name": "anim3", "type": "bool"}, {"name": "anim4", "type": "bool"},
                       {"name": "isopen", "type": "bool"}],
        "states": [{"name": "Idle", "clip": {"length": 0, "curves": []}},
                   {"name": "WindshiledAnim_Start", "clip": {"length": 1, "loop": true, "curves": []}}]})");
    WriteWav("sounds/horn.wav", 2.0f);
    WriteAsset("prefabs/online/Hatch.json", CarTemplate("Hatch", 0).dump());
    WriteAsset("prefabs/online/Coupe.json", CarTemplate("Coupe", 1).dump());
    // The order matters: a stored "CarSelected" of 1 must spawn the Coupe, which also carries car
    // number 1. The tests expect a choice of 2 to be refused with a message naming 2 vehicles, so
    // adding one here changes that text.
    WriteAsset("settings/OnlineVehicleList.json", R"({"vehicles": ["Hatch", "Coupe"]})");
  }

  // A networked car as part C's generator makes them, reduced to what the components use.
  static Json CarTemplate(const std::string& name, int carNumber) {
    auto ent = [](const char* id, const char* n, Json comps = Json::array(), Json kids = Json::array()) {
      Json e = {{"id", id}, {"name", n}, {"components", comps}};
      // An entity without kids gets no "children" key at all, while "components" is written even
      // when empty.
      if (!kids.empty()) e["children"] = kids;
      return e;
    };
    // Makes n alternatives of one part and the references to them, with only the first active. For
    // "fb" and 3 that is fb0 (active), fb1 and fb2, with refs "#fb0", "#fb1" and "#fb2". The id
    // doubles as the name, so prefixes must differ.
    auto variants = [&](const char* prefix, int n) {
      Json kids = Json::array(), refs = Json::array();
      for (int i = 0; i < n; ++i) {
        std::string id = std::string(prefix) + std::to_string(i);
        kids.push_back({{"id", id}, {"name", id}, {"active", i == 0}});
        refs.push_back("#" + id);
      }
      return std::pair{kids, refs};
    };
    const Json animator = {{"type", "Animator"},
                           {"fields", {{"controller", "@animations/props.controller.json"}}}};
    Json children = Json::array();
    for (const char* w : {"FL", "FR", "RL", "RR"}) children.push_back(ent(w, w));
    // Two material slots on one renderer, because the paint loader's BodyParts below address this
    // body at index 0 and index 1.
    children.push_back(
        ent("body", "Body",
            {{{"type", "MeshRenderer"},
              {"fields",
               {{"primitive", "cube"}, {"materials", {"@materials/body.mat", "@materials/trim.mat"}}}}}}));
    children.push_back(ent(
        "rim", "Rim", {{{"type", "MeshRenderer"}, {"fields", {{"materials", {"@materials/wheel.mat"}}}}}}));
    children.push_back(
        ent("glass", "Glass",
            {{{"type", "MeshRenderer"}, {"fields", {{"materials", {"@materials/glass.mat"}}}}}}));
    children.push_back(ent("neon", "Neon", {{{"type", "Projector"}}}));
    children.push_back(ent("plate", "PlateText", {{{"type", "TextMesh"}, {"fields", {{"text", "PLATE"}}}}}));
    Json tuning = {{"CarNumber", carNumber}};
    for (auto [list, prefix, n] :
         std::initializer_list<std::tuple<const char*, const char*, int>>{{"FrontBumpers", "fb", 3},
                                                                          {"spoilers", "sp", 2},
                                                                          {"WheelFR", "wfr", 2},
                                                                          {"WheelFL", "wfl", 2},
                                                                          {"WheelRR", "wrr", 2},
                                                                          {"WheelRL", "wrl", 2},
                                                                          {"BrakeCaliperFL", "bcfl", 2},
                                                                          {"LicensePlate", "lp", 2}}) {
      // The alternatives become direct children of the car, and the tuning loader gets their
      // references under the list's name.
      auto [kids, refs] = variants(prefix, n);
      for (auto& k : kids) children.push_back(k);
      tuning[list] = refs;
    }
    tuning["PlateText"] = "#plate";
    // Starts off, so that the test's first call, which switches it on, makes a visible change.
    children.push_back({{"id", "light"}, {"name", "HeadLight"}, {"active", false}});
    // Props, each on its own object with its nested view.
    children.push_back(ent("door", "Door",
                           {{{"type", "NetworkView"}},
                            animator,
                            {{"type", "anim"}, {"fields", {{"animator", "#door"}}}},
                            {{"type", "animOnline"}}}));
    children.push_back(ent("smer", "Smerovky",
                           {{{"type", "NetworkView"}},
                            animator,
                            {{"type", "anima3"}, {"fields", {{"animator", "#smer"}}}},
                            {{"type", "anima3Online"}}}));
    children.push_back(ent("trunk", "Trunk",
                           {{{"type", "NetworkView"}},
                            animator,
                            {{"type", "anima4"}, {"fields", {{"animator", "#trunk"}}}},
                            {{"type", "anima4Online"}}}));
    // With playOnAwake left on, the horn could already be playing before PlayHornOnline is sent,
    // and the test for "on" would prove nothing.
    children.push_back(
        ent("horn", "Horn",
            {{{"type", "NetworkView"}},
             {{"type", "AudioSource"}, {"fields", {{"clip", "@sounds/horn.wav"}, {"playOnAwake", false}}}},
             {{"type", "CarHorn"}, {"fields", {{"Carhorn", "#horn"}}}},
             {{"type", "CarHornOnline"}}}));
    children.push_back(ent("wipers", "Wipers",
                           {{{"type", "NetworkView"}},
                            animator,
                            {{"type", "Wipers"}, {"fields", {{"animator", "#wipers"}}}},
                            {{"type", "WipersOnline"}}}));
    // The three children begin inactive and are read in this order as digits: "100" after the
    // first call, "110" with the siren, "111" with the neon.
    children.push_back(
        ent("extras", "Extras",
            {{{"type", "NetworkView"}},
             {{"type", "ActiveComponent"},
              {"fields", {{"Objects", {"#roofbox"}}, {"PoliceSiren", "#siren"}, {"Neon", "#neonobj"}}}},
             {{"type", "ActiveComponentOnline"}}},
            {{{"id", "roofbox"}, {"name", "RoofBox"}, {"active", false}},
             {{"id", "siren"}, {"name", "Siren"}, {"active", false}},
             {{"id", "neonobj"}, {"name", "NeonGlow"}, {"active", false}}}));
    // Owner-only parts.
    for (const char* o : {"arrow", "proj", "exhaust", "fan", "gps"})
      children.push_back({{"id", o}, {"name", o}, {"active", std::string(o) == "arrow"}});
    children.push_back(ent("hud", "CarCanvas"));
    // Hidden at first; the zone test expects it to show on the owner's copy alone and to be hidden
    // again once the car leaves.
    children.push_back({{"id", "gui"}, {"name", "NoCollisionGui"}, {"active", false}});

    // Layer 11 is the value the zone test expects outside the zone. CollisionParts names "#car",
    // the root itself, so the switch to 20 can be read from the root's own layer.
    Json root = {
        {"id", "car"},
        {"name", name},
        {"tag", "Player"},
        {"layer", 11},
        {"components",
         {{{"type", "NetworkView"}},
          {{"type", "Rigidbody"},
           {"fields", {{"mass", 1200}, {"automaticCenterOfMass", false}, {"centerOfMass", {0, 0.45, 0}}}}},
          {{"type", "BoxCollider"}, {"fields", {{"size", {1.8, 0.7, 4.2}}, {"center", {0, 0.75, 0}}}}},
          {{"type", "VehicleController"},
           {"fields",
            {{"wheels",
              {{{"wheel", "#FL"}, {"front", true}, {"steer", true}},
               {{"wheel", "#FR"}, {"front", true}, {"steer", true}},
               {{"wheel", "#RL"}, {"power", true}, {"handbrake", true}},
               {{"wheel", "#RR"}, {"power", true}, {"handbrake", true}}}}}}},
          {{"type", "VehicleNetworkSync"}},
          {{"type", "PaintLoaderOnline"},
           {"fields",
            {{"CarNumber", carNumber},
             {"BodyParts",
              {{{"PartRend", "#body"}, {"MatIndex", 0}}, {{"PartRend", "#body"}, {"MatIndex", 1}}}},
             {"WheelsParts", {{{"WheelRend", "#rim"}, {"WheelMatIndex", 0}}}},
             {"GlassParts", {{{"GlassRend", "#glass"}, {"GlassMatIndex", 0}}}},
             {"projector", "#neon"}}}},
          {{"type", "TuningLoaderOnline"}, {"fields", tuning}},
          {{"type", "ButtonObjActivator"}, {"fields", {{"Object0", "#light"}}}},
          {{"type", "ButtonObjActivatorOnline"}},
          {{"type", "CarFinderComponents"},
           {"fields", {{"Smerovky", "#smer"}, {"Horn", "#horn"}, {"Wipers", "#wipers"}}}},
          {{"type", "NoCollisionZone"}, {"fields", {{"Gui", "#gui"}, {"CollisionParts", {"#car"}}}}},
          {{"type", "IsMineActive"},
           {"fields",
            {{"PinkArrow", "#arrow"},
             {"CarProjectors", "#proj"},
             {"CarExhaust", "#exhaust"},
             {"CarCoolingFan", "#fan"},
             {"GPS", "#gps"}}}},
          {{"type", "CarCameraConfig"}, {"enabled", false}},
          {{"type", "IsMineDelete"}, {"fields", {{"pv", "#car"}, {"gameObjectsToDelete", {"#hud"}}}}}}},
        {"children", children}};
    return {{"root", root}};
  }

  void WriteWav(const std::string& path, float seconds) {
    // Two seconds give n = 44100 samples of two bytes, so data = 88200. A fraction of a sample is
    // cut off.
    const uint32_t rate = 22050, n = static_cast<uint32_t>(seconds * rate), data = n * 2;
    std::string bytes = "RIFF";
    auto u32 = [&](uint32_t v) {
      // WAV numbers are little-endian, so the lowest byte goes first whatever the host's own
      // order: 16 becomes 10 00 00 00 in hex.
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
      for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples. For two seconds that is 88236.
    u32(36 + data);
    bytes += "WAVEfmt ";
    // The 16-byte format body in its fixed order: PCM, one channel, sample rate, bytes per second,
    // bytes per frame, bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    bytes += "data";
    u32(data);
    // Zero samples are silence, which is enough because the horn test asks only whether the source
    // is playing.
    bytes.append(data, '\0');
    auto full = std::filesystem::path(root_) / path;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are flushed before a
    // test loads the clip.
    std::ofstream(full, std::ios::binary) << bytes;
  }

  // This peer's copy of a networked object.
  static Entity* CopyOf(NetPeer& p, int viewId) {
    NetworkView* v = p.net->FindView(viewId);
    // An object already queued for destruction counts as gone, even though the view lookup may
    // still find it.
    return v && !v->entity().destroyQueued() ? &v->entity() : nullptr;
  }
  // Finds a component on the peer's copy, or on the named child of it. A missing copy, child or
  // component each gives null, so callers should check before using the result.
  template <class T>
  static T* On(NetPeer& p, int viewId, const char* child = nullptr) {
    Entity* e = CopyOf(p, viewId);
    if (e && child) e = e->Find(child);
    return e ? e->GetComponent<T>() : nullptr;
  }
  // The peers that see a networked object of that id.
  int SeenBy(int viewId) const {
    int n = 0;
    // Each comparison adds 1 or 0, so a car seen by Ann, Bob and Cid gives 3, and 0 once its owner
    // has left.
    for (auto& p : peers_) n += CopyOf(*p, viewId) != nullptr;
    return n;
  }
};

}  // namespace kc::test
