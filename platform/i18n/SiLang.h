// The localisation components that form resources carry: TsiLangDispatcher holds the
// language names and the active language for every TsiLang attached to it; TsiLang holds
// a translation table and applies the active language's column to the components of its
// owner.
#pragma once

#include "platform/i18n/TranslationTable.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"

#include <vector>

namespace rtl {
class TStringList;
class TFiler;
class TClassBuilder;
}

namespace i18n {

// Where the dialog captions and button texts of the active language go (the
// "stDlgsCaptions_Unicode" section): the dialogs unit above registers one.
class IDialogCaptions {
public:
    virtual ~IDialogCaptions() = default;
    // `key` is the entry's key ("Confirm", "Yes", ...), `text` its text in the language.
    virtual void SetDialogCaption(const rtl::String& key, const rtl::String& text) = 0;
};
// Not owned; null removes it.
void SetDialogCaptions(IDialogCaptions* captions);

class TsiLang;

class TsiLangDispatcher : public rtl::TComponent {
    RTL_CLASS(TsiLangDispatcher, rtl::TComponent)
public:
    explicit TsiLangDispatcher(rtl::TComponent* owner);
    ~TsiLangDispatcher() override;
    static void Publish(rtl::TClassBuilder& b);

    // The language names, the first one (language 1) the language the resource holds.
    rtl::TStringList* GetLanguages() const { return FLanguages; }
    // Counted from 1. Setting it switches every attached TsiLang (each applies its table,
    // then tells its OnChangeLanguage); while loading it is only stored.
    int GetActiveLanguage() const { return FActiveLanguage; }
    void SetActiveLanguage(int value);

protected:
    void Loaded() override;

private:
    friend class TsiLang;
    void Attach(TsiLang* lang);
    void Detach(TsiLang* lang);

    rtl::TStringList* FLanguages;
    int FActiveLanguage = 1;
    std::vector<TsiLang*> FLangs;
};

class TsiLang : public rtl::TComponent {
    RTL_CLASS(TsiLang, rtl::TComponent)
public:
    explicit TsiLang(rtl::TComponent* owner);
    ~TsiLang() override;
    static void Publish(rtl::TClassBuilder& b);

    rtl::TStringList* GetLanguages() const { return FLanguages; }
    // The language whose texts stand in for empty ones, counted from 1.
    int GetDefaultLanguage() const { return FDefaultLanguage; }
    void SetDefaultLanguage(int value) { FDefaultLanguage = value; }
    // The dispatcher it follows; both are told when the other goes.
    TsiLangDispatcher* GetDispatcher() const { return FDispatcher; }
    void SetDispatcher(TsiLangDispatcher* value);
    // Counted from 1. Setting it applies the table and then calls OnChangeLanguage.
    int GetActiveLanguage() const { return FActiveLanguage; }
    void SetActiveLanguage(int value);

    const TTranslationTable& Table() const { return FTable; }
    void SetTable(TTranslationTable table) { FTable = std::move(table); }

    // The "stStrings_Unicode" text of `id` in the active language, else in the default
    // language, else `id` itself.
    rtl::String GetTextOrDefault(rtl::StringView id) const;

    rtl::TNotifyEvent OnChangeLanguage;

    // The table travels as the binary property "Table" in its stored form.
    void DefineProperties(rtl::TFiler& filer) override;

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    // The entry's text in the active language, or the default language's when empty.
    const rtl::String& textOf(const TTranslationEntry& entry) const;
    void applyLanguage();
    void applyCaption(const rtl::String& name, const rtl::String& text);
    void applyStringProperty(const rtl::String& path, const rtl::String& text);
    rtl::TComponent* componentNamed(rtl::StringView name) const;

    rtl::TStringList* FLanguages;
    int FDefaultLanguage = 1;
    int FActiveLanguage = 1;
    TsiLangDispatcher* FDispatcher = nullptr;
    TTranslationTable FTable;
};

// Makes both classes known to form streams.
void RegisterLocalizationClasses();

}
