#include "KWComponents/ACCompletion.h"

#include "KWComponents/KWAutoCompleteEdit.h"
#include "platform/native/Callbacks.h"
#include "platform/rtl/SysUtils.h"

#include <gio/gio.h>

#include <map>

namespace kwcomponents {

namespace {

// The matches in the locale-aware order, at most MaxMatches of them: a bounded set by
// comparison key, so a folder of any size costs no more memory than that.
class TBestMatches {
public:
    void Add(rtl::String Name)
    {
        std::string key = rtl::CompareTextKey(Name);
        if (FByKey.size() == TACCompletion::MaxMatches) {
            auto last = std::prev(FByKey.end());
            if (!(key < last->first))
                return;
            FByKey.erase(last);
        }
        FByKey.emplace(std::move(key), std::move(Name));
    }
    std::vector<rtl::String> Take()
    {
        std::vector<rtl::String> result;
        result.reserve(FByKey.size());
        for (auto& entry : FByKey)
            result.push_back(std::move(entry.second));
        return result;
    }

private:
    std::multimap<std::string, rtl::String> FByKey;
};

constexpr int kBatch = 64;

}

// One folder being read: it lives until GIO's last callback, even when the completion
// that asked for it is gone (Owner is then null).
struct TACCompletion::TFolderRead {
    TACCompletion* Owner;
    rtl::String Text;
    rtl::String Folder;   // the typed text up to and including its last "/"
    rtl::String Rest;     // what follows it
    bool FoldersOnly;
    GCancellable* Cancellable = g_cancellable_new();
    GFileEnumerator* Enumerator = nullptr;
    TBestMatches Matches;

    ~TFolderRead()
    {
        if (Enumerator)
            g_object_unref(Enumerator);
        g_object_unref(Cancellable);
    }

    // Ends the read: the matches go to the owner unless it is gone or the read was
    // cancelled.
    void finish(bool ok)
    {
        if (Owner && !g_cancellable_is_cancelled(Cancellable))
            Owner->finished(this, ok ? Matches.Take() : std::vector<rtl::String>());
        delete this;
    }

    static void opened(GObject* source, GAsyncResult* result, gpointer data)
    {
        auto* read = static_cast<TFolderRead*>(data);
        native::Guarded([&] {
            read->Enumerator = g_file_enumerate_children_finish(G_FILE(source), result, nullptr);
            if (!read->Enumerator) {
                read->finish(false);
                return;
            }
            read->next();
        });
    }

    void next()
    {
        g_file_enumerator_next_files_async(Enumerator, kBatch, G_PRIORITY_DEFAULT, Cancellable, &TFolderRead::got, this);
    }

    static void got(GObject* source, GAsyncResult* result, gpointer data)
    {
        auto* read = static_cast<TFolderRead*>(data);
        native::Guarded([&] {
            GError* error = nullptr;
            GList* infos = g_file_enumerator_next_files_finish(G_FILE_ENUMERATOR(source), result, &error);
            if (error) {
                g_error_free(error);
                read->finish(false);
                return;
            }
            if (!infos) {
                read->finish(true);
                return;
            }
            for (GList* item = infos; item; item = item->next) {
                auto* info = G_FILE_INFO(item->data);
                read->consider(info);
                g_object_unref(info);
            }
            g_list_free(infos);
            read->next();
        });
    }

    void consider(GFileInfo* info)
    {
        const bool folder = g_file_info_get_file_type(info) == G_FILE_TYPE_DIRECTORY;
        if (FoldersOnly && !folder)
            return;
        const char* bytes = g_file_info_get_name(info);
        if (!bytes)
            return;
        const rtl::String name = rtl::FromSystemPath(bytes);
        // Hidden names only when the typed rest asks for them.
        if (!name.empty() && name[0] == u'.' && (Rest.empty() || Rest[0] != u'.'))
            return;
        if (!BeginsWith(name, Rest))
            return;
        Matches.Add(Folder + name + (folder ? u"/" : u""));
    }
};

TACCompletion::~TACCompletion()
{
    Cancel();
}

void TACCompletion::SetSource(TACSource Source, const rtl::TStringList* List)
{
    Cancel();
    FSource = Source;
    FList = List;
}

bool TACCompletion::BeginsWith(rtl::StringView Name, rtl::StringView Typed)
{
    return Typed.size() <= Name.size() && rtl::SameText(Name.substr(0, Typed.size()), Typed);
}

void TACCompletion::Cancel()
{
    if (FPending) {
        FPending->Owner = nullptr;
        g_cancellable_cancel(FPending->Cancellable);
        FPending = nullptr;
    }
}

void TACCompletion::Request(const rtl::String& Text)
{
    Cancel();
    switch (FSource) {
    case TACSource::acsList: {
        TBestMatches matches;
        if (FList && !Text.empty())
            for (int i = 0; i < FList->Count(); ++i)
                if (BeginsWith(FList->Get(i), Text))
                    matches.Add(FList->Get(i));
        if (OnMatches)
            OnMatches(Text, matches.Take());
        return;
    }
    case TACSource::acsShell:
    case TACSource::acsShellFolders: {
        // Only an absolute path names a folder; a relative text offers nothing.
        const size_t slash = Text.rfind(u'/');
        if (Text.empty() || Text[0] != u'/' || slash == rtl::String::npos) {
            if (OnMatches)
                OnMatches(Text, {});
            return;
        }
        auto* read = new TFolderRead { this, Text, Text.substr(0, slash + 1), Text.substr(slash + 1),
            FSource == TACSource::acsShellFolders };
        FPending = read;
        GFile* folder = g_file_new_for_path(rtl::ToSystemPath(read->Folder).c_str());
        g_file_enumerate_children_async(folder, G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_TYPE,
            G_FILE_QUERY_INFO_NONE, G_PRIORITY_DEFAULT, read->Cancellable, &TFolderRead::opened, read);
        g_object_unref(folder);
        return;
    }
    default:
        // No source here: the history and recently-used lists, and none.
        if (OnMatches)
            OnMatches(Text, {});
        return;
    }
}

void TACCompletion::finished(TFolderRead* Read, std::vector<rtl::String> Matches)
{
    if (FPending == Read)
        FPending = nullptr;
    if (OnMatches)
        OnMatches(Read->Text, Matches);
}

}
