/*
 * Builds the type information that the fixture classes publish against: two enumerations, a set
 * type and an integer type with named constants. It then publishes each fixture class's
 * properties, factory, methods and fields to a class builder. TTestWidget keeps parent, child and
 * buddy links, and uses free notifications so a freed partner's pointer is cleared. Comparer walks
 * an expected and an actual component tree in the same order and keeps only the first difference
 * it finds.
 */
#include "StreamingFixtures.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

#include <algorithm>

using namespace rtl;

namespace fixtures {

const TTypeInfo& ModeType()
{
    // Function-local statics are built once on first call, and every later call returns the same
    // object. The identifiers are listed in the order of TMode's values.
    static const TTypeInfo type = TTypeInfo::Enumeration(u"TMode", { u"mdNone", u"mdLight", u"mdDark" });
    return type;
}

const TTypeInfo& StyleType()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(u"TStyle", { u"stBold", u"stItalic", u"stUnderline" });
    return type;
}

const TTypeInfo& StylesType()
{
    // The set type is built from StyleType(), so the element type's static is constructed first.
    static const TTypeInfo type = TTypeInfo::SetOf(u"TStyles", StyleType());
    return type;
}

// This table is searched in both directions by the two converters that ColorType registers.
static constexpr TIdentMapEntry Colors[] = {
    { 0, u"clBlack" },
    { 0xFF, u"clRed" },
    { 0xFFFFFF, u"clWhite" },
};

const TTypeInfo& ColorType()
{
    // An immediately invoked lambda lets the constant converters be registered once, while the
    // static is initialized.
    static const TTypeInfo type = [] {
        TTypeInfo t = TTypeInfo::Integer(u"TColor");
        RegisterIntegerConsts(
            t, [](const String& ident, int32_t& value) { return IdentToInt(ident, value, Colors); },
            [](int32_t value, String& ident) { return IntToIdent(value, ident, Colors); });
        return t;
    }();
    return type;
}

// ---- TTestFont --------------------------------------------------------------------------

void TTestFont::Publish(TClassBuilder& b)
{
    b.Text(u"Name", &TTestFont::Name, &TTestFont::Name);
    // The default 8 matches Size's member initializer in the header.
    b.Integer(u"Size", &TTestFont::Size, &TTestFont::Size).Default(8);
    b.Set(u"Styles", StylesType(), &TTestFont::Styles, &TTestFont::Styles).Default(0);
    // Color has no default, but it passes ColorType(), so its value can be converted to and from
    // the identifiers in Colors.
    b.Integer(u"Color", &TTestFont::Color, &TTestFont::Color, &ColorType());
}

void TTestFont::Assign(TPersistent* source)
{
    // Another TTestFont is copied field by field; any other source goes to Inherited::Assign.
    if (auto* font = dynamic_cast<TTestFont*>(source)) {
        Name = font->Name;
        Size = font->Size;
        Styles = font->Styles;
        Color = font->Color;
        return;
    }
    Inherited::Assign(source);
}

// ---- TTestItem --------------------------------------------------------------------------

void TTestItem::Publish(TClassBuilder& b)
{
    // The factory lets the streaming system create TTestItem objects as collection items.
    b.Factory(CollectionItemFactory<TTestItem>);
    b.Text(u"Caption", &TTestItem::Caption, &TTestItem::Caption);
    b.Integer(u"Value", &TTestItem::Value, &TTestItem::Value).Default(0);
    b.Float(u"Weight", &TTestItem::Weight, &TTestItem::Weight);
    b.Object(u"Link", &TTestItem::Link, &TTestItem::Link);
}

void TTestItem::Assign(TPersistent* source)
{
    if (auto* item = dynamic_cast<TTestItem*>(source)) {
        Caption = item->Caption;
        Value = item->Value;
        Weight = item->Weight;
        // Link is a plain pointer, so the copy refers to the same widget as the source.
        Link = item->Link;
        return;
    }
    Inherited::Assign(source);
}

// ---- TTestWidget ------------------------------------------------------------------------

