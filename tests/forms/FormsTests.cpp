// The VCL-style form: form resources, the form's settings on its window, showing
// modally, the key chain, the wheel, tab order, file drops, the application and screen
// helpers, application events and the units' start-up.
#include "platform/fmx/Application.h"
#include "platform/native/Cursor.h"
#include "platform/native/Menu.h"
#include "platform/native/Window.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/ActiveX.h"
#include "vlmac/ActnList.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Menus.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Messages.h"
#include "vlmac/WinInternal.Windows.h"
#include "vlmac/WinInternal.ActiveX.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <utility>

// Tests the library's forms running on the GTK platform: forms built from resources and from
// scratch, border, position and size settings reaching the native window, modal runs, the key
// chain, menus, the wheel, tab order, application events, the screen helpers, unit start-up order
// and drag and drop. A global environment registers the test resource and starts the units once,
// before any test runs. The Forms fixture builds shown forms, adds panels to them and feeds key
// and mouse events through native::DispatchInput, the same entry point GTK input uses. The drag
// tests arm a TInputFeeder before calling BeginDrag or BeginDragDrop. Those calls run their own
// loop until the session ends, and the feeder's timer fires one input step per turn of that loop.
extern "C" void lyrimax_forms_test_resources_register_resource(void);

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// ---- Test classes ----------------------------------------------------------------------

class TFormsTestPanel : public TWinControl {
    RTL_CLASS(TFormsTestPanel, TWinControl)
public:
    // Sets a tab stop at construction, so every panel in these tests can take the focus unless a
    // test turns the stop off; the tab-order, dialog-key and key-chain tests rely on that.
    explicit TFormsTestPanel(rtl::TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

protected:
    // Gives the class builder a factory for this type, so a reader can construct it by class name
    // once the class is registered, as the environment's SetUp does.
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TFormsTestPanel>); }
};

// The form whose resource the first test reads: the published fields receive the components of the
// same names, and the published methods let the resource bind its event names to these handlers.
class TLibraryTestForm : public TForm {
    RTL_CLASS(TLibraryTestForm, TForm)
public:
    using TForm::TForm;
    TFormsTestPanel* Panel1 = nullptr;
    TFormsTestPanel* Inner = nullptr;
    TApplicationEvents* ApplicationEvents1 = nullptr;
    // Counts OnCreate calls; a resource-built form must end with exactly 1, and one made with
    // TCreateNew with 0.
    int Created = 0;
    int Idles = 0;
    std::vector<WORD> KeysSeen;
    void FormCreate(rtl::TObject*) { ++Created; }
    void FormKeyDown(rtl::TObject*, WORD& Key, TShiftState) { KeysSeen.push_back(Key); }
    void AppIdle(rtl::TObject*, bool&) { ++Idles; }

protected:
    // The resource finds fields and handlers by these exact names. Renaming one here and not in
    // the resource leaves the binding the first test checks unmade.
    static void Publish(rtl::TClassBuilder& builder)
    {
        builder.Field(u"Panel1", &TLibraryTestForm::Panel1);
        builder.Field(u"Inner", &TLibraryTestForm::Inner);
        builder.Field(u"ApplicationEvents1", &TLibraryTestForm::ApplicationEvents1);
        builder.Method(u"FormCreate", &TLibraryTestForm::FormCreate);
        builder.Method(u"FormKeyDown", &TLibraryTestForm::FormKeyDown);
        builder.Method(u"AppIdle", &TLibraryTestForm::AppIdle);
    }
};

// Counts OnClick calls. It is bound as a TNotifyEvent by object pointer, so it must outlive the
// control that holds the event.
struct TClickCounter : rtl::TObject {
    int Count = 0;
    void Click(rtl::TObject*) { ++Count; }
};

// Declares an empty TForm subclass that keeps the base constructors. The forms below differ only
// in class name, and the name alone decides which resource a plain construction looks for;
// TNoResourceForm has none and raises.
#define FORMS_TEST_FORM(Name)                                                        \
    class Name : public TForm {                                                      \
        RTL_CLASS(Name, TForm)                                                       \
    public:                                                                          \
        using TForm::TForm;                                                          \
    };
FORMS_TEST_FORM(TPlainTestForm)
FORMS_TEST_FORM(TBadClassForm)
FORMS_TEST_FORM(TBadPropertyForm)
FORMS_TEST_FORM(TBadValueForm)
FORMS_TEST_FORM(TNoResourceForm)

class FormsUnits : public ::testing::Environment {
public:
    // Runs once, before the first test. The resource and the panel class are registered here so
    // every resource class below can be read.
    void SetUp() override
    {
        lyrimax_forms_test_resources_register_resource();
        InitializeUnits();
        // The reader looks classes up in this registry, so the panel class must be registered
        // before any resource that names it is read.
        rtl::RegisterClass(TFormsTestPanel::StaticClassType());
        // The posted-message queue and its application events, as a program's first post
        // makes them, live from the start: the multicaster and the application's hooks
        // it sets are then there before every test, which restores them as it found them.
        PostedMessageQueue();
    }
    // Finalizes the units once, after the last test of the program.
    void TearDown() override { FinalizeUnits(); }
};
// Added at namespace scope, so the environment is in place before RUN_ALL_TESTS starts; gtest
// takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const units = ::testing::AddGlobalTestEnvironment(new FormsUnits);

// Helpers are static and build their events with the fixture's Key and Mouse makers against the
// given form's native window.
class Forms : public testsupport::PlatformTest {
protected:
    // A key event through the native entry point.
    static void KeyDown(fmx::TCommonCustomForm& form, uint32_t keyValue, rtl::String text, uint32_t modifiers = 0)
    {
        // DispatchInput runs the event the same way a GTK key press does. It returns whether
        // something used the key, which one table below checks directly.
        native::DispatchInput(Key(form, native::TInputKind::KeyDown, keyValue, std::move(text), modifiers));
    }
    static void KeyUp(fmx::TCommonCustomForm& form, uint32_t keyValue, rtl::String text, uint32_t modifiers = 0)
    {
        native::DispatchInput(Key(form, native::TInputKind::KeyUp, keyValue, std::move(text), modifiers));
    }
    // Steps are native scroll steps, and a negative stepsY is the upward direction. The wheel test
    // shows this: three events of -1/3 fire one OnMouseWheelUp.
    static void Wheel(fmx::TCommonCustomForm& form, double x, double y, double stepsY, double stepsX = 0)
    {
        native::TInputEvent e = Mouse(form, native::TInputKind::MouseWheel, x, y);
        e.WheelY = stepsY;
        e.WheelX = stepsX;
        native::DispatchInput(e);
    }
    // A library form made without resource, at the bounds, shown.
    static TOwned<TForm> ShowNewForm(int width = 300, int height = 200)
    {
        // TCreateNew makes the form without reading any resource, so it starts with no components
        // and the tests add controls by hand.
        auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
        form->SetBounds(40, 40, width, height);
        // Shown, so the form has a visible native window for the key, mouse and menu tests to use.
        form->Show();
        return form;
    }
    template <class T = TFormsTestPanel>
    static T* AddPanel(fmx::TFmxObject& parent, float x, float y, float w = 60, float h = 20)
    {
        // Made with no owner; the control lives under the parent it is given.
        T* control = rtl::New<T>(nullptr);
        control->SetParent(&parent);
        // Called by its qualified name to reach the platform layer's setter with float bounds in
        // the parent's coordinates.
        control->fmx::TControl::PlatformSetBounds(x, y, w, h);
        return control;
    }
};

// ---- Form resources --------------------------------------------------------------------

TEST_F(Forms, AFormLoadsItsResourceIntoTheExpectedTree)
{
    // Constructing a resource class reads its resource, so the name, caption, client size and the
    // whole component tree below come from it.
    auto form = Make<TLibraryTestForm>(nullptr);
    EXPECT_EQ(form->GetName(), u"LibraryTestForm");
    EXPECT_EQ(form->GetCaption(), u"Bibliothek \u2013 Testformular");
    EXPECT_EQ(form->GetClientWidth(), 320);
    EXPECT_EQ(form->GetClientHeight(), 240);
    ASSERT_NE(form->Panel1, nullptr);
    ASSERT_NE(form->Inner, nullptr);
    ASSERT_NE(form->ApplicationEvents1, nullptr);
    // Owner and parent differ: the form owns every component of the resource, while Inner's parent
    // is Panel1, inside which the resource nests it.
    EXPECT_EQ(form->Panel1->Owner(), form.get());
    EXPECT_EQ(form->Inner->Owner(), form.get());
    EXPECT_EQ(form->Panel1->GetParent(), form.get());
    EXPECT_EQ(form->Inner->GetParent(), form->Panel1);
    EXPECT_EQ(form->ApplicationEvents1->Owner(), form.get());
    EXPECT_EQ(form->Panel1->GetAlign(), fmx::TAlignLayout::Top);
    EXPECT_EQ(form->Created, 1) << "OnCreate bound by name";
    EXPECT_TRUE(form->ApplicationEvents1->GetOnIdle());
    // A dialog border is the platform's single one without minimize and maximize.
    EXPECT_EQ(form->fmx::TForm::GetBorderStyle(), fmx::TFmxFormBorderStyle::Single);
    EXPECT_FALSE(form->GetBorderIcons() & (fmx::biMinimize | fmx::biMaximize));
    // The platform border only says Single. The library still reads back bsDialog because the
    // minimize and maximize icons are off.
    EXPECT_EQ(form->GetBorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_TRUE(form->GetParentFont()) << "IgnoreFontProperty True";
    // Text height and KeyPreview are set by the resource; PPI 96 is the form's reading after
    // loading.
    EXPECT_EQ(form->GetTextHeight(), 13);
    EXPECT_TRUE(form->GetKeyPreview());
    EXPECT_EQ(form->GetPosition(), TPosition::poScreenCenter);
    EXPECT_EQ(form->GetColor(), TColor(15790320));
    EXPECT_EQ(form->GetFont()->GetName(), u"Liberation Sans");
    EXPECT_EQ(form->GetCurrentPPI(), 96);

    // A second resource class: its caption comes from its own resource, and its border reads back
    // as sizeable.
    auto plain = Make<TPlainTestForm>(nullptr);
    EXPECT_EQ(plain->GetBorderStyle(), TFormBorderStyle::bsSizeable);
    EXPECT_EQ(plain->GetCaption(), u"Plain");
}

TEST_F(Forms, AClassWithoutResourceRaisesAndCreateNewReadsNothing)
{
    // A resource class whose resource is missing throws from its constructor. Make then never
    // returns, so FAIL runs only if nothing threw.
    try {
        Make<TNoResourceForm>(nullptr);
        FAIL() << "no EResNotFound";
    } catch (const rtl::EResNotFound& e) {
        EXPECT_EQ(e.Message(), u"Resource TNoResourceForm not found");
    }
    // The same resource class made with TCreateNew reads nothing: Panel1 stays null, FormCreate
    // never runs and the form owns no component.
    auto form = Make<TLibraryTestForm>(nullptr, fmx::TCreateNew {});
    EXPECT_EQ(form->Panel1, nullptr);
    EXPECT_EQ(form->Created, 0);
    EXPECT_EQ(form->ComponentCount(), 0);
    // The library's own form class reads nothing either.
    auto bare = Make<TForm>(nullptr);
    EXPECT_EQ(bare->ComponentCount(), 0);
}

TEST_F(Forms, BadResourcesRaiseTheReadersErrorAndLeaveNothingBehind)
{
    // Part is a piece of text that the reader's error message must contain, such as the failing
    // component and property in "Panel1.Colour".
    struct TCase {
        const char* Name;
        std::function<void()> Create;
        const char16_t* Part;
    };
    const TCase cases[] = {
        { "unknown class", [] { Make<TBadClassForm>(nullptr); }, u"TNoSuchControl" },
        { "unknown property", [] { Make<TBadPropertyForm>(nullptr); },
            u"Error reading Panel1.Colour: Property Colour does not exist" },
        { "wrong value type", [] { Make<TBadValueForm>(nullptr); }, u"KeyPreview" },
    };
    // Taken once before the loop; each failed construction must leave the screen's form count at
    // this value, so no half-read form stays listed.
    const int formsBefore = fmx::Screen().FormCount();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Create();
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            // A substring match, so the test does not depend on the full wording; on failure the
            // message is printed as UTF-8.
            EXPECT_NE(e.Message().find(c.Part), rtl::String::npos) << rtl::ToUtf8(e.Message());
        }
        EXPECT_EQ(fmx::Screen().FormCount(), formsBefore) << "the half-made form is freed";
    }
    // The application goes on: a good form still loads.
    auto form = Make<TPlainTestForm>(nullptr);
    EXPECT_EQ(form->GetCaption(), u"Plain");
}

TEST_F(Forms, AnExceptionFromOnCreateIsHandledAndTheFormStays)
{
    struct THandler {
        void Raise(rtl::TObject*) { throw rtl::Exception(u"create failed"); }
    } handler;
    auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
    // The platform's AfterConstruction catches it: run the step as construction would.
    form->SetOnCreate(rtl::TNotifyEvent(&handler, &THandler::Raise));
    TForm* made = nullptr;
    // Sets OnCreate inside InitializeNewForm, which runs during construction, so the raising
    // handler fires while rtl::New is still building the form.
    struct TRaising : public TForm {
        RTL_CLASS(TRaising, TForm)
    public:
        explicit TRaising(rtl::TComponent* owner) : TForm(owner, fmx::TCreateNew {}) { }
        // The base step runs first; the handler is set afterwards so nothing in the base step
        // replaces it.
        void InitializeNewForm() override
        {
            TForm::InitializeNewForm();
            SetOnCreate(rtl::TNotifyEvent(this, &TRaising::raise));
        }
        void raise(rtl::TObject*) { throw rtl::Exception(u"create failed"); }
    };
    // New must return a live form even though OnCreate threw: the exception is handled during
    // construction rather than leaving New.
    EXPECT_NO_THROW(made = rtl::New<TRaising>(nullptr));
    ASSERT_NE(made, nullptr);
    // The handled exception's message shows exactly once, and its text is the one thrown.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], u"create failed");
    // The form has no owner, so the test frees it itself.
    rtl::Free(made);
}

