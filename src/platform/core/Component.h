// TComponent: ownership, names, free notification and the class registry used by streaming.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Set.h"

namespace zorva {

enum class TOperation { opInsert, opRemove };

enum class TComponentStateE {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateE>;

class TComponent;
using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
 public:
  // Joins owner (may be null); the owner deletes what it owns in its destructor.
  explicit TComponent(TComponent* owner);
  // Sets csDestroying (here and in everything owned), sends opRemove to every free-notification
  // partner, deletes the owned components, then leaves the owner (which gets opRemove).
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const char* ClassName() const override { return "TComponent"; }
  UnicodeString GetNamePath() const override { return name_; }
  // Streams "Tag"; overrides add their own properties after calling this.
  void DefineProperties(TFiler& filer) override;

  // ---- ownership
  TComponent* getOwner() const { return owner_; }
  int getComponentCount() const { return static_cast<int>(components_.size()); }
  // EListError "List index out of bounds (i)" outside 0..count-1.
  TComponent* getComponents(int index) const;
  // Takes component over from its current owner. Raises EComponentError when its name is
  // taken here, or when component is this one or one of its owners.
  void InsertComponent(TComponent* component);
  // Does nothing unless this component owns component.
  void RemoveComponent(TComponent* component);
  // Deletes every owned component, the last first.
  void DestroyComponents();
  // The owned component with that name (ASCII case ignored); null for an empty name or none.
  TComponent* FindComponent(UnicodeView name) const;
  // The components a writer streams as this one's children: by default all it owns.
  virtual void GetChildren(const TGetChildProc& proc) const;

  // ---- name and tag
  const UnicodeString& getName() const { return name_; }
  // A non-empty name must be an identifier ('Component name "X" is not a valid identifier');
  // siblings' names must differ ("A component named X already exists"). Both EComponentError.
  virtual void setName(const UnicodeString& name);
  intptr_t getTag() const { return tag_; }
  void setTag(intptr_t tag) { tag_ = tag; }

  // ---- state
  TComponentState getComponentState() const { return state_; }
  bool isLoading() const { return state_.contains(TComponentStateE::csLoading); }
  bool isReading() const { return state_.contains(TComponentStateE::csReading); }
  bool isDestroying() const { return state_.contains(TComponentStateE::csDestroying); }
  bool isDesigning() const { return state_.contains(TComponentStateE::csDesigning); }
  // Sets or clears csDesigning here and in everything owned.
  void SetDesigning(bool designing);
  // Called by the reader after the whole tree was read; clears csLoading.
  virtual void Loaded();

  // ---- free notification
  // Mutual: when either component is destroyed the other gets Notification(opRemove).
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

 protected:
  // opInsert/opRemove for components this one takes or gives up, and opRemove for
  // free-notification partners being destroyed. Links are already undone when it runs.
  virtual void Notification(TComponent* component, TOperation operation);
  // What the destructor does first: sets csDestroying and tells the free-notification
  // partners. A class whose partners read its state calls it at the start of its own
  // destructor, while that state still exists; the base destructor then finds nobody left.
  void BeforeDestruction() {
    markDestroying();
    notifyFreeNotifies();
  }

 private:
  friend class TReader;
  friend class TWriter;

  void includeState(TComponentState states) { state_ += states; }
  void excludeState(TComponentState states) { state_ -= states; }
  void markDestroying();
  void notifyFreeNotifies();

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  UnicodeString name_;
  intptr_t tag_ = 0;
  TComponentState state_;
};

// ---- identifiers

// Letters, digits and "_" (ASCII), not starting with a digit.
bool IsValidIdent(UnicodeView name);
// Equal apart from the case of ASCII letters: how class and property names compare
// (component names compare the same way, through SameText).
bool SameIdent(std::string_view a, std::string_view b);

// ---- class registry for streaming

// Creates a component of the registered class owned by owner.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Registering a name again replaces its factory. Names compare as identifiers.
void RegisterClass(std::string_view className, TComponentFactory factory);
// EClassNotFound "Class X not found" when the name is not registered.
const TComponentFactory& FindClass(std::string_view className);
// Null when the name is not registered.
const TComponentFactory* GetClass(std::string_view className);

}  // namespace zorva
