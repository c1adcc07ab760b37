/*
 * Registers nine alias control classes with the run-time class registry so that form resources
 * naming them can be loaded. Each class's Publish gives the builder a component factory for that
 * exact type, so the registry builds the alias and not its base; the label alias also publishes
 * the label list. Registering and unregistering walk the same array, so a class added to it joins
 * both.
 */
#include "KWComponents/TntStdCtrls.h"

#include "platform/rtl/ClassRegistry.h"

#include <array>

namespace kwcomponents {

namespace {

// Built afresh on each call from the static type records; the custom-label base is not in it, so
// only the nine concrete aliases are registered.
std::array<rtl::TClass, 9> aliasClasses()
{
    return { TTntEdit::StaticClassType(), TTntLabel::StaticClassType(), TTntButton::StaticClassType(),
        TTntCheckBox::StaticClassType(), TTntRadioButton::StaticClassType(), TTntListBox::StaticClassType(),
        TTntMemo::StaticClassType(), TTntComboBox::StaticClassType(), TTntGroupBox::StaticClassType() };
}

}

void TTntEdit::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntEdit>);
}

void TTntLabel::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntLabel>);
    // Its base is the custom label: the label's list is published here, as the label does.
    PublishLabelList(builder);
}

void TTntButton::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntButton>);
}

void TTntCheckBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntCheckBox>);
}

void TTntRadioButton::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntRadioButton>);
}

void TTntListBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntListBox>);
}

void TTntMemo::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntMemo>);
}

void TTntComboBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntComboBox>);
}

void TTntGroupBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTntGroupBox>);
}

void RegisterTntStdCtrls()
{
    for (rtl::TClass type : aliasClasses())
        rtl::RegisterClass(type);
}

void UnregisterTntStdCtrls()
{
    for (rtl::TClass type : aliasClasses())
        rtl::UnRegisterClass(type);
}

}
