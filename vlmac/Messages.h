// VLMac.Messages: the message record, the message numbers (Win32 WM_*, the controls'
// CM_* and the reflected CN_*), and the typed views of the record that message
// handlers read (TWMKey, TWMMouse, ...).
//
// A view holds a reference to the TMessage and reads its fields through accessors
// named after the Win32 record members; nothing reinterprets the record's memory.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "vlmac/WinInternal.WinTypes.h"

namespace vlmac {

using TMessage = rtl::TMessage;
using PMessage = TMessage*;

// A message handler of the controls layer: an object and one of its methods.
using TWndMethod = rtl::TEvent<void(TMessage& message)>;

// Win32 records that some messages point to in LParam; each is defined by the unit
// that fills or reads it.
struct tagWINDOWPOS;
// These records stay incomplete here, so the views can hand out pointers to them but cannot read
// their fields. A handler that dereferences WindowPos(), CreateStruct() or a similar pointer needs
// the defining header.
struct tagCREATESTRUCTW;
struct tagNCCALCSIZE_PARAMS;
struct tagDRAWITEMSTRUCT;
struct tagMEASUREITEMSTRUCT;
struct tagDELETEITEMSTRUCT;
struct tagCOMPAREITEMSTRUCT;
struct tagCOPYDATASTRUCT;
struct tagMINMAXINFO;
struct tagNMHDR;
struct tagSTYLESTRUCT;
struct tagLOGFONTW;
struct tagGESTURENOTIFYSTRUCT;

// ---- Message numbers --------------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
// These are the Win32 message numbers, so a record that native code fills and one built here carry
// the same Msg. The CN_* numbers below are these values plus CN_BASE, so renumbering an entry here
// also moves its reflected form.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SYSTEMERROR = 0x0017;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
// This is the same number as WM_WININICHANGE, so a switch that lists both as case labels does not
// compile. TWMSettingChange reads the record either name brings.
constexpr UINT WM_SETTINGCHANGE = WM_WININICHANGE;
constexpr UINT WM_DEVMODECHANGE = 0x001B;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_QUEUESYNC = 0x0023;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SPOOLERSTATUS = 0x002A;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_SETHOTKEY = 0x0032;
constexpr UINT WM_GETHOTKEY = 0x0033;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_GETOBJECT = 0x003D;
constexpr UINT WM_COMPACTING = 0x0041;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_POWER = 0x0048;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_CANCELJOURNAL = 0x004B;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INPUTLANGCHANGEREQUEST = 0x0050;
constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
constexpr UINT WM_TCARD = 0x0052;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_USERCHANGED = 0x0054;
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;
// A key test is Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST, which covers 0x0100 to 0x0109. The range
// includes WM_UNICHAR and the unnamed 0x0108.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_UNICHAR = 0x0109;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
// For menu choices, TWMCommand reads this message's command id as the low word of WParam.
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
// The scroll codes of WM_HSCROLL and WM_VSCROLL (low word of WParam).
constexpr int SB_LINEUP = 0;
// These are int, while TWMScroll::ScrollCode returns int16_t. A comparison such as ScrollCode() ==
// SB_THUMBTRACK widens the code, so a code of 5 compares equal to 5.
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr UINT WM_INITMENU = 0x0116;
// TWMInitMenuPopup reads this message: the menu handle comes from WParam and the position and
// system-menu flag from the halves of LParam.
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_GESTURE = 0x0119;
constexpr UINT WM_GESTURENOTIFY = 0x011A;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
// A mouse test is Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST, which covers 0x0200 to 0x020E. That
// span includes the horizontal wheel and the unnamed numbers 0x020B to 0x020D.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_NEXTMENU = 0x0213;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_MDIREFRESHMENU = 0x0234;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// TWMDpi reads this message.
constexpr UINT WM_DPICHANGED = 0x02E0;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_RENDERFORMAT = 0x0305;
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_PAINTCLIPBOARD = 0x0309;
constexpr UINT WM_VSCROLLCLIPBOARD = 0x030A;
constexpr UINT WM_SIZECLIPBOARD = 0x030B;
constexpr UINT WM_ASKCBFORMATNAME = 0x030C;
constexpr UINT WM_CHANGECBCHAIN = 0x030D;
constexpr UINT WM_HSCROLLCLIPBOARD = 0x030E;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTEISCHANGING = 0x0310;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_APPCOMMAND = 0x0319;
constexpr UINT WM_THEMECHANGED = 0x031A;
constexpr UINT WM_DDE_INITIATE = 0x03E0;
constexpr UINT WM_DDE_TERMINATE = 0x03E1;
constexpr UINT WM_DDE_ADVISE = 0x03E2;
constexpr UINT WM_DDE_UNADVISE = 0x03E3;
constexpr UINT WM_DDE_ACK = 0x03E4;
constexpr UINT WM_DDE_DATA = 0x03E5;
constexpr UINT WM_DDE_REQUEST = 0x03E6;
constexpr UINT WM_DDE_POKE = 0x03E7;
constexpr UINT WM_DDE_EXECUTE = 0x03E8;
// Numbers from WM_USER up are private to a window class, and those from WM_APP up to the
// application. The CM_* and CN_* numbers below lie in that upper span.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// The controls layer's own messages: CM_BASE plus the VCL's index of the message.
constexpr UINT CM_BASE = 0xB000;
// The CM_* numbers run from 0xB000 to CM_CHANGED = 0xB000 + 55 = 0xB037. That stays below CN_BASE,
// so no control message can be taken for a reflected one.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;
// Pins three entries to their values: 0xB000 + 12 = 0xB00C, + 18 = 0xB012 and + 51 = 0xB033.
// Inserting or dropping an entry above shifts the later indexes and stops the build here.
static_assert(CM_ENABLEDCHANGED == 0xB00C && CM_TEXTCHANGED == 0xB012 && CM_RECREATEWND == 0xB033);

// Notifications a parent reflects to the child that sent them: CN_BASE plus the
// Win32 message number.
constexpr UINT CN_BASE = 0xBC00;
// Adding CN_BASE keeps the Win32 number recoverable: Msg - CN_BASE gives back the original. For
// example, CN_CHARTOITEM is 0xBC00 + 0x002F = 0xBC2F. The highest here, CN_PARENTNOTIFY, is 0xBC00
// + 0x0210 = 0xBE10, still a 16-bit value.
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
// Checks two sums: 0xBC00 + 0x0111 = 0xBD11, and 0xBC00 + 0x002B = 0xBC2B.
static_assert(CN_COMMAND == 0xBD11 && CN_DRAWITEM == 0xBC2B);

// ---- Typed views --------------------------------------------------------------------------

// Two signed 16-bit coordinates, x in the low half.
struct TWMSmallPoint {
    // These are signed so that coordinates left of or above the origin survive. For example, a low
    // half of 0xFFF6 reads as -10, not 65526.
    int16_t x = 0;
    int16_t y = 0;
};

// The base of every view: the message number and the result, plus the halves of the
// parameters the views are built from.
class TWMNoParams {
public:
    // Explicit, so a TMessage never turns into a view on its own and an overload that takes a
    // different view is not picked silently. The view keeps only a reference, so it must not
    // outlive the record it was built on. A copy of a view reads the same record, and the
    // reference member makes views unassignable.
    explicit TWMNoParams(TMessage& message) : M(message) { }
    UINT Msg() const { return M.Msg; }
    LRESULT Result() const { return M.Result; }
    // Writes straight into the shared record, so the code that dispatched the message sees the
    // value once the handler returns.
    void SetResult(LRESULT value) { M.Result = value; }
    TMessage& Message() const { return M; }

protected:
    // These take 16-bit halves of the low 32 bits. For example, WParam 0x00050003 gives WParamLo 3
    // and WParamHi 5, and bits above 31 are ignored by both.
    WORD WParamLo() const { return WORD(M.WParam); }
    WORD WParamHi() const { return WORD(M.WParam >> 16); }
    WORD LParamLo() const { return WORD(M.LParam); }
    // LParam is signed, so it is made unsigned before the shift. That keeps the shift well defined
    // for a negative LParam, and the WORD cast then keeps bits 16 to 31. For example, LParam -1
    // gives LParamHi 0xFFFF.
    WORD LParamHi() const { return WORD(uintptr_t(M.LParam) >> 16); }
    // The views return this value as HWND, HDC, HMENU, HFONT, HRGN or HICON. The conversion
    // compiles only because those handle types accept a HANDLE.
    HANDLE WParamHandle() const { return HANDLE(M.WParam); }
    HANDLE LParamHandle() const { return HANDLE(M.LParam); }
    // Any non-zero value becomes TRUE, so a WParam of 2 reads as TRUE and handlers can compare
    // against TRUE.
    BOOL WParamBool() const { return BOOL(M.WParam) != 0 ? TRUE : FALSE; }
    // This is the only place a parameter becomes a pointer. Nothing checks it, so an LParam of 0
    // gives nullptr, and the pointee belongs to the sender.
    template <class T>
    T* LParamPtr() const { return reinterpret_cast<T*>(M.LParam); }
    // Coordinates packed into LParam: x low, y high, each signed.
    int16_t LParamX() const { return int16_t(LParamLo()); }
    // Each half is sign-extended by the int16_t cast. For example, LParam 0x0032FFF6 gives x = -10
    // and y = 50.
    int16_t LParamY() const { return int16_t(LParamHi()); }

