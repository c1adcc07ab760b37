/*
 * Acts as a second program on the X clipboard through its own display connection. Own stores the
 * text and the (target, bytes) pairs in one static offer, builds a target table and takes the
 * CLIPBOARD selection. GTK then answers each request through getForeign, which reads that offer by
 * info number, and clearForeign marks it unowned once another owner takes over. ReadText and
 * ReadData ask whoever owns the selection and wait for the reply. The destructor clears the
 * selection, closes the connection and resets the offer.
 */
#include "tests/vlmac/ForeignClipboard.h"

#include <gtk/gtk.h>

namespace testsupport {

namespace {

struct TForeignOffer {
    std::string Text;
    std::vector<std::pair<std::string, std::string>> Data;
    bool Owned = false;
};

TForeignOffer& offer()
{
    // One offer serves every instance, because the callbacks are registered without user data.
    static TForeignOffer o;
    return o;
}

// Each data pair uses its index as info, so this number has to stay above the pair count: with
// three pairs the infos are 0, 1, 2 and 1000.
constexpr guint kTextInfo = 1000;

void getForeign(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer)
{
    const TForeignOffer& o = offer();
    if (info == kTextInfo) {
        gtk_selection_data_set_text(selection, o.Text.data(), gint(o.Text.size()));
        return;
    }
    // An info beyond the pairs leaves the selection empty.
    if (info < o.Data.size()) {
        const std::string& bytes = o.Data[info].second;
        gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                               reinterpret_cast<const guchar*>(bytes.data()), gint(bytes.size()));
    }
}

void clearForeign(GtkClipboard*, gpointer)
{
    offer().Owned = false;
}

GtkClipboard* clipboardOf(void* display)
{
    return gtk_clipboard_get_for_display(static_cast<GdkDisplay*>(display), GDK_SELECTION_CLIPBOARD);
}

}

TForeignClipboard::TForeignClipboard()
{
    // The same display name is opened again, so the clipboard sees a separate client; without a
    // default display FDisplay stays null.
    GdkDisplay* ours = gdk_display_get_default();
    if (ours)
        FDisplay = gdk_display_open(gdk_display_get_name(ours));
}

TForeignClipboard::~TForeignClipboard()
{
    if (FDisplay) {
        gtk_clipboard_clear(clipboardOf(FDisplay));
        gdk_display_close(static_cast<GdkDisplay*>(FDisplay));
    }
    offer() = {};
}

bool TForeignClipboard::Own(const std::string& utf8Text, const std::vector<std::pair<std::string, std::string>>& data)
{
    TForeignOffer& o = offer();
    o.Text = utf8Text;
    o.Data = data;
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    // Empty text offers no text targets at all.
    if (!utf8Text.empty())
        gtk_target_list_add_text_targets(list, kTextInfo);
    for (size_t i = 0; i < data.size(); ++i)
        gtk_target_list_add(list, gdk_atom_intern(data[i].first.c_str(), FALSE), 0, guint(i));
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    o.Owned = gtk_clipboard_set_with_data(clipboardOf(FDisplay), targets, guint(count), getForeign, clearForeign,
                                          nullptr);
    gtk_target_table_free(targets, count);
    return o.Owned;
}

bool TForeignClipboard::Owns() const
{
    return offer().Owned;
}

bool TForeignClipboard::ReadText(std::string& utf8)
{
    gchar* text = gtk_clipboard_wait_for_text(clipboardOf(FDisplay));
    if (!text)
        return false;
    utf8 = text;
    g_free(text);
    return true;
}

bool TForeignClipboard::ReadData(const std::string& target, std::string& bytes)
{
    GtkSelectionData* data =
        gtk_clipboard_wait_for_contents(clipboardOf(FDisplay), gdk_atom_intern(target.c_str(), FALSE));
    if (!data)
        return false;
    gint length = gtk_selection_data_get_length(data);
    // A negative length means nothing came back; bytes is left unchanged and false is returned.
    if (length >= 0)
        bytes.assign(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)), size_t(length));
    gtk_selection_data_free(data);
    return length >= 0;
}

}
