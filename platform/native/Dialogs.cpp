#include "platform/native/Dialogs.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Window.h"
#include "platform/rtl/SysUtils.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace native {

namespace {

IDialogResponder* responder = nullptr;
// The dialog whose responder is answering now.
GtkDialog* answering = nullptr;
int watchdogMs = kMinimumWatchdogMs;

// The response that an injected chooser answer ends the dialog with: GTK's chooser acts
// on its own accept responses only (confirmations, its name field), never on this one.
constexpr int kResponseInjected = 0x4C59;
// Set on a save chooser that asks its overwrite question itself.
constexpr const char* kOwnOverwriteQuestion = "lyrimax-overwrite-question";
// How often a responder's step looks again at a chooser that is still loading.
constexpr guint kPollMs = 20;
// How long a chooser may take to show its start folder before it is described anyway.
constexpr int kFolderWaitPolls = 250;

// Frees what GLib allocated.
struct TGFree {
    void operator()(void* p) const { g_free(p); }
};
using TGString = std::unique_ptr<char, TGFree>;

rtl::String fromUtf8(const char* text)
{
    return text ? rtl::FromUtf8(text) : rtl::String();
}

rtl::String fromSystem(const char* path)
{
    return path ? rtl::FromSystemPath(path) : rtl::String();
}

// "&" before a mnemonic becomes GTK's "_"; "&&" is a literal "&"; a literal "_" doubles.
std::string gtkLabel(rtl::StringView caption)
{
    rtl::String label;
    for (size_t i = 0; i < caption.size(); ++i) {
        char16_t c = caption[i];
        if (c == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                label += u'&';
                ++i;
            } else {
                label += u'_';
            }
        } else if (c == u'_') {
            label += u"__";
        } else {
            label += c;
        }
    }
    return rtl::ToUtf8(label);
}

// A shell pattern that matches without regard to case under GTK's case-sensitive
// matcher: each letter outside brackets becomes a bracket of its two cases.
std::string caselessPattern(rtl::StringView pattern)
{
    std::string out;
    bool inBracket = false;
    for (char16_t c : pattern) {
        gunichar lower = g_unichar_tolower(c);
        gunichar upper = g_unichar_toupper(c);
        if (c == u'[')
            inBracket = true;
        else if (c == u']')
            inBracket = false;
        if (!inBracket && lower != upper && (c < 0xD800 || c > 0xDFFF)) {
            out += '[';
            rtl::AppendUtf8(out, rtl::String(1, char16_t(lower)));
            rtl::AppendUtf8(out, rtl::String(1, char16_t(upper)));
            out += ']';
        } else {
            rtl::AppendUtf8(out, rtl::StringView(&c, 1));
        }
    }
    return out;
}

GtkMessageType gtkMessageType(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Info: return GTK_MESSAGE_INFO;
    case TMessageKind::Warning: return GTK_MESSAGE_WARNING;
    case TMessageKind::Question: return GTK_MESSAGE_QUESTION;
    case TMessageKind::Error: return GTK_MESSAGE_ERROR;
    case TMessageKind::Other: return GTK_MESSAGE_OTHER;
    }
    return GTK_MESSAGE_OTHER;
}

TMessageKind messageKindOf(GtkMessageType type)
{
    switch (type) {
    case GTK_MESSAGE_INFO: return TMessageKind::Info;
    case GTK_MESSAGE_WARNING: return TMessageKind::Warning;
    case GTK_MESSAGE_QUESTION: return TMessageKind::Question;
    case GTK_MESSAGE_ERROR: return TMessageKind::Error;
    default: return TMessageKind::Other;
    }
}

GtkFileChooserAction gtkAction(TChooserAction action)
{
    switch (action) {
    case TChooserAction::Open: return GTK_FILE_CHOOSER_ACTION_OPEN;
    case TChooserAction::Save: return GTK_FILE_CHOOSER_ACTION_SAVE;
    case TChooserAction::SelectFolder: return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    }
    return GTK_FILE_CHOOSER_ACTION_OPEN;
}

TChooserAction chooserActionOf(GtkFileChooserAction action)
{
    switch (action) {
    case GTK_FILE_CHOOSER_ACTION_SAVE: return TChooserAction::Save;
    case GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER:
    case GTK_FILE_CHOOSER_ACTION_CREATE_FOLDER: return TChooserAction::SelectFolder;
    default: return TChooserAction::Open;
    }
}