TEST_F(Forms, WritingAFormWritesItsResolutionAndTextHeightOnly)
{
    auto form = Make<TPlainTestForm>(nullptr);
    rtl::TMemoryStream stream;
    {
        // The writer lives in its own block, so it is destroyed before the stream's bytes are
        // read.
        rtl::TWriter writer(stream);
        writer.WriteRootComponent(form.get());
    }
    const std::string bytes = stream.Bytes();
    // Finds a property name as the stream stores it: a length byte, then the characters.
    // "PixelsPerInch" is byte 13 followed by its 13 letters, 14 bytes in all, and the lambda
    // returns the key's position or npos.
    const auto has = [&](const std::string& name) {
        const std::string key = std::string(1, char(name.size())) + name;
        return bytes.find(key);
    };
    const size_t ppi = has("PixelsPerInch");
    ASSERT_NE(ppi, std::string::npos);
    // vaInt8 96 after the name.
    EXPECT_EQ(uint8_t(bytes[ppi + 14]), 2);
    EXPECT_EQ(uint8_t(bytes[ppi + 15]), 96);
    EXPECT_NE(has("TextHeight"), std::string::npos);
    // Properties that must not be streamed: neither IsControl nor DesignSize may appear anywhere
    // in the written bytes.
    EXPECT_EQ(has("IsControl"), std::string::npos);
    EXPECT_EQ(has("DesignSize"), std::string::npos);
}

// ---- Form settings ---------------------------------------------------------------------

TEST_F(Forms, BorderStylesMapOntoThePlatformsBordersIconsAndTransparency)
{
    using fmx::TFmxFormBorderStyle;
    // Platform is the expected platform border and Transparency the expected transparency;
    // Decorated and Resizable are what both the native frame record and GTK itself must report.
    struct TCase {
        TFormBorderStyle Value;
        TFmxFormBorderStyle Platform;
        bool Icons;
        bool Transparency;
        bool Decorated;
        bool Resizable;
    };
    // bsDialog and bsSingle share the platform's Single border, and only the icons tell them
    // apart. Of the six styles, only the two sizeable ones let the user resize.
    const TCase cases[] = {
        { TFormBorderStyle::bsNone, TFmxFormBorderStyle::None, true, true, false, false },
        { TFormBorderStyle::bsSingle, TFmxFormBorderStyle::Single, true, false, true, false },
        { TFormBorderStyle::bsDialog, TFmxFormBorderStyle::Single, false, false, true, false },
        { TFormBorderStyle::bsToolWindow, TFmxFormBorderStyle::ToolWindow, false, false, true, false },
        { TFormBorderStyle::bsSizeToolWin, TFmxFormBorderStyle::SizeToolWin, false, false, true, true },
        { TFormBorderStyle::bsSizeable, TFmxFormBorderStyle::Sizeable, false, false, true, true },
    };
    // One shown form goes through every style in turn, so each row also checks the change from the
    // previous row's style.
    auto form = ShowNewForm();
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Value));
        form->SetBorderStyle(c.Value);
        EXPECT_EQ(form->fmx::TForm::GetBorderStyle(), c.Platform);
        // The two tool-window styles are left out of the transparency check.
        if (c.Value != TFormBorderStyle::bsToolWindow && c.Value != TFormBorderStyle::bsSizeToolWin) {
            EXPECT_EQ(form->GetTransparency(), c.Transparency);
        }
        // Choosing bsDialog leaves only the system-menu icon.
        if (c.Value == TFormBorderStyle::bsDialog) {
            EXPECT_EQ(form->GetBorderIcons(), fmx::biSystemMenu);
        }
        EXPECT_EQ(form->GetBorderStyle(), c.Value);
        // Every style change must reach both the native frame record and the GTK window.
        const native::TWindowFrame& frame = form->fmx::TForm::GetHandle()->Wnd().GetFrame();
        EXPECT_EQ(frame.Decorated, c.Decorated);
        EXPECT_EQ(frame.Resizable, c.Resizable);
        auto* window = GTK_WINDOW(form->fmx::TForm::GetHandle()->Wnd().GtkHandle());
        EXPECT_EQ(bool(gtk_window_get_resizable(window)), c.Resizable);
        EXPECT_EQ(bool(gtk_window_get_decorated(window)), c.Decorated);
    }
    // The dialog's icons stay off after the sizeable border came back; only a single
    // border with an icon reads back as single.
    EXPECT_EQ(form->GetBorderIcons(), fmx::biSystemMenu);
    // Whatever border the form had last, GTK still treats it as an ordinary window.
    EXPECT_EQ(gtk_window_get_type_hint(GTK_WINDOW(form->fmx::TForm::GetHandle()->Wnd().GtkHandle())),
              GDK_WINDOW_TYPE_HINT_NORMAL);
}

TEST_F(Forms, PositionResolutionAndScaled)
{
    auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
    EXPECT_EQ(form->GetPosition(), TPosition::poDefaultPosOnly);
    // Each of the eight values 0 to 7 passes unchanged to the platform form's position and reads
    // back the same through the library.
    for (int p = 0; p <= 7; ++p) {
        form->SetPosition(TPosition(p));
        EXPECT_EQ(int(form->fmx::TForm::GetPosition()), p);
        EXPECT_EQ(int(form->GetPosition()), p);
    }
    // 8 is outside the range and fails an assertion instead of being stored.
    EXPECT_THROW(form->SetPosition(TPosition(8)), rtl::EAssertionFailed);

    // Starts at 96. 120 is taken and turns Scaled on, which the next check shows.
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
    form->SetPixelsPerInch(120);
    EXPECT_EQ(form->GetPixelsPerInch(), 120);
    EXPECT_TRUE(form->GetScaled());
    // 35 is below the floor of 36, so the value 120 stays.
    form->SetPixelsPerInch(35);
    EXPECT_EQ(form->GetPixelsPerInch(), 120) << "below 36 is ignored";
    // 0 turns Scaled off and the reading falls back to 96; turning Scaled on again leaves it at
    // 96.
    form->SetPixelsPerInch(0);
    EXPECT_FALSE(form->GetScaled());
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
    form->SetScaled(true);
    EXPECT_TRUE(form->GetScaled());
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
}

TEST_F(Forms, ConstraintsBecomeSizeHintsAndAlphaTheOpacity)
{
    auto form = ShowNewForm();
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    // A MaxW or MaxH of 0 means unlimited. HintMaxW and HintMaxH are what the native size hints
    // must carry; G_MAXINT stands for an unlimited side while the other side has a limit.
    struct TCase {
        int MinW, MinH, MaxW, MaxH;
        bool HasMax;
        int HintMaxW, HintMaxH;
    };
    // Row 2 limits only the height, so the width hint becomes G_MAXINT and HasMax is set; row 1
    // limits neither, so HasMax stays off.
    const TCase cases[] = {
        { 100, 80, 0, 0, false, G_MAXINT, G_MAXINT },     // both unlimited: no maximum hint
        { 100, 80, 0, 400, true, G_MAXINT, 400 },         // an unlimited width stays the largest int
        { 0, 0, 500, 400, true, 500, 400 },
    };
    for (const TCase& c : cases) {
        // Both maxima go back to unlimited first, so each row starts with no maximum, whatever the
        // previous row left.
        form->GetConstraints()->SetMaxWidth(0);
        form->GetConstraints()->SetMaxHeight(0);
        form->GetConstraints()->SetMinWidth(c.MinW);
        form->GetConstraints()->SetMinHeight(c.MinH);
        form->GetConstraints()->SetMaxWidth(c.MaxW);
        form->GetConstraints()->SetMaxHeight(c.MaxH);
        // Read after the last setter of the row; the hint structure belongs to the native window.
        const native::TSizeHints& hints = wnd.GetSizeHints();
        EXPECT_EQ(hints.HasMin, c.MinW > 0 || c.MinH > 0);
        EXPECT_EQ(hints.MinWidth, c.MinW);
        EXPECT_EQ(hints.HasMax, c.HasMax);
        EXPECT_EQ(hints.MaxWidth, c.HintMaxW);
        EXPECT_EQ(hints.MaxHeight, c.HintMaxH);
    }
    // A value of 51 gives an opacity of 51/255 = 0.2, but only while AlphaBlend is on; until then,
    // and after it is turned off, the window stays at 1.0.
    form->SetAlphaBlendValue(51);
    EXPECT_DOUBLE_EQ(wnd.GetOpacity(), 1.0) << "without AlphaBlend the window stays opaque";
    form->SetAlphaBlend(true);
    EXPECT_NEAR(wnd.GetOpacity(), 0.2, 0.01);
    form->SetAlphaBlend(false);
    EXPECT_DOUBLE_EQ(wnd.GetOpacity(), 1.0);
}

TEST_F(Forms, CloseQueryIsAskedOnceUntilTheFormIsShownAgain)
{
    // Counts OnCloseQuery calls and always lets the form close.
    struct TQuery {
        int Asked = 0;
        void Ask(rtl::TObject*, bool& canClose)
        {
            ++Asked;
            canClose = true;
        }
    } query;
    auto form = ShowNewForm();
    form->SetOnCloseQuery(fmx::TCloseQueryEvent(&query, &TQuery::Ask));
    // The second call on the same showing answers true without asking the handler again, so Asked
    // stays 1.
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(query.Asked, 1);
    // Hiding and showing the form again resets that, so the next CloseQuery asks once more and
    // Asked reaches 2.
    form->Hide();
    form->Show();
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(query.Asked, 2);
}

TEST_F(Forms, ShowModalReturnsThePostedResultAndAMaximizedFormGetsItsWorkArea)
{
    auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
    form->SetBounds(30, 30, 200, 100);
    // Maximized before the modal run. Afterwards the form reads wsNormal, its bounds equal its
    // monitor's work area and its position is poDesigned.
    form->SetWindowState(fmx::TWindowState::wsMaximized);
    // Runs from the application's idle events inside ShowModal's loop. Once the form is visible it
    // records whether the form state holds fsModal, then sets mrOk, which ends the loop.
    struct TPoster {
        TForm* Form;
        bool WasModal = false;
        void Idle(rtl::TObject*, bool&)
        {
            if (Form->GetVisible()) {
                WasModal = (Form->GetFormState() & fmx::fsModal) != 0;
                Form->SetModalResult(fmx::mrOk);
            }
        }
    } poster { form.get() };
    // Created without owner and freed right after ShowModal returns, so its idle handler runs only
    // during this modal loop.
    auto* events = rtl::New<TApplicationEvents>(nullptr);
    events->SetOnIdle(TIdleEvent(&poster, &TPoster::Idle));
    EXPECT_EQ(form->ShowModal(), fmx::mrOk);
    rtl::Free(events);
    EXPECT_TRUE(poster.WasModal);
    EXPECT_FALSE(form->GetVisible());
    EXPECT_EQ(form->GetWindowState(), fmx::TWindowState::wsNormal);
    const IMonitorPtr monitor = TFormHelper::Monitor(*form);
    ASSERT_TRUE(monitor);
    EXPECT_EQ(form->GetBoundsRect(), monitor->WorkareaRect());
    EXPECT_EQ(form->GetPosition(), TPosition::poDesigned);
}

// The usual dialog: OnClose frees the form (caFree) and the user closes it with the title
// bar's close button or a button whose OnClick calls Close, or the OnClick calls Release.
// ShowModal returns, the form goes in the idle pass after it, and the window that was
// active before goes on taking clicks.
TEST_F(Forms, AModalFormThatFreesItselfEndsItsRunAndGoesAfterShowModal)
{
    enum class TWay { CloseButton, CloseInOnClick, ReleaseInOnClick };
    struct TCase {
        const char* Name;
        TWay Way;
        int ButtonResult;
        int Expected;
    };
    // Without a button modal result, every way of closing gives mrCancel. A button with mrYes
    // still returns mrYes even though its OnClick calls Release.
    const TCase cases[] = {
        { "the title bar's close button", TWay::CloseButton, fmx::mrNone, fmx::mrCancel },
        { "Close in a button's OnClick", TWay::CloseInOnClick, fmx::mrNone, fmx::mrCancel },
        { "Release in a button's OnClick", TWay::ReleaseInOnClick, fmx::mrNone, fmx::mrCancel },
        { "Release in the OnClick of a button with a modal result", TWay::ReleaseInOnClick, fmx::mrYes, fmx::mrYes },
    };
    // The owner window and its button stay for all rows; after each dialog a click on the button
    // must still arrive.
    auto owner = ShowNewForm(300, 200);
    auto* ownerButton = AddPanel<TButton>(*owner, 20, 20, 90, 25);
    TClickCounter ownerClicks;
    ownerButton->SetOnClick(rtl::TNotifyEvent(&ownerClicks, &TClickCounter::Click));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        struct TDialog {
            TForm* Form;
            TButton* Button;
            TWay Way;
            bool Destroyed = false;
            bool Sent = false;
            // caFree asks the form to be freed when it closes, which the rows check happens only
            // after ShowModal returns.
            void FormClose(rtl::TObject*, fmx::TCloseAction& Action) { Action = fmx::TCloseAction::caFree; }
            void FormDestroy(rtl::TObject*) { Destroyed = true; }
            // Reached only by the two OnClick ways: for CloseButton the idle handler closes the
            // window and never clicks. So here Release covers every way other than CloseInOnClick.
            void ButtonClick(rtl::TObject*)
            {
                if (Way == TWay::CloseInOnClick)
                    Form->Close();
                else
                    Form->Release();
            }
            // Once the dialog shows, the user closes it.
            void Idle(rtl::TObject*, bool&)
            {
                // Idle fires many times during the modal loop. This acts once, only after the form
                // is visible, modal and still alive.
                if (Sent || Destroyed || !Form->GetVisible() || !(Form->GetFormState() & fmx::fsModal))
                    return;
                Sent = true;
                native::TNativeWindow& wnd = Form->fmx::TForm::GetHandle()->Wnd();
                // For the close-button way the GTK top-level itself is asked to close; the other
                // ways click the button in the drawing area.
                if (Way == TWay::CloseButton) {
                    testsupport::CloseGtkWindow(static_cast<GtkWidget*>(wnd.GtkHandle()));
                    return;
                }
                // LocalToAbsolute turns a point inside the button into form coordinates, which
                // ClickGtk uses against the form's drawing-area widget.
                const fmx::TPointF p = Button->LocalToAbsolute({ 30.0f, 12.0f });
                testsupport::ClickGtk(static_cast<GtkWidget*>(wnd.AreaWidget()), p.X, p.Y);
            }
        };
        // Made with no owner. The caFree path must free it; the test frees it by hand only if that
        // did not happen within the run loop.
        auto* form = rtl::New<TForm>(nullptr, fmx::TCreateNew {});
        form->SetBounds(60, 60, 240, 140);
        auto* button = AddPanel<TButton>(*form, 20, 20, 90, 25);
        button->SetModalResult(c.ButtonResult);
        TDialog dialog { form, button, c.Way };
        form->SetOnClose(fmx::TCloseEvent(&dialog, &TDialog::FormClose));
        form->SetOnDestroy(rtl::TNotifyEvent(&dialog, &TDialog::FormDestroy));
        button->SetOnClick(rtl::TNotifyEvent(&dialog, &TDialog::ButtonClick));
        auto* events = rtl::New<TApplicationEvents>(nullptr);
        events->SetOnIdle(TIdleEvent(&dialog, &TDialog::Idle));
        // Returns once the close ends the modal run; the row's Expected result tells the ways
        // apart.
        const int result = form->ShowModal();
        rtl::Free(events);
        EXPECT_TRUE(dialog.Sent);
        EXPECT_EQ(result, c.Expected);
        // The form must still be alive when ShowModal returns. It goes in the idle pass after,
        // which RunLoopUntil then drives.
        ASSERT_FALSE(dialog.Destroyed) << "freed only after ShowModal returned";
        EXPECT_FALSE(form->GetVisible());
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return dialog.Destroyed; }));
        if (!dialog.Destroyed)
            rtl::Free(form);
        // The window below takes input again.
        const int clicks = ownerClicks.Count;
        native::TNativeWindow& ownerWnd = owner->fmx::TForm::GetHandle()->Wnd();
        const fmx::TPointF p = ownerButton->LocalToAbsolute({ 30.0f, 12.0f });
        testsupport::ClickGtk(static_cast<GtkWidget*>(ownerWnd.AreaWidget()), p.X, p.Y);
        EXPECT_EQ(ownerClicks.Count, clicks + 1);
    }
}