    // A reference, so every accessor reads and every setter writes the caller's record directly.
    TMessage& M;
};

// WM_KEYDOWN, WM_KEYUP, WM_CHAR and their system and dead-key forms.
class TWMKey : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // This is the low word of WParam: the virtual-key code for key-down and key-up, or the
    // character for the char forms. SetCharCode replaces only that low word. For example, WParam
    // 0x00010041 set to 0 becomes 0x00010000, so the high word is kept.
    WORD CharCode() const { return WParamLo(); }
    // A handler that takes the key clears it here, as VCL code does.
    void SetCharCode(WORD value) { M.WParam = (M.WParam & ~uintptr_t(0xFFFF)) | value; }
    // This is the high word of WParam, returned as it stands.
    WORD Unused() const { return WParamHi(); }
    // This is the low 32 bits of LParam, holding the repeat count, scan code and flags. Bit 31 is
    // set on a key-up, so KeyData() is negative for WM_KEYUP and WM_SYSKEYUP.
    int32_t KeyData() const { return int32_t(M.LParam); }
};
using TWMChar = TWMKey;
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMSysChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysKeyUp = TWMKey;
using TWMSysDeadChar = TWMKey;

// The mouse-button and mouse-move messages.
class TWMMouse : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam, holding the button and modifier flags, unlike TWMMouseWheel::Keys, which
    // takes only the low word.
    int32_t Keys() const { return int32_t(M.WParam); }
    // These are client coordinates, signed, so a drag that leaves the window to the left or top
    // reports negative values.
    int16_t XPos() const { return LParamX(); }
    int16_t YPos() const { return LParamY(); }
    TWMSmallPoint Pos() const { return { XPos(), YPos() }; }
};
using TWMMouseMove = TWMMouse;
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMRButtonDblClk = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;
using TWMMButtonDblClk = TWMMouse;
// A pressure-sensitive mouse event carries what any mouse event does.
using TWMMousePressure = TWMMouse;

