// Single values of reflected types as JSON, for the files that parse scene files and
// console lines, and the helpers that define a leaf type's codec.
#pragma once

#include "platform/core/Json.h"
#include "platform/core/Schema.h"

namespace kc {

template <class T>
void ReadJsonValue(const Json& j, T& v, ReadContext& c) {
  ReadValue(CodecFor<T>::Get(), &v, j, c);
}

template <class T>
Json WriteJsonValue(const T& v) {
  return WriteValue(CodecFor<T>::Get(), &v);
}

// Reads the fields named in a JSON object into obj (a record or component of type).
void ReadFields(const TypeInfo& type, void* obj, const Json& fields, ReadContext& c);
Json WriteFields(const TypeInfo& type, const void* obj);

// A float as JSON in its shortest exact form (0.1f prints as 0.1, not 0.10000000149011612).
Json FloatJson(float f);

// A short quotation of a JSON value for error messages (however long or deep it is).
std::string ShownJson(const Json& j);
// A number as a message shows it: "1000000", "0.001", "1e+38".
std::string NumberText(double d);

// The codec of a leaf type from its typed read and write functions (and, for a type that
// holds references, its remap).
template <class T, void (*Read)(const Json&, T&, ReadContext&), Json (*Write)(const T&),
          void (*Remap)(T&, const RemapContext&) = nullptr>
FieldCodec LeafCodec(const char* name) {
  FieldCodec c;
  c.kind = FieldCodec::Kind::Leaf;
  c.name = name;
  c.copy = &detail::CopyAs<T>;
  c.read = [](void* v, const Json& j, ReadContext& ctx) { Read(j, *static_cast<T*>(v), ctx); };
  c.write = [](const void* v) { return Write(*static_cast<const T*>(v)); };
  if constexpr (Remap != nullptr) {
    c.holdsReferences = true;
    c.remap = [](void* v, const RemapContext& r) { Remap(*static_cast<T*>(v), r); };
  }
  return c;
}

}  // namespace kc
