// Save data from outside: an input is a list of stored values (each a key of the garage's
// schema, a type and a value: whatever a damaged or edited save file can hold) put in the
// store of the real garage scene; then the catalogue, the body shop and the paint shop load
// the cars and the paint shop confirms. Nothing they show or store may leave its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "appearance/ChangeColor.h"
#include "garage/CarSelector.h"
#include "garage/SaveKeys.h"
#include "garage/TuningController.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "support/FuzzWorld.h"

namespace {

kc::fuzz::FuzzWorld* g = nullptr;
kc::ChangeColor* paint = nullptr;
kc::CarSelector* catalogue = nullptr;
kc::TuningController* bodyShop = nullptr;
std::vector<std::string> keyTable;

constexpr int kCars = 3;  // the inputs touch cars 0..2

void MakeKeys() {
  using namespace kc::keys;
  for (int car = 0; car < kCars; ++car) {
    for (CarThenWord w : {kRedMat, kGreenMat, kBlueMat, kGlossMat, kMetalMat, kLivery, kGlassR, kGlassG, kGlassB,
                          kGlassA, kNeonR, kNeonG, kNeonB, kPulseSpeed, kWheel1R, kWheel1G, kWheel1B, kCarUnlocked})
      keyTable.push_back(CarKey(car, w));
    for (WordThenCar w : {kPlate, kPlateText, kWindShieldDecal}) keyTable.push_back(CarKey(w, car));
    for (const PartCategoryKeys& k : kPartCategories) keyTable.push_back(SelectedPartKey(car, k.category));
  }
  keyTable.push_back(std::string(Money()));
  keyTable.push_back(std::string(CarSelected()));
}

bool InUnit(float v) { return v >= 0 && v <= 1; }

// What the paint shop holds and shows is in range.
void CheckPaint() {
  const kc::ChangeColor& c = *paint;
  for (float v : {c.R, c.G, c.B, c.Glossiness, c.Metallic, c.gR, c.gG, c.gB, c.gA, c.nR, c.nG, c.nB, c.w1R, c.w1G,
                  c.w1B})
    if (!InUnit(v)) __builtin_trap();
  if (!(c.NeonPulseSpeed >= 0 && c.NeonPulseSpeed <= 60)) __builtin_trap();
  if (c.PlateTextValue.size() > 8 * 4) __builtin_trap();  // 8 characters of at most 4 bytes
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  g = new kc::fuzz::FuzzWorld({"TuningScene"});
  std::string text;
  std::FILE* f = std::fopen((kc::fuzz::SourceAssets() + "/scenes/TuningScene.json").c_str(), "rb");
  if (!f) std::abort();
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  g->Write("scenes/TuningScene.json", text);
  kc::World& w = g->world();
  if (!w.scenes().LoadNow("TuningScene")) std::abort();
  g->Frames(2);
  kc::Entity* manager = w.Find("/GarageManager");
  if (!manager) std::abort();
  paint = manager->GetComponent<kc::ChangeColor>();
  catalogue = manager->GetComponent<kc::CarSelector>();
  bodyShop = manager->GetComponent<kc::TuningController>();
  if (!paint || !catalogue || !bodyShop) std::abort();
  MakeKeys();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kc::World& w = g->world();
  kc::PreferenceStore& store = kc::Prefs(w);
  store.DeleteAll();
  // Records: a byte naming the key (and, in its top two bits, the type), then 4 bytes of
  // int or float, or a length byte and that many bytes of text.
  size_t i = 0;
  while (i < size) {
    const uint8_t head = data[i++];
    const std::string& key = keyTable[(head & 0x3F) % keyTable.size()];
    const int type = head >> 6;
    if (type == 3) {
      if (i >= size) break;
      size_t n = data[i++];
      n = std::min(n, size - i);
      store.SetString(key, std::string(reinterpret_cast<const char*>(data + i), n));
      i += n;
    } else {
      uint32_t bits = 0;
      const size_t n = std::min<size_t>(4, size - i);
      std::memcpy(&bits, data + i, n);
      i += n;
      if (type == 0) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        store.SetFloat(key, f);
      } else {
        store.SetInt(key, static_cast<int32_t>(bits));
      }
    }
  }
  catalogue->Refresh();
  for (int car = 0; car < kCars; ++car) {
    bodyShop->SetCarSelected(car);
    paint->SetCarSelected(car);
    CheckPaint();
    paint->ConfirmColor();
    CheckPaint();
  }
  using namespace kc::keys;
  for (int car = 0; car < kCars; ++car)
    for (CarThenWord word : {kRedMat, kGlossMat, kGlassA, kNeonB, kWheel1G})
      if (!InUnit(store.GetFloat(CarKey(car, word), 0))) __builtin_trap();
  if (store.GetInt(Money(), 0) < 0 && store.TypeOf(Money()) == kc::PreferenceStore::Type::Int &&
      catalogue->Money < 0)
    __builtin_trap();
  g->Frames(1);
  w.log().Clear();
  return 0;
}