// The low word of WParam holds the keys and the high word the signed distance. For example, a high
// word of 0xFF88 reads as -120, one notch toward the user, and 120 one notch away. The position is
// in screen coordinates, not client ones.
class TWMMouseWheel : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    int16_t Keys() const { return int16_t(WParamLo()); }
    int16_t WheelDelta() const { return int16_t(WParamHi()); }
    int16_t XPos() const { return LParamX(); }
    int16_t YPos() const { return LParamY(); }
    TWMSmallPoint Pos() const { return { XPos(), YPos() }; }
};

// Unlike TWMMouseWheel, the whole WParam is the distance and no keys are packed in, so the value
// is not split into halves.
class TMSHMouseWheel : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    int32_t WheelDelta() const { return int32_t(M.WParam); }
    int16_t XPos() const { return LParamX(); }
    int16_t YPos() const { return LParamY(); }
};

// Both messages point at the same kind of record. A handler of the changing form alters the
// position in that record to change where the window goes.
class TWMWindowPosMsg : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    tagWINDOWPOS* WindowPos() const { return LParamPtr<tagWINDOWPOS>(); }
};
using TWMWindowPosChanged = TWMWindowPosMsg;
using TWMWindowPosChanging = TWMWindowPosMsg;

// Pos is meaningful only with SB_THUMBPOSITION and SB_THUMBTRACK. Being a signed 16-bit half, a
// position above 32767 reads negative. ScrollBar is 0 when the message comes from the window's own
// scroll bars rather than a scroll-bar control.
class TWMScroll : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    int16_t ScrollCode() const { return int16_t(WParamLo()); }
    int16_t Pos() const { return int16_t(WParamHi()); }
    HWND ScrollBar() const { return LParamHandle(); }
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