// The window a dialog belongs to: the given one, else the window of ours that has the
// keyboard, else the one that had it last.
GtkWindow* parentOf(TNativeWindow* parent)
{
    if (!parent) {
        for (TNativeWindow* window : TNativeWindow::AllWindows())
            if (window->IsActive() && window->IsVisible())
                parent = window;
    }
    if (!parent)
        parent = TNativeWindow::LastActive();
    return parent ? GTK_WINDOW(parent->GtkHandle()) : nullptr;
}

bool isFolder(const std::string& path)
{
    return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}

std::string folderOf(const std::string& path)
{
    TGString folder(g_path_get_dirname(path.c_str()));
    return folder.get();
}

// An absolute path without "." and ".." steps or a final "/", as GTK reports folders; a
// relative one is taken from the working folder.
std::string folderPath(const std::string& path)
{
    TGString canonical(g_canonicalize_filename(path.c_str(), nullptr));
    return canonical.get();
}

bool sameFolder(const std::string& a, const char* b)
{
    return b && folderPath(a) == folderPath(b);
}

// The folder of the last answer of a chooser in this run.
std::string lastChosenFolder;

// Where a chooser opens: in a folder, always, so that something can be chosen and a typed
// path is taken from there. The given folder, else its nearest existing parent; with none
// given, the folder last chosen, else the home folder.
std::string startFolder(const std::string& given)
{
    if (!given.empty()) {
        std::string folder = folderPath(given);
        while (!isFolder(folder) && folder != "/")
            folder = folderPath(folderOf(folder));
        if (isFolder(folder))
            return folder;
    }
    if (isFolder(lastChosenFolder))
        return lastChosenFolder;
    return g_get_home_dir();
}

std::string baseNameOf(const std::string& path)
{
    TGString name(g_path_get_basename(path.c_str()));
    return name.get();
}

// ---- Reading a shown dialog back ---------------------------------------------------

void describeButtons(GtkDialog* dialog, TDialogDescription& d)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* area = gtk_dialog_get_action_area(dialog);
    G_GNUC_END_IGNORE_DEPRECATIONS
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* item = children; item; item = item->next) {
        auto* widget = static_cast<GtkWidget*>(item->data);
        if (!GTK_IS_BUTTON(widget) || !gtk_widget_get_visible(widget))
            continue;
        d.Buttons.push_back({ fromUtf8(gtk_button_get_label(GTK_BUTTON(widget))),
                              gtk_dialog_get_response_for_widget(dialog, widget) });
    }
    g_list_free(children);
    GtkWidget* defaultWidget = gtk_window_get_default_widget(GTK_WINDOW(dialog));
    d.DefaultResponse = defaultWidget ? gtk_dialog_get_response_for_widget(dialog, defaultWidget) : 0;
}

TFileFilter describeFilter(GtkFileFilter* filter)
{
    TFileFilter result;
    result.Name = fromUtf8(gtk_file_filter_get_name(filter));
    GVariant* variant = gtk_file_filter_to_gvariant(filter);
    GVariant* rules = g_variant_get_child_value(variant, 1);
    GVariantIter iter;
    g_variant_iter_init(&iter, rules);
    guint32 type = 0;
    const char* text = nullptr;
    while (g_variant_iter_next(&iter, "(u&s)", &type, &text))
        if (type == 0)
            result.Patterns.push_back(fromUtf8(text));
    g_variant_unref(rules);
    g_variant_unref(variant);
    return result;
}

// The chooser's face: family, size in points, bold and italic.
struct TFace {
    rtl::String Family;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
};

TFace faceOf(GtkFontChooser* chooser)
{
    TFace face;
    PangoFontDescription* desc = gtk_font_chooser_get_font_desc(chooser);
    if (!desc)
        return face;
    face.Family = fromUtf8(pango_font_description_get_family(desc));
    face.Size = double(pango_font_description_get_size(desc)) / PANGO_SCALE;
    face.Bold = pango_font_description_get_weight(desc) >= PANGO_WEIGHT_BOLD;
    face.Italic = pango_font_description_get_style(desc) != PANGO_STYLE_NORMAL;
    pango_font_description_free(desc);
    return face;
}

void selectFace(GtkFontChooser* chooser, const TFace& face)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, rtl::ToUtf8(face.Family).c_str());
    pango_font_description_set_size(desc, int(std::lround(face.Size * PANGO_SCALE)));
    pango_font_description_set_weight(desc, face.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, face.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    gtk_font_chooser_set_font_desc(chooser, desc);
    pango_font_description_free(desc);
}

