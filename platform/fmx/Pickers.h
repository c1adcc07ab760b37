// The picker service: list pickers that show a list of texts in the platform's own way
// and report the chosen index. Controls that can show their list themselves choose with
// TDropDownKind.
#pragma once

#include "platform/fmx/PlatformServices.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

namespace fmx {

class TControl;

enum class TDropDownKind : uint8_t { Custom, Native };

using TValueChangedEvent = rtl::TEvent<void(rtl::TObject* sender, int valueIndex)>;

class IFMXPickerService;

// A list picker: the texts, the current index, the control it belongs to, and the events
// of its showing. Show and Hide do nothing here; a platform's picker class does the
// showing.
class TCustomListPicker : public rtl::TObject {
    RTL_CLASS(TCustomListPicker)
public:
    explicit TCustomListPicker(IFMXPickerService* service) : FService(service) { }
    ~TCustomListPicker() override = default;

    rtl::TStringList& Values() { return FValues; }
    void SetValues(const rtl::TStringList& values);
    int GetItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int value) { FItemIndex = value; }
    rtl::TObject* GetParent() const { return FParent; }
    void SetParent(rtl::TObject* parent) { FParent = parent; }
    // How many rows the picker shows at most.
    int GetCountVisibleItems() const { return FCountVisibleItems; }
    void SetCountVisibleItems(int value) { FCountVisibleItems = value; }

    virtual void Show() { }
    virtual void Hide() { }
    virtual bool IsShown() const { return false; }

    const rtl::TNotifyEvent& GetOnShow() const { return FOnShow; }
    void SetOnShow(const rtl::TNotifyEvent& e) { FOnShow = e; }
    const rtl::TNotifyEvent& GetOnHide() const { return FOnHide; }
    void SetOnHide(const rtl::TNotifyEvent& e) { FOnHide = e; }
    const TValueChangedEvent& GetOnValueChanged() const { return FOnValueChanged; }
    void SetOnValueChanged(const TValueChangedEvent& e) { FOnValueChanged = e; }

    IFMXPickerService* Service() const { return FService; }

private:
    IFMXPickerService* FService;
    rtl::TStringList FValues;
    int FItemIndex = -1;
    rtl::TObject* FParent = nullptr;
    int FCountVisibleItems = 8;
    rtl::TNotifyEvent FOnShow;
    rtl::TNotifyEvent FOnHide;
    TValueChangedEvent FOnValueChanged;
};

inline constexpr const char16_t* kPickerServiceName = u"IFMXPickerService";

// Makes list pickers; registered by the platform.
class IFMXPickerService : public IPlatformService {
public:
    // A new picker that the caller frees.
    virtual TCustomListPicker* CreateListPicker() = 0;
};

// The picker service the platform registers, or nullptr when it is not registered.
IFMXPickerService* PickerService();

}