class TWMDpi : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    WORD YDpi() const { return WParamLo(); }
    WORD XDpi() const { return WParamHi(); }
    // Points to the rectangle suggested for the window at the new resolution, owned by the sender.
    RECT* ScaledRect() const { return LParamPtr<RECT>(); }
};

class TWMActivate : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Minimized is TRUE for any non-zero high word. ActiveWindow is the window losing or gaining
    // activation on the other side, and may be 0.
    WORD Active() const { return WParamLo(); }   // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE
    BOOL Minimized() const { return WParamHi() != 0 ? TRUE : FALSE; }
    HWND ActiveWindow() const { return LParamHandle(); }
};

class TWMActivateApp : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    BOOL Active() const { return WParamBool(); }
    // LParam truncated to its low 32 bits.
    DWORD ThreadId() const { return DWORD(M.LParam); }
};

class TWMAskCBFormatName : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // NameLen is the buffer size in characters. The handler copies the format name into the buffer
    // that FormatName points to.
    DWORD NameLen() const { return DWORD(M.WParam); }
    LPWSTR FormatName() const { return LParamPtr<WCHAR>(); }
};

class TWMChangeCBChain : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Remove is the viewer leaving the clipboard chain, and Next is the one that follows it. A
    // viewer whose next window is Remove takes Next as its new successor.
    HWND Remove() const { return WParamHandle(); }
    HWND Next() const { return LParamHandle(); }
};

class TWMCharToItem : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The same halves serve the virtual-key form through TWMVKeyToItem. The result picks the list
    // item to act on, or tells the list box to do the default.
    WORD Key() const { return WParamLo(); }
    WORD CaretPos() const { return WParamHi(); }
    HWND ListBox() const { return LParamHandle(); }
};
using TWMVKeyToItem = TWMCharToItem;

class TWMChooseFont_GetLogFont : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    tagLOGFONTW* LogFont() const { return LParamPtr<tagLOGFONTW>(); }
};

class TWMCommand : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // ItemID is a WORD, the same width as the command ids UniqueCommand hands out and
    // TMenu::DispatchCommand looks up. Ctl is 0 for menu and accelerator commands, which tells
    // them apart from a control's notification.
    WORD ItemID() const { return WParamLo(); }
    WORD NotifyCode() const { return WParamHi(); }
    HWND Ctl() const { return LParamHandle(); }
};

class TWMCompacting : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam, not split into halves.
    DWORD CompactRatio() const { return DWORD(M.WParam); }
};

class TWMCompareItem : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Ctl() const { return WParamHandle(); }
    // The result orders the two items in the record: negative, zero or positive.
    tagCOMPAREITEMSTRUCT* CompareItemStruct() const { return LParamPtr<tagCOMPAREITEMSTRUCT>(); }
};

class TWMCopyData : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND From() const { return WParamHandle(); }
    // The record and the data it points to belong to the sender and are valid only while the
    // handler runs.
    tagCOPYDATASTRUCT* CopyDataStruct() const { return LParamPtr<tagCOPYDATASTRUCT>(); }
};

class TWMCreate : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Shared with TWMNCCreate; the record carries the creation parameters the window was made
    // with.
    tagCREATESTRUCTW* CreateStruct() const { return LParamPtr<tagCREATESTRUCTW>(); }
};
using TWMNCCreate = TWMCreate;

class TWMCtlColor : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The handler returns a brush in the result to paint the child's background with.
    HDC ChildDC() const { return WParamHandle(); }
    HWND ChildWnd() const { return LParamHandle(); }
};
using TWMCtlColorBtn = TWMCtlColor;
using TWMCtlColorDlg = TWMCtlColor;
using TWMCtlColorEdit = TWMCtlColor;
using TWMCtlColorListbox = TWMCtlColor;
using TWMCtlColorMsgbox = TWMCtlColor;
using TWMCtlColorScrollbar = TWMCtlColor;
using TWMCtlColorStatic = TWMCtlColor;