TDialogDescription describe(GtkDialog* dialog)
{
    TDialogDescription d;
    d.Title = fromUtf8(gtk_window_get_title(GTK_WINDOW(dialog)));
    GtkWindow* transientFor = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    for (TNativeWindow* window : TNativeWindow::AllWindows())
        if (transientFor && window->GtkHandle() == transientFor)
            d.Parent = window;
    int x = 0;
    int y = 0;
    gtk_window_get_position(GTK_WINDOW(dialog), &x, &y);
    d.Bounds = { x, y, x + gtk_widget_get_allocated_width(GTK_WIDGET(dialog)),
                 y + gtk_widget_get_allocated_height(GTK_WIDGET(dialog)) };
    describeButtons(dialog, d);
    if (GTK_IS_FONT_CHOOSER(dialog)) {
        d.Kind = TDialogKind::FontChooser;
        TFace face = faceOf(GTK_FONT_CHOOSER(dialog));
        d.FontFamily = face.Family;
        d.FontSize = face.Size;
        d.FontBold = face.Bold;
        d.FontItalic = face.Italic;
        return d;
    }
    if (GTK_IS_MESSAGE_DIALOG(dialog)) {
        d.Kind = TDialogKind::Message;
        char* text = nullptr;
        GtkMessageType type = GTK_MESSAGE_OTHER;
        g_object_get(dialog, "text", &text, "message-type", &type, nullptr);
        d.Text = fromUtf8(text);
        g_free(text);
        d.MessageKind = messageKindOf(type);
        return d;
    }
    d.Kind = TDialogKind::Chooser;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    d.Action = chooserActionOf(gtk_file_chooser_get_action(chooser));
    d.MultiSelect = gtk_file_chooser_get_select_multiple(chooser);
    d.CreateFolders = gtk_file_chooser_get_create_folders(chooser);
    d.OverwriteConfirmation = gtk_file_chooser_get_do_overwrite_confirmation(chooser)
        || g_object_get_data(G_OBJECT(dialog), kOwnOverwriteQuestion);
    TGString folder(gtk_file_chooser_get_current_folder(chooser));
    d.CurrentFolder = fromSystem(folder.get());
    if (d.Action == TChooserAction::Save) {
        TGString name(gtk_file_chooser_get_current_name(chooser));
        d.CurrentName = fromUtf8(name.get());
    }
    GtkFileFilter* selected = gtk_file_chooser_get_filter(chooser);
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    int index = 0;
    for (GSList* item = filters; item; item = item->next, ++index) {
        auto* filter = static_cast<GtkFileFilter*>(item->data);
        d.Filters.push_back(describeFilter(filter));
        if (filter == selected)
            d.FilterIndex = index;
    }
    g_slist_free(filters);
    return d;
}

std::vector<std::string> chosenFiles(GtkFileChooser* chooser)
{
    std::vector<std::string> result;
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = names; item; item = item->next) {
        result.emplace_back(static_cast<char*>(item->data));
        g_free(item->data);
    }
    g_slist_free(names);
    return result;
}

void selectFilter(GtkFileChooser* chooser, int index)
{
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    if (GSList* item = g_slist_nth(filters, guint(std::max(index, 0))))
        gtk_file_chooser_set_filter(chooser, static_cast<GtkFileFilter*>(item->data));
    g_slist_free(filters);
}

int selectedFilterIndex(GtkFileChooser* chooser)
{
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    int result = g_slist_index(filters, gtk_file_chooser_get_filter(chooser));
    g_slist_free(filters);
    return result;
}

// ---- Running a dialog with the responder ---------------------------------------------

// One dialog's run: the sources the responder's steps and the watchdog keep in the loop.
struct TDialogRun {
    GtkDialog* Dialog = nullptr;
    // Choosers: the start folder, which the responder waits for before it looks.
    std::string StartFolder;
    int FolderPolls = 0;
    // A round trip's files, waited for in the widget before the accept.
    std::vector<std::string> Wanted;
    int RoundTripPolls = 0;
    int MatchedPolls = 0;
    // What the chooser held when the round trip accepted.
    std::vector<std::string> RoundTripPaths;
    // An injected answer.
    bool Injected = false;
    std::vector<rtl::String> InjectedPaths;
    guint AnswerSource = 0;
    guint WatchdogSource = 0;

    ~TDialogRun()
    {
        for (guint source : { AnswerSource, WatchdogSource })
            if (source)
                g_source_remove(source);
    }

    void schedule(GSourceFunc step, guint delayMs)
    {
        AnswerSource = delayMs ? g_timeout_add(delayMs, step, this) : g_idle_add(step, this);
    }