TTestWidget::TTestWidget(TComponent* owner)
    : TComponent(owner), FFont(New<TTestFont>()), FLines(New<TStringList>()),
      FItems(New<TOwnedCollection>(this, TTestItem::StaticClassType()))
{
}

// Owned sub-objects are freed in the reverse of their construction order.
TTestWidget::~TTestWidget()
{
    Free(FItems);
    Free(FLines);
    Free(FFont);
}

void TTestWidget::Publish(TClassBuilder& b)
{
    b.Factory(ComponentFactory<TTestWidget>);
    b.Integer(u"Count", &TTestWidget::Count, &TTestWidget::Count).Default(0);
    b.Integer(u"Big", &TTestWidget::Big, &TTestWidget::Big).Default(0);
    b.Integer(u"Small", &TTestWidget::Small, &TTestWidget::Small).Default(0);
    b.Enumeration(u"Mode", ModeType(), &TTestWidget::Mode, &TTestWidget::Mode).Default(0);
    // Default(1) matches Visible's initializer true.
    b.Boolean(u"Visible", &TTestWidget::Visible, &TTestWidget::Visible).Default(1);
    b.Set(u"Styles", StylesType(), &TTestWidget::Styles, &TTestWidget::Styles).Default(0);
    b.Text(u"Caption", &TTestWidget::Caption, &TTestWidget::Caption);
    b.Float(u"Ratio", &TTestWidget::Ratio, &TTestWidget::Ratio);
    b.Float(u"Scale", &TTestWidget::Scale, &TTestWidget::Scale);
    // Font, Lines and Items have getters only; the widget creates and frees these objects itself.
    b.Object(u"Font", &TTestWidget::GetFont);
    b.Object(u"Lines", &TTestWidget::GetLines);
    b.Object(u"Items", &TTestWidget::GetItems);
    // Buddy is set through SetBuddy, so the free-notification links are kept in step with the
    // pointer.
    b.Object(u"Buddy", &TTestWidget::GetBuddy, &TTestWidget::SetBuddy);
    b.Event(u"OnClick", &TTestWidget::OnClick, &TTestWidget::OnClick);
    b.Event(u"OnValidate", &TTestWidget::OnValidate, &TTestWidget::OnValidate);
}

void TTestWidget::DefineProperties(TFiler& filer)
{
    Inherited::DefineProperties(filer);
    // The reader takes every remaining byte of the value as Data, and the writer writes Data's
    // bytes. The last argument is true only when Data holds bytes.
    filer.DefineBinaryProperty(
        u"Data", [this](TStream& stream) { Data = stream.ReadRemaining(); },
        [this](TStream& stream) { stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size())); },
        !Data.empty());
}

void TTestWidget::SetBuddy(TTestWidget* buddy)
{
    // Unregister from the old buddy before switching, then register with the new one. Freeing the
    // buddy then reaches Notification, which nulls FBuddy.
    if (FBuddy)
        FBuddy->RemoveFreeNotification(this);
    FBuddy = buddy;
    if (FBuddy)
        FBuddy->FreeNotification(this);
}

void TTestWidget::SetParentWidget(TTestWidget* parent)
{
    // Setting the same parent again returns early, which keeps this widget from appearing twice in
    // the parent's FChildren.
    if (FParent == parent)
        return;
    if (FParent)
        std::erase(FParent->FChildren, this);
    FParent = parent;
    if (FParent) {
        FParent->FChildren.push_back(this);
        // Registers this widget to hear when the parent is freed, so Notification can clear
        // FParent.
        FParent->FreeNotification(this);
    }
}

TTestItem* TTestWidget::AddItem(const String& caption)
{
    // The cast holds because FItems is built with TTestItem's class type in the constructor.
    auto* item = static_cast<TTestItem*>(FItems->Add());
    item->Caption = caption;
    return item;
}

void TTestWidget::Loaded()
{
    // The flag is read before Inherited::Loaded runs; LoadedCalls counts how many times Loaded was
    // called.
    LoadingWhenLoaded = (ComponentState() & csLoading) != 0;
    ++LoadedCalls;
    Inherited::Loaded();
}