// The DDE messages: the posting window in WParam, their data packed into LParam.
class TWMDDE_Terminate : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Each DDE view derives from this class, so each reads the posting window from WParam.
    HWND PostingWindow() const { return WParamHandle(); }
};
class TWMDDE_Ack : public TWMDDE_Terminate {
public:
    using TWMDDE_Terminate::TWMDDE_Terminate;
    // App and Topic are meant for the answer to an initiate. PackedVal gives the whole LParam for
    // the messages that pack two values into it, which the DDE functions unpack.
    WORD App() const { return LParamLo(); }     // in answer to WM_DDE_INITIATE
    WORD Topic() const { return LParamHi(); }
    LPARAM PackedVal() const { return M.LParam; }
};
using TWMDDE_Initiate = TWMDDE_Ack;
using TWMDDE_Advise = TWMDDE_Ack;
using TWMDDE_Data = TWMDDE_Ack;
using TWMDDE_Poke = TWMDDE_Ack;
class TWMDDE_Execute : public TWMDDE_Terminate {
public:
    using TWMDDE_Terminate::TWMDDE_Terminate;
    // The handle of the command string is the whole LParam, not a packed pair.
    HANDLE Commands() const { return LParamHandle(); }
};
class TWMDDE_Request : public TWMDDE_Terminate {
public:
    using TWMDDE_Terminate::TWMDDE_Terminate;
    // The clipboard format sits in the low half and the item atom in the high half.
    // TWMDDE_Unadvise reads the same halves.
    WORD Format() const { return LParamLo(); }
    WORD Item() const { return LParamHi(); }
};
using TWMDDE_Unadvise = TWMDDE_Request;

class TWMDeleteItem : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Ctl() const { return WParamHandle(); }
    // The record names the item being removed from an owner-drawn list or menu.
    tagDELETEITEMSTRUCT* DeleteItemStruct() const { return LParamPtr<tagDELETEITEMSTRUCT>(); }
};

class TWMDevModeChange : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    LPWSTR Device() const { return LParamPtr<WCHAR>(); }
};

class TWMDrawItem : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Ctl() const { return WParamHandle(); }
    // Ctl is 0 when the item belongs to a menu, and the record then names the menu item to draw.
    tagDRAWITEMSTRUCT* DrawItemStruct() const { return LParamPtr<tagDRAWITEMSTRUCT>(); }
};

class TWMDropFiles : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The drop handle is passed to the drag-and-drop query functions to read the file names.
    HANDLE Drop() const { return WParamHandle(); }
};

class TWMEnable : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // TRUE when the window has just been enabled.
    BOOL Enabled() const { return WParamBool(); }
};

class TWMEndSession : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // A non-zero WParam means the session does end.
    BOOL EndSession() const { return WParamBool(); }
};

class TWMEnterIdle : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    DWORD Source() const { return DWORD(M.WParam); }
    // Source tells whether a dialog or a menu is idle, and IdleWnd is that window.
    HWND IdleWnd() const { return LParamHandle(); }
};

class TWMEnterMenuLoop : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // TWMExitMenuLoop shares this view, since both messages carry the same flag.
    BOOL IsTrackPopupMenu() const { return WParamBool(); }
};
using TWMExitMenuLoop = TWMEnterMenuLoop;

class TWMEraseBkgnd : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The result is non-zero when the handler erased the background itself.
    HDC DC() const { return WParamHandle(); }
};

class TWMGetIcon : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    DWORD BigIcon() const { return DWORD(M.WParam); }
};

class TWMGetMinMaxInfo : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The handler writes its size limits into the record for the system to use.
    tagMINMAXINFO* MinMaxInfo() const { return LParamPtr<tagMINMAXINFO>(); }
};

class TWMGetText : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // TextMax counts characters including the terminating null, and the result is the number of
    // characters copied.
    DWORD TextMax() const { return DWORD(M.WParam); }
    LPWSTR Text() const { return LParamPtr<WCHAR>(); }
};

class TWMHotKey : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam as a signed 32-bit id of the registered hotkey.
    int32_t HotKey() const { return int32_t(M.WParam); }
};

// The clipboard viewer's scroll messages.
class TWMHScrollClipboard : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Viewer() const { return WParamHandle(); }
    // The viewer reads the scroll code from the low half of LParam and the position from the high
    // half, unlike TWMScroll, which uses WParam.
    WORD ScrollCode() const { return LParamLo(); }
    WORD Pos() const { return LParamHi(); }
};
using TWMVScrollClipboard = TWMHScrollClipboard;

class TWMInitDialog : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Focus() const { return WParamHandle(); }
    // The whole LParam, as passed when the dialog was created.
    LPARAM InitParam() const { return M.LParam; }
};

class TWMInitMenu : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The handle to compare with a TMenu's or TMenuItem's GetHandle to find which menu is about to
    // open.
    HMENU Menu() const { return WParamHandle(); }
};

