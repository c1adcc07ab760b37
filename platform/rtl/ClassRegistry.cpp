/*
 * Keeps one process-wide registry of classes sorted into groups, guarded by a recursive mutex that
 * every registration and lookup takes. GroupFor walks a class's ancestry upward and picks the
 * first group listing an ancestor among its roots, otherwise the default group. GetClass searches
 * the active group first, then the default group. StartClassGroup and GroupDescendentsWith must
 * run before the classes they should capture are registered, because a class's group is chosen
 * when it is registered.
 */
#include "platform/rtl/ClassRegistry.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace rtl {

namespace {

struct ClassGroup {
    std::vector<TClass> roots;     // classes whose descendants belong here; roots[0] names the group
    std::vector<TClass> classes;
};

struct Registry {
    std::recursive_mutex lock;
    ClassGroup defaultGroup;
    std::vector<std::unique_ptr<ClassGroup>> groups;
    ClassGroup* active = nullptr;

    // The group whose nearest root is the closest ancestor of `type`.
    ClassGroup& GroupFor(TClass type)
    {
        // The outer loop climbs the ancestry, so the nearest grouped ancestor wins; when two
        // groups list the same root, the group started first wins.
        for (TClass c = type; c; c = c->Parent())
            for (auto& group : groups)
                if (std::find(group->roots.begin(), group->roots.end(), c) != group->roots.end())
                    return *group;
        return defaultGroup;
    }

    static TClass Find(const ClassGroup& group, StringView name)
    {
        for (TClass c : group.classes)
            if (SameText(c->Name(), name))
                return c;
        return nullptr;
    }
};

Registry& TheRegistry()
{
    // Lives until the process ends, like the class information it lists.
    static auto* registry = new Registry;
    return *registry;
}

}

void RegisterClass(TClass type)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    ClassGroup& group = r.GroupFor(type);
    // Only the class's own group is searched, so a class of the same name in another group is
    // accepted.
    if (TClass existing = Registry::Find(group, type->Name())) {
        if (existing == type)
            return;
        throw EFilerError(Format(SDuplicateClass, { type->Name() }));
    }
    group.classes.push_back(type);
}

void RegisterClasses(std::initializer_list<TClass> types)
{
    for (TClass type : types)
        RegisterClass(type);
}

void UnRegisterClass(TClass type)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // Every group is scanned, not just GroupFor's answer, because roots added after registration
    // can change which group GroupFor picks.
    auto drop = [type](ClassGroup& group) { std::erase(group.classes, type); };
    drop(r.defaultGroup);
    for (auto& group : r.groups)
        drop(*group);
}

TClass GetClass(StringView name)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    if (r.active)
        if (TClass found = Registry::Find(*r.active, name))
            return found;
    return Registry::Find(r.defaultGroup, name);
}

TClass FindClass(StringView name)
{
    TClass type = GetClass(name);
    if (!type)
        throw EClassNotFound(Format(SClassNotFound, { name }));
    return type;
}

void StartClassGroup(TClass groupClass)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // A class that already names a group is ignored, so starting it twice keeps a single group.
    for (auto& group : r.groups)
        if (group->roots.front() == groupClass)
            return;
    auto group = std::make_unique<ClassGroup>();
    group->roots.push_back(groupClass);
    r.groups.push_back(std::move(group));
}

void GroupDescendentsWith(TClass type, TClass groupClass)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    ClassGroup& group = r.GroupFor(groupClass);
    // A groupClass with no grouped ancestor makes the call do nothing: roots are only added to
    // groups that were started.
    if (&group == &r.defaultGroup)
        return;
    if (std::find(group.roots.begin(), group.roots.end(), type) == group.roots.end())
        group.roots.push_back(type);
}

TClass ActivateClassGroup(TClass groupClass)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    TClass previous = r.active ? r.active->roots.front() : nullptr;
    ClassGroup& group = r.GroupFor(groupClass);
    // Activating a class with no grouped ancestor clears the active group, so only the default
    // group is searched.
    r.active = &group == &r.defaultGroup ? nullptr : &group;
    return previous;
}

TClass ClassGroupOf(TClass type)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    ClassGroup& group = r.GroupFor(type);
    return &group == &r.defaultGroup ? nullptr : group.roots.front();
}

}
