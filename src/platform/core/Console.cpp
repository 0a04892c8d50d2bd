/*
 * Turns one typed line into one line of JSON. Execute splits the line into ConsoleArgs, looks for
 * the first word among the built-in commands and then among the registered ones, and appends the
 * handler's reply object after "ok". Handlers report failure by throwing ConsoleError from any
 * depth, which Execute turns into the error answer. The usage text has to be set on the arguments
 * before the handler runs, because the argument checks quote it.
 */
#include "platform/core/Console.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Format.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {

namespace {

// Commands that modules bring; until a module registers one, it answers "not available".
const char* const kModuleCommands[] = {"pref", "material", "screenshot", "key", "click", "text",
                                       "type", "animator", "sound", "render"};

// Invalid UTF-8 is replaced instead of making dump throw, so an entity name or log line with
// broken bytes still gives an answer.
std::string Answer(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// An error quotes what was typed; a line of a megabyte is not sent back whole.
constexpr size_t kMaxErrorLength = 1000;
// A typed word as an error message quotes it.
constexpr size_t kMaxQuotedWord = 60;

// The byte at the cut is the first one dropped. If it continues a character, the cut moves back to
// where that character starts: a two-byte character at bytes 59 and 60 is dropped whole and 59
// bytes remain.
std::string Quoted(const std::string& word) {
  if (word.size() <= kMaxQuotedWord) return word;
  size_t cut = kMaxQuotedWord;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
  return word.substr(0, cut) + "... (" + std::to_string(word.size()) + " bytes)";
}

// The dots are added after the cut, so the result can reach 1003 bytes. The text is shortened
// before it is escaped as JSON, which may lengthen it again.
std::string ErrorText(std::string text) {
  if (text.size() <= kMaxErrorLength) return text;
  size_t cut = kMaxErrorLength;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "...";
}

// A number argument of an operation: finite and within the float range.
float FiniteArg(const Json& j) {
  // Read as a double first, so that 1e39 can still be compared with FLT_MAX (about 3.4e38); a
  // conversion of such a value straight to float has no defined result.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) throw ConsoleError(ShownJson(j) + " is outside the float range");
  return static_cast<float>(d);
}

// Looks up entities by console path, for references typed in `set`.
struct ConsoleContext : ReadContext {
  explicit ConsoleContext(World& w) : ReadContext(w) { file = "console"; }
  // A leading slash means a path from the root, anything else is searched by name, inactive
  // entities included. EntityAt makes the same choice, so a reference inside a value is found like
  // the PATH of a command.
  Entity* FindEntity(std::string_view ref) override {
    if (ref.empty()) return nullptr;
    if (ref.front() == '/') return world.FindByPath(ref);
    return world.FindIncludingInactive(ref);
  }
};

// The integer test has to come before is_number, which is true for integers too: 3 becomes an int
// and 3.0 a float. Call later converts the result to the type that the operation declares.
Value JsonToValue(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) {
    const auto i = j.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) throw ConsoleError(ShownJson(j) + " is outside the int range");
    return static_cast<int>(i);
  }
  if (j.is_number()) return FiniteArg(j);
  if (j.is_string()) return j.get<std::string>();
  // Three numbers give an opaque colour, since a missing alpha counts as 1. Arrays of another
  // length fall through to the error at the end.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (const Json& ch : j)
      if (!ch.is_number()) throw ConsoleError("a colour is [r, g, b] or [r, g, b, a], not " + ShownJson(j));
    Color c(FiniteArg(j[0]), FiniteArg(j[1]), FiniteArg(j[2]), j.size() == 4 ? FiniteArg(j[3]) : 1.0f);
    return c;
  }
  if (j.is_null()) return {};
  throw ConsoleError("an argument is an int, a float, a \"text\", true/false or [r, g, b, a]");
}

}  // namespace