class TWMInitMenuPopup : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HMENU MenuPopup() const { return WParamHandle(); }
    // Pos is the zero-based position of the sub-menu in its parent. SystemMenu is TRUE for any
    // non-zero high word.
    WORD Pos() const { return LParamLo(); }
    BOOL SystemMenu() const { return LParamHi() != 0 ? TRUE : FALSE; }
};

class TWMKillFocus : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The window on the other side of the focus change; TWMSetFocus reads the same field.
    HWND FocusedWnd() const { return WParamHandle(); }
};
using TWMSetFocus = TWMKillFocus;

class TWMMDIActivate : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Both handles name MDI children; either may be 0.
    HWND DeactiveWnd() const { return WParamHandle(); }
    HWND ActiveWnd() const { return LParamHandle(); }
};

class TWMMDICascade : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam, holding the cascade flags.
    DWORD Cascade() const { return DWORD(M.WParam); }
};

class TWMMDIDestroy : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Child() const { return WParamHandle(); }
};

class TWMMDIMaximize : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // WParam names the child window to maximize.
    HWND Maximize() const { return WParamHandle(); }
};

class TWMMDINext : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Child() const { return WParamHandle(); }
    // The whole LParam, deciding whether the next or the previous child is activated.
    LPARAM Next() const { return M.LParam; }
};

class TWMMDIRestore : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // WParam names the child window to restore.
    HWND IDChild() const { return WParamHandle(); }
};

class TWMMDISetMenu : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HMENU MenuFrame() const { return WParamHandle(); }
    // Either handle may be 0, which leaves that menu as it is.
    HMENU MenuWindow() const { return LParamHandle(); }
};

class TWMMDITile : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam, holding the tiling flags.
    DWORD Tile() const { return DWORD(M.WParam); }
};

class TWMMeasureItem : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    DWORD IDCtl() const { return DWORD(M.WParam); }
    // The handler fills in the item's width and height in the record.
    tagMEASUREITEMSTRUCT* MeasureItemStruct() const { return LParamPtr<tagMEASUREITEMSTRUCT>(); }
};

class TWMMenuChar : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // User is the character pressed and Menu is the open menu. The result packs an action code in
    // its high word and an item position in its low word.
    WCHAR User() const { return WCHAR(WParamLo()); }
    WORD MenuFlag() const { return WParamHi(); }
    HMENU Menu() const { return LParamHandle(); }
};

class TWMMenuSelect : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    WORD IDItem() const { return WParamLo(); }
    // A MenuFlag of 0xFFFF with a Menu of 0 means the menu has closed rather than an item being
    // selected.
    WORD MenuFlag() const { return WParamHi(); }
    HMENU Menu() const { return LParamHandle(); }
};

class TWMMouseActivate : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND TopLevel() const { return WParamHandle(); }
    WORD HitTestCode() const { return LParamLo(); }
    // HitTestCode is the part of the window under the cursor, and MouseMsg is the mouse message
    // that triggered the activation.
    WORD MouseMsg() const { return LParamHi(); }
};

class TWMMove : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // These are the client area's new position, signed, so a window partly off to the left or top
    // gives negative values.
    int16_t XPos() const { return LParamX(); }
    int16_t YPos() const { return LParamY(); }
    TWMSmallPoint Pos() const { return { XPos(), YPos() }; }
};

class TWMMoving : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Edge names the side being dragged. The handler may change the rectangle that DragRect points
    // to, and that changed rectangle is what the window takes.
    DWORD Edge() const { return DWORD(M.WParam); }
    RECT* DragRect() const { return LParamPtr<RECT>(); }
};
using TWMSizing = TWMMoving;

class TWMNCActivate : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // TRUE when the title bar is being drawn as active.
    BOOL Active() const { return WParamBool(); }
};

class TWMNCCalcSize : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // When CalcValidRects is TRUE the record holds the rectangles to adjust; otherwise LParam
    // points to a single rectangle.
    BOOL CalcValidRects() const { return WParamBool(); }
    tagNCCALCSIZE_PARAMS* CalcSize_Params() const { return LParamPtr<tagNCCALCSIZE_PARAMS>(); }
};

class TWMNCHitTest : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // These are screen coordinates, unlike TWMMouse's client ones. The handler returns a hit-test
    // code in the result.
    int16_t XPos() const { return LParamX(); }
    int16_t YPos() const { return LParamY(); }
    TWMSmallPoint Pos() const { return { XPos(), YPos() }; }
};