TEST_F(Forms, EveryWayOfSettingTheBoundsKeepsTheFormsRules)
{
    // Before the first show, bounds given through OSXBounds come back after every change,
    // whichever setter makes it; once shown, the change holds.
    struct TCase {
        const char* Way;
        std::function<void(fmx::TCommonCustomForm&)> Set;
    };
    // Each setter changes a different part of the bounds; every one must be overridden before
    // showing and must take effect after.
    const TCase cases[] = {
        { "SetBounds", [](fmx::TCommonCustomForm& f) { f.SetBounds(5, 6, 70, 80); } },
        { "Left", [](fmx::TCommonCustomForm& f) { f.SetLeft(5); } },
        { "Top", [](fmx::TCommonCustomForm& f) { f.SetTop(6); } },
        { "Width", [](fmx::TCommonCustomForm& f) { f.SetWidth(70); } },
        { "Height", [](fmx::TCommonCustomForm& f) { f.SetHeight(80); } },
        { "ClientWidth", [](fmx::TCommonCustomForm& f) { f.SetClientWidth(70); } },
        { "ClientHeight", [](fmx::TCommonCustomForm& f) { f.SetClientHeight(80); } },
    };
    const rtl::TRect kept { 100, 110, 400, 330 };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Way);
        auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
        // Bounds given through SetOSXBounds before the first show win over every setter.
        form->SetOSXBounds(kept);
        c.Set(*form);
        EXPECT_EQ(form->GetBoundsRect(), kept) << "not shown yet";
        form->Show();
        // Waits until the form is really showing; only from then on do setters change the bounds.
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return form->GetShowing(); }));
        c.Set(*form);
        // The same setter run again now moves the form away from the kept bounds.
        EXPECT_NE(form->GetBoundsRect(), kept) << "shown";
    }
}

// ---- Keys ------------------------------------------------------------------------------

namespace {

// A panel that counts the dialog keys it is handed.
class TDialogKeyCounter : public TFormsTestPanel {
    RTL_CLASS(TDialogKeyCounter, TFormsTestPanel)
public:
    using TFormsTestPanel::TFormsTestPanel;
    int DialogKeys = 0;
    std::vector<LPARAM> CancelModes;   // the senders
    // Counts before passing the message on to the base class, so a message the base class would
    // swallow is still counted.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_DIALOGKEY)
            ++DialogKeys;
        if (Message.Msg == CM_CANCELMODE)
            CancelModes.push_back(Message.LParam);
        TFormsTestPanel::Dispatch(Message);
    }
};

}

TEST_F(Forms, EnterOnAPageClicksItsDefaultButtonOnce)
{
    auto form = ShowNewForm(300, 200);
    // The default button sits on a tab sheet inside a page control, not on the form itself. Return
    // with the focus on a sibling field must still click it, exactly once.
    auto* pages = AddPanel<TPageControl>(*form, 10, 10, 280, 180);
    auto* page = rtl::New<TTabSheet>(nullptr);
    page->SetParent(pages);
    page->SetCaption(u"Lieder");
    pages->SetActivePage(page);
    auto* field = AddPanel(*page, 10, 10);
    auto* ok = AddPanel<TButton>(*page, 10, 60, 80, 24);
    // Default makes the button the one Return clicks when the focused control does not use the key
    // itself.
    ok->SetDefault(true);
    TClickCounter clicks;
    ok->SetOnClick(rtl::TNotifyEvent(&clicks, &TClickCounter::Click));
    field->SetFocus();
    ASSERT_EQ(form->GetFocused(), field);
    KeyDown(*form, 0xFF0D /* Return */, u"\r");
    EXPECT_EQ(clicks.Count, 1);
}

TEST_F(Forms, SelectNextWithoutTabStopsSkipsWhatCannotTakeTheFocus)
{
    auto form = ShowNewForm();
    auto* a = AddPanel(*form, 10, 10);
    auto* noStop = AddPanel(*form, 10, 40);
    noStop->SetTabStop(false);
    auto* b = AddPanel(*form, 10, 70);
    a->SetFocus();
    ASSERT_EQ(form->GetFocused(), a);
    // noStop is skipped even with the tab-stop check off: a control without its tab stop cannot
    // take the focus, so the next one after a is b.
    EXPECT_EQ(form->FindNextControl(a, true, false, true), b);
    // SelectNext moves the focus by the same rule, forward from a to b and then backward from b to
    // a.
    form->SelectNext(a, true, false);
    EXPECT_EQ(form->GetFocused(), b) << "the focus moved past the panel without tab stop";
    form->SelectNext(b, false, false);
    EXPECT_EQ(form->GetFocused(), a);
}

TEST_F(Forms, APressOnAControlCancelsTheModeOfTheFocusedOne)
{
    auto form = ShowNewForm();
    auto* focused = AddPanel<TDialogKeyCounter>(*form, 10, 10);
    auto* pressed = AddPanel<TDialogKeyCounter>(*form, 10, 60);
    pressed->SetTabStop(false);   // the press leaves the focus where it is
    focused->SetFocus();
    form->Activate();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return form->GetActive(); }));
    // The press and release at (20, 65) fall inside 'pressed' (y from 60 to 80). The focus stays
    // on 'focused', which receives CM_CANCELMODE.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 20, 65));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 20, 65));
    ASSERT_EQ(form->GetFocused(), focused);
    // Exactly one CM_CANCELMODE, with the pressed control's TVclControl address as its LParam; the
    // pressed control gets none itself.
    EXPECT_EQ(focused->CancelModes, std::vector<LPARAM> { LPARAM(static_cast<TVclControl*>(pressed)) });
    EXPECT_TRUE(pressed->CancelModes.empty());
}

TEST_F(Forms, OneDialogKeyReachesEveryLibraryControlOnce)
{
    // The form holds A, a panel P with B inside, and a plain platform layer L (as a page's
    // content is) holding a panel Q with C inside; Enter goes to the focused one.
    enum TWhich { A, P, B, Q, C };
    // The form is rebuilt for each choice of focused control, so every count starts at zero.
    for (TWhich focused : { A, P, B, Q, C }) {
        SCOPED_TRACE(int(focused));
        auto form = ShowNewForm(400, 300);
        std::array<TDialogKeyCounter*, 5> controls {};
        controls[A] = AddPanel<TDialogKeyCounter>(*form, 10, 10);
        controls[P] = AddPanel<TDialogKeyCounter>(*form, 10, 40, 200, 80);
        controls[B] = AddPanel<TDialogKeyCounter>(*controls[P], 10, 10);
        // A plain platform control rather than a library one, standing between the form and Q; the
        // dialog key must get past it to Q and C.
        auto* layer = rtl::New<fmx::TControl>(nullptr);
        layer->SetParent(form.get());
        layer->PlatformSetBounds(10, 130, 300, 150);
        controls[Q] = AddPanel<TDialogKeyCounter>(*layer, 10, 10, 200, 80);
        controls[C] = AddPanel<TDialogKeyCounter>(*controls[Q], 10, 10);
        controls[focused]->SetFocus();
        ASSERT_EQ(form->GetFocused(), controls[focused]);
        KeyDown(*form, 0xFF0D /* Return */, u"\r");
        // Each of the five library controls counts exactly one CM_DIALOGKEY, whichever of them
        // holds the focus. "APBQC"[i] picks the letter for the failure message.
        for (size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ(controls[i]->DialogKeys, 1) << "control " << "APBQC"[i];
    }
}

// Records handler calls in order. 0xFFFF in SetKeyTo, SetCharTo or ControlSetKeyTo means leave the
// key alone; any other value is written into it, so 0 swallows the key.
struct TKeyLog {
    std::vector<rtl::String> Calls;
    WORD SetKeyTo = 0xFFFF;
    char16_t SetCharTo = 0xFFFF;
    WORD ControlSetKeyTo = 0xFFFF;
    void FormKeyDown(rtl::TObject*, WORD& Key, TShiftState)
    {
        Calls.push_back(u"form down");
        if (SetKeyTo != 0xFFFF)
            Key = SetKeyTo;
    }
    void FormKeyPress(rtl::TObject*, char16_t& Key)
    {
        Calls.push_back(u"form press");
        if (SetCharTo != 0xFFFF)
            Key = SetCharTo;
    }
    void FormKeyUp(rtl::TObject*, WORD&, TShiftState) { Calls.push_back(u"form up"); }
    void ControlKeyDown(rtl::TObject*, WORD& Key, TShiftState)
    {
        Calls.push_back(u"control down");
        if (ControlSetKeyTo != 0xFFFF)
            Key = ControlSetKeyTo;
    }
    void ControlKeyUp(rtl::TObject*, WORD&, TShiftState) { Calls.push_back(u"control up"); }
    // Claims only K. So the 'k' row is consumed by the shortcut before any key-down handler, while
    // 'a' passes on.
    void ShortCut(TWMKey& Msg, bool& Handled)
    {
        if (Msg.CharCode() == 'K') {
            Calls.push_back(u"shortcut");
            Handled = true;
        }
    }
};

TEST_F(Forms, TheKeyChainTable)
{
    struct TCase {
        const char* Name;
        bool Enabled;
        bool Preview;
        WORD SetKeyTo;
        char16_t SetCharTo;
        uint32_t KeyValue;
        const char16_t* Text;
        std::vector<rtl::String> Expected;
    };
    // Each row lists the handlers expected in order for one press and one release. With
    // KeyPreview, the form's OnKeyDown and OnKeyPress run before the control's. Key 0 or char #0
    // from the form stops the control's key-down but never the key-ups. A disabled form drops only
    // the press.
    const TCase cases[] = {
        { "disabled form swallows the key-down, not the key-up", false, true, 0xFFFF, 0xFFFF, GDK_KEY_a, u"a",
            { u"form up", u"control up" } },
        { "preview sees it first", true, true, 0xFFFF, 0xFFFF, GDK_KEY_a, u"a",
            { u"form down", u"form press", u"control down", u"form up", u"control up" } },
        { "preview key 0 stops it", true, true, 0, 0xFFFF, GDK_KEY_a, u"a",
            { u"form down", u"form press", u"form up", u"control up" } },
        { "preview #0 stops it", true, true, 0xFFFF, 0, GDK_KEY_a, u"a",
            { u"form down", u"form press", u"form up", u"control up" } },
        { "without preview neither runs", true, false, 0, 0, GDK_KEY_a, u"a", { u"control down", u"control up" } },
        { "a shortcut is consumed", true, true, 0xFFFF, 0xFFFF, GDK_KEY_k, u"k",
            { u"shortcut", u"form up", u"control up" } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKeyLog log;
        log.SetKeyTo = c.SetKeyTo;
        log.SetCharTo = c.SetCharTo;
        auto form = ShowNewForm();
        auto* control = AddPanel(*form, 10, 10);
        control->SetOnKeyDown(TKeyEvent(&log, &TKeyLog::ControlKeyDown));
        control->SetOnKeyUp(TKeyEvent(&log, &TKeyLog::ControlKeyUp));
        control->SetFocus();
        form->SetEnabled(c.Enabled);
        form->SetKeyPreview(c.Preview);
        form->SetOnKeyDown(TKeyEvent(&log, &TKeyLog::FormKeyDown));
        form->SetOnKeyUp(TKeyEvent(&log, &TKeyLog::FormKeyUp));
        form->SetOnKeyPress(TKeyPressEvent(&log, &TKeyLog::FormKeyPress));
        form->SetOnShortCut(TShortCutEvent(&log, &TKeyLog::ShortCut));
        KeyDown(*form, c.KeyValue, c.Text);
        KeyUp(*form, c.KeyValue, c.Text);
        EXPECT_EQ(log.Calls, c.Expected);
    }
}

// What the key chain answers the window: a key something used stops there, one nothing
// used goes on to GTK's own handling (its mnemonics and accelerators). The focused
// control uses every key it gets, as a focused window does, but an Alt key or F10 that it
// leaves to the default handling.
TEST_F(Forms, AKeyNothingUsedGoesOnToTheWindow)
{
    struct TCase {
        const char* Name;
        bool Enabled;
        bool Focused;
        bool Preview;
        WORD FormSetsKeyTo;
        WORD ControlSetsKeyTo;
        uint32_t KeyValue;
        const char16_t* Text;
        uint32_t Modifiers;
        bool Used;
        bool ControlSeesIt;
    };
    constexpr WORD keep = 0xFFFF;
    // Used is what DispatchInput answers: false lets GTK handle the key. ControlSeesIt says
    // whether the control's OnKeyDown ran. An Alt key or F10 reaches the control yet counts as
    // unused unless the control sets the key to 0.
    const TCase cases[] = {
        { "a letter the focused control gets", true, true, false, keep, keep, GDK_KEY_a, u"a", 0, true, true },
        { "Return the focused control gets", true, true, false, keep, keep, GDK_KEY_Return, u"\r", 0, true, true },
        { "Alt with a letter the control leaves", true, true, false, keep, keep, GDK_KEY_d, u"", native::modAlt, false,
            true },
        { "Alt with a letter the control takes", true, true, false, keep, 0, GDK_KEY_d, u"", native::modAlt, true,
            true },
        { "F10 the control leaves", true, true, false, keep, keep, GDK_KEY_F10, u"", 0, false, true },
        { "a modifier alone", true, true, false, keep, keep, GDK_KEY_Shift_L, u"", native::modShift, false, true },
        { "Tab moves the focus", true, true, false, keep, keep, GDK_KEY_Tab, u"\t", 0, true, true },
        { "a shortcut of the form", true, true, false, keep, keep, GDK_KEY_k, u"k", 0, true, false },
        { "a key-preview handler stops an Alt key", true, true, true, 0, keep, GDK_KEY_d, u"", native::modAlt, true,
            false },
        { "a disabled form swallows it", false, true, false, keep, keep, GDK_KEY_d, u"", native::modAlt, true, false },
        { "a letter with no focused control", true, false, false, keep, keep, GDK_KEY_a, u"a", 0, false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKeyLog log;
        log.SetKeyTo = c.FormSetsKeyTo;
        log.ControlSetKeyTo = c.ControlSetsKeyTo;
        auto form = ShowNewForm();
        auto* control = AddPanel(*form, 10, 10);
        // A second focusable panel, so Tab has somewhere to move the focus to.
        AddPanel(*form, 10, 40);
        control->SetOnKeyDown(TKeyEvent(&log, &TKeyLog::ControlKeyDown));
        if (c.Focused)
            control->SetFocus();
        else
            form->SetFocused(nullptr);
        form->SetEnabled(c.Enabled);
        form->SetKeyPreview(c.Preview);
        form->SetOnKeyDown(TKeyEvent(&log, &TKeyLog::FormKeyDown));
        form->SetOnShortCut(TShortCutEvent(&log, &TKeyLog::ShortCut));
        // The press's answer is checked directly; the release below must always count as used.
        const bool used = native::DispatchInput(Key(*form, native::TInputKind::KeyDown, c.KeyValue, c.Text, c.Modifiers));
        EXPECT_EQ(used, c.Used);
        const bool controlSaw = std::find(log.Calls.begin(), log.Calls.end(), u"control down") != log.Calls.end();
        EXPECT_EQ(controlSaw, c.ControlSeesIt);
        // A release is always the window's: GTK acts on presses.
        EXPECT_TRUE(native::DispatchInput(Key(*form, native::TInputKind::KeyUp, c.KeyValue, c.Text, c.Modifiers)));
    }
}

// ---- Menus -----------------------------------------------------------------------------

struct TMenuClicks {
    int Clicks = 0;
    int Executes = 0;
    void Click(rtl::TObject*) { ++Clicks; }
    void Execute(rtl::TObject*) { ++Executes; }
};

// A "&File" title holding "&Open" with the shortcut, owned by the owner.
TMainMenu* NewFileMenu(rtl::TComponent* owner, const char16_t* shortCut, TMenuClicks& clicks)
{
    // Every part is owned by the given owner, not by the menu. With the form as owner, the first
    // such menu becomes the form's Menu, as a test below shows.
    auto* menu = rtl::New<TMainMenu>(owner);
    auto* file = rtl::New<TMenuItem>(owner);
    file->SetCaption(u"&File");
    auto* open = rtl::New<TMenuItem>(owner);
    open->SetCaption(u"&Open");
    if (shortCut)
        open->SetShortCut(TextToShortCut(shortCut) == TShortCut(scCommand | 'O') ? TShortCut(scCtrl | 'O') : 0);
    // File goes into the menu's root and Open under File, so Items(0)->Items(0) is this Open item.
    open->SetOnClick(rtl::TNotifyEvent(&clicks, &TMenuClicks::Click));
    menu->GetItems()->Add(file);
    file->Add(open);
    return menu;
}

// The labels of the window's menu bar, empty without one.
std::vector<std::string> menuBarLabels(native::TNativeWindow& wnd)
{
    std::vector<std::string> labels;
    // GetMenuBar gives the GTK menu bar widget, or null when the window has none.
    auto* bar = static_cast<GtkWidget*>(wnd.GetMenuBar());
    if (!bar)
        return labels;
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* node = children; node; node = node->next)
        labels.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(node->data)));
    // g_list_free frees only the list nodes; the items still belong to the bar.
    g_list_free(children);
    return labels;
}