    static void mapped(GtkWidget*, gpointer data)
    {
        auto* self = static_cast<TDialogRun*>(data);
        if (!responder || self->AnswerSource || self->WatchdogSource)
            return;
        self->schedule(answer, 0);
        self->WatchdogSource = g_timeout_add(guint(watchdogMs), watchdog, self);
    }

    // Waits for a chooser's start folder, then asks the responder and applies its answer.
    static gboolean answer(gpointer data)
    {
        auto* self = static_cast<TDialogRun*>(data);
        self->AnswerSource = 0;
        Guarded([&] {
            if (GTK_IS_FILE_CHOOSER(self->Dialog) && !self->StartFolder.empty()
                && self->FolderPolls++ < kFolderWaitPolls) {
                TGString folder(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(self->Dialog)));
                if (!sameFolder(self->StartFolder, folder.get())) {
                    self->schedule(answer, kPollMs);
                    return;
                }
            }
            if (responder) {
                answering = self->Dialog;
                TDialogAnswer reply;
                try {
                    reply = responder->Answer(describe(self->Dialog));
                } catch (...) {
                    answering = nullptr;
                    throw;
                }
                answering = nullptr;
                self->apply(reply);
            }
        });
        return G_SOURCE_REMOVE;
    }

    void apply(const TDialogAnswer& answer)
    {
        if (GTK_IS_FONT_CHOOSER(Dialog)) {
            if (answer.Response == kResponseAccept) {
                auto* chooser = GTK_FONT_CHOOSER(Dialog);
                if (!answer.FontFamily.empty()) {
                    TFace face = faceOf(chooser);
                    face.Family = answer.FontFamily;
                    if (answer.FontSize > 0)
                        face.Size = answer.FontSize;
                    selectFace(chooser, face);
                }
                gtk_dialog_response(Dialog, GTK_RESPONSE_OK);
            } else if (answer.Response != kResponseNone) {
                gtk_dialog_response(Dialog, answer.Response);
            }
            return;
        }
        if (!GTK_IS_FILE_CHOOSER(Dialog)) {
            if (answer.Response != kResponseNone)
                gtk_dialog_response(Dialog, answer.Response);
            return;
        }
        auto* chooser = GTK_FILE_CHOOSER(Dialog);
        if (answer.FilterIndex >= 0)
            selectFilter(chooser, answer.FilterIndex);
        if (answer.Response != kResponseAccept) {
            if (answer.Response != kResponseNone)
                gtk_dialog_response(Dialog, answer.Response);
            return;
        }
        if (!answer.SelectInWidget) {
            Injected = true;
            InjectedPaths = answer.Paths;
            gtk_dialog_response(Dialog, kResponseInjected);
            return;
        }
        Wanted.clear();
        for (const rtl::String& path : answer.Paths)
            Wanted.push_back(rtl::ToSystemPath(path));
        if (Wanted.empty()) {
            gtk_dialog_response(Dialog, kResponseAccept);
            return;
        }
        RoundTripPolls = 0;
        MatchedPolls = 0;
        gtk_file_chooser_set_current_folder(chooser, folderOf(Wanted.front()).c_str());
        schedule(selectWhenLoaded, kPollMs);
    }

    // Round trip, first step: once the chooser shows the files' folder, select them.
    static gboolean selectWhenLoaded(gpointer data)
    {
        auto* self = static_cast<TDialogRun*>(data);
        self->AnswerSource = 0;
        Guarded([&] {
            auto* chooser = GTK_FILE_CHOOSER(self->Dialog);
            TGString folder(gtk_file_chooser_get_current_folder(chooser));
            if (!sameFolder(folderOf(self->Wanted.front()), folder.get()) && self->RoundTripPolls++ < kFolderWaitPolls) {
                self->schedule(selectWhenLoaded, kPollMs);
                return;
            }
            self->select(chooser);
            self->schedule(acceptWhenSelected, kPollMs);
        });
        return G_SOURCE_REMOVE;
    }

    void select(GtkFileChooser* chooser)
    {
        // The name field holds display text: a Save name that is not UTF-8 is selected
        // as a file instead.
        std::string name = baseNameOf(Wanted.front());
        if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE
            && g_utf8_validate(name.c_str(), -1, nullptr)) {
            gtk_file_chooser_set_current_name(chooser, name.c_str());
            return;
        }
        gtk_file_chooser_unselect_all(chooser);
        for (const std::string& path : Wanted)
            gtk_file_chooser_select_filename(chooser, path.c_str());
    }

    // Round trip, second step: the chooser loads its folder asynchronously and may
    // reset a selection made meanwhile. Accept once it has held the wanted files for two
    // looks in a row (selecting them again now and then), keeping what it then returns.
    static gboolean acceptWhenSelected(gpointer data)
    {
        auto* self = static_cast<TDialogRun*>(data);
        self->AnswerSource = 0;
        Guarded([&] {
            auto* chooser = GTK_FILE_CHOOSER(self->Dialog);
            std::vector<std::string> chosen = chosenFiles(chooser);
            std::vector<std::string> sortedChosen = chosen;
            std::vector<std::string> wanted = self->Wanted;
            std::sort(sortedChosen.begin(), sortedChosen.end());
            std::sort(wanted.begin(), wanted.end());
            if (sortedChosen == wanted && ++self->MatchedPolls >= 2) {
                self->RoundTripPaths = chosen;
                gtk_dialog_response(self->Dialog, kResponseAccept);
                return;
            }
            if (sortedChosen != wanted) {
                self->MatchedPolls = 0;
                if (++self->RoundTripPolls % 25 == 0)
                    self->select(chooser);
            }
            self->schedule(acceptWhenSelected, kPollMs);
        });
        return G_SOURCE_REMOVE;
    }

    static gboolean watchdog(gpointer data)
    {
        auto* self = static_cast<TDialogRun*>(data);
        self->WatchdogSource = 0;
        Guarded([&] {
            if (self->AnswerSource) {
                g_source_remove(self->AnswerSource);
                self->AnswerSource = 0;
            }
            if (responder)
                responder->TimedOut(describe(self->Dialog));
            gtk_dialog_response(self->Dialog, kResponseCancel);
        });
        return G_SOURCE_REMOVE;
    }
};

