// Tables of form texts: each text is read into its root and checked, then the root is
// written to the binary stream, read again and checked once more.
#pragma once

#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The root read from a form text, as the class the text names.
template <class TRoot>
TOwned<TRoot> RootAs(TOwned<rtl::TComponent> root)
{
    auto* typed = dynamic_cast<TRoot*>(root.get());
    if (!typed)
        throw std::runtime_error("the root is not a " + rtl::ToUtf8(TRoot::StaticClassName()));
    root.release();
    return TOwned<TRoot>(typed);
}

// The component of that name and class the root owns; a runtime_error without one.
template <class T>
T& Child(rtl::TComponent& root, const char16_t* name)
{
    auto* found = dynamic_cast<T*>(root.FindComponent(name));
    if (!found)
        throw std::runtime_error("no component " + rtl::ToUtf8(name) + " of that class");
    return *found;
}

// The event calls a method of the root.
inline bool BoundTo(const rtl::TMethod& method, const rtl::TObject& root)
{
    return method.Assigned() && method.Data == static_cast<const void*>(&root);
}

template <class TRoot>
struct TFormTextCase {
    const char* Name;
    // The root's children, as the text holds them between the root's own lines and its end.
    std::string Body;
    std::function<void(TRoot&)> Check;
    // Older names are read only: the values they set are not written back under them.
    bool WrittenBack = true;
};

// Text gives the whole form text of a case's body.
template <class TRoot>
void CheckFormTextCases(const std::vector<TFormTextCase<TRoot>>& cases,
    const std::function<std::string(const std::string&)>& Text)
{
    for (const TFormTextCase<TRoot>& c : cases) {
        SCOPED_TRACE(c.Name);
        TOwned<TRoot> root;
        try {
            root = RootAs<TRoot>(ReadTextForm(Text(c.Body)));
            c.Check(*root);
        } catch (rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
            continue;
        } catch (std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        if (!c.WrittenBack)
            continue;
        SCOPED_TRACE("written back and read again");
        try {
            TOwned<TRoot> again = RootAs<TRoot>(WrittenAndRead(*root));
            c.Check(*again);
        } catch (rtl::Exception& e) {
            ADD_FAILURE() << rtl::ToUtf8(e.Message());
        } catch (std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}