TEST_F(Forms, AMainMenuBecomesTheWindowsMenuBarExceptOnADialogForm)
{
    struct TCase {
        const char* Name;
        TFormBorderStyle Border;
        bool AutoMerge;
        bool Shown;
    };
    // Only a sizeable form whose menu does not merge automatically gets a visible bar. A dialog
    // form keeps the menu as its Menu but shows nothing.
    const TCase cases[] = {
        { "a sizeable form shows it", TFormBorderStyle::bsSizeable, false, true },
        { "a dialog-style form stores it only", TFormBorderStyle::bsDialog, false, false },
        { "a menu that merges automatically is not shown", TFormBorderStyle::bsSingle, true, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = ShowNewForm();
        form->SetBorderStyle(c.Border);
        native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
        TMenuClicks clicks;
        // File is owned by the menu, so freeing the menu at the end of each row also frees the
        // item.
        auto menu = Make<TMainMenu>(nullptr);
        menu->SetAutoMerge(c.AutoMerge);
        auto* file = rtl::New<TMenuItem>(menu.get());
        file->SetCaption(u"&File");
        menu->GetItems()->Add(file);
        form->SetMenu(menu.get());
        EXPECT_EQ(form->GetMenu(), menu.get());
        if (c.Shown) {
            // The window's native menu is the one behind the TMainMenu's handle, and the menu
            // records the form's handle as its window.
            EXPECT_EQ(native::WindowMenu(wnd), native::TMenu::FromHandle(menu->GetHandle()));
            EXPECT_EQ(menuBarLabels(wnd), (std::vector<std::string> { "_File" }));
            EXPECT_EQ(menu->GetWindowHandle(), form->GetHandle());
            // What the bar looks like, drawn into an image of its own.
            auto* bar = static_cast<GtkWidget*>(wnd.GetMenuBar());
            // Waits until GTK has laid the bar out wider than one pixel before drawing it into an
            // image of the same size.
            EXPECT_TRUE(testsupport::RunLoopUntil([&] { return gtk_widget_get_allocated_width(bar) > 1; }));
            cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                gtk_widget_get_allocated_width(bar), gtk_widget_get_allocated_height(bar));
            cairo_t* context = cairo_create(picture);
            gtk_widget_draw(bar, context);
            cairo_destroy(context);
            // Saves the drawn bar under the test output directory; only the success of the write
            // is checked.
            EXPECT_EQ(cairo_surface_write_to_png(picture, LYRIMAX_TEST_OUTPUT "/form_menu_bar.png"), CAIRO_STATUS_SUCCESS);
            cairo_surface_destroy(picture);
        } else {
            EXPECT_EQ(native::WindowMenu(wnd), nullptr);
            EXPECT_EQ(wnd.GetMenuBar(), nullptr);
            EXPECT_EQ(menu->GetWindowHandle(), HWND(0));
        }
        // Nil takes the menu off the form, removes the bar and clears the menu's window handle in
        // every row.
        form->SetMenu(nullptr);
        EXPECT_EQ(form->GetMenu(), nullptr);
        EXPECT_EQ(wnd.GetMenuBar(), nullptr) << "nil removes the bar";
        EXPECT_EQ(menu->GetWindowHandle(), HWND(0));
    }
}

TEST_F(Forms, AMainMenuTheFormOwnsIsItsMenuUntilItIsFreed)
{
    auto form = ShowNewForm();
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    TMenuClicks clicks;
    // Creating a TMainMenu owned by the form makes it the form's Menu without any SetMenu call.
    TMainMenu* menu = NewFileMenu(form.get(), u"Ctrl+O", clicks);
    // The bar itself appears only once the main loop has run, so idle is driven up to 1000 times
    // until the window has it.
    EXPECT_EQ(form->GetMenu(), menu);
    // The menu was still being made when the form took it: it shows from the loop on.
    for (int i = 0; i < 1000 && !native::WindowMenu(wnd); ++i)
        fmx::Application().DoIdle();
    EXPECT_EQ(native::WindowMenu(wnd), native::TMenu::FromHandle(menu->GetHandle()));
    EXPECT_EQ(menuBarLabels(wnd), (std::vector<std::string> { "_File" }));
    // A second one stays off the bar.
    TMainMenu* second = NewFileMenu(form.get(), nullptr, clicks);
    EXPECT_EQ(form->GetMenu(), menu);
    // Freeing the menu clears the form's Menu and removes the bar. The second menu is not taken up
    // in its place.
    rtl::Free(menu);
    EXPECT_EQ(form->GetMenu(), nullptr);
    EXPECT_EQ(wnd.GetMenuBar(), nullptr);
    rtl::Free(second);
}

