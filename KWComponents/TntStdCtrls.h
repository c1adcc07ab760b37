// TntStdCtrls: classes that add nothing to the standard controls, so that form resources
// naming them load. Each joins once its base class exists here.
#pragma once

#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"

namespace kwcomponents {

// Takes over every constructor of its base and adds no state, so it behaves as the library's edit;
// its Publish only supplies the factory.
class TTntEdit : public vlmac::TEdit {
    RTL_CLASS(TTntEdit, vlmac::TEdit)
public:
    using TEdit::TEdit;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The label alias derives from this class; it declares no Publish and is not among the registered
// classes, so it gets no factory of its own.
class TTntCustomLabel : public vlmac::TCustomLabel {
    RTL_CLASS(TTntCustomLabel, vlmac::TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// Two levels below the library's custom label; constructors pass through TTntCustomLabel
// unchanged.
class TTntLabel : public TTntCustomLabel {
    RTL_CLASS(TTntLabel, TTntCustomLabel)
public:
    using TTntCustomLabel::TTntCustomLabel;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTntButton : public vlmac::TButton {
    RTL_CLASS(TTntButton, vlmac::TButton)
public:
    using TButton::TButton;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTntCheckBox : public vlmac::TCheckBox {
    RTL_CLASS(TTntCheckBox, vlmac::TCheckBox)
public:
    using TCheckBox::TCheckBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTntRadioButton : public vlmac::TRadioButton {
    RTL_CLASS(TTntRadioButton, vlmac::TRadioButton)
public:
    using TRadioButton::TRadioButton;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The list-box base comes from VCLListBox.h, not from StdCtrls.h like the other bases, hence the
// second include.
class TTntListBox : public vlmac::TListBox {
    RTL_CLASS(TTntListBox, vlmac::TListBox)
public:
    using TListBox::TListBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTntMemo : public vlmac::TMemo {
    RTL_CLASS(TTntMemo, vlmac::TMemo)
public:
    using TMemo::TMemo;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTntComboBox : public vlmac::TComboBox {
    RTL_CLASS(TTntComboBox, vlmac::TComboBox)
public:
    using TComboBox::TComboBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTntGroupBox : public vlmac::TGroupBox {
    RTL_CLASS(TTntGroupBox, vlmac::TGroupBox)
public:
    using TGroupBox::TGroupBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Registers the alias classes for form resources; the unregistering undoes it.
void RegisterTntStdCtrls();
// Called by the unit list at start-up and at shut-down; both walk the same nine classes.
void UnregisterTntStdCtrls();

}