// The non-client mouse messages.
class TWMNCHitMessage : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // HitTest is the part of the frame under the cursor; the coordinates are screen coordinates,
    // signed.
    DWORD HitTest() const { return DWORD(M.WParam); }
    int16_t XCursor() const { return LParamX(); }
    int16_t YCursor() const { return LParamY(); }
};
using TWMNCLButtonDown = TWMNCHitMessage;
using TWMNCLButtonUp = TWMNCHitMessage;
using TWMNCLButtonDblClk = TWMNCHitMessage;
using TWMNCRButtonDown = TWMNCHitMessage;
using TWMNCRButtonUp = TWMNCHitMessage;
using TWMNCRButtonDblClk = TWMNCHitMessage;
using TWMNCMButtonDown = TWMNCHitMessage;
using TWMNCMButtonUp = TWMNCHitMessage;
using TWMNCMButtonDblClk = TWMNCHitMessage;
using TWMNCMouseMove = TWMNCHitMessage;

class TWMNCPaint : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The region of the frame to repaint.
    HRGN RGN() const { return WParamHandle(); }
};

class TWMNextDlgCtl : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    WPARAM CtlFocus() const { return M.WParam; }
    WORD Handle() const { return LParamLo(); }   // CtlFocus is a window handle when not 0
};

class TWMNotify : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The control's id. NMHdr points to a header that longer records from the control begin with.
    WPARAM IDCtrl() const { return M.WParam; }
    tagNMHDR* NMHdr() const { return LParamPtr<tagNMHDR>(); }
};

class TWMNotifyFormat : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND From() const { return WParamHandle(); }
    // The whole LParam, telling whether the window is being asked for its format or told to ask
    // again.
    LPARAM Command() const { return M.LParam; }
};

class TWMPaint : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // 0 when the window is to obtain its own device context for painting.
    HDC DC() const { return WParamHandle(); }
};

class TWMPaintClipboard : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Viewer() const { return WParamHandle(); }
    // The handle of the paint record in LParam, which the viewer locks to read.
    HANDLE PaintStruct() const { return LParamHandle(); }
};

class TWMPaletteChanged : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The window whose palette change caused the message; a window compares it with itself to
    // avoid reacting to its own change.
    HWND PalChg() const { return WParamHandle(); }
};

class TWMPaletteIsChanging : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The window about to realize its palette.
    HWND Realize() const { return WParamHandle(); }
};

class TWMParentNotify : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Nothing checks Event: every accessor reads the same record, so only the fields that match
    // the event hold meaningful values.
    WORD Event() const { return WParamLo(); }
    WORD ChildID() const { return WParamHi(); }   // for WM_CREATE and WM_DESTROY
    HWND ChildWnd() const { return LParamHandle(); }
    int16_t XPos() const { return LParamX(); }   // for the button messages
    int16_t YPos() const { return LParamY(); }
};

class TWMPower : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam as a signed 32-bit power event.
    int32_t PowerEvt() const { return int32_t(M.WParam); }
};

class TWMQueryEndSession : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam as a signed 32-bit value.
    int32_t Source() const { return int32_t(M.WParam); }
};

class TWMQuit : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The exit code given to the quit request, as a signed 32-bit value.
    int32_t ExitCode() const { return int32_t(M.WParam); }
};

class TWMRenderFormat : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The clipboard format to put on the clipboard now.
    UINT Format() const { return UINT(M.WParam); }
};

class TWMSetCursor : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND CursorWnd() const { return WParamHandle(); }
    // HitTest is signed so that negative hit codes come back negative; for example, HTERROR reads
    // as -2, not 65534.
    int16_t HitTest() const { return int16_t(LParamLo()); }
    WORD MouseMsg() const { return LParamHi(); }
};

class TWMSetFont : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HFONT Font() const { return WParamHandle(); }
    // Only the low half of LParam is tested, and any non-zero value reads as TRUE.
    BOOL Redraw() const { return LParamLo() != 0 ? TRUE : FALSE; }
};

class TWMSetHotKey : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The whole WParam, holding the key together with its modifiers.
    WPARAM Key() const { return M.WParam; }
};

class TWMSetIcon : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    DWORD BigIcon() const { return DWORD(M.WParam); }
    // BigIcon picks which of the window's two icons is set, and Icon is the new one, or 0 to
    // remove it.
    HICON Icon() const { return LParamHandle(); }
};

class TWMSetRedraw : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // FALSE stops the window from redrawing until a later TRUE.
    BOOL Redraw() const { return WParamBool(); }
};