TEST_F(Forms, CtrlOReachesTheMenuItemOrTheActionOnce)
{
    struct TCase {
        const char* Name;
        bool Menu;
        bool Dialog;
        bool ItemEnabled;
        bool ActionList;
        bool Linked;
        int Clicks;
        int Executes;
        bool ControlSeesIt;
    };
    // Clicks counts the Open item's OnClick and Executes the action's OnExecute. A linked item
    // runs the action instead of its own click. A disabled item, or a dialog form's stored menu,
    // still keeps the key from the control.
    const TCase cases[] = {
        { "the menu bar's item", true, false, true, false, false, 1, 0, false },
        { "a disabled item claims its key unclicked", true, false, false, false, false, 0, 0, false },
        { "without menu or action the control gets it", false, false, true, false, false, 0, 0, true },
        { "a dialog-style form's stored menu stops the key unclicked", true, true, true, false, false, 0, 0, false },
        { "an action of the form's action list", false, false, true, true, false, 0, 1, false },
        { "an item linked to the action", true, false, true, true, true, 0, 1, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = ShowNewForm();
        if (c.Dialog)
            form->SetBorderStyle(TFormBorderStyle::bsDialog);
        auto* control = AddPanel(*form, 10, 10);
        TKeyLog log;
        control->SetOnKeyDown(TKeyEvent(&log, &TKeyLog::ControlKeyDown));
        control->SetFocus();
        TMenuClicks clicks;
        TMainMenu* menu = nullptr;
        if (c.Menu) {
            // A linked row gives the item no shortcut of its own, so Ctrl+O can reach it only
            // through the action's shortcut.
            menu = NewFileMenu(form.get(), c.Linked ? nullptr : u"Ctrl+O", clicks);
            // Items(0)->Items(0) is Open under File; only the disabled row turns it off.
            menu->GetItems()->Items(0)->Items(0)->SetEnabled(c.ItemEnabled);
            form->SetMenu(menu);
        }
        if (c.ActionList) {
            // A list inside another component: the walk goes down the owners.
            auto* holder = rtl::New<rtl::TComponent>(form.get());
            auto* list = rtl::New<TActionList>(holder);
            auto* action = rtl::New<TAction>(list);
            action->SetActionList(list);
            action->SetShortCut(TextToShortCut(u"Ctrl+O"));
            action->SetOnExecute(rtl::TNotifyEvent(&clicks, &TMenuClicks::Execute));
            // Every linked row also has Menu set, so menu is not null here.
            if (c.Linked)
                menu->GetItems()->Items(0)->Items(0)->SetAction(action);
        }
        // Ctrl+O comes with empty text; only the key value and the Control modifier identify it.
        KeyDown(*form, GDK_KEY_o, u"", native::modControl);
        KeyUp(*form, GDK_KEY_o, u"", native::modControl);
        EXPECT_EQ(clicks.Clicks, c.Clicks);
        EXPECT_EQ(clicks.Executes, c.Executes);
        const bool controlSaw = std::find(log.Calls.begin(), log.Calls.end(), u"control down") != log.Calls.end();
        EXPECT_EQ(controlSaw, c.ControlSeesIt);
    }
}

TEST_F(Forms, TabAndShiftTabMoveTheFocusInTabOrder)
{
    auto form = ShowNewForm();
    auto* a = AddPanel(*form, 10, 10);
    auto* b = AddPanel(*form, 10, 40);
    auto* c = AddPanel(*form, 10, 70);
    a->SetFocus();
    KeyDown(*form, GDK_KEY_Tab, u"\t");
    EXPECT_TRUE(b->Focused());
    KeyDown(*form, GDK_KEY_Tab, u"\t");
    EXPECT_TRUE(c->Focused());
    // Shift+Tab arrives the way GTK reports it, as ISO_Left_Tab with Shift; it moves the focus
    // back from c to b.
    KeyDown(*form, GDK_KEY_ISO_Left_Tab, u"\t", native::modShift);
    EXPECT_TRUE(b->Focused());
}

// ---- Wheel -----------------------------------------------------------------------------

struct TWheelLog {
    // Each handler sets Handled, so the event stops at the first one that fires.
    int Up = 0;
    int Down = 0;
    int ParentUp = 0;
    void OnUp(rtl::TObject*, TShiftState, rtl::TPoint, bool& Handled)
    {
        ++Up;
        Handled = true;
    }
    void OnDown(rtl::TObject*, TShiftState, rtl::TPoint, bool& Handled)
    {
        ++Down;
        Handled = true;
    }
    void OnParentUp(rtl::TObject*, TShiftState, rtl::TPoint, bool& Handled)
    {
        ++ParentUp;
        Handled = true;
    }
};

TEST_F(Forms, WheelDeltasAccumulateOnTheFormAndUnhandledOnesReachTheControls)
{
    auto form = ShowNewForm();
    TWheelLog log;
    form->SetOnMouseWheelUp(TMouseWheelUpDownEvent(&log, &TWheelLog::OnUp));
    form->SetOnMouseWheelDown(TMouseWheelUpDownEvent(&log, &TWheelLog::OnDown));
    // 40, 40, 40: one step up, on the third event.
    for (int i = 0; i < 3; ++i) {
        // The first argument is the shift state and the second the delta; 40 three times adds up
        // to 120, one step up, on the third call.
        form->DoMouseWheel(0, 40, { 0, 0 });
        EXPECT_EQ(log.Up, i == 2 ? 1 : 0);
    }
    // After the 120 was used up, the accumulator stood at 0. -240 makes two whole steps down in
    // one event and leaves 0 behind.
    form->DoMouseWheel(0, -240, { 0, 0 });
    EXPECT_EQ(log.Down, 2) << "-240 is two steps down in one event";
    EXPECT_EQ(form->WheelAccumulator(), 0);

    // Without form handlers an unhandled wheel goes to the control under the pointer and
    // up its parents; a parent's handler fires on the third of 40, 40, 40 once.
    auto plain = ShowNewForm();
    // A form with no wheel handlers of its own, so the unhandled wheel goes on to the controls.
    auto* parent = AddPanel(*plain, 10, 10, 200, 100);
    auto* child = AddPanel(*parent, 10, 10, 50, 30);
    (void)child;
    TWheelLog parentLog;
    parent->SetOnMouseWheelUp(TMouseWheelUpDownEvent(&parentLog, &TWheelLog::OnParentUp));
    for (int i = 0; i < 3; ++i) {
        // A third of a native step up per event at (25, 25), over the child. The child has no
        // handler, so the parent's fires once the three thirds add up.
        Wheel(*plain, 25, 25, -1.0 / 3.0);
        EXPECT_EQ(parentLog.ParentUp, i == 2 ? 1 : 0) << "event " << i;
    }
    // A captured control takes the wheel wherever the pointer is.
    TWheelLog capturedLog;
    auto* other = AddPanel(*plain, 10, 150, 50, 20);
    other->SetOnMouseWheelUp(TMouseWheelUpDownEvent(&capturedLog, &TWheelLog::OnUp));
    // With 'other' captured, the wheel goes to it, though the pointer at (25, 25) is over the
    // child; the parent's count stays at 1.
    plain->SetCaptured(other);
    Wheel(*plain, 25, 25, -1);
    plain->SetCaptured(nullptr);
    EXPECT_EQ(capturedLog.Up, 1);
    EXPECT_EQ(parentLog.ParentUp, 1);
}

// ---- Tab order, activation, drop -------------------------------------------------------

TEST_F(Forms, FindNextControlWrapsAndActivateRestoresTheFocus)
{
    auto form = ShowNewForm();
    auto* a = AddPanel(*form, 10, 10);
    auto* b = AddPanel(*form, 10, 40);
    auto* c = AddPanel(*form, 10, 70);
    // Backward from a, the first control, wraps round to c, the last.
    EXPECT_EQ(form->FindNextControl(a, false, true, false), c) << "backward from the first wraps to the last";
    // Never parented to the form; release takes it out of its TOwned so the test can free it by
    // hand.
    auto* stranger = Make<TFormsTestPanel>(nullptr).release();
    EXPECT_EQ(form->FindNextControl(stranger, true, true, false), a) << "not listed: forward starts at the first";
    rtl::Free(stranger);
    EXPECT_EQ(form->FindNextControl(c, true, true, false), a);
    // With b's tab stop off, forward from a goes straight to c, with or without the tab-stop
    // check.
    b->SetTabStop(false);
    EXPECT_EQ(form->FindNextControl(a, true, true, false), c);
    EXPECT_EQ(form->FindNextControl(a, true, false, false), c) << "without its tab stop b cannot take the focus";

    // With no focused control, Activate gives the focus to the first control in tab order.
    form->SetFocused(nullptr);
    form->Activate();
    EXPECT_TRUE(a->Focused()) << "no active control: the first in tab order";
    c->SetFocus();
    // Clearing the active control as well makes Activate fall back to a again, although c had the
    // focus last.
    form->SetFocused(nullptr);
    form->SetActiveControl(nullptr);
    form->Activate();
    EXPECT_TRUE(a->Focused());
}

TEST_F(Forms, TwoDroppedFilesMakeOneDropFilesBlock)
{
    const std::vector<rtl::String> files { u"/tmp/Lied \u00fcber.xml", u"/tmp/b.sng" };
    const HGLOBAL block = MakeDropFilesBlock(files, { 7, 9 });
    ASSERT_NE(block, HGLOBAL(0));
    // A 20-byte header, then each name with its terminator, then one more terminator ending the
    // list, at 2 bytes per UTF-16 unit. Here the names have 18 and 10 units, so (18 + 10 + 3) * 2
    // + 20 = 82 bytes.
    const size_t expected = 20 + (files[0].size() + files[1].size() + 3) * 2;
    EXPECT_EQ(GlobalSize(block), expected);
    auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    int32_t header[5];
    std::memcpy(header, bytes, sizeof header);
    // The header's five int32 fields: the offset of the names (20), the drop point 7, 9, a zero
    // flag, and the wide-characters flag, which must be set.
    EXPECT_EQ(header[0], 20);
    EXPECT_EQ(header[1], 7);
    EXPECT_EQ(header[2], 9);
    EXPECT_EQ(header[3], 0);
    EXPECT_NE(header[4], 0) << "fWide";
    // The first name starts right after the header and ends at the first zero unit.
    rtl::String first(reinterpret_cast<const char16_t*>(bytes + 20));
    EXPECT_EQ(first, files[0]);
    // Unlocked before it is freed.
    GlobalUnlock(block);
    GlobalFree(block);

    // A form takes the block as WM_DROPFILES from a drag session: DragOnScreen.
}

// ---- Application events ----------------------------------------------------------------

struct TEventLog {
    std::vector<rtl::String>* Calls;
    rtl::String Name;
    // Runs inside the idle handler, so it can change the dispatcher's list while the dispatch is
    // going on.
    std::function<void()> During;
    void Idle(rtl::TObject*, bool&)
    {
        Calls->push_back(Name);
        if (During)
            During();
    }
    void Error(rtl::TObject*, const rtl::Exception& e) { Calls->push_back(Name + u":" + e.Message()); }
};

TEST_F(Forms, ApplicationEventsDispatchNewestFirstAndSurviveFreeing)
{
    std::vector<rtl::String> calls;
    TEventLog logA { &calls, u"A" }, logB { &calls, u"B" }, logC { &calls, u"C" };
    auto* a = rtl::New<TApplicationEvents>(nullptr);
    auto* b = rtl::New<TApplicationEvents>(nullptr);
    auto* c = rtl::New<TApplicationEvents>(nullptr);
    a->SetOnIdle(TIdleEvent(&logA, &TEventLog::Idle));
    b->SetOnIdle(TIdleEvent(&logB, &TEventLog::Idle));
    c->SetOnIdle(TIdleEvent(&logC, &TEventLog::Idle));
    // The newest entry runs first: C was made last, so the order is C, B, A.
    fmx::Application().DoIdle();
    EXPECT_EQ(calls, (std::vector<rtl::String> { u"C", u"B", u"A" }));

    // CancelDispatch stops this event only; Activate inside a handler counts afterwards.
    calls.clear();
    // C cancels the rest of this dispatch, so B and A do not run. Activating A moves it to the
    // front for later events, which gives A, C, B next time.
    logC.During = [&] {
        c->CancelDispatch();
        a->Activate();
    };
    fmx::Application().DoIdle();
    EXPECT_EQ(calls, (std::vector<rtl::String> { u"C" }));
    calls.clear();
    logC.During = nullptr;
    fmx::Application().DoIdle();
    EXPECT_EQ(calls, (std::vector<rtl::String> { u"A", u"C", u"B" }));

    // A handler that frees a lower entry, and one that frees itself: neither is called
    // again, nobody twice.
    calls.clear();
    // The order is now A, C, B. A frees B before B's turn, and C frees itself during its own
    // handler.
    logA.During = [&] { rtl::FreeAndNil(b); };
    logC.During = [&] { rtl::FreeAndNil(c); };
    fmx::Application().DoIdle();
    // B never runs, and nobody runs twice. On the next pass only A is left.
    EXPECT_EQ(calls, (std::vector<rtl::String> { u"A", u"C" }));
    calls.clear();
    logA.During = nullptr;
    fmx::Application().DoIdle();
    EXPECT_EQ(calls, (std::vector<rtl::String> { u"A" }));
    // B and C were set to nil when they were freed, so only A is left to free.
    rtl::Free(a);
}

TEST_F(Forms, ExceptionsReachTheHandlersAndAbortsAreNeverShown)
{
    std::vector<rtl::String> calls;
    auto* quiet = rtl::New<TApplicationEvents>(nullptr);
    // HandleException is given no exception object, only nullptr, so it is called inside the catch
    // block while the thrown value is still the current exception.
    const auto raise = [](auto e) {
        try {
            throw e;
        } catch (...) {
            fmx::Application().HandleException(nullptr);
        }
    };
    raise(rtl::Exception(u"boom"));
    raise(rtl::EAbort(u"quiet"));
    // With no OnException handler, the ordinary exception's message is shown, and the EAbort is
    // not shown at all.
    EXPECT_EQ(Shown(), (std::vector<rtl::String> { u"boom" })) << "no handler: shown, but no abort";
    TEventLog log { &calls, u"H" };
    // With a handler set, it receives the ordinary exception instead of the message being shown;
    // the EAbort reaches neither, so the shown list keeps its one entry.
    quiet->SetOnException(TExceptionEvent(&log, &TEventLog::Error));
    raise(rtl::Exception(u"handled"));
    raise(rtl::EAbort(u"quiet"));
    EXPECT_EQ(calls, (std::vector<rtl::String> { u"H:handled" }));
    EXPECT_EQ(Shown().size(), 1u);
    rtl::Free(quiet);
}

TEST_F(Forms, PostedMessagesArriveThroughTheRealApplicationEvents)
{
    struct TReceiver : public TForm {
        RTL_CLASS(TReceiver, TForm)
    public:
        explicit TReceiver(rtl::TComponent* owner) : TForm(owner, fmx::TCreateNew {}) { }
        int Received = 0;
        void Dispatch(TMessage& Message) override
        {
            if (Message.Msg == WM_USER + 7)
                ++Received;
            TForm::Dispatch(Message);
        }
    };
    auto form = Make<TReceiver>(nullptr);
    // The message is queued. It arrives through Dispatch only while idle is driven, here up to
    // 1000 times.
    ASSERT_TRUE(PostMessage(form->GetHandle(), WM_USER + 7, 0, 0));
    for (int i = 0; i < 1000 && form->Received == 0; ++i)
        fmx::Application().DoIdle();
    EXPECT_EQ(form->Received, 1);
    // The multicaster made in the environment's SetUp is still there and holds at least one entry.
    ASSERT_NE(MultiCaster(), nullptr);
    EXPECT_GE(MultiCaster()->Count(), 1);
}

// ---- Screen and monitors ---------------------------------------------------------------

TEST_F(Forms, TheScreensFontsAndCursors)
{
    // The screen's font list is sorted, and the Liberation Sans the resource form uses is in it.
    rtl::TStringList* fonts = TScreenHelper::Fonts();
    EXPECT_TRUE(fonts->GetSorted());
    EXPECT_GE(fonts->IndexOf(u"Liberation Sans"), 0);

    // crNone maps to no cursor at all. Index 5 has no entry and falls back to the arrow, while the
    // hourglass maps to the wait cursor.
    EXPECT_EQ(TScreenHelper::GetCursors(fmx::crNone), HCURSOR(0));
    const HCURSOR arrow = LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW));
    // Setting an entry replaces the fallback; setting it to 0 removes the entry again.
    EXPECT_EQ(TScreenHelper::GetCursors(5), arrow) << "no entry: the arrow";
    EXPECT_EQ(TScreenHelper::GetCursors(fmx::crHourGlass), LoadCursorW(0, MAKEINTRESOURCE(IDC_WAIT)));
    const HCURSOR cross = LoadCursorW(0, MAKEINTRESOURCE(IDC_CROSS));
    TScreenHelper::SetCursors(5, cross);
    EXPECT_EQ(TScreenHelper::GetCursors(5), cross);
    TScreenHelper::SetCursors(5, 0);
    EXPECT_EQ(TScreenHelper::GetCursors(5), arrow) << "assigning 0 removes the entry";

    // The native cursor starts as the arrow. The first SetCursor(crHourGlass) loads the wait
    // cursor. After the arrow is put back by hand, a second SetCursor with the same value changes
    // nothing, because the screen already holds crHourGlass.
    vlmac::SetCursor(arrow);
    const int count = TScreenHelper::CursorCount();
    TScreenHelper::SetCursor(fmx::crHourGlass);
    const HCURSOR afterFirst = vlmac::GetCursor();
    vlmac::SetCursor(arrow);
    TScreenHelper::SetCursor(fmx::crHourGlass);
    EXPECT_EQ(afterFirst, LoadCursorW(0, MAKEINTRESOURCE(IDC_WAIT)));
    EXPECT_EQ(vlmac::GetCursor(), arrow) << "the same cursor again sets nothing";
    // Two changes since count was read: the first hourglass and the arrow set by hand; the
    // repeated hourglass added none.
    EXPECT_EQ(TScreenHelper::CursorCount(), count + 2);
    TScreenHelper::SetCursor(fmx::crDefault);
}

