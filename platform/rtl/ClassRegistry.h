// Classes that streams may name, found by name without regard to case. Classes sit in
// groups: the default group (always searched) and groups started with a class, which hold
// that class's descendants registered later; of those, only the active group is searched.
// So two frameworks may each register a "TForm", and the active group decides which one a
// form stream creates.
#pragma once

#include "platform/rtl/Classes.h"

#include <initializer_list>

namespace rtl {

// Registers a class in the group of its nearest grouped ancestor. Registering it again
// does nothing; another class of the same name in that group raises EFilerError
// "A class named %s already exists".
void RegisterClass(TClass type);
void RegisterClasses(std::initializer_list<TClass> types);
void UnRegisterClass(TClass type);

// The registered class of that name: null (GetClass) or EClassNotFound "Class %s not found"
// (FindClass) when there is none in the active group or the default group.
TClass GetClass(StringView name);
TClass FindClass(StringView name);

// Starts a group for `groupClass` and its descendants.
void StartClassGroup(TClass groupClass);
// Descendants of `type` registered from now on go to the group of `groupClass`.
void GroupDescendentsWith(TClass type, TClass groupClass);
// Makes the group holding `groupClass` the searched one; returns the group class of the
// group that was active before (null for none).
TClass ActivateClassGroup(TClass groupClass);
// The first class of the group `type` belongs to (null: the default group).
TClass ClassGroupOf(TClass type);

}
