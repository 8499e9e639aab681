/*
 * Checks how components own each other, announce their end to linked partners and keep their names
 * unique, and how classes are looked up by name. The lifetime tests build small trees and links of
 * TProbe objects that all write to one Log. Where order matters they compare the whole log, so a
 * missing, extra or misplaced deletion or notification fails. The log is declared before the
 * probes, because even the last destructor still writes to it. Owned probes go with their owner,
 * so a test deletes only roots or the components whose early end it studies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using Log = std::vector<std::string>;

// Logs its destruction and the notifications it gets; `linked` is a pointer it keeps to
// another component and clears when that one goes.
class TProbe : public TComponent {
 public:
  // The name is set after the base constructor has run, so anything logged while the owner takes
  // the component in would carry an empty name. Tests that compare logs of owned probes therefore
  // clear the log after building the tree.
  TProbe(TComponent* owner, const char* name, Log& log) : TComponent(owner), log_(log) { setName(fromAscii(name)); }
  // Runs before the base destructor, which deletes the owned components, so an owner's entry comes
  // before those of its children.
  ~TProbe() override { log_.push_back("~" + toUtf8(getName())); }

  void link(TComponent* component) {
    // The link works both ways: whichever of the two is deleted first, the other gets an opRemove
    // notification.
    linked = component;
    FreeNotification(component);
  }

  TComponent* linked = nullptr;
  std::function<void(TComponent*)> onRemove;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    const bool removing = operation == TOperation::opRemove;
    log_.push_back(toUtf8(getName()) + (removing ? " remove " : " insert ") + toUtf8(component->getName()));
    if (!removing) return;
    // Cleared before onRemove runs, so a handler that deletes further components never finds the
    // dead one in linked.
    if (component == linked) linked = nullptr;
    if (onRemove) onRemove(component);
  }

 private:
  Log& log_;
};

TEST(Component, OwnerDeletesWhatItOwnsLastFirst) {
  Log log;
  auto* form = new TProbe(nullptr, "form", log);
  new TProbe(form, "a", log);
  auto* b = new TProbe(form, "b", log);
  new TProbe(b, "b1", log);
  EXPECT_EQ(form->getComponentCount(), 2);
  EXPECT_EQ(form->getComponents(1), b);
  EXPECT_THROW(form->getComponents(2), EListError);
  log.clear();
  delete form;
  // No "form remove b" appears: when the children go, the form's TProbe part is already destroyed,
  // so its Notification override can no longer be reached. The child b takes b1 with it before a's
  // turn comes.
  EXPECT_EQ(log, (Log{"~form", "~b", "~b1", "~a"}));
}

TEST(Component, LeavingTheOwnerNotifiesIt) {
  Log log;
  TProbe form(nullptr, "form", log);
  auto* a = new TProbe(&form, "a", log);
  log.clear();
  delete a;
  EXPECT_EQ(form.getComponentCount(), 0);
  EXPECT_EQ(log, (Log{"~a", "form remove a"}));
}

TEST(Component, ChildrenSeeTheirOwnerDestroying) {
  Log log;
  auto* form = new TProbe(nullptr, "form", log);
  auto* child = new TProbe(form, "child", log);
  // Starts as false, so the test also fails if the watcher is never notified at all.
  bool childSawDestroying = false;
  auto* watcher = new TProbe(nullptr, "watcher", log);
  watcher->link(child);
  watcher->onRemove = [&](TComponent* c) { childSawDestroying = c->isDestroying(); };
  delete form;
  EXPECT_TRUE(childSawDestroying);
  EXPECT_EQ(watcher->linked, nullptr);
  delete watcher;
}

TEST(Component, CompanionClearsItsPointerWhenTheComponentGoesFirst) {
  Log log;
  auto* memo = new TProbe(nullptr, "memo", log);
  TProbe companion(nullptr, "companion", log);
  companion.link(memo);
  // The flag is read from the side that called FreeNotification, not from the memo it was given.
  EXPECT_TRUE(companion.getComponentState().contains(TComponentStateE::csFreeNotification));
  delete memo;
  EXPECT_EQ(companion.linked, nullptr);
  EXPECT_EQ(log, (Log{"~memo", "companion remove memo"}));
}

TEST(Component, ComponentHearsOfACompanionThatGoesFirst) {
  Log log;
  auto* memo = new TProbe(nullptr, "memo", log);
  auto* companion = new TProbe(nullptr, "companion", log);
  companion->link(memo);
  delete companion;
  EXPECT_EQ(log, (Log{"~companion", "memo remove companion"}));
  log.clear();
  delete memo;  // must not reach the deleted companion
  EXPECT_EQ(log, (Log{"~memo"}));
}

TEST(Component, RemoveFreeNotificationUnlinksBothSides) {
  Log log;
  auto* memo = new TProbe(nullptr, "memo", log);
  auto* companion = new TProbe(nullptr, "companion", log);
  companion->link(memo);
  // Called on the memo although the companion made the link, so either side can undo it. No
  // notification follows, which leaves companion->linked at its old address; nothing may follow
  // that pointer afterwards.
  memo->RemoveFreeNotification(companion);
  delete memo;
  delete companion;
  EXPECT_EQ(log, (Log{"~memo", "~companion"}));
}

TEST(Component, SiblingsLinkedUnderOneOwnerAreSafeInBothOrders) {
  for (const bool companionFirst : {false, true}) {
    Log log;
    auto* form = new TProbe(nullptr, "form", log);
    auto* memo = new TProbe(form, "memo", log);
    auto* companion = new TProbe(form, "companion", log);
    companion->link(memo);
    // With companionFirst there is no value to compare: the run itself shows that deleting the
    // form reaches neither the dead companion nor a stale link in the memo.
    if (companionFirst) {
      delete companion;
    } else {
      delete memo;
      EXPECT_EQ(companion->linked, nullptr);
    }
    delete form;
  }
}

TEST(Component, NotificationHandlerMayDeleteAnotherPartner) {
  Log log;
  auto* memo = new TProbe(nullptr, "memo", log);
  auto* first = new TProbe(nullptr, "first", log);
  auto* second = new TProbe(nullptr, "second", log);
  second->link(memo);
  first->link(memo);
  // Replaces memo in linked but keeps the link to memo itself. That is why the log still has
  // "first remove memo", while linked turns null only when second goes.
  first->link(second);
  // memo notifies its partners last-linked first: "first" deletes "second" before its turn.
  first->onRemove = [&](TComponent* c) {
    if (c == memo) delete second;
  };
  delete memo;
  EXPECT_EQ(log, (Log{"~memo", "first remove memo", "~second", "first remove second"}));
  EXPECT_EQ(first->linked, nullptr);
  delete first;
}

TEST(Component, NotificationHandlerMayDeleteASiblingDuringOwnerDestruction) {
  Log log;
  auto* form = new TProbe(nullptr, "form", log);
  auto* a = new TProbe(form, "a", log);
  auto* b = new TProbe(form, "b", log);
  auto* c = new TProbe(form, "c", log);
  a->link(c);
  a->onRemove = [&](TComponent* gone) {
    // Shortens the form's list while the form is working through it. After c and b are gone the
    // form must go on with a, and must not delete b a second time.
    if (gone == c) delete b;
  };
  log.clear();
  delete form;
  EXPECT_EQ(log, (Log{"~form", "~c", "a remove c", "~b", "~a"}));
}

TEST(Component, NamesMustBeIdentifiers) {
  struct Case {
    const char16_t* name;
    bool valid;
  };
  // An empty name counts as valid and means unnamed. Otherwise the first character is a letter or
  // underscore and digits may follow, with ASCII letters only, as "äb" shows.
  const Case cases[] = {{u"Memo1", true}, {u"_x", true}, {u"", true},   {u"1Memo", false},
                        {u"a b", false},  {u"a.b", false}, {u"äb", false}, {u"a-b", false}};
  for (const Case& c : cases) {
    TComponent component(nullptr);
    if (c.valid) {
      EXPECT_NO_THROW(component.setName(c.name)) << toUtf8(c.name);
      continue;
    }
    try {
      component.setName(c.name);
      ADD_FAILURE() << toUtf8(c.name);
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.what(), "Component name \"" + toUtf8(c.name) + "\" is not a valid identifier");
    }
  }
}

TEST(Component, SiblingNamesDifferIgnoringCase) {
  TComponent form(nullptr);
  auto* a = new TComponent(&form);
  auto* b = new TComponent(&form);
  a->setName(u"Edit");
  try {
    b->setName(u"EDIT");
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "A component named EDIT already exists");
  }
  // The name is checked before it is stored, so a refused one leaves the old name in place.
  EXPECT_TRUE(b->getName().empty());
  a->setName(u"EDIT");  // renaming to another case of its own name is fine
  EXPECT_EQ(form.FindComponent(u"edit"), a);
  // An empty name matches nothing, even though b is still unnamed here.
  EXPECT_EQ(form.FindComponent(u""), nullptr);
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  c->setName(u"Edit");  // another owner: no clash
  // The clash must be found before c leaves its present owner; otherwise the exception would leave
  // it without one.
  EXPECT_THROW(form.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->getOwner(), &other);
}

TEST(Component, InsertComponentTakesOverFromThePreviousOwner) {
  Log log;
  TProbe first(nullptr, "first", log);
  TProbe second(nullptr, "second", log);
  auto* child = new TProbe(&first, "child", log);
  log.clear();
  second.InsertComponent(child);
  EXPECT_EQ(child->getOwner(), &second);
  EXPECT_EQ(first.getComponentCount(), 0);
  // The old owner lets go before the new one takes over, so the child is never in two lists that
  // would both delete it.
  EXPECT_EQ(log, (Log{"first remove child", "second insert child"}));
}

TEST(Component, OwnershipCannotFormACycle) {
  TComponent root(nullptr);
  auto* child = new TComponent(&root);
  auto* grandchild = new TComponent(child);
  // The root is an ancestor two levels up, so the check has to walk the whole owner chain. A cycle
  // would make the destructors delete each other.
  EXPECT_THROW(grandchild->InsertComponent(&root), EComponentError);
  EXPECT_THROW(child->InsertComponent(child), EComponentError);
  EXPECT_EQ(grandchild->getOwner(), child);
  EXPECT_EQ(root.getOwner(), nullptr);
}

TEST(Component, DesigningReachesOwnedComponents) {
  TComponent form(nullptr);
  auto* early = new TComponent(&form);
  form.SetDesigning(true);
  // Created after the switch, so it has to take the state over from its owner on insertion, while
  // early gets it from SetDesigning itself.
  auto* late = new TComponent(&form);
  EXPECT_TRUE(early->isDesigning());
  EXPECT_TRUE(late->isDesigning());
  form.SetDesigning(false);
  EXPECT_FALSE(late->isDesigning());
}

TEST(ClassRegistry, FindsRegisteredClassesIgnoringCase) {
  RegisterClass("TRegistryProbe", [](TComponent* owner) { return new TComponent(owner); });
  ASSERT_NE(GetClass("tregistryprobe"), nullptr);
  TComponent owner(nullptr);
  // FindClass returns the registered function, or throws for an unknown name where GetClass
  // returns null. The new component belongs to owner and is deleted with it.
  TComponent* made = FindClass("TRegistryProbe")(&owner);
  EXPECT_EQ(made->getOwner(), &owner);
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  try {
    FindClass("TNoSuchClass");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNoSuchClass not found");
  }
}

}  // namespace
}  // namespace zorva