// Index 0 is the command word itself, so the first real argument is 1. Commands can read an
// argument without checking the count, because a missing one throws here.
const std::string& ConsoleArgs::operator[](size_t i) const {
  if (i >= words.size()) {
    if (usage.empty()) throw ConsoleError("missing argument " + std::to_string(i));
    throw ConsoleError("missing argument " + std::to_string(i) + "; usage: " + std::string(usage));
  }
  return words[i];
}

// Cuts the typed line at the argument's offset instead of joining words, so quotes, backslashes
// and inner spaces stay as typed. For "set P T.f [1, 2]" From(3) is "[1, 2]"; only blanks at the
// end are dropped.
std::string ConsoleArgs::From(size_t i) const {
  if (i >= offsets.size()) throw ConsoleError("missing argument " + std::to_string(i));
  std::string s = line.substr(offsets[i]);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s;
}

void ConsoleArgs::Usage() const { throw ConsoleError("usage: " + std::string(usage)); }

// Both limits are inclusive and count the command word: Count(3, 3) means exactly two arguments.
void ConsoleArgs::Count(size_t least, size_t most) const {
  if (size() < least || size() > most) Usage();
}

namespace {

// A number word without the '+' that from_chars does not take.
std::string_view Digits(const std::string& w) {
  // "+5" becomes "5", while "+-5" keeps its plus and is then refused by from_chars. The result is
  // a view into w and must not outlive it.
  std::string_view v = w;
  if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
  return v;
}

template <class N>
std::string RangeText(N lo, N hi) {
  if constexpr (std::is_floating_point_v<N>) return FloatToString(lo) + ".." + FloatToString(hi);
  else return std::to_string(lo) + ".." + std::to_string(hi);
}

}  // namespace

// On overflow from_chars still moves end past the digits, so 99999999999999999999 is answered as
// out of range. For 12x it stops before the x, and the word is refused as not a whole number.
long long ConsoleArgs::Whole(size_t i, long long lo, long long hi) const {
  const std::string& w = (*this)[i];
  const std::string_view d = Digits(w);
  long long v = 0;
  auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
  if (ec == std::errc::result_out_of_range && end == d.data() + d.size())
    throw ConsoleError(w + " is outside " + RangeText(lo, hi));
  if (ec != std::errc() || end != d.data() + d.size()) throw ConsoleError("not a whole number: " + w);
  if (v < lo || v > hi) throw ConsoleError(w + " is outside " + RangeText(lo, hi));
  return v;
}

// The cast loses nothing, because Whole has already held the value between two int limits.
int ConsoleArgs::Int(size_t i, int lo, int hi) const { return static_cast<int>(Whole(i, lo, hi)); }

// from_chars also accepts "inf" and "nan", hence the isfinite test. A NaN would otherwise pass the
// range check, since both comparisons with it are false.
float ConsoleArgs::Float(size_t i, float lo, float hi) const {
  const std::string& w = (*this)[i];
  const std::string_view d = Digits(w);
  float v = 0;
  auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
  const bool whole = end == d.data() + d.size();
  if (ec == std::errc::result_out_of_range && whole) throw ConsoleError(w + " is outside " + RangeText(lo, hi));
  if (ec != std::errc() || !whole || !std::isfinite(v)) throw ConsoleError("not a number: " + w);
  if (v < lo || v > hi) throw ConsoleError(w + " is outside " + RangeText(lo, hi));
  return v;
}

// A last argument is used as the parsed word, with its quoted flag. If more words follow, the
// whole rest of the line is one value, so a name such as big red needs no quotes. An index past
// the end throws in From.
Json ConsoleArgs::Value(size_t i) const {
  if (size() == i + 1) return Console::ParseValue((*this)[i], quoted[i]);
  return Console::ParseValue(From(i), false);
}

// The elements are tested first so that a wrong one gets the colour message instead of a JSON type
// error. Channels are limited only to the float range, so values above 1 pass.
Color ConsoleArgs::ColorFrom(size_t i) const {
  const Json j = Value(i);
  bool ok = j.is_array() && (j.size() == 3 || j.size() == 4);
  for (size_t k = 0; ok && k < j.size(); ++k) ok = j[k].is_number();
  if (!ok) throw ConsoleError("a colour is [r, g, b] or [r, g, b, a], not " + Quoted(From(i)));
  return Color(FiniteArg(j[0]), FiniteArg(j[1]), FiniteArg(j[2]), j.size() == 4 ? FiniteArg(j[3]) : 1.0f);
}