// Runs the dialog modally until it answers; a response of 0 (a button that answers
// nothing) leaves it open. The dialog is destroyed afterwards by the caller.
int runDialog(GtkDialog* dialog, TDialogRun& run)
{
    run.Dialog = dialog;
    gulong handler = g_signal_connect(dialog, "map", G_CALLBACK(TDialogRun::mapped), &run);
    int response;
    do {
        response = gtk_dialog_run(dialog);
    } while (response == 0);
    g_signal_handler_disconnect(dialog, handler);
    return response;
}

// GTK's folder chooser makes the folder that a typed path names when it does not exist
// yet, whatever its create-folders setting says: on Return in its location field, and
// on its accept button. A chooser that may not make folders holds both back: Return
// there only rings the bell, and the accept button is unavailable while the field names
// a folder that does not exist.
class TNewFolderRefusal {
public:
    explicit TNewFolderRefusal(GtkDialog* dialog)
        : FDialog(dialog), FButton(gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_ACCEPT))
    {
        FKeyHandler = g_signal_connect(dialog, "key-press-event", G_CALLBACK(keyPressed), this);
        FFocusHandler = g_signal_connect(dialog, "set-focus", G_CALLBACK(focusSet), this);
        FFolderHandler = g_signal_connect_swapped(dialog, "current-folder-changed", G_CALLBACK(update), this);
    }
    ~TNewFolderRefusal()
    {
        g_signal_handler_disconnect(FDialog, FKeyHandler);
        g_signal_handler_disconnect(FDialog, FFocusHandler);
        g_signal_handler_disconnect(FDialog, FFolderHandler);
        forgetEntry(this);
        if (FButton)
            gtk_widget_set_sensitive(FButton, TRUE);
    }
    TNewFolderRefusal(const TNewFolderRefusal&) = delete;
    TNewFolderRefusal& operator=(const TNewFolderRefusal&) = delete;

