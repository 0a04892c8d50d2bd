// What the catalogue needs of the paint shop, which lives in a module of its own (it uses
// the garage, not the other way round): the paint shop implements this, and the catalogue
// hands it the browsed car's index through it.
#pragma once

namespace kc {

class Component;

class PaintShopScreen {
 public:
  virtual void SetCarSelected(int car) = 0;

  // The paint shop reached from a reference: the component itself, or else the first
  // paint shop on its object (the catalogue may name the paint shop's object, whose first
  // component can be another one). Null when there is none.
  static PaintShopScreen* Of(const Component* any);

 protected:
  ~PaintShopScreen() = default;
};

}  // namespace kc