// Created on the first call, so registration does not depend on the order in which static objects
// of different files are set up.
ConsoleCommands& ConsoleCommands::Instance() {
  static ConsoleCommands c;
  return c;
}

// A word may be registered more than once: Execute offers the line to each handler of that word in
// turn until one replies.
void ConsoleCommands::Register(std::string word, std::string usage, ConsoleHandler h) {
  commands_.push_back({std::move(word), std::move(usage), std::move(h)});
}

// The lambda captures this, so a copy of the console made later would still step frames through
// the first object.
Console::Console(World& world) : world_(world) {
  runFrame = [this](float dt) { world_.Frame(dt); };
}

// Fills words, offsets and quoted in step, so one index means the same argument in all three. A
// blank line gives no words, which Execute reports as an empty command.
ConsoleArgs Console::Parse(std::string_view line) {
  ConsoleArgs a;
  a.line = std::string(line);
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= n) break;
    // Recorded before the opening quote is skipped, so From returns a quoted argument together
    // with its quotes.
    a.offsets.push_back(i);
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char ch = line[i++];
        // A backslash takes the next character as it is: \" gives a quote and \n the letter n, not
        // a line break.
        if (ch == '\\' && i < n) {
          w += line[i++];
        } else if (ch == '"') {
          closed = true;
          break;
        } else {
          w += ch;
        }
      }
      if (!closed) throw ConsoleError("a quoted text is not closed");
      // A closing quote ends the word even without a blank after it, so "a"b gives the two words a
      // and b.
      a.words.push_back(w);
      a.quoted.push_back(true);
    } else {
      // A bracketed value ([1, 2, 3]) stays one word even with spaces inside.
      int depth = 0;
      // In "[1, 2] 5" the depth is 1 at the first blank, which is kept, and back to 0 at the
      // second, which ends the word "[1, 2]". A bracket left open takes in the rest of the line.
      while (i < n) {
        char ch = line[i];
        if (ch == '[' || ch == '{') ++depth;
        if (ch == ']' || ch == '}') --depth;
        if (depth <= 0 && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) break;
        w += ch;
        ++i;
      }
      a.words.push_back(w);
      a.quoted.push_back(false);
    }
  }
  return a;
}

// Quotes decide the type: 5 is a number, but "5" stays a text because a quoted word never reaches
// the JSON parser.
Json Console::ParseValue(const std::string& word, bool quoted) {
  if (quoted) return word;
  try {
    // JsonLimitError has to be caught before the general case; otherwise a value over the limits
    // would silently become a text. Other text that does not parse, such as red, is taken as
    // typed.
    return ParseJsonText(word);
  } catch (const JsonLimitError& ex) {
    throw ConsoleError(std::string("the value ") + ex.what());
  } catch (...) {
    return word;  // a bare word is a text
  }
}

// The quit request is tested before each frame, so a quit raised by a frame stops the rest of a
// long run.
void Console::RunFrames(int n) {
  for (int i = 0; i < n && !world_.quitRequested(); ++i) runFrame(frameLength_);
}

// Throws instead of returning null, so commands can use the reference without a check.
Entity& Console::EntityAt(const std::string& path) {
  Entity* e = path.empty() ? nullptr : path.front() == '/' ? world_.FindByPath(path) : world_.FindIncludingInactive(path);
  if (!e) throw ConsoleError("no object at " + path);
  return *e;
}

// Entity, type and component are looked up in that order, and each failure has its own message, so
// a misspelt type is told apart from a component the entity lacks.
Component& Console::ComponentAt(const std::string& path, const std::string& type) {
  Entity& e = EntityAt(path);
  const TypeInfo* t = TypeRegistry::Instance().Find(type);
  if (!t) throw ConsoleError("unknown component type " + type);
  Component* c = e.GetComponent(*t);
  if (!c) throw ConsoleError(path + " has no " + type);
  return *c;
}