void TTestWidget::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Inherited children are reported first, then this widget's children in FChildren order.
    Inherited::GetChildren(proc, root);
    for (TTestWidget* child : FChildren)
        proc(child);
}

void TTestWidget::SetParentComponent(TComponent* parent)
{
    // A parent that is not a TTestWidget casts to null, which detaches this widget from its
    // current parent.
    SetParentWidget(dynamic_cast<TTestWidget*>(parent));
}

void TTestWidget::SetChildOrder(TComponent* child, int order)
{
    auto it = std::find(FChildren.begin(), FChildren.end(), child);
    // A component that is not among this widget's children is ignored.
    if (it == FChildren.end())
        return;
    auto* widget = *it;
    FChildren.erase(it);
    // The order is clamped to the list as it is after removal. For example, with 3 children and
    // order 10, 2 remain, so the child is inserted at index 2, the end.
    FChildren.insert(FChildren.begin() + std::clamp(order, 0, static_cast<int>(FChildren.size())), widget);
}

void TTestWidget::Notification(TComponent* component, TOperation operation)
{
    Inherited::Notification(component, operation);
    // Only removals matter: any buddy, parent or child pointer to the departing component is
    // dropped.
    if (operation != TOperation::opRemove)
        return;
    if (component == FBuddy)
        FBuddy = nullptr;
    if (component == FParent)
        FParent = nullptr;
    std::erase(FChildren, component);
}

void TTestForm::Publish(TClassBuilder& b)
{
    // The published method names are what Comparer's MethodName resolves handlers to; Button1 is
    // published as a field.
    b.Factory(ComponentFactory<TTestForm>);
    b.Method(u"ButtonClick", &TTestForm::ButtonClick);
    b.Method(u"Validate", &TTestForm::Validate);
    b.Method(u"Other", &TTestForm::Other);
    b.Field(u"Button1", &TTestForm::Button1);
}

void RegisterFixtures()
{
    // TComponent is registered together with the fixtures.
    RegisterClasses({ TComponent::StaticClassType(), TTestWidget::StaticClassType(), TTestForm::StaticClassType() });
}

// ---- Comparison -------------------------------------------------------------------------

namespace {

std::string Utf8(const String& text)
{
    return ToUtf8(text);
}

// Both roots are held so that handlers on either side can be named through their own root. The
// difference string keeps only the first failure.
struct Comparer {
    TComponent* expectedRoot;
    TComponent* actualRoot;
    std::string difference;

    // Only the first message is kept; returning false lets callers write return Fail(...).
    bool Fail(const String& path, const std::string& what)
    {
        if (difference.empty())
            difference = Utf8(path) + ": " + what;
        return false;
    }

    static String NameOf(TComponent* c) { return c ? c->GetNamePath() : String(u"nil"); }

    // An unassigned handler gives "(none)", and one not found among root's published methods gives
    // "(foreign)". Comparing by name lets handlers bound to different roots match.
    String MethodName(const TMethod& method, TComponent* root)
    {
        if (!method.Assigned())
            return u"(none)";
        const TMethodInfo* info = root->ClassType()->FindMethodOf(method, root);
        return info ? info->Name : String(u"(foreign)");
    }