TEST_F(Forms, MonitorsFromPointsAndFormsOverTwoDisplays)
{
    // Replaces the monitor list with two displays and keeps the previous source to put back at the
    // end. Each entry gives the bounds, the work area and whether it is primary; here the second
    // display is primary.
    const TMonitorSource previous = SetMonitorSource([] {
        return std::vector<TMonitorInfo> {
            { { 0, 0, 800, 600 }, { 0, 30, 800, 600 }, false },
            { { 800, 0, 1800, 700 }, { 800, 0, 1800, 660 }, true },
        };
    });
    // (900, 10) lies on the second display; (-5, -5) lies on neither, so only the default flag
    // decides the answer.
    EXPECT_EQ(TScreenHelper::MonitorCount(), 2);
    EXPECT_EQ(MonitorFromPoint({ 900, 10 }, MONITOR_DEFAULTTONULL), HMONITOR(2));
    EXPECT_EQ(MonitorFromPoint({ -5, -5 }, MONITOR_DEFAULTTONULL), HMONITOR(0));
    EXPECT_EQ(MonitorFromPoint({ -5, -5 }, MONITOR_DEFAULTTOPRIMARY), HMONITOR(1));
    EXPECT_EQ(MonitorFromPoint({ -5, -5 }, MONITOR_DEFAULTTONEAREST), HMONITOR(1));
    EXPECT_EQ(TScreenHelper::MonitorFromPoint({ -5, -5 }, TMonitorDefaultTo::mdNull), nullptr);
    EXPECT_EQ(TScreenHelper::PrimaryMonitor()->MonitorNum(), 1);
    EXPECT_EQ(TScreenHelper::WorkAreaRect(), (rtl::TRect { 800, 0, 1800, 660 }));
    // Valid indexes are 0 and 1; 2 and -1 raise EListError instead of returning nothing.
    EXPECT_THROW(TScreenHelper::Monitors(2), rtl::EListError);
    EXPECT_THROW(TScreenHelper::Monitors(-1), rtl::EListError);

    auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
    // The centre (1100, 150) falls on the second display, MonitorNum 1. Far off every screen, the
    // form gets monitor 0.
    form->SetBounds(1000, 100, 200, 100);
    EXPECT_EQ(TFormHelper::Monitor(*form)->MonitorNum(), 1);
    form->SetBounds(-3000, -3000, 200, 100);
    EXPECT_EQ(TFormHelper::Monitor(*form)->MonitorNum(), 0) << "a centre on no screen";
    SetMonitorSource(previous);
}

TEST_F(Forms, TheSystemLayersServicesAreTheFormsOnes)
{
    auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
    auto* panel = AddPanel(*form, 1, 1);
    // The services the platform layer calls lead back to this library: the panel's parent form,
    // the form's handle and the screen cursor.
    EXPECT_EQ(ControlServices().GetParentForm(panel, true), form.get());
    EXPECT_EQ(ControlServices().FormHandle(form.get()), form->GetHandle());
    ControlServices().SetScreenCursor(fmx::crIBeam);
    EXPECT_EQ(TScreenHelper::GetCursor(), fmx::crIBeam);
    EXPECT_EQ(ControlServices().GetScreenCursor(), fmx::crIBeam);
    ControlServices().SetScreenCursor(fmx::crDefault);
}

}

namespace {

TEST(FormsUnits, TheUnitsStartInTheOverviewsOrder)
{
    // The unit names in start-up order.
    const std::vector<const char*> names = UnitNames();
    // The index of a name in that order, or -1 if the name is missing.
    const auto at = [&](std::string_view name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (name == names[i])
                return int(i);
        return -1;
    };
    // Application events before the graphics and the controls, the forms after the
    // windows unit; shut-down runs the list backwards.
    ASSERT_GE(at("VLMac.AppEvnts"), 0);
    ASSERT_GE(at("VLMac.Menus"), 0);
    // Both names are asserted present first, because a missing name's -1 would pass any less-than
    // check.
    EXPECT_LT(at("VLMac.Menus"), at("VLMac.AppEvnts"));
    EXPECT_LT(at("VLMac.AppEvnts"), at("VLMac.Graphics"));
    EXPECT_LT(at("VLMac.Graphics"), at("VLMac.Controls"));
    EXPECT_LT(at("VLMac.Controls"), at("VLMac.Windows"));
    EXPECT_LT(at("VLMac.Windows"), at("VLMac.Forms"));
    // The units of controls and dialogs built on the forms come after them.
    for (const char* later : { "VLMac.StdCtrls", "VLMac.Dialogs" })
        EXPECT_LT(at("VLMac.Forms"), at(later)) << later;
}

// Finding the window under a screen point asks the X server, where other tests' windows
// may lie on top: this suite has a display of its own.
class FormsOnScreen : public Forms { };

TEST_F(FormsOnScreen, ScreenPointsAreMeasuredFromTheDrawingArea)
{
    // Runs under its own display, so no other test's window can cover the spot that FindDragTarget
    // asks the X server about.
    auto form = ShowNewForm(300, 200);
    auto* panel = AddPanel(*form, 10, 10, 100, 40);
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    // A bare GTK menu bar on the window pushes the drawing area down, so screen points must start
    // from the area's origin, not from the window's top.
    GtkWidget* bar = gtk_menu_bar_new();
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), gtk_menu_item_new_with_label("Datei"));
    wnd.SetMenuBar(bar);
    // Wait for GTK to lay the bar out above the drawing area.
    testsupport::RunLoopUntil([&] { return wnd.AreaOrigin().Y != wnd.GetBounds().Top; });
    const rtl::TPoint origin = wnd.AreaOrigin();
    // RunLoopUntil's own result is not checked; this assertion stops the test if the bar never
    // moved the area.
    ASSERT_GT(origin.Y, wnd.GetBounds().Top) << "the menu bar moves the drawing area down";
    const fmx::TPointF screen = form->LocalToScreen({ 20, 20 });
    EXPECT_EQ(screen.X, float(origin.X + 20));
    EXPECT_EQ(screen.Y, float(origin.Y + 20));
    // The panel at (10, 10) in the form maps to the area's origin plus 10 on each axis.
    EXPECT_EQ(panel->ClientToScreen({ 0, 0 }), (rtl::TPoint { origin.X + 10, origin.Y + 10 }));
    // Origin plus 15 lies inside the panel (10 to 110 across, 10 to 50 down), so both the screen
    // lookup and the form's ObjectAtPoint find it.
    EXPECT_EQ(FindDragTarget({ origin.X + 15, origin.Y + 15 }, false), panel);
    EXPECT_EQ(form->ObjectAtPoint(form->ScreenToLocal({ float(origin.X + 15), float(origin.Y + 15) })), panel);
    // Takes the bar off again before the form is freed.
    wnd.SetMenuBar(nullptr);
}

// The keys go through GTK as the X server sends them: a menu's mnemonic and F10 open the
// menu bar when the focused control leaves them. (A menu pops up with a grab: this suite
// has a display of its own.)
TEST_F(FormsOnScreen, AnAltKeyOrF10TheFocusedControlLeavesOpensTheMenuBar)
{
    struct TCase {
        const char* Name;
        guint KeyValue;
        guint State;
        WORD ControlSetsKeyTo;
        bool Opens;
    };
    // A row opens the bar only if the control leaves the key at 0xFFFF and the key is Alt with the
    // File title's mnemonic, or F10. A control that sets the key to 0, or the letter without Alt,
    // keeps it closed.
    const TCase cases[] = {
        { "Alt with the title's mnemonic", GDK_KEY_f, GDK_MOD1_MASK, 0xFFFF, true },
        { "F10", GDK_KEY_F10, 0, 0xFFFF, true },
        { "an Alt key the control takes", GDK_KEY_f, GDK_MOD1_MASK, 0, false },
        { "the letter alone", GDK_KEY_f, 0, 0xFFFF, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh form for each row, so an open menu from the previous row cannot carry over.
        auto form = ShowNewForm();
        auto* control = AddPanel(*form, 10, 10);
        TKeyLog log;
        log.ControlSetKeyTo = c.ControlSetsKeyTo;
        control->SetOnKeyDown(TKeyEvent(&log, &TKeyLog::ControlKeyDown));
        control->SetFocus();
        TMenuClicks clicks;
        form->SetMenu(NewFileMenu(form.get(), nullptr, clicks));
        native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
        auto* bar = static_cast<GtkWidget*>(wnd.GetMenuBar());
        ASSERT_TRUE(bar);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return gtk_widget_get_mapped(bar) != 0; }));

        // A real GDK key press sent to the top-level goes through GTK's own key handling rather
        // than DispatchInput.
        testsupport::SendGtkKey(static_cast<GtkWidget*>(wnd.GtkHandle()), GDK_KEY_PRESS, c.KeyValue, c.State);

        // The control's OnKeyDown runs exactly once, before GTK may open the menu.
        EXPECT_EQ(log.Calls, std::vector<rtl::String> { u"control down" }) << "the control has the first go";
        GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(bar));
        EXPECT_EQ(selected != nullptr, c.Opens);
        if (selected) {
            EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(selected)), "_File");
        }
        // Closes the opened menu; no item was activated, so the Open item's click count stays 0.
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
        EXPECT_EQ(clicks.Clicks, 0);
        form->SetMenu(nullptr);
    }
}

TEST_F(Forms, ControlsTakeTheFormsColourTheIconFontAndTheFormsHandle)
{
    auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
    form->SetColor(0x123456);
    auto* panel = AddPanel(*form, 1, 1);
    panel->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    EXPECT_EQ(panel->GetColor(), TColor(0x123456));
    EXPECT_EQ(GetParentHandle(panel), form->GetHandle());
}

}

// ---- Drag and drop ---------------------------------------------------------------------

namespace {

// Feeds input to the windows, one step per main-loop turn, while a drag session runs:
// events through the native entry point, or steps of GTK's own event path.
class TInputFeeder {
public:
    explicit TInputFeeder(std::vector<std::function<void()>> steps) : FSteps(std::move(steps))
    {
        // A 1 ms GLib timer runs one step each time it fires. It fires only while something turns
        // the main loop, which the drag session's own loop does.
        FSource = g_timeout_add(1, &TInputFeeder::next, this);
    }
    // `before` runs ahead of each event with its index, from the same timer.
    explicit TInputFeeder(std::vector<native::TInputEvent> events, std::function<void(size_t)> before = {})
        : TInputFeeder(stepsOf(std::move(events), std::move(before)))
    {
    }
    // Removes the timer if steps are left, so the callback never runs on a destroyed feeder.
    ~TInputFeeder()
    {
        if (FSource)
            g_source_remove(FSource);
    }
    // True once every step has run; a drag test checks this after the session returns.
    bool Done() const { return FIndex == FSteps.size(); }

private:
    static std::vector<std::function<void()>> stepsOf(std::vector<native::TInputEvent> events,
                                                      std::function<void(size_t)> before)
    {
        std::vector<std::function<void()>> steps;
        for (size_t i = 0; i < events.size(); ++i)
            steps.push_back([event = events[i], before, i] {
                if (before)
                    before(i);
                native::DispatchInput(event);
            });
        return steps;
    }
    // Runs the next step, then keeps the source while steps remain. After the last step it clears
    // FSource and returns G_SOURCE_REMOVE, so the destructor does not remove the source again;
    // with no steps at all it ends on the first firing.
    static gboolean next(gpointer data)
    {
        auto* self = static_cast<TInputFeeder*>(data);
        if (self->FIndex < self->FSteps.size())
            self->FSteps[self->FIndex++]();
        if (self->FIndex < self->FSteps.size())
            return G_SOURCE_CONTINUE;
        self->FSource = 0;
        return G_SOURCE_REMOVE;
    }
    std::vector<std::function<void()>> FSteps;
    size_t FIndex = 0;
    guint FSource = 0;
};

struct TDragLog {
    std::vector<rtl::String> Calls;
    bool Accept = true;
    bool SawDragging = false;
    rtl::TObject* DropSource = nullptr;
    // Starts as a non-null value that no object has, so a test can tell OnEndDrag passing a nil
    // target from OnEndDrag never having run.
    rtl::TObject* EndTarget = reinterpret_cast<rtl::TObject*>(1);
    // Starts at (-1, -1) for the same reason; a refused drop must write (0, 0).
    rtl::TPoint EndPos { -1, -1 };
    rtl::TObject* StartObject = nullptr;
    TDragImageList* Images = nullptr;
    bool ImagesDragging = false;
    // Records the state, whether the source's drag images are dragging and whether the mouse
    // reports a drag, then answers with Accept.
    void Over(rtl::TObject*, rtl::TObject*, int, int, TDragState State, bool& Accept)
    {
        ImagesDragging = ImagesDragging || (Images && Images->GetDragging());
        Calls.push_back(State == TDragState::dsDragEnter ? u"enter" : State == TDragState::dsDragLeave ? u"leave" : u"move");
        SawDragging = SawDragging || vlmac::Mouse().GetIsDragging();
        Accept = this->Accept;
    }
    void Drop(rtl::TObject*, rtl::TObject* Source, int, int)
    {
        Calls.push_back(u"drop");
        DropSource = Source;
    }
    void End(rtl::TObject*, rtl::TObject* Target, float X, float Y)
    {
        Calls.push_back(u"end");
        EndTarget = Target;
        EndPos = { int(X), int(Y) };
    }
    // Hands the test's object to the drag as its drag object; a null StartObject gives the drag
    // nothing from this handler.
    void Start(rtl::TObject*, rtl::TObject*& DragObject) { DragObject = StartObject; }
};

class TDragSourcePanel : public TFormsTestPanel {
    RTL_CLASS(TDragSourcePanel, TFormsTestPanel)
public:
    using TFormsTestPanel::TFormsTestPanel;
    int Canceled = 0;
    TDragImageList* Images = nullptr;
    // Counts DragCanceled calls; only a refused drop should raise the count.
    void DragCanceled() override { ++Canceled; }
    // The image list that a drag from this panel shows.
    rtl::TObject* GetDragImages() override { return Images; }
};

class TOwnDragObject : public TDragControlObjectEx {
    RTL_CLASS(TOwnDragObject, TDragControlObjectEx)
public:
    TOwnDragObject(TVclControl* control, bool* freed) : TDragControlObjectEx(control), FFreed(freed) { }
    // Sets the flag when destroyed, so the test sees whether the drag freed the object.
    ~TOwnDragObject() override { *FFreed = true; }

private:
    bool* FFreed;
};

TEST_F(Forms, ADragImageListKeepsTheDragStateAndTheScreensCursor)
{
    auto form = ShowNewForm();
    // The window handle of a panel on the form, used as the window the drag images are locked to.
    const HWND window = AddPanel(*form, 10, 10)->GetHandle();
    auto list = Make<TImageList>(nullptr);
    TScreenHelper::SetCursor(fmx::crDefault);
    // Nothing starts without the list's handle.
    EXPECT_FALSE(list->SetDragImage(0, 1, 1));
    EXPECT_FALSE(list->BeginDrag(window, 5, 5));
    EXPECT_FALSE(list->DragMove(5, 5));
    EXPECT_FALSE(list->EndDrag());
    EXPECT_FALSE(list->GetDragging());
    // Creating the list's handle is what lets the drag calls below succeed.
    list->GetHandle();
    list->SetDragCursor(fmx::crDrag);
    // Setting the drag cursor before a drag started leaves the screen cursor alone.
    EXPECT_EQ(TScreenHelper::GetCursor(), fmx::crDefault) << "no drag image yet";
    EXPECT_FALSE(list->EndDrag()) << "no drag image yet";
    EXPECT_TRUE(list->BeginDrag(window, 5, 5));
    EXPECT_TRUE(list->GetDragging());
    // BeginDrag locks the drag to the window it was given and puts the list's drag cursor on the
    // screen.
    EXPECT_EQ(list->GetDragHandle(), window);
    EXPECT_EQ(TScreenHelper::GetCursor(), fmx::crDrag);
    EXPECT_FALSE(list->DragLock(window, 6, 6)) << "locked to that window already";
    EXPECT_TRUE(list->DragMove(7, 7));
    // Locking to another window, the desktop, succeeds and moves the drag handle there.
    EXPECT_TRUE(list->DragLock(GetDesktopWindow(), 7, 7));
    EXPECT_EQ(list->GetDragHandle(), GetDesktopWindow());
    list->SetDragCursor(fmx::crNoDrop);
    EXPECT_EQ(TScreenHelper::GetCursor(), fmx::crNoDrop);
    // EndDrag clears the handle, sets the list's drag cursor to crNone and puts the screen cursor
    // back to default.
    EXPECT_TRUE(list->EndDrag());
    EXPECT_FALSE(list->GetDragging());
    EXPECT_EQ(list->GetDragHandle(), HWND(0));
    EXPECT_EQ(list->GetDragCursor(), fmx::crNone);
    EXPECT_EQ(TScreenHelper::GetCursor(), fmx::crDefault);
}

class DragOnScreen : public Forms {
protected:
    // The source is at (10, 10) with size 60 by 20, and the target at (10, 100) with the same
    // size. The pointer starts at (30, 20), inside the source.
    void SetUp() override
    {
        Forms::SetUp();
        // Shown once for the test and freed in TearDown before the base class tears down.
        FForm = ShowNewForm(300, 200);
        FSource = AddPanel<TDragSourcePanel>(*FForm, 10, 10, 60, 20);
        FTarget = AddPanel(*FForm, 10, 100, 60, 20);
        FSource->SetOnEndDrag(TEndDragEvent(&FLog, &TDragLog::End));
        FTarget->SetOnDragOver(TDragOverEvent(&FLog, &TDragLog::Over));
        FTarget->SetOnDragDrop(TDragDropEvent(&FLog, &TDragLog::Drop));
        // The drag starts where the pointer is: put it on the source.
        PointerTo(30, 20);
    }
    // Puts the real pointer at a point of the form: the window system reports it once
    // the session grabs the pointer, so it must agree with the injected moves.
    void PointerTo(float x, float y)
    {
        const fmx::TPointF p = FForm->LocalToScreen({ x, y });
        const rtl::TPoint screen { int(p.X), int(p.Y) };
        native::WarpPointer(screen);
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return native::PointerPosition() == screen; }));
    }
    // The form goes first, while the base fixture is still set up.
    void TearDown() override
    {
        FForm.reset();
        Forms::TearDown();
    }
    native::TInputEvent Move(double x, double y) { return Mouse(*FForm, native::TInputKind::MouseMove, x, y); }
    native::TInputEvent Release(double x, double y) { return Mouse(*FForm, native::TInputKind::MouseUp, x, y); }
    // Immediate starts the drag at once; otherwise it waits until the pointer has moved 5 pixels.
    void Drag(bool Immediate, std::vector<native::TInputEvent> events, std::function<void(size_t)> before = {})
    {
        // Built before BeginDrag, so its timer is armed when the drag loop starts turning.
        TInputFeeder feeder(std::move(events), std::move(before));
        // Returns only after the session ends, by which time every step should have run.
        FSource->BeginDrag(Immediate, 5);
        EXPECT_TRUE(feeder.Done());
    }

    TOwned<TForm> FForm;
    TDragSourcePanel* FSource = nullptr;
    TFormsTestPanel* FTarget = nullptr;
    TDragLog FLog;
};

