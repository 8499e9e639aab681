/*
 * Keeps a tree of components in which each owner holds raw pointers to what it will delete, and a
 * separate symmetric list of partners that are told of each other's end. Insertion makes its
 * checks before it touches a list, so a refused component stays where it was. Destruction marks
 * the whole subtree, tells the partners, deletes the children and then leaves the owner. A map
 * from class names to factories, compared without regard to ASCII case, lets streaming create
 * components by name.
 */
#include "platform/core/Component.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/SysUtils.h"

namespace zorva {

TComponent::TComponent(TComponent* owner) {
  // Runs before any derived constructor body, so the owner's Notification(opInsert) sees an object
  // that is still a plain, unnamed TComponent.
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeforeDestruction();
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::DefineProperties(TFiler& filer) {
  filer.DefineIntegerProperty(
      "Tag", [this] { return static_cast<int64_t>(tag_); },
      [this](int64_t tag) { tag_ = static_cast<intptr_t>(tag); }, 0);
}

void TComponent::markDestroying() {
  state_.include(TComponentStateE::csDestroying);
  for (TComponent* component : components_) component->markDestroying();
}

// Partners are unlinked before they hear of it, so a handler may delete other components
// (which unlink themselves from this list) or ignore the call.
void TComponent::notifyFreeNotifies() {
  while (!freeNotifies_.empty()) {
    TComponent* partner = freeNotifies_.back();
    freeNotifies_.pop_back();
    // The partner's half of the link goes too; otherwise its own destructor would later notify
    // this object after its end.
    std::erase(partner->freeNotifies_, this);
    partner->Notification(this, TOperation::opRemove);
  }
}

// ---- ownership

TComponent* TComponent::getComponents(int index) const {
  if (index < 0 || index >= getComponentCount()) raiseListIndexError(index);
  return components_[static_cast<size_t>(index)];
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  // Walks from this component up through its owners. If A owns B, B.InsertComponent(A) meets A on
  // the second step and is refused, since a cycle would have each delete the other.
  for (const TComponent* owner = this; owner != nullptr; owner = owner->owner_) {
    if (owner == component) throw EComponentError("A component cannot own itself or one of its owners");
  }
  // An empty name finds nothing, so any number of unnamed components can share an owner.
  if (FindComponent(component->name_) != nullptr) {
    throw EComponentError("A component named " + toUtf8(component->name_) + " already exists");
  }
  // Follows both checks, so a throw leaves the old owner untouched. The old owner gets opRemove
  // before the new one gets opInsert.
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  // Insertion only switches the state on: a component moved from a designing owner to a plain one
  // keeps csDesigning.
  if (isDesigning()) component->SetDesigning(true);
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component == nullptr || component->owner_ != this) return;
  std::erase(components_, component);
  component->owner_ = nullptr;
  Notification(component, TOperation::opRemove);
}

// A component deleted meanwhile by a notification handler has already left the list.
void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* component = components_.back();
    components_.pop_back();
    // Cleared before the delete so that the child's destructor does not call back into
    // RemoveComponent; this owner therefore gets no opRemove for children it deletes itself.
    component->owner_ = nullptr;
    delete component;
  }
}

TComponent* TComponent::FindComponent(UnicodeView name) const {
  if (name.empty()) return nullptr;
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [&](const TComponent* c) { return SameText(c->name_, name); });
  return it == components_.end() ? nullptr : *it;
}

void TComponent::GetChildren(const TGetChildProc& proc) const {
  for (TComponent* component : components_) proc(component);
}

// ---- name and state

void TComponent::setName(const UnicodeString& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) {
    throw EComponentError("Component name \"" + toUtf8(name) + "\" is not a valid identifier");
  }
  // A change of case alone skips the search, which would find this very component: "Edit1" may
  // become "EDIT1".
  if (owner_ != nullptr && !SameText(name, name_)) {
    if (owner_->FindComponent(name) != nullptr) {
      throw EComponentError("A component named " + toUtf8(name) + " already exists");
    }
  }
  name_ = name;
}

void TComponent::SetDesigning(bool designing) {
  state_.set(TComponentStateE::csDesigning, designing);
  for (TComponent* component : components_) component->SetDesigning(designing);
}

void TComponent::Loaded() { state_.exclude(TComponentStateE::csLoading); }

// ---- free notification

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // Links are added to and removed from both lists together, so looking in one is enough to rule
  // out a duplicate.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
    component->freeNotifies_.push_back(this);
  }
  state_.include(TComponentStateE::csFreeNotification);
  component->state_.include(TComponentStateE::csFreeNotification);
}

// Undoes the link on both sides; csFreeNotification stays set on both components.
void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  std::erase(freeNotifies_, component);
  std::erase(component->freeNotifies_, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

// ---- identifiers

namespace {
constexpr bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool IsValidIdent(UnicodeView name) {
  if (name.empty() || isAsciiDigit(name.front())) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char16_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; });
}

bool SameIdent(std::string_view a, std::string_view b) {
  // The four-iterator form of std::equal also requires equal lengths, so "Tag" does not match
  // "Tags".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// ---- class registry

namespace {
// Orders names by the same case folding as SameIdent, so "TButton" and "tbutton" are one key in
// the registry.
struct IdentLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiLower(x) < asciiLower(y); });
  }
};

std::map<std::string, TComponentFactory, IdentLess>& classRegistry() {
  // Built on first use, so a registration made during another file's static initialisation already
  // finds the map constructed.
  static std::map<std::string, TComponentFactory, IdentLess> registry;
  return registry;
}
}  // namespace

void RegisterClass(std::string_view className, TComponentFactory factory) {
  classRegistry()[std::string(className)] = std::move(factory);
}

const TComponentFactory& FindClass(std::string_view className) {
  if (const TComponentFactory* factory = GetClass(className)) return *factory;
  throw EClassNotFound("Class " + std::string(className) + " not found");
}

// The pointer leads into a std::map node: registering other classes leaves it valid, and
// registering the same name again changes the factory it points to.
const TComponentFactory* GetClass(std::string_view className) {
  const auto& registry = classRegistry();
  const auto it = registry.find(std::string(className));
  return it == registry.end() ? nullptr : &it->second;
}

}  // namespace zorva