// Splits at the first dot, so A.b.c gives the type A and the member b.c. An empty half on either
// side is refused.
static void SplitMember(const std::string& s, std::string& type, std::string& member) {
  size_t dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
    throw ConsoleError("expected TYPE.NAME, not " + s);
  type = s.substr(0, dot);
  member = s.substr(dot + 1);
}

// The tree under root in the order ForEachInTree visits it, each path made from its
// parent's: one pass, whatever the tree's depth and width.
static void TreeOf(Entity& root, Json& out) {
  struct Item {
    Entity* e;
    std::string path;
  };
  // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack.
  std::vector<Item> stack{{&root, EntityPathOf(&root)}};
  // The keys are views of entity names, so no entity may be renamed or destroyed during the walk.
  std::unordered_map<std::string_view, int> seen;
  std::vector<Item> kids;
  while (!stack.empty()) {
    // Moved out before the pop, because the children pushed below may reallocate the stack and
    // would invalidate a reference into it.
    Item item = std::move(stack.back());
    stack.pop_back();
    Entity& e = *item.e;
    Json comps = Json::array();
    for (auto& c : e.components())
      if (!c->destroyQueued()) comps.push_back(c->typeName());
    // Siblings of one name are told apart by their rank, as EntityPathOf does.
    seen.clear();
    kids.clear();
    for (Transform* t : e.transform().children()) {
      Entity& k = t->entity();
      // The old count is the rank: the first child named Wheel gets 0 and no suffix, the second
      // gets 1 and ends in "Wheel[1]".
      const int rank = seen[k.name()]++;
      kids.push_back({&k, item.path + "/" + k.name() + (rank > 0 ? "[" + std::to_string(rank) + "]" : "")});
    }
    // Pushed in reverse, so the first child is popped first and the list keeps the order of the
    // children.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(std::move(*it));
    // The path may be moved away only here, after the children's paths have been built from it.
    out.push_back({{"path", std::move(item.path)},
                   {"active", e.ActiveInHierarchy()},
                   {"activeSelf", e.activeSelf()},
                   {"components", std::move(comps)}});
  }
}

// "active" reports the state in the hierarchy, while setting it changes the entity's own flag;
// under an inactive parent it can still read false after being set to true. Both scale words give
// the local scale, as in SetEntityProperty, and a root's parent is null.
static Json EntityProperty(Entity& e, const std::string& what) {
  Transform& t = e.transform();
  if (what == "active") return e.ActiveInHierarchy();
  if (what == "activeSelf") return e.activeSelf();
  if (what == "position") return WriteJsonValue<Vec3>(t.position());
  if (what == "localPosition") return WriteJsonValue<Vec3>(t.localPosition());
  if (what == "rotation") return WriteJsonValue<Quat>(t.rotation());
  if (what == "localRotation") return WriteJsonValue<Quat>(t.localRotation());
  if (what == "scale" || what == "localScale") return WriteJsonValue<Vec3>(t.localScale());
  if (what == "tag") return e.tag();
  if (what == "layer") return e.layer();
  if (what == "name") return e.name();
  if (what == "childCount") return t.childCount();
  if (what == "parent") return e.parent() ? Json(EntityPathOf(e.parent())) : Json(nullptr);
  throw ConsoleError("unknown property " + what +
                     " (active, activeSelf, position, localPosition, rotation, localRotation, scale, tag, layer, name)");
}