TEST_F(DragOnScreen, ADragThatNeverPassesTheThresholdSendsNoEnter)
{
    // Moves of 2 or 3 pixels from (30, 20) stay below the 5-pixel threshold. No enter is sent, and
    // the drag ends with a nil target.
    Drag(false, { Move(32, 21), Move(33, 22), Release(33, 22) });
    EXPECT_EQ(FLog.Calls, (std::vector<rtl::String> { u"end" }));
    EXPECT_EQ(FLog.EndTarget, nullptr);
    EXPECT_FALSE(vlmac::Mouse().GetIsDragging());
}

TEST_F(DragOnScreen, AnAcceptedDropReachesTheTargetWithTheSourceControl)
{
    // (30, 105) lies inside the target (10 to 70 across, 100 to 120 down), so the first move
    // enters it.
    PointerTo(30, 105);
    // Immediate, so the drag is already under way at the first move.
    Drag(true, { Move(30, 105), Move(32, 107), Release(32, 107) });
    ASSERT_GE(FLog.Calls.size(), 3u);
    EXPECT_EQ(FLog.Calls.front(), u"enter");
    EXPECT_NE(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"drop"), FLog.Calls.end());
    EXPECT_EQ(FLog.DropSource, FSource);
    EXPECT_EQ(FLog.EndTarget, FTarget);
    EXPECT_TRUE(FLog.SawDragging) << "IsDragging while the drag runs";
    EXPECT_FALSE(vlmac::Mouse().GetIsDragging());
    EXPECT_EQ(FSource->Canceled, 0);
}

TEST_F(DragOnScreen, TheSourcesDragImagesFollowTheDragAndGiveTheCursorBack)
{
    auto list = Make<TImageList>(nullptr);
    list->GetHandle();
    FSource->Images = list.get();
    FLog.Images = list.get();
    // csDisplayDragImage makes the target one that shows the source's drag images while the drag
    // is over it.
    FTarget->SetControlStyle(FTarget->GetControlStyle() | csDisplayDragImage);
    TScreenHelper::SetCursor(fmx::crDefault);
    PointerTo(30, 105);
    // Over the target, the list must be dragging; afterwards it must have stopped and given the
    // default cursor back.
    Drag(true, { Move(30, 105), Move(32, 107), Release(32, 107) });
    EXPECT_EQ(FLog.EndTarget, FTarget);
    EXPECT_TRUE(FLog.ImagesDragging) << "over a target that shows drag images";
    EXPECT_FALSE(list->GetDragging());
    EXPECT_EQ(TScreenHelper::GetCursor(), fmx::crDefault);
}

TEST_F(DragOnScreen, ATargetFreedMidDragIsForgottenAndTheDragGoesOnWithout)
{
    PointerTo(30, 105);
    bool entered = false;
    // Before the second move the target gets its enter; then it is freed, as if by a timer, while
    // the drag is over it.
    Drag(true, { Move(30, 105), Move(32, 107), Release(32, 107) }, [&](size_t index) {
        if (index == 1) {
            // Something else (a timer) frees the target the drag is over.
            entered = !FLog.Calls.empty() && FLog.Calls.front() == u"enter";
            // Clearing FTarget as well keeps the fixture's pointer from naming the freed panel.
            rtl::Free(std::exchange(FTarget, nullptr));
        }
    });
    EXPECT_TRUE(entered);
    EXPECT_EQ(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"drop"), FLog.Calls.end());
    EXPECT_EQ(FLog.Calls.back(), u"end");
    EXPECT_EQ(FLog.EndTarget, nullptr) << "the drag ends with no target";
    EXPECT_FALSE(vlmac::Mouse().GetIsDragging());
}

TEST_F(DragOnScreen, ATargetThatFreesItselfInItsOwnDragOverIsForgotten)
{
    struct TSelfFreeing {
        TFormsTestPanel** Target;
        TDragLog* Log;
        void Over(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept)
        {
            Log->Over(Sender, Source, X, Y, State, Accept);
            // Frees the target on its first move, inside its own DragOver, after logging the call.
            if (State == TDragState::dsDragMove && *Target)
                rtl::Free(std::exchange(*Target, nullptr));
        }
    } freeing { &FTarget, &FLog };
    FTarget->SetOnDragOver(TDragOverEvent(&freeing, &TSelfFreeing::Over));
    PointerTo(30, 105);
    // The further move and the release come after the target is gone; neither may reach it.
    Drag(true, { Move(30, 105), Move(32, 107), Move(34, 109), Release(34, 109) });
    EXPECT_EQ(FTarget, nullptr);
    EXPECT_NE(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"move"), FLog.Calls.end());
    EXPECT_EQ(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"drop"), FLog.Calls.end());
    EXPECT_EQ(FLog.Calls.back(), u"end");
    EXPECT_EQ(FLog.EndTarget, nullptr) << "the drag ends with no target";
    EXPECT_FALSE(vlmac::Mouse().GetIsDragging());
}

TEST_F(DragOnScreen, ARefusedDropCancelsAndEndsWithNoTarget)
{
    // The target refuses, so the release cancels: no drop, one DragCanceled, and the end with a
    // nil target.
    FLog.Accept = false;
    PointerTo(30, 105);
    Drag(true, { Move(30, 105), Release(30, 105) });
    EXPECT_EQ(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"drop"), FLog.Calls.end());
    EXPECT_EQ(FSource->Canceled, 1);
    EXPECT_EQ(FLog.EndTarget, nullptr);
    // A drag with no target reports (0, 0) as the end position.
    EXPECT_EQ(FLog.EndPos, (rtl::TPoint { 0, 0 }));
}

TEST_F(DragOnScreen, EndDragFromTheReleaseKeepsTheDragFromStarting)
{
    struct TStopper {
        TVclControl* Control;
        // Ends the drag from the source's OnMouseUp, before it could begin.
        void Up(rtl::TObject*, TMouseButton, TShiftState, int, int) { Control->EndDrag(false); }
    } stopper { FSource };
    FSource->SetOnMouseUp(TMouseEvent(&stopper, &TStopper::Up));
    // The control state claims the left button is down, as a press would leave it.
    FSource->SetControlState(FSource->GetControlState() | csLButtonDown);
    // None of the drag may have run: no handler calls, and no dragging state on the source or on
    // the form.
    FSource->BeginDrag(true, 5);
    EXPECT_TRUE(FLog.Calls.empty());
    EXPECT_FALSE(FSource->Dragging());
    EXPECT_FALSE(FForm->IsDragging());
}

TEST_F(DragOnScreen, ObjectsFromOnStartDragAreFreedOnlyWhenTheyAreExObjects)
{
    FSource->SetOnStartDrag(TStartDragEvent(&FLog, &TDragLog::Start));
    PointerTo(30, 105);
    // A plain drag object owned by its TOwned; the drag must never free it.
    auto own = Make<TDragControlObject>(FSource);
    FLog.StartObject = own.get();
    Drag(true, { Move(30, 105), Release(30, 105) });
    // The drag object that OnStartDrag supplied is the source the target's OnDragDrop receives, in
    // place of the source control.
    EXPECT_EQ(FLog.DropSource, own.get()) << "an object of OnStartDrag is the source the target sees";
    bool freed = false;
    // An Ex object that nobody else owns; the drag must free it, which sets 'freed'.
    FLog.StartObject = rtl::New<TOwnDragObject>(FSource, &freed);
    Drag(true, { Move(30, 105), Release(30, 105) });
    EXPECT_TRUE(freed);
}