private:
    static bool isLocationField(GtkWidget* widget)
    {
        return widget && GTK_IS_ENTRY(widget) && std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkFileChooserEntry";
    }

    // The shown location field of the chooser (where Ctrl+L and typing put a path).
    static void findEntry(GtkWidget* widget, gpointer data)
    {
        auto* found = static_cast<GtkWidget**>(data);
        if (*found)
            return;
        if (isLocationField(widget) && gtk_widget_get_mapped(widget)) {
            *found = widget;
            return;
        }
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(GTK_CONTAINER(widget), findEntry, data);
    }

    // A path typed in the location field that names nothing yet: GTK would make it.
    static bool typedNewFolder(GtkDialog* dialog)
    {
        GtkWidget* entry = nullptr;
        findEntry(GTK_WIDGET(dialog), &entry);
        if (!entry)
            return false;
        std::string typed = gtk_entry_get_text(GTK_ENTRY(entry));
        if (typed.empty())
            return false;
        if (typed == "~" || typed.rfind("~/", 0) == 0) {
            typed = std::string(g_get_home_dir()) + typed.substr(1);
        } else if (!g_path_is_absolute(typed.c_str())) {
            TGString folder(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog)));
            if (!folder)
                return false;
            typed = std::string(folder.get()) + "/" + typed;
        }
        return !g_file_test(typed.c_str(), G_FILE_TEST_EXISTS);
    }

    // Return in the location field, before the field sees it.
    static gboolean keyPressed(GtkWidget* window, GdkEventKey* event, gpointer)
    {
        if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
            return FALSE;
        if (!isLocationField(gtk_window_get_focus(GTK_WINDOW(window))) || !typedNewFolder(GTK_DIALOG(window)))
            return FALSE;
        gtk_widget_error_bell(window);
        return TRUE;
    }

    // The location field is made when it is first needed: it is followed from then on.
    static void focusSet(GtkWindow*, GtkWidget* widget, gpointer data)
    {
        auto* self = static_cast<TNewFolderRefusal*>(data);
        if (isLocationField(widget) && widget != self->FEntry) {
            forgetEntry(self);
            self->FEntry = widget;
            self->FEntryChanged = g_signal_connect_swapped(widget, "changed", G_CALLBACK(update), self);
            self->FEntryDestroyed = g_signal_connect_swapped(widget, "destroy", G_CALLBACK(entryDestroyed), self);
        }
        update(self);
    }
    static void entryDestroyed(gpointer data)
    {
        auto* self = static_cast<TNewFolderRefusal*>(data);
        self->FEntry = nullptr;
    }
    static void forgetEntry(TNewFolderRefusal* self)
    {
        if (!self->FEntry)
            return;
        g_signal_handler_disconnect(self->FEntry, self->FEntryChanged);
        g_signal_handler_disconnect(self->FEntry, self->FEntryDestroyed);
        self->FEntry = nullptr;
    }
    static void update(gpointer data)
    {
        auto* self = static_cast<TNewFolderRefusal*>(data);
        if (self->FButton)
            gtk_widget_set_sensitive(self->FButton, !typedNewFolder(self->FDialog));
    }

    GtkDialog* FDialog;
    GtkWidget* FButton;
    GtkWidget* FEntry = nullptr;
    gulong FKeyHandler = 0;
    gulong FFocusHandler = 0;
    gulong FFolderHandler = 0;
    gulong FEntryChanged = 0;
    gulong FEntryDestroyed = 0;
};

// Takes a dialog off the screen before its call returns: hidden, the X server through
// with it, and the windows it covered painted again at once. A long task that follows
// the answer would otherwise keep the loop from repainting them, and the dialog would
// seem to stay.
void dismissDialog(GtkWidget* widget)
{
    GdkDisplay* display = gtk_widget_get_display(widget);
    gtk_widget_hide(widget);
    gtk_widget_destroy(widget);
    gdk_display_sync(display);
    // The exposes of the windows beneath, which the server has sent by now.
    while (GdkEvent* event = gdk_display_get_event(display)) {
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_all_updates();
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_sync(display);
}

void placeDialog(GtkWindow* window, GtkWindow* parent, int x, int y)
{
    if (parent)
        gtk_window_set_transient_for(window, parent);
    if (x >= 0 && y >= 0) {
        gtk_window_set_position(window, GTK_WIN_POS_NONE);
        gtk_window_move(window, x, y);
    } else {
        gtk_window_set_position(window, parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    }
}

}

int RunMessageDialog(const TMessageDialogParams& params)
{
    GtkWindow* parent = parentOf(params.Parent);
    // The text is the argument of "%s": never a format, never markup.
    GtkWidget* widget = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               gtkMessageType(params.Kind), GTK_BUTTONS_NONE, "%s",
                                               rtl::ToUtf8(params.Text).c_str());
    auto* dialog = GTK_DIALOG(widget);
    gtk_window_set_title(GTK_WINDOW(widget), rtl::ToUtf8(params.Title).c_str());
    for (const TDialogButton& button : params.Buttons)
        gtk_dialog_add_button(dialog, gtkLabel(button.Caption).c_str(), button.Response);
    if (params.DefaultResponse != 0)
        gtk_dialog_set_default_response(dialog, params.DefaultResponse);
    placeDialog(GTK_WINDOW(widget), parent, params.X, params.Y);

    int response;
    {
        TDialogRun run;
        response = runDialog(dialog, run);
    }
    dismissDialog(widget);
    // Closing the window, Escape or the watchdog's Cancel.
    return response < 0 ? params.CloseResponse : response;
}

