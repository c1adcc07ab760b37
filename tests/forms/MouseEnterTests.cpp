// A control's OnMouseEnter and OnMouseLeave, driven by pointer motion through GTK.
#include "platform/native/Cursor.h"
#include "platform/native/Window.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/StdCtrls.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

struct TPointerLog : rtl::TObject {
    std::vector<std::string> Events;
    void Enter(rtl::TObject* Sender) { Events.push_back("enter " + name(Sender)); }
    void Leave(rtl::TObject* Sender) { Events.push_back("leave " + name(Sender)); }
    static std::string name(rtl::TObject* Sender)
    {
        auto* component = dynamic_cast<rtl::TComponent*>(Sender);
        return component ? rtl::ToUtf8(component->GetName()) : "?";
    }
};

class MouseEnterLeave : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        testsupport::PlatformTest::SetUp();
        // The real pointer waits above and left of the form, so that no motion of its own
        // comes between the injected ones (the fixture puts it back).
        const rtl::TPoint corner { 0, 0 };
        native::WarpPointer(corner);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return native::PointerPosition() == corner; }));
        FForm = Make<TForm>(nullptr, fmx::TCreateNew {});
        FForm->SetBounds(40, 40, 300, 200);
        FForm->Show();
        FPanel = add<TPanel>(u"Lieder", 10, 10, 100, 40);
        FButton = add<TButton>(u"Weiter", 120, 10, 80, 24);
        testsupport::RunLoopFor(50);
    }
    void TearDown() override
    {
        FForm.reset();
        testsupport::PlatformTest::TearDown();
    }
    template <class T>
    T* add(const char16_t* name, float x, float y, float w, float h)
    {
        T* control = rtl::New<T>(nullptr);
        control->SetName(name);
        control->SetParent(FForm.get());
        control->fmx::TControl::PlatformSetBounds(x, y, w, h);
        control->SetOnMouseEnter(rtl::TNotifyEvent(&FLog, &TPointerLog::Enter));
        control->SetOnMouseLeave(rtl::TNotifyEvent(&FLog, &TPointerLog::Leave));
        return control;
    }
    GtkWidget* area() const { return GTK_WIDGET(FForm->fmx::TForm::GetHandle()->Wnd().AreaWidget()); }
    GtkWidget* toplevel() const { return GTK_WIDGET(FForm->fmx::TForm::GetHandle()->Wnd().GtkHandle()); }
    void move(double x, double y) { testsupport::MoveGtkPointer(area(), x, y); }

    TOwned<TForm> FForm;
    TPanel* FPanel = nullptr;
    TButton* FButton = nullptr;
    TPointerLog FLog;
};

TEST_F(MouseEnterLeave, FireOncePerEnterAndLeaveWithTheControlAsSender)
{
    move(150, 150); // the form
    EXPECT_TRUE(FLog.Events.empty());
    move(30, 20); // onto the panel
    move(40, 25); // within it
    move(60, 30);
    move(150, 150); // off it, onto the form
    move(130, 20); // onto the button beside
    move(140, 22);
    move(30, 20); // straight back onto the panel
    move(150, 150);
    const std::vector<std::string> expected { "enter Lieder", "leave Lieder", "enter Weiter", "leave Weiter",
        "enter Lieder", "leave Lieder" };
    EXPECT_EQ(FLog.Events, expected);
}

// A control under the pointer that is taken off the form is left; put back and pointed
// at again, it is entered again. One freed under the pointer is told nothing.
TEST_F(MouseEnterLeave, AHoveredControlTakenOffTheFormIsLeftAndEnteredAgainWhenBack)
{
    move(150, 150);
    move(30, 20); // onto the panel
    FPanel->SetParent(nullptr);
    EXPECT_EQ(FLog.Events, (std::vector<std::string> { "enter Lieder", "leave Lieder" }));
    FPanel->SetParent(FForm.get());
    move(150, 150);
    move(30, 20);
    move(150, 150);
    move(130, 20); // onto the button, which is freed there
    rtl::Free(std::exchange(FButton, nullptr));
    move(140, 22);
    const std::vector<std::string> expected { "enter Lieder", "leave Lieder", "enter Lieder", "leave Lieder",
        "enter Weiter" };
    EXPECT_EQ(FLog.Events, expected);
}

TEST_F(MouseEnterLeave, SpaceOnAButtonAwayFromThePointerFiresNeither)
{
    // The pressed look of Space reaches the button as the mouse entering and leaving;
    // the pointer did not move.
    move(150, 150);
    FButton->SetFocus();
    ASSERT_EQ(FForm->GetFocused(), FButton);
    testsupport::PressGtkKey(toplevel(), GDK_KEY_space);
    EXPECT_TRUE(FLog.Events.empty());
    // Over the button, Space leaves it entered once, and leaving it fires once.
    move(130, 20);
    testsupport::PressGtkKey(toplevel(), GDK_KEY_space);
    move(150, 150);
    const std::vector<std::string> expected { "enter Weiter", "leave Weiter" };
    EXPECT_EQ(FLog.Events, expected);
}

}