class TWMSetText : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The new text, null-terminated, owned by the sender.
    LPCWSTR Text() const { return LParamPtr<const WCHAR>(); }
};

class TWMShowWindow : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    BOOL Show() const { return WParamBool(); }
    // Status is 0 when the call came from showing or hiding the window itself, and non-zero when
    // the change comes from the system.
    int32_t Status() const { return int32_t(M.LParam); }
};

class TWMSize : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    DWORD SizeType() const { return DWORD(M.WParam); }   // SIZE_RESTORED, SIZE_MINIMIZED, ...
    // The client area's new size, unsigned 16-bit.
    WORD Width() const { return LParamLo(); }
    WORD Height() const { return LParamHi(); }
};

class TWMSizeClipboard : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HWND Viewer() const { return WParamHandle(); }
    // The handle in LParam refers to the viewer's new client rectangle.
    HANDLE RC() const { return LParamHandle(); }
};

class TWMSpoolerStatus : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    DWORD JobStatus() const { return DWORD(M.WParam); }
    // The number of jobs left in the queue, from the low half of LParam.
    WORD JobsLeft() const { return LParamLo(); }
};

class TWMStyleChange : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    int32_t StyleType() const { return int32_t(M.WParam); }   // GWL_STYLE or GWL_EXSTYLE
    // The record holds both the old and the new styles. In the changing form the handler may alter
    // the new one.
    tagSTYLESTRUCT* StyleStruct() const { return LParamPtr<tagSTYLESTRUCT>(); }
};
using TWMStyleChanged = TWMStyleChange;
using TWMStyleChanging = TWMStyleChange;

class TWMSysCommand : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The low four bits of CmdType are used by the system, so it is masked with 0xFFF0 before it
    // is compared with an SC_ value. The coordinates are screen coordinates.
    DWORD CmdType() const { return DWORD(M.WParam); }
    int16_t XPos() const { return LParamX(); }
    int16_t YPos() const { return LParamY(); }
    WORD Key() const { return LParamLo(); }   // for SC_KEYMENU
};

class TWMSystemError : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // Only the low word of WParam is read.
    WORD ErrSpec() const { return WParamLo(); }
};

class TWMTimer : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // TimerID is the id passed when the timer was set, and TimerProc is the callback given then,
    // or 0.
    WPARAM TimerID() const { return M.WParam; }
    LPARAM TimerProc() const { return M.LParam; }
};

class TWMUIState : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // One view serves the change, update and query forms. Action says whether the flags are set or
    // cleared, and Flags says which cues they affect.
    WORD Action() const { return WParamLo(); }
    WORD Flags() const { return WParamHi(); }
};
using TWMChangeUIState = TWMUIState;
using TWMUpdateUIState = TWMUIState;
using TWMQueryUIState = TWMUIState;

class TWMWinIniChange : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // May be null, so a handler checks it before reading the text.
    LPCWSTR Section() const { return LParamPtr<const WCHAR>(); }
};

// Inherits Section from TWMWinIniChange and adds Flag, since the two names share one message
// number.
class TWMSettingChange : public TWMWinIniChange {
public:
    using TWMWinIniChange::TWMWinIniChange;
    DWORD Flag() const { return DWORD(M.WParam); }
};

class TWMDisplayChange : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The display's new colour depth and its size in pixels.
    DWORD BitsPerPixel() const { return DWORD(M.WParam); }
    WORD Width() const { return LParamLo(); }
    WORD Height() const { return LParamHi(); }
};

class TWMContextMenu : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // hWnd is the window that was clicked, which may be a child of the window handling the
    // message. Pos gives both signed coordinates at once.
    HWND hWnd() const { return WParamHandle(); }
    int16_t XPos() const { return LParamX(); }   // -1, -1 when raised from the keyboard
    int16_t YPos() const { return LParamY(); }
    TWMSmallPoint Pos() const { return { XPos(), YPos() }; }
};

class TWMPrint : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    HDC DC() const { return WParamHandle(); }
    // Flags choose which parts of the window are drawn into DC.
    LPARAM Flags() const { return M.LParam; }
};
using TWMPrintClient = TWMPrint;

class TWMGestureNotify : public TWMNoParams {
public:
    using TWMNoParams::TWMNoParams;
    // The record describes the gesture about to start; the handler sets which gestures the window
    // wants in it.
    tagGESTURENOTIFYSTRUCT* NotifyStruct() const { return LParamPtr<tagGESTURENOTIFYSTRUCT>(); }
};

}