void ShowMessageBox(rtl::StringView title, rtl::StringView text, TNativeWindow* parent)
{
    TMessageDialogParams params;
    params.Parent = parent;
    params.Kind = TMessageKind::Error;
    params.Title = rtl::String(title);
    params.Text = rtl::String(text);
    params.Buttons = { { u"&OK", 1 } };
    params.DefaultResponse = 1;
    params.CloseResponse = 1;
    RunMessageDialog(params);
}

rtl::String WithDefaultExt(const rtl::String& path, const rtl::String& defaultExt)
{
    rtl::StringView ext = defaultExt;
    if (!ext.empty() && ext.front() == u'.')
        ext.remove_prefix(1);
    if (ext.empty())
        return path;
    const size_t slash = path.rfind(u'/');
    const size_t nameStart = slash == rtl::String::npos ? 0 : slash + 1;
    if (path.find(u'.', nameStart) != rtl::String::npos)
        return path;
    return path + u"." + rtl::String(ext);
}

namespace {

// A message over the chooser, answered as any dialog is; the response of its button.
int askOverChooser(GtkWindow* chooser, GtkMessageType type, const rtl::String& text,
                   std::initializer_list<std::pair<const char*, int>> buttons, int defaultResponse)
{
    GtkWidget* widget = gtk_message_dialog_new(chooser, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               type, GTK_BUTTONS_NONE, "%s", rtl::ToUtf8(text).c_str());
    auto* dialog = GTK_DIALOG(widget);
    for (const auto& [label, response] : buttons)
        gtk_dialog_add_button(dialog, label, response);
    gtk_dialog_set_default_response(dialog, defaultResponse);
    placeDialog(GTK_WINDOW(widget), chooser, -1, -1);
    int response;
    {
        TDialogRun run;
        response = runDialog(dialog, run);
    }
    dismissDialog(widget);
    return response;
}

// What the chooser's options refuse of an accepted choice, after telling the user:
// a missing file where one must exist, or an existing one the user will not replace.
bool refusedChoice(const TChooserParams& params, const std::vector<rtl::String>& paths, GtkWindow* chooser)
{
    for (const rtl::String& path : paths) {
        const std::string system = rtl::ToSystemPath(path);
        const bool exists = g_file_test(system.c_str(), G_FILE_TEST_EXISTS);
        if (params.Action == TChooserAction::Open && params.FileMustExist && !exists) {
            askOverChooser(chooser, GTK_MESSAGE_WARNING, rtl::Format(params.MissingFileMessage, { path }),
                           { { "_OK", GTK_RESPONSE_OK } }, GTK_RESPONSE_OK);
            return true;
        }
        if (params.Action == TChooserAction::Save && params.OverwriteConfirmation && exists) {
            const rtl::String name = rtl::FromSystemPath(baseNameOf(system));
            const int answer = askOverChooser(chooser, GTK_MESSAGE_QUESTION,
                                              rtl::Format(params.OverwriteQuestion, { name }),
                                              { { "_Cancel", GTK_RESPONSE_CANCEL }, { "_Replace", GTK_RESPONSE_ACCEPT } },
                                              GTK_RESPONSE_ACCEPT);
            return answer != GTK_RESPONSE_ACCEPT;
        }
    }
    return false;
}

}

