// Small component classes with one published property of every kind, for the object
// model and streaming tests, and a comparison of two component trees through their
// published properties.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/TypInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace fixtures {

using rtl::String;

enum class TMode : uint8_t { mdNone, mdLight, mdDark };
enum TStyle { stBold, stItalic, stUnderline };

const rtl::TTypeInfo& ModeType();
const rtl::TTypeInfo& StyleType();
const rtl::TTypeInfo& StylesType();
// An integer type with the identifiers clBlack, clRed and clWhite.
const rtl::TTypeInfo& ColorType();

class TTestFont : public rtl::TPersistent {
    RTL_CLASS(TTestFont, rtl::TPersistent)
public:
    String Name;
    int32_t Size = 8;
    uint32_t Styles = 0;
    int32_t Color = 0;

    void Assign(rtl::TPersistent* source) override;
    static void Publish(rtl::TClassBuilder& b);
};

class TTestWidget;

class TTestItem : public rtl::TCollectionItem {
    RTL_CLASS(TTestItem, rtl::TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Caption;
    int64_t Value = 0;
    double Weight = 0;
    TTestWidget* Link = nullptr;

    void Assign(rtl::TPersistent* source) override;
    static void Publish(rtl::TClassBuilder& b);
};

class TTestWidget : public rtl::TComponent {
    RTL_CLASS(TTestWidget, rtl::TComponent)
public:
    explicit TTestWidget(rtl::TComponent* owner);
    ~TTestWidget() override;

    int32_t Count = 0;
    int64_t Big = 0;
    uint8_t Small = 0;
    TMode Mode = TMode::mdNone;
    bool Visible = true;
    uint32_t Styles = 0;
    String Caption;
    double Ratio = 0;
    float Scale = 0;
    rtl::TNotifyEvent OnClick;
    rtl::TEvent<void(rtl::TObject* sender, bool& accept)> OnValidate;
    std::string Data;   // streamed as the binary value "Data"
    int LoadedCalls = 0;
    bool LoadingWhenLoaded = false;

    TTestFont* GetFont() const { return FFont; }
    rtl::TStringList* GetLines() const { return FLines; }
    rtl::TOwnedCollection* GetItems() const { return FItems; }
    TTestWidget* GetBuddy() const { return FBuddy; }
    void SetBuddy(TTestWidget* buddy);
    TTestWidget* GetParentWidget() const { return FParent; }
    void SetParentWidget(TTestWidget* parent);
    const std::vector<TTestWidget*>& Children() const { return FChildren; }
    TTestItem* AddItem(const String& caption);

    void Loaded() override;
    void DefineProperties(rtl::TFiler& filer) override;
    void GetChildren(const rtl::TGetChildProc& proc, rtl::TComponent* root) override;
    bool HasParent() const override { return FParent != nullptr; }
    rtl::TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(rtl::TComponent* parent) override;
    void SetChildOrder(rtl::TComponent* child, int order) override;
    static void Publish(rtl::TClassBuilder& b);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    TTestFont* FFont;
    rtl::TStringList* FLines;
    rtl::TOwnedCollection* FItems;
    TTestWidget* FBuddy = nullptr;
    TTestWidget* FParent = nullptr;
    std::vector<TTestWidget*> FChildren;
};

// A root with published handlers and a published field.
class TTestForm : public TTestWidget {
    RTL_CLASS(TTestForm, TTestWidget)
public:
    using TTestWidget::TTestWidget;
    TTestWidget* Button1 = nullptr;
    int Clicks = 0;

    void ButtonClick(rtl::TObject* sender) { ++Clicks; }
    void Validate(rtl::TObject* sender, bool& accept) { accept = Clicks > 0; }
    void Other(rtl::TObject* sender) { }
    static void Publish(rtl::TClassBuilder& b);
};

template <class T>
using Owned = rtl::TOwned<T>;

// Registers the classes above and TComponent (again does nothing).
void RegisterFixtures();

// Empty when both trees have the same classes, names, published values, string lists,
// binary data, children, references (by name) and handlers (by name); else the first
// difference.
std::string CompareTrees(rtl::TComponent* expected, rtl::TComponent* actual);

}
