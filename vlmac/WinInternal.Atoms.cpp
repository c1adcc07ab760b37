/*
 * Maps atom names to values and back. FItems owns each atom, and the two indexes hold raw pointers
 * into it, so any removal must rebuild them. Register hands out ascending values from FNextIdx up
 * to 0xFFFF and gives an existing name its old value. RegisterSystemAtom adds a name under a value
 * the caller chooses, and does so only when the name is new.
 */
#include "vlmac/WinInternal.h"

namespace vlmac {

namespace {
constexpr int32_t lastAtomValue = 0xFFFF;
}

void TAtomTable::add(rtl::StringView Name, int32_t Value)
{
    auto atom = std::make_unique<TRegisteredAtom>();
    atom->Name = rtl::String(Name);
    atom->Value = Value;
    // New atoms are pinned whatever the caller asks: nothing ever unregisters a name.
    atom->Pinned = true;
    FByName.emplace(atom->Name, atom.get());
    FByValue.emplace(Value, atom.get());
    FItems.push_back(std::move(atom));
}

void TAtomTable::reindex()
{
    FByName.clear();
    FByValue.clear();
    for (const auto& atom : FItems) {
        FByName.emplace(atom->Name, atom.get());
        FByValue.emplace(atom->Value, atom.get());
    }
}

int32_t TAtomTable::Register(rtl::StringView Name, bool Pinned)
{
    if (TRegisteredAtom* atom = Find(Name)) {
        if (Pinned)
            atom->Pinned = true;
        return atom->Value;
    }
    if (FNextIdx > lastAtomValue)
        throw rtl::Exception(u"ATOM table is full");
    add(Name, FNextIdx);
    // Returns the value just given, then moves the counter on: FNextIdx 5 returns 5 and becomes 6.
    return FNextIdx++;
}

void TAtomTable::RegisterSystemAtom(rtl::StringView Name, int32_t Idx)
{
    if (GetValue(Name) == -1)
        add(Name, Idx);
}

int32_t TAtomTable::GetValue(rtl::StringView Name) const
{
    const TRegisteredAtom* atom = Find(Name);
    return atom ? atom->Value : -1;
}

TRegisteredAtom* TAtomTable::Find(rtl::StringView Name) const
{
    auto it = FByName.find(rtl::String(Name));
    return it != FByName.end() ? it->second : nullptr;
}

rtl::String TAtomTable::GetName(int32_t Idx) const
{
    auto it = FByValue.find(Idx);
    return it != FByValue.end() ? it->second->Name : rtl::String();
}

bool TAtomTable::UnRegister(rtl::StringView Name)
{
    // Searches from the newest entry, so the most recently added matching atom is the one removed.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        if ((*it)->Name == Name && !(*it)->Pinned) {
            // std::next(it).base() is the forward iterator of the element it points at.
            FItems.erase(std::next(it).base());
            // Erasing from FItems destroys the atom and leaves dangling pointers in both indexes,
            // so they are rebuilt from the remaining items.
            reindex();
            return true;
        }
    }
    return false;
}

}