    // Classes must match first, then each published property is compared according to its kind.
    // String lists are also compared by their Text.
    bool Persistents(TPersistent* e, TPersistent* a, const String& path)
    {
        if (e->ClassType() != a->ClassType())
            return Fail(path, "class " + Utf8(e->ClassName()) + " vs " + Utf8(a->ClassName()));
        for (const TPropInfo* prop : e->ClassType()->Properties()) {
            String at = path + u"." + prop->Name();
            const TPropAccessor& access = prop->Access();
            switch (prop->Kind()) {
            case TTypeKind::tkInteger:
            case TTypeKind::tkEnumeration:
            case TTypeKind::tkSet:
                if (access.GetOrdinal(e) != access.GetOrdinal(a))
                    return Fail(at, std::to_string(access.GetOrdinal(e)) + " vs " + std::to_string(access.GetOrdinal(a)));
                break;
            case TTypeKind::tkFloat:
                // Floats are compared for exact equality.
                if (access.GetFloat(e) != access.GetFloat(a))
                    return Fail(at, std::to_string(access.GetFloat(e)) + " vs " + std::to_string(access.GetFloat(a)));
                break;
            case TTypeKind::tkString:
                if (access.GetText(e) != access.GetText(a))
                    return Fail(at, "'" + Utf8(access.GetText(e)) + "' vs '" + Utf8(access.GetText(a)) + "'");
                break;
            case TTypeKind::tkMethod: {
                String expectedName = MethodName(access.GetMethod(e), expectedRoot);
                String actualName = MethodName(access.GetMethod(a), actualRoot);
                if (expectedName != actualName)
                    return Fail(at, Utf8(expectedName) + " vs " + Utf8(actualName));
                break;
            }
            case TTypeKind::tkClass:
                if (!Objects(access.GetObject(e), access.GetObject(a), at))
                    return false;
                break;
            }
        }
        auto* el = dynamic_cast<TStringList*>(e);
        auto* al = dynamic_cast<TStringList*>(a);
        if (el && al && el->Text() != al->Text())
            return Fail(path, "lines '" + Utf8(el->Text()) + "' vs '" + Utf8(al->Text()) + "'");
        return true;
    }

    bool Objects(TObject* e, TObject* a, const String& path)
    {
        // Two nulls are equal; a single null is reported as missing or unexpected, depending on
        // which side it is on.
        if (!e || !a)
            return e == a ? true : Fail(path, e ? "missing object" : "unexpected object");
        auto* ec = dynamic_cast<TComponent*>(e);
        if (ec) {
            auto* ac = dynamic_cast<TComponent*>(a);
            // Referenced components are compared by name path only and are not descended into.
            if (!ac || NameOf(ec) != NameOf(ac))
                return Fail(path, "reference " + Utf8(NameOf(ec)) + " vs " + Utf8(ac ? NameOf(ac) : u"?"));
            return true;
        }
        auto* ecoll = dynamic_cast<TCollection*>(e);
        if (ecoll) {
            auto* acoll = dynamic_cast<TCollection*>(a);
            if (!acoll || acoll->Count() != ecoll->Count())
                return Fail(path, "item count");
            // Items are paired by index, and each is reported with a path such as Items[0].
            for (int i = 0; i < ecoll->Count(); ++i)
                if (!Persistents(ecoll->Items(i), acoll->Items(i), path + u"[" + IntToStr(i) + u"]"))
                    return false;
            return true;
        }
        return Persistents(static_cast<TPersistent*>(e), static_cast<TPersistent*>(a), path);
    }

    // Compares name, published properties and binary Data, then recurses into children paired in
    // GetChildren order.
    bool Components(TComponent* e, TComponent* a)
    {
        String path = e->GetName();
        if (e->GetName() != a->GetName())
            return Fail(path, "name " + Utf8(a->GetName()));
        if (!Persistents(e, a, path))
            return false;
        auto* ew = dynamic_cast<TTestWidget*>(e);
        auto* aw = dynamic_cast<TTestWidget*>(a);
        if (ew && aw && ew->Data != aw->Data)
            return Fail(path, "binary data");
        std::vector<TComponent*> ek, ak;
        // The root argument is passed only at the top of each tree; below it, nullptr is passed.
        e->GetChildren([&](TComponent* c) { ek.push_back(c); }, e == expectedRoot ? e : nullptr);
        a->GetChildren([&](TComponent* c) { ak.push_back(c); }, a == actualRoot ? a : nullptr);
        if (ek.size() != ak.size())
            return Fail(path, "child count " + std::to_string(ek.size()) + " vs " + std::to_string(ak.size()));
        for (size_t i = 0; i < ek.size(); ++i)
            if (!Components(ek[i], ak[i]))
                return false;
        return true;
    }
};

}

// The result is empty when no difference was found.
std::string CompareTrees(TComponent* expected, TComponent* actual)
{
    Comparer comparer { expected, actual, {} };
    comparer.Components(expected, actual);
    return comparer.difference;
}

}
