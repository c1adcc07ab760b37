// Any bytes as a binary component stream: reading either builds a component tree or
// raises the library's exception, and frees everything either way. A stream that the
// binary-to-text conversion accepts gives, when its text converts back, the same text
// again.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TextForm.h"

#include <cstdlib>

using namespace rtl;

namespace {

const TTypeInfo& KindType()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(u"TKind", { u"kA", u"kB", u"kC" });
    return type;
}

const TTypeInfo& KindsType()
{
    static const TTypeInfo type = TTypeInfo::SetOf(u"TKinds", KindType());
    return type;
}

class TFuzzItem : public TCollectionItem {
    RTL_CLASS(TFuzzItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Text;
    static void Publish(TClassBuilder& b)
    {
        b.Factory(CollectionItemFactory<TFuzzItem>);
        b.Text(u"Text", &TFuzzItem::Text, &TFuzzItem::Text);
    }
};

// One published property of each kind; owned objects live in the component.
class TFuzzWidget : public TComponent {
    RTL_CLASS(TFuzzWidget, TComponent)
public:
    using TComponent::TComponent;
    int32_t Count = 0;
    uint8_t Kind = 0;
    uint32_t Kinds = 0;
    double Ratio = 0;
    String Caption;
    TFuzzWidget* Buddy = nullptr;   // a reference; the fuzzed tree is freed as a whole
    TNotifyEvent OnClick;
    TStringList Lines;
    TCollection Items { TFuzzItem::StaticClassType() };

    TStringList* GetLines() { return &Lines; }
    TCollection* GetItems() { return &Items; }
    void Click(TObject*) { }
    void BeforeDestruction() override
    {
        Items.Clear();
        Inherited::BeforeDestruction();
    }
    static void Publish(TClassBuilder& b)
    {
        b.Factory(ComponentFactory<TFuzzWidget>);
        b.Integer(u"Count", &TFuzzWidget::Count, &TFuzzWidget::Count);
        b.Enumeration(u"Kind", KindType(), &TFuzzWidget::Kind, &TFuzzWidget::Kind);
        b.Set(u"Kinds", KindsType(), &TFuzzWidget::Kinds, &TFuzzWidget::Kinds);
        b.Float(u"Ratio", &TFuzzWidget::Ratio, &TFuzzWidget::Ratio);
        b.Text(u"Caption", &TFuzzWidget::Caption, &TFuzzWidget::Caption);
        b.Object(u"Buddy", &TFuzzWidget::Buddy, &TFuzzWidget::Buddy);
        b.Object(u"Lines", &TFuzzWidget::GetLines);
        b.Object(u"Items", &TFuzzWidget::GetItems);
        b.Event(u"OnClick", &TFuzzWidget::OnClick, &TFuzzWidget::OnClick);
        b.Method(u"Click", &TFuzzWidget::Click);
    }
};

std::string Convert(const std::string& bytes, bool toText)
{
    TMemoryStream in(bytes);
    TMemoryStream out;
    TStreamOriginalFormat format = sofUnknown;
    if (toText)
        ObjectBinaryToText(in, out);
    else
        ObjectTextToBinary(in, out, format);
    return out.Bytes();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterClass(TFuzzWidget::StaticClassType());
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        TMemoryStream stream(bytes);
        TReader reader(stream);
        Free(reader.ReadRootComponent(nullptr));
    } catch (const Exception&) {
    }
    std::string text;
    try {
        text = Convert(bytes, true);
    } catch (const Exception&) {
        return 0;
    }
    std::string again;
    try {
        again = Convert(Convert(text, false), true);
    } catch (const Exception&) {
        return 0;   // names that are no identifiers have no text form
    }
    if (again != text)
        std::abort();
    return 0;
}