// Each branch reads the JSON into a typed local first, so a value of the wrong type throws before
// the entity is changed. SchemaError is rethrown as ConsoleError to keep its text as an ordinary
// error answer.
static void SetEntityProperty(World& w, Entity& e, const std::string& what, const Json& v) {
  ConsoleContext ctx(w);
  ctx.field = what;
  try {
    if (what == "active" || what == "activeSelf") {
      bool b;
      ReadJsonValue(v, b, ctx);
      e.SetActive(b);
    } else if (what == "position" || what == "localPosition") {
      Vec3 p;
      ReadJsonValue(v, p, ctx);
      // The limit is tested on each axis by itself, for local positions as well, and a value equal
      // to it passes.
      if (glm::any(glm::greaterThan(glm::abs(p), Vec3(kMaxCoordinate))))
        throw ConsoleError(what + " " + ShownJson(v) + " is further than " + NumberText(kMaxCoordinate) +
                           " m from the origin");
      if (what == "position") e.transform().SetPosition(p);
      else e.transform().SetLocalPosition(p);
    } else if (what == "rotation" || what == "localRotation") {
      Quat q;
      ReadJsonValue(v, q, ctx);
      if (what == "rotation") e.transform().SetRotation(q);
      else e.transform().SetLocalRotation(q);
    } else if (what == "scale" || what == "localScale") {
      Vec3 s;
      ReadJsonValue(v, s, ctx);
      if (glm::any(glm::greaterThan(glm::abs(s), Vec3(kMaxScale))))
        throw ConsoleError("scale " + ShownJson(v) + " is beyond " + NumberText(kMaxScale));
      e.transform().SetLocalScale(s);
    } else if (what == "name") {
      std::string s;
      ReadJsonValue(v, s, ctx);
      // Paths are names joined by "/", with "[k]" for the k-th of a name.
      if (s.empty() || s.find('/') != std::string::npos || s.back() == ']')
        throw ConsoleError("a name is not empty and has no \"/\" and no \"[k]\" at its end");
      e.SetName(s);
    } else if (what == "tag") {
      std::string s;
      ReadJsonValue(v, s, ctx);
      e.SetTag(s);
    } else if (what == "layer") {
      int l;
      ReadJsonValue(v, l, ctx);
      if (l < 0 || l > 31) throw ConsoleError("a layer is 0..31");
      e.SetLayer(l);
    } else {
      throw ConsoleError("cannot set " + what);
    }
  } catch (const SchemaError& ex) {
    throw ConsoleError(ex.what());
  }
}

// ---- the console's own commands ----------------------------------------------------------