// The usual pattern: OnStartDrag supplies an object, and OnEndDrag frees it. The drag
// reads nothing of it afterwards, and an Ex object is freed once, by its owner.
TEST_F(DragOnScreen, AnObjectFreedInOnEndDragIsNeitherReadNorFreedAgain)
{
    // Frees the object it supplied inside OnEndDrag, as a program would. After that the drag must
    // neither read the object nor free it again.
    struct TOwner {
        TDragLog* Log;
        rtl::TObject* Supplied = nullptr;
        int Ends = 0;
        void End(rtl::TObject* Sender, rtl::TObject* Target, float X, float Y)
        {
            Log->End(Sender, Target, X, Y);
            ++Ends;
            // Supplied is cleared as it is freed, so the handler does not free the same object
            // twice.
            rtl::Free(std::exchange(Supplied, nullptr));
        }
    } owner { &FLog };
    FSource->SetOnStartDrag(TStartDragEvent(&FLog, &TDragLog::Start));
    FSource->SetOnEndDrag(TEndDragEvent(&owner, &TOwner::End));
    struct TCase {
        const char* Name;
        bool Ex;
        bool Accept;
    };
    // Plain and Ex objects, each dropped and refused; in every row OnEndDrag runs once and frees
    // the object.
    const TCase cases[] = {
        { "a plain object, dropped", false, true },
        { "a plain object, refused", false, false },
        { "an Ex object, dropped", true, true },
        { "an Ex object, refused", true, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bool freed = false;
        // An Ex object sets 'freed' when destroyed, so 'freed' must equal c.Ex afterwards. A plain
        // object has no such flag.
        owner.Supplied = c.Ex ? static_cast<rtl::TObject*>(rtl::New<TOwnDragObject>(FSource, &freed))
                              : rtl::New<TDragControlObject>(FSource);
        FLog.StartObject = owner.Supplied;
        FLog.Accept = c.Accept;
        const int ends = owner.Ends;
        PointerTo(30, 105);
        Drag(true, { Move(30, 105), Move(32, 107), Release(32, 107) });
        EXPECT_EQ(owner.Ends, ends + 1);
        EXPECT_EQ(owner.Supplied, nullptr);
        EXPECT_EQ(freed, c.Ex);
        // An accepted drop ends on the target, and a refused one ends with nil.
        EXPECT_EQ(FLog.EndTarget, c.Accept ? static_cast<rtl::TObject*>(FTarget) : nullptr);
        EXPECT_FALSE(vlmac::Mouse().GetIsDragging());
        EXPECT_EQ(DragObject(), nullptr);
    }
}

// The "drag it onto the bin" pattern, pressed and dragged in the window: the target's
// OnDragDrop frees the drag source. The drag forgets the source, which gets no OnEndDrag
// (and a drag object of the program's own no longer names it), and the form goes on
// taking clicks.
TEST_F(DragOnScreen, ASourceFreedByTheDropIsForgottenAndGetsNoEnd)
{
    struct TBin {
        TDragLog* Log;
        TVclControl* Source;
        void Drop(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y)
        {
            Log->Drop(Sender, Source, X, Y);
            rtl::Free(std::exchange(this->Source, nullptr));
        }
    };
    struct TPresses {
        int Count = 0;
        void Down(rtl::TObject*, TMouseButton, TShiftState, int, int) { ++Count; }
    };
    struct TCase {
        const char* Name;
        bool OwnObject;
    };
    const TCase cases[] = {
        { "the drag object the library makes", false },
        { "a drag object from OnStartDrag", true },
    };
    // The form's drawing-area widget, which takes the raw GTK presses, moves and releases of this
    // test.
    auto* area = static_cast<GtkWidget*>(FForm->fmx::TForm::GetHandle()->Wnd().AreaWidget());
    TPresses presses;
    FTarget->SetOnMouseDown(TMouseEvent(&presses, &TPresses::Down));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* source = AddPanel<TDragSourcePanel>(*FForm, 100, 10, 60, 20);
        // dmAutomatic lets the press itself start the drag, with no BeginDrag call.
        source->SetDragMode(TDragMode::dmAutomatic);
        source->SetOnEndDrag(TEndDragEvent(&FLog, &TDragLog::End));
        TOwned<TDragControlObject> own;
        if (c.OwnObject) {
            // Owned by the test; after the drop it must no longer name the freed source.
            own.reset(rtl::New<TDragControlObject>(source));
            FLog.StartObject = own.get();
            source->SetOnStartDrag(TStartDragEvent(&FLog, &TDragLog::Start));
        }
        TBin bin { &FLog, source };
        FTarget->SetOnDragDrop(TDragDropEvent(&bin, &TBin::Drop));
        FLog.Calls.clear();
        // The real pointer waits where the drop will be: what the window system reports
        // of it while the session holds it agrees with the moves given.
        PointerTo(30, 105);
        // GTK's own event path, one step per turn of the loop: two moves with the button held,
        // then the release over the target at (30, 105).
        TInputFeeder feeder(std::vector<std::function<void()>> {
            [&] { testsupport::MoveGtkPointer(area, 32, 107, GDK_BUTTON1_MASK); },
            [&] { testsupport::MoveGtkPointer(area, 30, 105, GDK_BUTTON1_MASK); },
            [&] { testsupport::ReleaseGtkButton(area, 30, 105); },
        });
        // (120, 20) is inside the new source (100 to 160 across, 10 to 30 down). The press starts
        // the drag loop, which returns after the drop.
        testsupport::PressGtkButton(area, 120, 20);
        EXPECT_TRUE(feeder.Done());
        EXPECT_EQ(bin.Source, nullptr) << "the drop freed the source";
        EXPECT_NE(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"drop"), FLog.Calls.end());
        EXPECT_EQ(std::find(FLog.Calls.begin(), FLog.Calls.end(), u"end"), FLog.Calls.end()) << "no OnEndDrag";
        // The drag object that OnStartDrag supplied forgets the freed control.
        if (own)
            EXPECT_EQ(own->Control(), nullptr) << "the object forgot its source";
        EXPECT_EQ(DragObject(), nullptr);
        EXPECT_FALSE(vlmac::Mouse().GetIsDragging());
        // The form goes on taking clicks.
        const int pressed = presses.Count;
        const fmx::TPointF p = FTarget->LocalToAbsolute({ 10.0f, 8.0f });
        testsupport::ClickGtk(area, p.X, p.Y);
        EXPECT_EQ(presses.Count, pressed + 1);
    }
    // Puts the fixture's drop handler back, because 'bin' was local to the loop body and no longer
    // exists.
    FTarget->SetOnDragDrop(TDragDropEvent(&FLog, &TDragLog::Drop));
}

// A windowed control with a drop target of its own.
class TDropPanel : public TFormsTestPanel, public IDropTarget {
    RTL_CLASS(TDropPanel, TFormsTestPanel)
public:
    using TFormsTestPanel::TFormsTestPanel;
    std::vector<std::string> Calls;
    // Fixed reference counts and no other interfaces: the panel's lifetime is tied to its form,
    // not to COM.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        // Asks whether the data offers CF_HDROP in global memory, so the log tells a file drag
        // from any other.
        FORMATETC format { CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
        // Answers every enter and over with effect 1, the copy effect.
        Calls.push_back(data && data->QueryGetData(&format) == S_OK ? "enter files" : "enter");
        *effect = 1;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override
    {
        Calls.push_back("over");
        *effect = 1;
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        Calls.push_back("leave");
        return S_OK;
    }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD*) override
    {
        Calls.push_back("drop");
        return S_OK;
    }
};

// A form that writes down the file drops it is sent.
class TFileDropForm : public TForm {
    RTL_CLASS(TFileDropForm, TForm)
public:
    explicit TFileDropForm(rtl::TComponent* owner) : TForm(owner, fmx::TCreateNew {}) { }
    std::vector<size_t> DropSizes;
    std::vector<rtl::TPoint> DropPoints;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_DROPFILES) {
            // WParam carries the block's handle; the first three int32s are the names' offset and
            // the drop point.
            auto block = HGLOBAL(Message.WParam);
            int32_t header[3];
            std::memcpy(header, GlobalLock(block), sizeof header);
            GlobalUnlock(block);
            DropSizes.push_back(GlobalSize(block));
            DropPoints.push_back({ header[1], header[2] });
            // The block is freed here, after its size and point have been read.
            GlobalFree(block);
        }
        TForm::Dispatch(Message);
    }
};

// A panel that writes down the operation each drag step brings it and its drops.
class TOperationPanel : public TFormsTestPanel {
    RTL_CLASS(TOperationPanel, TFormsTestPanel)
public:
    using TFormsTestPanel::TFormsTestPanel;
    std::vector<fmx::TDragOperation> Operations;
    int Drops = 0;
    void PlatformDragOver(const fmx::TDragObject& Data, const fmx::TPointF& Point,
                          fmx::TDragOperation& Operation) override
    {
        // Records the operation as it arrives, before the base class answers. The form's step runs
        // before this one, so the recorded value shows what the form decided.
        Operations.push_back(Operation);
        TFormsTestPanel::PlatformDragOver(Data, Point, Operation);
    }
    void PlatformDragDrop(const fmx::TDragObject& Data, const fmx::TPointF& Point) override
    {
        ++Drops;
        TFormsTestPanel::PlatformDragDrop(Data, Point);
    }
};

TEST_F(DragOnScreen, FilesDroppedOnAFormThatTakesThemArriveAsOneDropFilesMessage)
{
    // Placed at (420, 300), away from the fixture's form, so the drops land only on this one.
    auto form = Make<TFileDropForm>(nullptr);
    form->SetBounds(420, 300, 300, 200);
    form->Show();
    auto* panel = AddPanel<TOperationPanel>(*form, 150, 100, 60, 40);
    const std::vector<rtl::String> files { u"/tmp/Lied \u00fcber.xml", u"/tmp/b.sng" };
    // The same layout as the block test: (18 + 10 + 3) * 2 + 20 = 82 bytes.
    const size_t blockSize = 20 + (files[0].size() + files[1].size() + 3) * 2;
    struct TCase {
        const char* Name;
        bool Accepts;
        bool Files;
        float X, Y;
        size_t Messages;
        bool PanelSawCopy;
    };
    // Only a window that takes files, with files in the drag, receives the one WM_DROPFILES,
    // whether the drop is on the bare form or on its panel. Over the panel, the panel sees Copy
    // when the form took the files.
    const TCase cases[] = {
        { "files on the bare form", true, true, 30, 40, 1, false },
        { "files on a control of the form", true, true, 160, 110, 1, true },
        { "a window that takes no files", false, true, 160, 110, 0, false },
        { "no files", true, false, 160, 110, 0, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The per-window flag that decides whether the form takes file drops in this row.
        UserObjects().GetHWND(form->GetHandle())->FAcceptDropFiles = c.Accepts;
        form->DropSizes.clear();
        form->DropPoints.clear();
        panel->Operations.clear();
        panel->Drops = 0;
        fmx::TDragObject data;
        if (c.Files)
            data.Files = files;
        // The drop point in screen coordinates, where the real pointer must already be when the
        // session grabs it.
        const fmx::TPointF p = form->LocalToScreen({ c.X, c.Y });
        native::WarpPointer({ int(p.X), int(p.Y) });
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return native::PointerPosition() == rtl::TPoint { int(p.X), int(p.Y) }; }));
        {
            // The grab can bring a motion the window system held back from before this
            // case (where the fixture put the pointer), reported against this window. The
            // loop runs a moment after the first move so that it comes in then, and the
            // second move puts the pointer back where the drop happens.
            TInputFeeder feeder({ Mouse(*form, native::TInputKind::MouseMove, c.X, c.Y),
                                    Mouse(*form, native::TInputKind::MouseMove, c.X, c.Y),
                                    Mouse(*form, native::TInputKind::MouseUp, c.X, c.Y) },
                [](size_t index) {
                    if (index == 1)
                        testsupport::RunLoopFor(100);
                });
            // Runs the session until the release; the feeder's three steps must all have run by
            // then.
            form->BeginDragDrop(data);
            EXPECT_TRUE(feeder.Done());
        }
        ASSERT_EQ(form->DropSizes.size(), c.Messages);
        if (c.Messages) {
            EXPECT_EQ(form->DropSizes[0], blockSize);
            EXPECT_EQ(form->DropPoints[0], (rtl::TPoint { int(c.X), int(c.Y) })) << "the point is the form's";
        }
        // The form's step comes first: the control under the pointer then sees its answer.
        const bool overPanel = c.X >= 150;
        EXPECT_EQ(!panel->Operations.empty(), overPanel);
        for (fmx::TDragOperation op : panel->Operations)
            EXPECT_EQ(op == fmx::TDragOperation::Copy, c.PanelSawCopy);
        EXPECT_EQ(panel->Drops, overPanel ? 1 : 0) << "the control still gets the drop";
    }
}

// What a control hears of a platform drag session, in order.
struct TSessionLog {
    std::vector<std::string> Calls;
    void Enter(rtl::TObject*, const fmx::TDragObject& Data, const fmx::TPointF&)
    {
        // Tells a drag that carries files from one that carries none.
        Calls.push_back(Data.Files.empty() ? "enter" : "enter files");
    }
    void Leave(rtl::TObject*) { Calls.push_back("leave"); }
};

TEST_F(DragOnScreen, APlatformSessionTellsAControlItCameOverItAndLeftIt)
{
    // At (100, 10) with size 60 by 40. The moves to (110, 20) and (112, 22) are over it, and (250,
    // 170) is off it.
    auto* panel = AddPanel(*FForm, 100, 10, 60, 40);
    TSessionLog log;
    panel->SetOnDragEnter(fmx::TDragEnterEvent(&log, &TSessionLog::Enter));
    panel->SetOnDragLeave(rtl::TNotifyEvent(&log, &TSessionLog::Leave));
    fmx::TDragObject data;
    data.Files = { u"/tmp/Lied.xml" };
    // The pointer starts over the panel, so the session's first move enters it.
    PointerTo(110, 20);
    {
        // Two moves over the panel, one off it and a release: one enter and one leave in all.
        TInputFeeder feeder({ Move(110, 20), Move(112, 22), Move(250, 170), Release(250, 170) });
        FForm->BeginDragDrop(data);
        EXPECT_TRUE(feeder.Done());
    }
    // Once on coming over the panel, however often the pointer moves there, and once on
    // going off it.
    EXPECT_EQ(log.Calls, (std::vector<std::string> { "enter files", "leave" }));
}

TEST_F(DragOnScreen, FilesReachOnlyARegisteredDropTarget)
{
    auto* registered = AddPanel<TDropPanel>(*FForm, 100, 10, 60, 40);
    auto* unregistered = AddPanel<TDropPanel>(*FForm, 100, 100, 60, 40);
    // Only this panel's window is registered. The other one, built the same way, must hear
    // nothing.
    ASSERT_EQ(WinDragDrop().RegisterDragDrop(registered->GetHandle(), registered), S_OK);
    fmx::TDragObject data;
    data.Files = { u"/tmp/Lied.xml", u"/tmp/Psalm 23.sng" };
    PointerTo(110, 20);
    {
        TInputFeeder feeder({ Move(110, 20), Move(112, 22), Release(112, 22) });
        FForm->BeginDragDrop(data);
    }
    // Each move over the window is an enter and an over, as on the platform (the window
    // system adds a move of its own when the session grabs the pointer).
    ASSERT_GE(registered->Calls.size(), 3u);
    // The calls before the last alternate between an enter with files and an over; the final call
    // is the drop.
    for (size_t i = 0; i + 1 < registered->Calls.size(); ++i)
        EXPECT_EQ(registered->Calls[i], i % 2 == 0 ? "enter files" : "over");
    EXPECT_EQ(registered->Calls.back(), "drop");
    // The second drag goes to the unregistered panel at (100, 100), 40 high, so (110, 110) is over
    // it.
    PointerTo(110, 110);
    {
        TInputFeeder feeder({ Move(110, 110), Release(110, 110) });
        FForm->BeginDragDrop(data);
    }
    // The unregistered panel heard nothing; the registration is revoked before the form is freed.
    EXPECT_TRUE(unregistered->Calls.empty());
    WinDragDrop().RevokeDragDrop(registered->GetHandle());
}

}
