/*
 * Keeps a language number for each TsiLang and, when it changes, writes each table entry's text
 * into the owner's components through dotted property paths. A dispatcher stores the active
 * language and passes each change to the TsiLang objects attached through SetDispatcher. The
 * TsiLang destructor detaches itself, and the dispatcher's free notification clears the pointer.
 * While a form loads, the dispatcher only stores the value and applies it in Loaded. Strings
 * entries are read on demand through GetTextOrDefault, and dialog captions go to the single global
 * IDialogCaptions sink.
 */
#include "platform/i18n/SiLang.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>

namespace i18n {

namespace {

// Set by SetDialogCaptions and read in applyLanguage; while it is null, dialog caption entries are
// skipped.
IDialogCaptions* gDialogCaptions = nullptr;

// The object the dotted path names below `root` ("Font.Name": the font's Name) and the
// text property at its end; false when a step is missing or the end is not a text.
bool setTextPath(rtl::TObject* object, rtl::StringView path, const rtl::String& text)
{
    // Each pass walks one dotted step: a name before a dot must be a class-typed property whose
    // object becomes the next step, and the last name must be a string property. For "Font.Name",
    // Font is found as tkClass, its object is taken, then Name is set. A null object, at the start
    // or from a class property, ends the loop with false.
    while (object) {
        const size_t dot = path.find(u'.');
        const rtl::TPropInfo* prop = object->ClassType()->FindProperty(path.substr(0, dot));
        if (!prop)
            return false;
        if (dot == rtl::StringView::npos) {
            if (prop->Kind() != rtl::TTypeKind::tkString)
                return false;
            prop->Access().SetText(object, text);
            return true;
        }
        if (prop->Kind() != rtl::TTypeKind::tkClass)
            return false;
        object = prop->Access().GetObject(object);
        // Skipping dot + 1 drops the dot itself, so the next find works on the remaining names.
        path.remove_prefix(dot + 1);
    }
    return false;
}

}

// Replaces the sink for every TsiLang at once; the pointer is kept as given and never freed here.
void SetDialogCaptions(IDialogCaptions* captions)
{
    gDialogCaptions = captions;
}

// ---- TsiLangDispatcher -----------------------------------------------------------------

TsiLangDispatcher::TsiLangDispatcher(rtl::TComponent* owner)
    : TComponent(owner)
    , FLanguages(rtl::New<rtl::TStringList>())
{
}

TsiLangDispatcher::~TsiLangDispatcher()
{
    // Each attached component forgets this one through its free notification.
    rtl::Free(FLanguages);
}

// Default(1) matches the field's initial value of 1.
void TsiLangDispatcher::Publish(rtl::TClassBuilder& b)
{
    b.Factory(rtl::ComponentFactory<TsiLangDispatcher>);
    b.Object(u"Languages", &TsiLangDispatcher::GetLanguages);
    b.Integer(u"ActiveLanguage", &TsiLangDispatcher::GetActiveLanguage, &TsiLangDispatcher::SetActiveLanguage)
        .Default(1);
}

// The value is stored before the loading check so that Loaded can apply it later; outside loading,
// each attached TsiLang receives the same number.
void TsiLangDispatcher::SetActiveLanguage(int value)
{
    FActiveLanguage = value;
    if (ComponentState() & rtl::csLoading)
        return;
    // A handler may detach components: go over a copy and skip those that left.
    const std::vector<TsiLang*> langs = FLangs;
    for (TsiLang* lang : langs)
        if (std::find(FLangs.begin(), FLangs.end(), lang) != FLangs.end())
            lang->SetActiveLanguage(value);
}

void TsiLangDispatcher::Loaded()
{
    TComponent::Loaded();
    // Components read before the dispatcher took the value as loaded already; the
    // resource itself holds the first language, so only another one is applied.
    if (FActiveLanguage != 1)
        SetActiveLanguage(FActiveLanguage);
}

// Attaching twice still leaves one entry, so a language change reaches each TsiLang only once.
void TsiLangDispatcher::Attach(TsiLang* lang)
{
    if (std::find(FLangs.begin(), FLangs.end(), lang) == FLangs.end())
        FLangs.push_back(lang);
}

// Removes every occurrence; called from SetDispatcher and from the TsiLang destructor.
void TsiLangDispatcher::Detach(TsiLang* lang)
{
    std::erase(FLangs, lang);
}

// ---- TsiLang ----------------------------------------------------------------------------

TsiLang::TsiLang(rtl::TComponent* owner)
    : TComponent(owner)
    , FLanguages(rtl::New<rtl::TStringList>())
{
}

// Leaving the dispatcher's list first keeps a later SetActiveLanguage from calling into a freed
// TsiLang.
TsiLang::~TsiLang()
{
    if (FDispatcher)
        FDispatcher->Detach(this);
    rtl::Free(FLanguages);
}

void TsiLang::Publish(rtl::TClassBuilder& b)
{
    b.Factory(rtl::ComponentFactory<TsiLang>);
    b.Object(u"Languages", &TsiLang::GetLanguages);
    b.Integer(u"DefaultLanguage", &TsiLang::GetDefaultLanguage, &TsiLang::SetDefaultLanguage).Default(1);
    b.Object(u"Dispatcher", &TsiLang::GetDispatcher, &TsiLang::SetDispatcher);
    b.Event(u"OnChangeLanguage", &TsiLang::OnChangeLanguage, &TsiLang::OnChangeLanguage);
}

// The table has no published property: it is read from the rest of the stream through FromStored,
// written back through ToStored, and written only when it has sections.
void TsiLang::DefineProperties(rtl::TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        u"Table", [this](rtl::TStream& stream) { FTable = TTranslationTable::FromStored(stream.ReadRemaining()); },
        [this](rtl::TStream& stream) {
            const std::string bytes = FTable.ToStored();
            stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        },
        !FTable.Sections.empty());
}