TChooserResult RunFileChooser(const TChooserParams& params)
{
    static constexpr const char* acceptLabels[] = { "_Open", "_Save", "_Select" };
    GtkWindow* parent = parentOf(params.Parent);
    std::string title = rtl::ToUtf8(params.Title);
    GtkWidget* widget = gtk_file_chooser_dialog_new(params.Title.empty() ? nullptr : title.c_str(), parent,
                                                    gtkAction(params.Action), "_Cancel", GTK_RESPONSE_CANCEL,
                                                    acceptLabels[int(params.Action)], GTK_RESPONSE_ACCEPT, nullptr);
    auto* dialog = GTK_DIALOG(widget);
    auto* chooser = GTK_FILE_CHOOSER(widget);
    gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(widget), TRUE);
    gtk_dialog_set_default_response(dialog, GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_select_multiple(chooser, params.MultiSelect && params.Action != TChooserAction::Save);
    if (params.Action != TChooserAction::Open)
        gtk_file_chooser_set_create_folders(chooser, params.CreateFolders);
    // GTK would ask about the name before the default extension is added: the
    // question is asked here, about the name the caller receives.
    if (params.Action == TChooserAction::Save && params.OverwriteConfirmation)
        g_object_set_data(G_OBJECT(widget), kOwnOverwriteQuestion, GINT_TO_POINTER(1));
    placeDialog(GTK_WINDOW(widget), parent, -1, -1);

    for (const TFileFilter& filter : params.Filters) {
        GtkFileFilter* gtkFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtkFilter, rtl::ToUtf8(filter.Name).c_str());
        for (const rtl::String& pattern : filter.Patterns)
            gtk_file_filter_add_pattern(gtkFilter, caselessPattern(pattern).c_str());
        gtk_file_chooser_add_filter(chooser, gtkFilter);   // takes the floating reference
    }
    if (!params.Filters.empty()) {
        int index = params.FilterIndex;
        selectFilter(chooser, index >= 0 && index < int(params.Filters.size()) ? index : 0);
    }

    TDialogRun run;
    run.StartFolder = startFolder(rtl::ToSystemPath(params.Folder));
    gtk_file_chooser_set_current_folder(chooser, run.StartFolder.c_str());
    if (!params.FileName.empty()) {
        if (params.Action == TChooserAction::Save) {
            gtk_file_chooser_set_current_name(chooser, rtl::ToUtf8(params.FileName).c_str());
        } else if (isFolder(rtl::ToSystemPath(params.Folder))) {
            std::string path = run.StartFolder + "/" + rtl::ToSystemPath(params.FileName);
            gtk_file_chooser_select_filename(chooser, path.c_str());
        }
    }

    int response;
    std::vector<rtl::String> chosen;
    {
        std::unique_ptr<TNewFolderRefusal> refusal;
        if (params.Action == TChooserAction::SelectFolder && !params.CreateFolders)
            refusal = std::make_unique<TNewFolderRefusal>(dialog);
        for (;;) {
            response = runDialog(dialog, run);
            if (response != GTK_RESPONSE_ACCEPT)
                break;
            chosen.clear();
            for (const std::string& path : run.RoundTripPaths.empty() ? chosenFiles(chooser) : run.RoundTripPaths)
                chosen.push_back(WithDefaultExt(rtl::FromSystemPath(path),
                                                params.Action == TChooserAction::Save ? params.DefaultExt : u""));
            run.RoundTripPaths.clear();
            if (!refusedChoice(params, chosen, GTK_WINDOW(widget)))
                break;
        }
    }
    TChooserResult result;
    if (response == kResponseInjected)
        result.Paths = run.InjectedPaths;
    else if (response == GTK_RESPONSE_ACCEPT)
        result.Paths = chosen;
    result.Accepted = !result.Paths.empty();
    if (result.Accepted) {
        std::string chosen = rtl::ToSystemPath(result.Paths.front());
        lastChosenFolder = folderPath(params.Action == TChooserAction::SelectFolder ? chosen : folderOf(chosen));
    }
    result.FilterIndex = selectedFilterIndex(chooser);
    dismissDialog(widget);
    return result;
}

TFontChooserResult RunFontChooser(const TFontChooserParams& params)
{
    GtkWindow* parent = parentOf(params.Parent);
    std::string title = rtl::ToUtf8(params.Title);
    GtkWidget* widget = gtk_font_chooser_dialog_new(params.Title.empty() ? nullptr : title.c_str(), parent);
    auto* chooser = GTK_FONT_CHOOSER(widget);
    gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(widget), TRUE);
    selectFace(chooser, { params.Family, params.Size, params.Bold, params.Italic });
    placeDialog(GTK_WINDOW(widget), parent, -1, -1);

    int response;
    {
        TDialogRun run;
        response = runDialog(GTK_DIALOG(widget), run);
    }
    TFontChooserResult result;
    result.Accepted = response == GTK_RESPONSE_OK;
    TFace face = faceOf(chooser);
    result.Family = face.Family;
    result.Size = face.Size;
    dismissDialog(widget);
    return result;
}

bool SaveDialogSnapshot(const char* path)
{
    if (!answering)
        return false;
    auto* widget = GTK_WIDGET(answering);
    int width = gtk_widget_get_allocated_width(widget);
    int height = gtk_widget_get_allocated_height(widget);
    if (width <= 1 || height <= 1)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    bool saved = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved;
}

rtl::String LastChosenFolder()
{
    return fromSystem(lastChosenFolder.c_str());
}

void SetLastChosenFolder(const rtl::String& folder)
{
    lastChosenFolder = rtl::ToSystemPath(folder);
}

IDialogResponder* SetDialogResponder(IDialogResponder* newResponder, int newWatchdogMs)
{
    IDialogResponder* previous = responder;
    responder = newResponder;
    watchdogMs = std::max(newWatchdogMs, kMinimumWatchdogMs);
    return previous;
}

}