namespace {

using Reply = std::optional<Json>;

Reply Help(Console&, const ConsoleArgs& a) {
  a.Count(1, 1);
  Json usages = Json::array();
  for (const std::string& u : ConsoleCommands::Instance().Usages()) usages.push_back(u);
  return Json{{"value", usages}};
}

// Without a path the trees of all roots go into the same array, so the answer is one flat list in
// which the paths show the nesting.
Reply Tree(Console& c, const ConsoleArgs& a) {
  a.Count(1, 2);
  Json out = Json::array();
  if (a.size() > 1) {
    TreeOf(c.EntityAt(a[1]), out);
  } else {
    for (Entity* r : c.world().RootEntities()) TreeOf(*r, out);
  }
  return Json{{"value", std::move(out)}};
}

// No match is not an error and gives an empty list, but an unknown component type is refused.
// Names are compared whole, and each entity with that name is listed.
Reply Find(Console& c, const ConsoleArgs& a) {
  a.Count(3, 3);
  World& w = c.world();
  const std::string& kind = a[1];
  const std::string& what = a[2];
  Json paths = Json::array();
  if (kind == "component") {
    const TypeInfo* t = TypeRegistry::Instance().Find(what);
    if (!t) throw ConsoleError("unknown component type " + what);
    for (Component* comp : w.FindComponentsOfType(*t, true)) paths.push_back(EntityPathOf(&comp->entity()));
  } else if (kind == "tag") {
    for (Entity* e : w.FindAllWithTag(what)) paths.push_back(EntityPathOf(e));
  } else if (kind == "name") {
    for (Entity* r : w.RootEntities())
      r->ForEachInTree([&](Entity& e) {
        if (e.name() == what) paths.push_back(EntityPathOf(&e));
      });
  } else {
    throw ConsoleError(std::string(a.usage));
  }
  return Json{{"paths", paths}};
}

Reply Load(Console& c, const ConsoleArgs& a) {
  a.Count(2, 2);
  World& w = c.world();
  const std::string& name = a[1];
  if (!w.scenes().LoadScene(name)) throw ConsoleError("scene \"" + name + "\" is not in the build list");
  // Frames are stepped until the load is no longer pending. The guard bounds this at 100000
  // frames, so a load that stays pending cannot hang the console.
  int guard = 0;
  while (w.scenes().loadPending() && guard++ < 100000) c.runFrame(c.frameLength());
  // Read after the loop, because a load can fail in a frame after the one in which LoadScene
  // accepted the name.
  if (!w.scenes().lastError().empty()) throw ConsoleError(w.scenes().lastError());
  c.runFrame(c.frameLength());  // the scene's first frame: Start, then the first Update
  return Json::object();
}

Reply Frames(Console& c, const ConsoleArgs& a) {
  a.Count(2, 2);
  c.RunFrames(a.Int(1, 0, 1000000));
  return Json::object();
}

Reply Wait(Console& c, const ConsoleArgs& a) {
  a.Count(2, 2);
  const double s = a.Float(1, 0, 100000);
  // Rounds up to whole frames: with frames of 0.25 s, 1 s is 4 frames and 1.1 s is 5. The small
  // subtraction keeps a quotient such as 3.0000000001, a rounding error above 3, from costing a
  // fourth frame.
  const double frames = std::ceil(s / c.frameLength() - 1e-6);
  // Tested while still a double, since casting a larger value to int is undefined. 100000 s in
  // frames of 0.00001 s would be about ten billion frames.
  if (frames > INT32_MAX)
    throw ConsoleError("wait " + a[1] + " is " + NumberText(frames) + " frames of " + FloatToString(c.frameLength()) +
                       " s; a command runs at most " + std::to_string(INT32_MAX));
  c.RunFrames(static_cast<int>(frames));
  return Json::object();
}

Reply FrameLen(Console& c, const ConsoleArgs& a) {
  a.Count(2, 2);
  const float s = a.Float(1, 0, 1);
  // The range check above lets 0 through, and a zero length would make Wait divide by zero.
  if (!(s > 0)) throw ConsoleError("framelen takes seconds, above 0 and at most 1");
  c.SetFrameLength(s);
  return Json::object();
}

Reply TimeScale(Console& c, const ConsoleArgs& a) {
  a.Count(2, 2);
  c.world().time().timeScale = a.Float(1, 0, 100);
  return Json::object();
}

Reply Seed(Console& c, const ConsoleArgs& a) {
  a.Count(2, 2);
  // Negative numbers are refused, so the cast to unsigned keeps the typed value.
  c.world().random().Seed(static_cast<uint64_t>(a.Whole(1, 0, INT64_MAX)));
  return Json::object();
}

// Arguments go from words to JSON, to a Value and then to the declared parameter type. All of them
// are converted before the operation runs, so a wrong one leaves the component untouched.
Reply Call(Console& c, const ConsoleArgs& a) {
  a.Count(3, SIZE_MAX);
  std::string type, op;
  SplitMember(a[2], type, op);
  Component& comp = c.ComponentAt(a[1], type);
  const OpInfo* info = comp.type()->FindOp(op);
  if (!info) throw ConsoleError(type + " has no operation " + op);
  std::vector<Value> args;
  // With at most one parameter the rest of the line is a single value, so a text with blanks needs
  // no quotes. With several, each word is its own argument and such a text has to be quoted.
  if (info->params.size() <= 1) {
    if (a.size() > 3) {
      Value v = JsonToValue(a.Value(3));
      if (info->params.empty()) throw ConsoleError(type + "." + op + " takes no argument");
      args.push_back(v);
    }
  } else {
    // The subtraction cannot wrap, because Count has ensured at least three words.
    if (a.size() - 3 != info->params.size())
      throw ConsoleError(type + "." + op + " takes " + std::to_string(info->params.size()) + " arguments");
    for (size_t i = 3; i < a.size(); ++i) args.push_back(JsonToValue(Console::ParseValue(a[i], a.quoted[i])));
  }
  std::vector<Value> converted;
  for (size_t i = 0; i < args.size(); ++i) {
    Value v;
    if (!ConvertValue(args[i], info->params[i], v))
      throw ConsoleError(type + "." + op + " takes " + ArgKindName(info->params[i]));
    converted.push_back(std::move(v));
  }
  // Catches a missing argument, which the branch for at most one parameter lets through.
  if (info->params.size() == 1 && converted.empty())
    throw ConsoleError(type + "." + op + " takes " + ArgKindName(info->params[0]));
  // Wrapped here so that a std::invalid_argument thrown by the operation is reported as its
  // failure; Execute would otherwise answer that a number was expected.
  try {
    info->Call(comp.type()->fromComponent(&comp), converted);
  } catch (const std::exception& ex) {
    throw ConsoleError(type + "." + op + " failed: " + ex.what());
  }
  return Json::object();
}

Reply Get(Console& c, const ConsoleArgs& a) {
  a.Count(3, 3);
  Entity& e = c.EntityAt(a[1]);
  const std::string& what = a[2];
  // The dot decides: without one the word is a property of the entity, with one it is a
  // component's field.
  if (what.find('.') == std::string::npos) return Json{{"value", EntityProperty(e, what)}};
  std::string type, field;
  SplitMember(what, type, field);
  Component& comp = c.ComponentAt(a[1], type);
  // Handled before the field lookup, because the flag belongs to Component itself; a schema field
  // of the same name would be hidden by it.
  if (field == "enabled") return Json{{"value", comp.enabled()}};
  const FieldInfo* f = comp.type()->FindField(field);
  if (!f) throw ConsoleError(type + " has no field " + field);
  return Json{{"value", f->Write(comp.type()->fromComponent(&comp))}};
}

Reply Set(Console& c, const ConsoleArgs& a) {
  a.Count(4, SIZE_MAX);
  World& w = c.world();
  Entity& e = c.EntityAt(a[1]);
  const std::string& what = a[2];
  Json v = a.Value(3);
  if (what.find('.') == std::string::npos) {
    SetEntityProperty(w, e, what, v);
    return Json::object();
  }
  std::string type, field;
  SplitMember(what, type, field);
  Component& comp = c.ComponentAt(a[1], type);
  ConsoleContext ctx(w);
  ctx.entity = e.name();
  ctx.field = field;
  try {
    if (field == "enabled") {
      bool b;
      ReadJsonValue(v, b, ctx);
      // Uses SetEnabled instead of writing the flag, so that the component also enters or leaves
      // the live state.
      comp.SetEnabled(b);
      return Json::object();
    }
    const FieldInfo* f = comp.type()->FindField(field);
    if (!f) throw ConsoleError(type + " has no field " + field);
    f->Read(comp.type()->fromComponent(&comp), v, ctx);
  } catch (const SchemaError& ex) {
    throw ConsoleError(ex.what());
  }
  return Json::object();
}

// The two arrays run in parallel: levels[k] belongs to the text in value[k].
Reply LogLines(Console& c, const ConsoleArgs& a) {
  a.Count(1, 1);
  Json texts = Json::array(), levels = Json::array();
  for (auto& l : c.world().log().TakeNew()) {
    texts.push_back(l.text);
    levels.push_back(LogLevelName(l.level));
  }
  return Json{{"value", texts}, {"levels", levels}};
}

Reply QuitCommand(Console& c, const ConsoleArgs& a) {
  a.Count(1, 1);
  c.Quit();
  return Json::object();
}

// The usage text serves both the help list and the error messages, as Execute copies it into the
// arguments before calling run.
struct BuiltinCommand {
  const char* word;
  const char* usage;
  Reply (*run)(Console&, const ConsoleArgs&);
};

// The console's own commands, in the order `help` lists them.
const BuiltinCommand kBuiltins[] = {
    {"help", "help", Help},
    {"tree", "tree [PATH]", Tree},
    {"find", "find component TYPE | tag TAG | name NAME", Find},
    {"load", "load SCENE", Load},
    {"frames", "frames N", Frames},
    {"wait", "wait SECONDS", Wait},
    {"framelen", "framelen SECONDS", FrameLen},
    {"timescale", "timescale X", TimeScale},
    {"seed", "seed N", Seed},
    {"call", "call PATH TYPE.OPERATION [ARG]", Call},
    {"get", "get PATH TYPE.FIELD | get PATH active|activeSelf|position|rotation|tag|layer|name", Get},
    {"set", "set PATH TYPE.FIELD JSON | set PATH active|position|rotation|scale|name|tag|layer JSON", Set},
    {"log", "log", LogLines},
    {"quit", "quit", QuitCommand},
};

}  // namespace

