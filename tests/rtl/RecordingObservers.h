// Observers for the data-binding tests: each writes what it is told into a log shared by
// the observers of one test ("link.Edit", "value.ValueUpdate", "pos.PosChanged", ...).
#pragma once

#include "platform/rtl/Observers.h"

#include <string>
#include <vector>

namespace testsupport {

using TObserverLog = std::vector<std::string>;

template <class I>
class TRecordingObserver : public I {
public:
    TRecordingObserver(TObserverLog& log, std::string prefix) : FLog(log), FPrefix(std::move(prefix)) { }
    void Removed() override { Note("Removed"); }
    bool GetActive() const override { return FActive; }
    void SetActive(bool Value) override
    {
        FActive = Value;
        if (FToggle)
            FToggle(*this, Value);
    }
    void SetOnObserverToggle(rtl::TObserverToggleEvent Event) override { FToggle = std::move(Event); }
    bool HasToggle() const { return bool(FToggle); }

protected:
    void Note(const char* what) { FLog.push_back(FPrefix + "." + what); }

private:
    TObserverLog& FLog;
    std::string FPrefix;
    bool FActive = false;
    rtl::TObserverToggleEvent FToggle;
};

// An edit link: agrees to Edit unless AllowEdit is false, then edits until Update or Reset.
class TTestEditLink : public TRecordingObserver<rtl::IEditLinkObserver> {
public:
    explicit TTestEditLink(TObserverLog& log) : TRecordingObserver(log, "link") { }
    bool AllowEdit = true;
    bool ReadOnly = false;
    bool Editing = false;
    // Characters IsValidChar refuses.
    std::u16string Invalid;

    bool Edit() override
    {
        Note("Edit");
        if (AllowEdit)
            Editing = true;
        return AllowEdit;
    }
    void Modified() override { Note("Modified"); }
    void Update() override
    {
        Note("Update");
        Editing = false;
    }
    void Reset() override
    {
        Note("Reset");
        Editing = false;
    }
    bool GetIsReadOnly() const override { return ReadOnly; }
    bool GetIsEditing() const override { return Editing; }
    bool IsValidChar(char16_t Key) const override { return Invalid.find(Key) == std::u16string::npos; }
};

class TTestValueObserver : public TRecordingObserver<rtl::IControlValueObserver> {
public:
    explicit TTestValueObserver(TObserverLog& log) : TRecordingObserver(log, "value") { }
    void ValueModified() override { Note("ValueModified"); }
    void ValueUpdate() override { Note("ValueUpdate"); }
};

class TTestPositionLink : public TRecordingObserver<rtl::IPositionLinkObserver> {
public:
    explicit TTestPositionLink(TObserverLog& log) : TRecordingObserver(log, "pos") { }
    void PosChanged() override { Note("PosChanged"); }
};

}
