// The paint shop's 3D plate texts, kept apart from ChangeColor.cpp because the interface
// text and the 3D text headers cannot be included together.
#include "appearance/ChangeColor.h"
#include "platform/render/TextMesh.h"

namespace kc {

void ChangeColor::DescribePlateTexts(Schema<ChangeColor>& s) { s.Field("PlateTexts", &ChangeColor::PlateTexts); }

void ChangeColor::ShowPlateText(const std::string& text) {
  if (CarSelected < 0 || static_cast<size_t>(CarSelected) >= PlateTexts.size()) return;
  if (TextMesh* mesh = PlateTexts[static_cast<size_t>(CarSelected)].get()) mesh->SetText(text);
}

}  // namespace kc