// A usage text that occurs twice is listed once, which matters when several handlers are
// registered for one word.
std::vector<std::string> ConsoleCommands::Usages() const {
  std::vector<std::string> out;
  auto add = [&](const std::string& u) {
    if (std::find(out.begin(), out.end(), u) == out.end()) out.push_back(u);
  };
  for (const BuiltinCommand& b : kBuiltins) add(b.usage);
  for (const Command& c : commands_) add(c.usage);
  return out;
}

// The request to the world is what ends RunFrames, which looks at quitRequested and not at quit_.
void Console::Quit() {
  quit_ = true;
  world_.RequestQuit();
}

// Expected failures arrive as ConsoleError and are answered with their own text. Other standard
// exceptions are marked as internal errors, so a failing command still yields an answer line.
std::string Console::Execute(std::string_view line) {
  try {
    ConsoleArgs a = Parse(line);
    if (a.size() == 0) throw ConsoleError("empty command");
    std::optional<Json> extra;
    // The inner block turns number and JSON exceptions from handlers into ConsoleError, so they
    // are not answered as internal errors.
    try {
      // Built-in commands are looked up first, so a registered command with the same word is not
      // reached.
      const BuiltinCommand* builtin = nullptr;
      for (const BuiltinCommand& b : kBuiltins)
        if (a[0] == b.word) builtin = &b;
      if (builtin) {
        a.usage = builtin->usage;
        extra = builtin->run(*this, a);
      } else {
        bool known = false;
        for (auto& c : ConsoleCommands::Instance().all()) {
          if (c.word != a[0]) continue;
          known = true;
          a.usage = c.usage;
          extra = c.handler(*this, a);
          // An empty reply means that this handler does not answer the line, and the next one with
          // the same word is tried.
          if (extra) break;
        }
        // Three cases are told apart: a module command that nobody registered, a registered word
        // whose handlers all declined, and a word that is not known at all.
        if (!extra) {
          for (const char* m : kModuleCommands)
            if (a[0] == m)
              throw ConsoleError(known ? a[0] + ": nothing there answers it"
                                       : a[0] + " is not available in this build");
          if (known) throw ConsoleError(a[0] + ": nothing there answers it");
          throw ConsoleError("unknown command " + Quoted(a[0]) + " (try help)");
        }
      }
    } catch (const std::invalid_argument&) {
      throw ConsoleError("a number was expected");
    } catch (const std::out_of_range&) {
      throw ConsoleError("a number is out of range");
    } catch (const Json::exception& ex) {
      throw ConsoleError(std::string("bad value: ") + ex.what());
    }
    // "ok" comes first, as readers of the answers expect.
    std::string out = "{\"ok\":true";
    // A reply {"value":3} gives {"ok":true,"value":3}, and an empty object gives just {"ok":true}.
    if (extra && extra->is_object())
      for (auto& [k, v] : extra->items()) out += "," + Json(k).dump() + ":" + Answer(v);
    return out + "}";
  } catch (const ConsoleError& ex) {
    return "{\"ok\":false,\"error\":" + Answer(Json(ErrorText(ex.what()))) + "}";
  } catch (const std::exception& ex) {
    return "{\"ok\":false,\"error\":" + Answer(Json(ErrorText(std::string("internal error: ") + ex.what()))) + "}";
  }
}

}  // namespace kc