// Moves the registration: the old dispatcher drops this component from its list and its free
// notification, and the new one gains both. Setting the same value does nothing, so no duplicate
// entry is made.
void TsiLang::SetDispatcher(TsiLangDispatcher* value)
{
    if (value == FDispatcher)
        return;
    if (FDispatcher) {
        FDispatcher->Detach(this);
        FDispatcher->RemoveFreeNotification(this);
    }
    FDispatcher = value;
    if (FDispatcher) {
        FDispatcher->Attach(this);
        FDispatcher->FreeNotification(this);
    }
}

// When the dispatcher is freed, only the pointer is cleared; its list goes away with it, so no
// Detach is needed.
void TsiLang::Notification(rtl::TComponent* component, rtl::TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == FDispatcher)
        FDispatcher = nullptr;
}

// There is no check against the current value, so setting the same language applies the table
// again and fires OnChangeLanguage again.
void TsiLang::SetActiveLanguage(int value)
{
    FActiveLanguage = value;
    applyLanguage();
    if (OnChangeLanguage)
        OnChangeLanguage(this);
}

// Falls back only once: when both the active and the default text are empty, the result is empty.
// With active 2 and default 1, an entry whose column 2 is empty yields column 1.
const rtl::String& TsiLang::textOf(const TTranslationEntry& entry) const
{
    const rtl::String& text = entry.Text(FActiveLanguage);
    return text.empty() ? entry.Text(FDefaultLanguage) : text;
}

// An empty text counts as missing, so an entry blank in both languages returns the id, just as an
// absent entry does.
rtl::String TsiLang::GetTextOrDefault(rtl::StringView id) const
{
    if (const TTranslationSection* strings = FTable.FindSection(SectionStrings))
        if (const TTranslationEntry* entry = strings->Find(id))
            if (const rtl::String& text = textOf(*entry); !text.empty())
                return text;
    return rtl::String(id);
}

rtl::TComponent* TsiLang::componentNamed(rtl::StringView name) const
{
    // Names are looked up only among the owner's components; with no owner, nothing is found and
    // the path is skipped.
    rtl::TComponent* owner = Owner();
    if (!owner)
        return nullptr;
    // The owner's class name stands for the owner itself (the form).
    if (rtl::SameText(owner->ClassName(), name))
        return owner;
    return owner->FindComponent(name);
}

// The part before the first dot names the component and the rest is the property path; a key with
// no dot is ignored. "Button1.Font.Name" sets Font.Name of Button1.
void TsiLang::applyStringProperty(const rtl::String& path, const rtl::String& text)
{
    const size_t dot = path.find(u'.');
    if (dot == rtl::String::npos)
        return;
    // A component the owner no longer has, or a property it lacks, is passed over.
    setTextPath(componentNamed(rtl::StringView(path).substr(0, dot)), rtl::StringView(path).substr(dot + 1), text);
}

// Caption keys are component names only, so ".Caption" is appended to form the path.
void TsiLang::applyCaption(const rtl::String& name, const rtl::String& text)
{
    applyStringProperty(name + u".Caption", text);
}

// Every section is walked in table order and matched by name without regard to case. Fonts entries
// set Font.Name of the named component, OtherStrings keys are full paths, and sections with any
// other name are passed over.
void TsiLang::applyLanguage()
{
    for (const TTranslationSection& section : FTable.Sections) {
        for (const TTranslationEntry& entry : section.Entries) {
            const rtl::String& text = textOf(entry);
            if (rtl::SameText(section.Name, SectionCaptions))
                applyCaption(entry.Key, text);
            else if (rtl::SameText(section.Name, SectionFonts))
                applyStringProperty(entry.Key + u".Font.Name", text);
            else if (rtl::SameText(section.Name, SectionOtherStrings))
                applyStringProperty(entry.Key, text);
            else if (rtl::SameText(section.Name, SectionDialogCaptions) && gDialogCaptions)
                gDialogCaptions->SetDialogCaption(entry.Key, text);
            // Strings are looked up when asked for; character sets have no effect, as
            // text is UTF-16 throughout.
        }
    }
}

void RegisterLocalizationClasses()
{
    rtl::RegisterClasses({ TsiLang::StaticClassType(), TsiLangDispatcher::StaticClassType() });
}

}
