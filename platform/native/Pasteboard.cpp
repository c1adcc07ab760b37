#include "platform/native/Pasteboard.h"

#include "platform/native/Callbacks.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

namespace native {

namespace {

// What the program offers while it owns the selection: one entry per type, in the order
// the types were first written. Text is kept as UTF-8 under kPasteboardTypeString.
struct TOffer {
    std::string Type;
    std::string Bytes;
};

// The target info of text targets; data types are numbered from 1 by their entry.
constexpr guint kTextInfo = 0;

struct TState {
    std::vector<TOffer> Offers;
    bool Owned = false;
    // Set while we take the selection: GTK then calls the clear function of what we
    // offered before, which must not drop the table that is being published.
    bool Republishing = false;
    bool TypesKnown = false;
    std::vector<std::string> Types;
};

TState& state()
{
    static TState s;
    return s;
}

GtkClipboard* clipboard()
{
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

bool isMetaTarget(const char* name)
{
    static constexpr const char* kMeta[] = { "TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS" };
    return std::any_of(std::begin(kMeta), std::end(kMeta), [&](const char* m) { return std::strcmp(m, name) == 0; });
}

void addType(std::vector<std::string>& types, std::string type)
{
    if (std::find(types.begin(), types.end(), type) == types.end())
        types.push_back(std::move(type));
}

// Asks the owner for its TARGETS each time. GTK's own question for them answers from a
// list it keeps until its loop has seen the owner change, so right after another program
// took the selection it would still name the previous owner's types.
std::vector<std::string> typesOfOwner()
{
    std::vector<std::string> types;
    GtkSelectionData* answer = gtk_clipboard_wait_for_contents(clipboard(), gdk_atom_intern_static_string("TARGETS"));
    if (!answer)
        return types;
    GdkAtom* atoms = nullptr;
    gint count = 0;
    const bool listed = gtk_selection_data_get_targets(answer, &atoms, &count);
    gtk_selection_data_free(answer);
    if (!listed)
        return types;
    for (gint i = 0; i < count; ++i) {
        gchar* name = gdk_atom_name(atoms[i]);
        if (!name)
            continue;
        if (gtk_targets_include_text(&atoms[i], 1))
            addType(types, kPasteboardTypeString);
        else if (!isMetaTarget(name))
            addType(types, name);
        g_free(name);
    }
    g_free(atoms);
    return types;
}

void getOffer(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer)
{
    Guarded([&] {
        const TState& s = state();
        if (info == kTextInfo) {
            for (const TOffer& offer : s.Offers) {
                if (offer.Type == kPasteboardTypeString) {
                    gtk_selection_data_set_text(selection, offer.Bytes.data(), gint(offer.Bytes.size()));
                    return;
                }
            }
            return;
        }
        if (info - 1 < s.Offers.size()) {
            const TOffer& offer = s.Offers[info - 1];
            gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                                   reinterpret_cast<const guchar*>(offer.Bytes.data()), gint(offer.Bytes.size()));
        }
    });
}

// Another program took the selection (or we cleared it): our table goes.
void clearOffer(GtkClipboard*, gpointer)
{
    TState& s = state();
    if (s.Republishing)
        return;
    s.Offers.clear();
    s.Owned = false;
    s.TypesKnown = false;
}

// Takes the selection with the table as it stands: text under GTK's text targets,
// every other type under its own name.
void publish()
{
    TState& s = state();
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (size_t i = 0; i < s.Offers.size(); ++i) {
        if (s.Offers[i].Type == kPasteboardTypeString)
            gtk_target_list_add_text_targets(list, kTextInfo);
        else
            gtk_target_list_add(list, gdk_atom_intern(s.Offers[i].Type.c_str(), FALSE), 0, guint(i + 1));
    }
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    // GTK wants a table even when nothing is on offer.
    GtkTargetEntry none {};
    s.Republishing = true;
    bool owned = gtk_clipboard_set_with_data(clipboard(), targets ? targets : &none, guint(count), getOffer,
                                             clearOffer, nullptr);
    s.Republishing = false;
    gtk_target_table_free(targets, count);
    s.Owned = owned;
    if (!owned)
        s.Offers.clear();
    else
        gtk_clipboard_set_can_store(clipboard(), nullptr, 0);
    s.TypesKnown = false;
}

TOffer& offerOf(const std::string& type)
{
    TState& s = state();
    for (TOffer& offer : s.Offers) {
        if (offer.Type == type)
            return offer;
    }
    s.Offers.push_back({ type, {} });
    return s.Offers.back();
}

}

const std::vector<std::string>& TPasteboard::Types()
{
    TState& s = state();
    if (s.Owned) {
        s.Types.clear();
        for (const TOffer& offer : s.Offers)
            s.Types.push_back(offer.Type);
        return s.Types;
    }
    if (!s.TypesKnown) {
        s.Types = typesOfOwner();
        // The wait ran the loop: another program may have taken or we may have lost the
        // selection meanwhile; what we read is the answer to this question either way.
        s.TypesKnown = true;
    }
    return s.Types;
}

bool TPasteboard::HasType(const std::string& type)
{
    const std::vector<std::string>& types = Types();
    return std::find(types.begin(), types.end(), type) != types.end();
}

void TPasteboard::Refresh()
{
    state().TypesKnown = false;
}

bool TPasteboard::ReadString(rtl::String& text)
{
    TState& s = state();
    if (s.Owned) {
        for (const TOffer& offer : s.Offers) {
            if (offer.Type == kPasteboardTypeString) {
                text = rtl::FromUtf8(offer.Bytes);
                return true;
            }
        }
        return false;
    }
    gchar* utf8 = gtk_clipboard_wait_for_text(clipboard());
    if (!utf8)
        return false;
    text = rtl::FromUtf8(utf8);
    g_free(utf8);
    return true;
}

bool TPasteboard::ReadData(const std::string& type, std::string& bytes)
{
    TState& s = state();
    if (s.Owned) {
        for (const TOffer& offer : s.Offers) {
            if (offer.Type == type) {
                bytes = offer.Bytes;
                return true;
            }
        }
        return false;
    }
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard(), gdk_atom_intern(type.c_str(), FALSE));
    if (!data)
        return false;
    gint length = gtk_selection_data_get_length(data);
    const guchar* raw = gtk_selection_data_get_data(data);
    bool ok = length >= 0;
    if (ok)
        bytes.assign(reinterpret_cast<const char*>(raw), raw ? size_t(length) : 0);
    gtk_selection_data_free(data);
    return ok;
}

void TPasteboard::Clear()
{
    state().Offers.clear();
    publish();
}

void TPasteboard::WriteString(rtl::StringView text)
{
    offerOf(kPasteboardTypeString).Bytes = rtl::ToUtf8(text);
    publish();
}

void TPasteboard::WriteData(const std::string& type, std::string bytes)
{
    offerOf(type).Bytes = std::move(bytes);
    publish();
}

bool TPasteboard::Owned() const
{
    return state().Owned;
}

void TPasteboard::Store()
{
    if (state().Owned)
        gtk_clipboard_store(clipboard());
}

TPasteboard& GeneralPasteboard()
{
    static TPasteboard pasteboard;
    return pasteboard;
}

}
