// [drag] The VCL-style drag protocol over the platform's drag session: drag objects,
// the unit's drag state, CM_DRAG between source and target, and files from a drag
// handed to a registered drop target.
#include "vlmac/Controls.h"

#include "platform/fmx/Forms.h"
#include "Units/KWFileUtils.DataObject.h"
#include "vlmac/ActiveX.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/WinInternal.ActiveX.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace vlmac {

namespace {

// The control being dragged. It is DragControlMarker() after an EndDrag with nothing dragging,
// which BeginDrag checks, and nullptr when idle.
TVclControl* dragControl = nullptr;
// The running drag's object. DragDone clears it before it sends the drop or cancel message, so
// handlers called from there see no running drag.
TDragObject* dragObject = nullptr;
// The object DragDone is finishing. Constructing or destroying any drag object clears it, and that
// is how DragDone learns a handler freed the object.
TDragObject* finishingDragObject = nullptr;
// True when DragInitControl made the object itself. DoDragMsg then hands the source control, not
// the object, to DragOver and DragDrop.
bool dragObjectAutoCreated = false;
// Screen position at DragInit, against which the threshold is measured.
rtl::TPoint dragStartPos;
// Pixels the pointer must move on either axis before a drag that is not immediate starts. With 5
// and a start at (100,100), (104,103) is ignored and (105,100) starts it.
int dragThreshold = 5;
// Cursor at DragInit. DragDone puts it back when no image list was used and the drag was not
// docking.
HCURSOR dragSaveCursor = 0;
// The drag object's image list for the running drag, or nullptr.
TDragImageList* dragImageList = nullptr;
// 0 none, 1 drag, 2 dock.
int activeDrag = 0;
// The control that last had the platform's drag over it.
TVclControl* platformDropTarget = nullptr;
// Created by the first RegisterDockSite.
rtl::TList* dockSiteList = nullptr;

// Pointer position in screen coordinates.
rtl::TPoint cursorPos()
{
    POINT p {};
    GetCursorPos(&p);
    return { p.x, p.y };
}

rtl::TPoint rounded(const fmx::TPointF& p)
{
    return { int(std::lround(p.X)), int(std::lround(p.Y)) };
}

// Only objects of these three classes are freed when DragDone finishes. Any other drag object
// stays with whoever made it.
bool isExObject(const TDragObject* object)
{
    return dynamic_cast<const TDragControlObjectEx*>(object) || dynamic_cast<const TDragObjectEx*>(object)
           || dynamic_cast<const TDragDockObjectEx*>(object);
}

// False with no drag or no target. Otherwise true when the target window's CM_DRAG reply is
// nonzero; DragMessage gives 0 for a null handle.
bool doDragOver(TDragMessage message)
{
    return dragObject && dragObject->FDragTarget
           && DragMessage(dragObject->FDragHandle, message, dragObject, dragObject->FDragTarget, dragObject->FDragPos)
                  != 0;
}

// The target under the pointer (the platform's current drop target) and its window.
rtl::TObject* dragFindTarget(const rtl::TPoint& Pos, HWND& Handle, TDragKind Kind)
{
    Handle = 0;
    if (Kind != TDragKind::dkDrag)
        return nullptr;
    // A control without a window is reached through its parent's window, one level up only.
    auto* windowed = dynamic_cast<TWinControl*>(platformDropTarget);
    if (!windowed && platformDropTarget)
        windowed = dynamic_cast<TWinControl*>(platformDropTarget->GetParent());
    if (!windowed)
        return nullptr;
    Handle = windowed->GetHandle();
    // The window answers dmFindTarget in CMDrag with platformDropTarget, or with itself when there
    // is none.
    return reinterpret_cast<rtl::TObject*>(DragMessage(Handle, TDragMessage::dmFindTarget, dragObject, nullptr, Pos));
}

// The window's own drop target: a registered window's control must offer one.
IDropTarget& dropTargetOf(TWinControl& control)
{
    // Throws EConvertError when the control offers no IDropTarget.
    auto* target = dynamic_cast<IDropTarget*>(&control);
    if (!target)
        throw rtl::EConvertError(u"Interface not supported");
    return *target;
}

}

TVclControl* DragControl()
{
    return dragControl;
}

TDragObject* DragObject()
{
    return dragObject;
}

// ---- Drag objects ----------------------------------------------------------------------

void TDragObject::AfterConstruction()
{
    rtl::TObject::AfterConstruction();
    // After a new drag object is built, DragDone no longer sees the one it is finishing, so it
    // neither calls Finished on it nor frees it.
    finishingDragObject = nullptr;
}

void TDragObject::BeforeDestruction()
{
    rtl::TObject::BeforeDestruction();
    finishingDragObject = nullptr;
}

TDragObject::~TDragObject()
{
    // Only the object being finished clears the pointer here, so freeing any other object leaves
    // it alone.
    if (finishingDragObject == this)
        finishingDragObject = nullptr;
}

void TDragObject::Assign(TDragObject* Source)
{
    // Source must not be null. The cancelling, dropped and always-show flags are not copied.
    FDragTarget = Source->FDragTarget;
    FDragHandle = Source->FDragHandle;
    FDragPos = Source->FDragPos;
    FDragTargetPos = Source->FDragTargetPos;
    FMouseDeltaX = Source->FMouseDeltaX;
    FMouseDeltaY = Source->FMouseDeltaY;
}

void TBaseDragControlObject::Assign(TDragObject* Source)
{
    TDragObject::Assign(Source);
    // FControl is copied only from another control object; otherwise it keeps its own.
    if (auto* other = dynamic_cast<TBaseDragControlObject*>(Source))
        FControl = other->FControl;
}

void TBaseDragControlObject::Finished(rtl::TObject* Target, int X, int Y, bool Accepted)
{
    // A refused drop tells the control DragCanceled and then ends the drag with no target.
    if (!Accepted) {
        if (FControl)
            FControl->DragCanceled();
        Target = nullptr;
    }
    EndDrag(Target, X, Y);
}

void TBaseDragControlObject::EndDrag(rtl::TObject* Target, int X, int Y)
{
    if (FControl)
        FControl->DoEndDrag(Target, X, Y);
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int X, int Y)
{
    // crNoDrop when the target refused or the object has no control.
    return Accepted && FControl ? FControl->GetDragCursor() : fmx::crNoDrop;
}

// ---- Starting and ending ---------------------------------------------------------------

void TVclControl::BeginAutoDrag()
{
    BeginDrag(Mouse().GetDragImmediate(), Mouse().GetDragThreshold());
}

void TVclControl::BeginDrag(bool Immediate, int Threshold)
{
    // While another control's drag runs, the call is ignored. A marker left by EndDrag does not
    // block it and is cleared next.
    if (dragControl && dragControl != DragControlMarker())
        return;
    dragControl = nullptr;
    if (FControlState & csLButtonDown) {
        const rtl::TPoint p = ScreenToClient(cursorPos());
        // Packs the client point as low word X and high word Y. For example, (-1, 2) becomes
        // 0x0002FFFF.
        Perform(WM_LBUTTONUP, 0, LPARAM(uint32_t(uint16_t(int16_t(p.X))) | (uint32_t(uint16_t(int16_t(p.Y))) << 16)));
    }
    // A negative threshold means the mouse's own threshold.
    if (Threshold < 0)
        Threshold = Mouse().GetDragThreshold();
    // An EndDrag from the release keeps the drag from starting.
    if (dragControl != DragControlMarker())
        DragInitControl(this, Immediate, Threshold);
}

void TVclControl::EndDrag(bool Drop)
{
    // With nothing dragging, this leaves the marker that BeginDrag checks after its button-up.
    // While another control drags, nothing happens.
    if (Dragging())
        DragDone(Drop);
    else if (!dragControl)
        dragControl = DragControlMarker();
}

bool TVclControl::Dragging() const
{
    return dragControl == this;
}

bool TMouse::GetIsDragging() const
{
    // False while only the marker is set or no drag object exists yet.
    return dragControl && dragControl != DragControlMarker() && dragObject;
}

void DragInitControl(TVclControl* Control, bool Immediate, int Threshold)
{
    // Set before DoStartDrag, so the handler sees this control as the one dragging.
    dragControl = Control;
    try {
        TDragObject* object = nullptr;
        dragObjectAutoCreated = false;
        // A control for docking starts no drag: docking is not built here.
        if (Control->GetDragKind() != TDragKind::dkDrag) {
            dragControl = nullptr;
            return;
        }
        rtl::TObject* supplied = nullptr;
        Control->DoStartDrag(supplied);
        // If dragControl was cleared during DoStartDrag, for example by ForgetDragControl, no drag
        // starts.
        if (!dragControl)
            return;
        object = dynamic_cast<TDragObject*>(supplied);
        // Made when the handler supplied nothing or something that is not a TDragObject.
        if (!object) {
            object = rtl::New<TDragControlObjectEx>(Control);
            dragObjectAutoCreated = true;
        }
        DragInit(object, Immediate, Threshold);
    } catch (...) {
        // On an exception, nothing is left marked as dragging.
        dragControl = nullptr;
        throw;
    }
}

void DragInit(TDragObject* ADragObject, bool Immediate, int Threshold)
{
    dragObject = ADragObject;
    dragObject->FDragTarget = nullptr;
    dragStartPos = cursorPos();
    dragObject->FDragPos = dragStartPos;
    dragSaveCursor = GetCursor();
    dragThreshold = Threshold;
    // 1 means the drag runs at once. 0 means DragTo waits for the threshold before starting it.
    activeDrag = Immediate ? 1 : 0;
    dragImageList = dynamic_cast<TDragImageList*>(ADragObject->GetDragImages());
    if (dragImageList) {
        dragImageList->BeginDrag(GetDesktopWindow(), dragStartPos.X, dragStartPos.Y);
        dragImageList->SetDragCursor(ADragObject->GetDragCursor(true, 0, 0));
    }
    // No drag image is drawn (the image list's drag operations draw nothing): the
    // session's picture is empty.
    fmx::TCommonCustomForm* form = nullptr;
    // The session runs on the source control's top parent when that is a form, and otherwise on
    // the active form.
    if (auto* controlObject = dynamic_cast<TBaseDragControlObject*>(ADragObject))
        form = controlObject->Control() ? dynamic_cast<fmx::TCommonCustomForm*>(controlObject->Control()->TopParent())
                                        : nullptr;
    if (!form)
        form = fmx::Screen().GetActiveForm();
    if (form) {
        fmx::TDragObject data;
        data.Source = ADragObject;
        form->BeginDragDrop(data);
    }
    // Once BeginDragDrop returns, a drag not yet finished ends as cancelled. After
    // PlatformDragDrop's DragDone, dragObject is null and this returns at once. With no form at
    // all, the drag is cancelled straight away.
    DragDone(false);
}

// ---- Moving and finishing --------------------------------------------------------------

LRESULT DragMessage(HWND Handle, TDragMessage Msg, TDragObject* Source, rtl::TObject* Target, const rtl::TPoint& Pos)
{
    // No window means no message and a 0 reply.
    if (!Handle)
        return 0;
    TDragRec rec;
    rec.Pos = Pos;
    rec.Source = Source;
    rec.Target = Target;
    rec.Docking = activeDrag == 2;
    // The record lives on the stack and is valid only for this synchronous send.
    return SendMessage(Handle, CM_DRAG, WPARAM(Msg), reinterpret_cast<LPARAM>(&rec));
}

void DragTo(const rtl::TPoint& Pos)
{
    if (!dragControl || !dragObject)
        return;
    // Until activeDrag is set, moves within the threshold on both axes are ignored.
    if (activeDrag == 0 && std::abs(dragStartPos.X - Pos.X) < dragThreshold
        && std::abs(dragStartPos.Y - Pos.Y) < dragThreshold)
        return;
    HWND targetHandle = 0;
    rtl::TObject* target = dragFindTarget(Pos, targetHandle, dragControl->GetDragKind());
    // The first move past the threshold starts the drag: kind 2 for docking, 1 otherwise. A
    // docking kind finds no target here.
    if (activeDrag == 0) {
        if (dragImageList)
            dragImageList->BeginDrag(GetDesktopWindow(), dragStartPos.X, dragStartPos.Y);
        activeDrag = dragControl->GetDragKind() == TDragKind::dkDock ? 2 : 1;
    }
    // A change of target sends dmDragLeave to the old one and dmDragEnter to the new one. A
    // handler may end the drag, which clears dragObject, so each step checks it again.
    if (target != dragObject->FDragTarget) {
        doDragOver(TDragMessage::dmDragLeave);
        if (!dragObject)
            return;
        dragObject->FDragTarget = target;
        dragObject->FDragHandle = targetHandle;
        dragObject->FDragPos = Pos;
        doDragOver(TDragMessage::dmDragEnter);
        if (!dragObject)
            return;
    }
    dragObject->FDragPos = Pos;
    if (auto* control = dynamic_cast<TVclControl*>(dragObject->FDragTarget))
        dragObject->FDragTargetPos = control->ScreenToClient(Pos);
    // The cursor depends on whether the target accepted dmDragMove.
    const TCursor cursor = dragObject->GetDragCursor(doDragOver(TDragMessage::dmDragMove), Pos.X, Pos.Y);
    if (!dragObject)
        return;
    if (dragImageList) {
        // The target as it is now: a handler may have freed the one found above.
        target = dragObject->FDragTarget;
        auto* targetControl = dynamic_cast<TVclControl*>(target);
        // The image shows with no target, over a control styled csDisplayDragImage, or when the
        // object asks for it always. Otherwise it is hidden.
        if (!target || (targetControl && (targetControl->GetControlStyle() & csDisplayDragImage))
            || dragObject->FAlwaysShowDragImages) {
            dragImageList->SetDragCursor(cursor);
            if (dragImageList->GetDragging())
                dragImageList->DragMove(Pos.X, Pos.Y);
            else
                dragImageList->BeginDrag(GetDesktopWindow(), Pos.X, Pos.Y);
        } else {
            dragImageList->EndDrag();
        }
    }
    // The cursor is set only when form services exist.
    if (IFormServices* forms = FormServices())
        SetCursor(forms->ScreenCursor(cursor));
}

void DragDone(bool Drop)
{
    // FCancelling guards against reentry: a DragDone called from a handler while the drag is
    // finishing returns.
    if (!dragObject || dragObject->FCancelling)
        return;
    TDragObject* object = dragObject;
    finishingDragObject = object;
    object->FCancelling = true;
    object->FDropped = Drop;
    // Client coordinates when the target is a control, and screen coordinates otherwise.
    const rtl::TPoint targetPos
        = dynamic_cast<TVclControl*>(object->FDragTarget) ? object->FDragTargetPos : object->FDragPos;
    // Accepted only with a target, a drag past its start, a nonzero dmDragLeave reply, and Drop.
    // dragObject is still set here, which doDragOver needs.
    bool accepted = object->FDragTarget && activeDrag != 0 && doDragOver(TDragMessage::dmDragLeave) && Drop;
    // The target's handler may have freed it.
    accepted = accepted && object->FDragTarget;
    if (activeDrag != 2) {
        if (dragImageList)
            dragImageList->EndDrag();
        else
            SetCursor(dragSaveCursor);
    }
    // The drag state is cleared before the drop message, so handlers can start a new drag.
    dragImageList = nullptr;
    dragControl = nullptr;
    dragObject = nullptr;
    rtl::TPoint finishPos = targetPos;
    if (object->FDragTarget) {
        TDragMessage message = TDragMessage::dmDragDrop;
        if (!accepted) {
            // A refused drop sends dmDragCancel and finishes at (0,0).
            object->FDragTargetPos = {};
            finishPos = {};
            message = TDragMessage::dmDragCancel;
        }
        // The drop's handler may free the drag source ("drag it onto the bin"): the
        // object then forgets it, and the source gets no end of the drag.
        auto* controlObject = dynamic_cast<TBaseDragControlObject*>(object);
        std::optional<TControlWatch> sourceWatch;
        if (controlObject && controlObject->FControl)
            sourceWatch.emplace(*controlObject->FControl);
        DragMessage(object->FDragHandle, message, object, object->FDragTarget, object->FDragPos);
        // FControl is cleared only while the object itself survived the drop.
        if (sourceWatch && sourceWatch->Destroyed() && finishingDragObject == object)
            controlObject->FControl = nullptr;
    }
    // From here on the object is reached through the finishing object only: a handler
    // that frees it (OnDragDrop, OnEndDrag) clears that, and what is gone is neither read
    // nor freed again.
    auto finish = [] {
        dragObject = nullptr;
        dragControl = nullptr;
        // Frees only an object of the three Ex classes that no handler freed.
        if (TDragObject* left = std::exchange(finishingDragObject, nullptr); left && isExObject(left))
            rtl::Free(left);
        activeDrag = 0;
    };
    // The state is reset whether Finished returns or throws.
    try {
        if (TDragObject* left = finishingDragObject) {
            left->FCancelling = false;
            // FCancelling is lifted first, so a DragDone from inside Finished does not stop at the
            // guard. It still returns, because dragObject is already null.
            left->Finished(accepted ? left->FDragTarget : nullptr, finishPos.X, finishPos.Y, accepted);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void ForgetDragControl(TVclControl* Control)
{
    // Clears every reference the drag state holds to the control.
    if (platformDropTarget == Control)
        platformDropTarget = nullptr;
    if (dragControl == Control)
        dragControl = nullptr;
    // A target that goes away mid-drag is forgotten: the drag goes on with no target.
    if (dragObject && dragObject->FDragTarget == Control) {
        dragObject->FDragTarget = nullptr;
        dragObject->FDragHandle = 0;
    }
    // When the control was the drag's source, the drag ends as cancelled.
    if (auto* controlObject = dynamic_cast<TBaseDragControlObject*>(dragObject); controlObject && controlObject->Control() == Control)
        DragDone(false);
}

void RegisterDockSite(TWinControl* Site, bool Register)
{
    if (!dockSiteList)
        dockSiteList = new rtl::TList();
    const int index = dockSiteList->IndexOf(Site);
    // A site is never listed twice, and removing one that is not listed does nothing.
    if (Register && index < 0)
        dockSiteList->Add(Site);
    else if (!Register && index >= 0)
        dockSiteList->Delete(index);
}

// ---- CM_DRAG and the platform's drag steps ---------------------------------------------

void TVclControl::CMDrag(TMessage& Message)
{
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    switch (TDragMessage(Message.WParam)) {
    case TDragMessage::dmDragEnter:
    case TDragMessage::dmDragLeave:
    case TDragMessage::dmDragMove:
    case TDragMessage::dmDragDrop:
        // Forwarded to the record's target, which may be another control than the window that got
        // the message.
        if (rec && rec->Target)
            if (auto* target = dynamic_cast<TVclControl*>(rec->Target))
                target->DoDragMsg(Message);
        break;
    case TDragMessage::dmFindTarget:
        Message.Result = reinterpret_cast<LRESULT>(platformDropTarget
                                                       ? static_cast<rtl::TObject*>(platformDropTarget)
                                                       : static_cast<rtl::TObject*>(this));
        break;
    // Cancel needs no handling here.
    case TDragMessage::dmDragCancel:
        break;
    }
}

void TVclControl::DoDragMsg(TMessage& Message)
{
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    // Docking messages are ignored.
    if (rec->Docking)
        return;
    rtl::TObject* source = rec->Source;
    // For a drag object made by the library, handlers see the dragged control as the source.
    if (dragObjectAutoCreated && !dynamic_cast<TDragDockObject*>(rec->Source))
        if (auto* controlObject = dynamic_cast<TBaseDragControlObject*>(rec->Source))
            source = controlObject->Control();
    const rtl::TPoint p = ScreenToClient(rec->Pos);
    if (TDragMessage(Message.WParam) == TDragMessage::dmDragDrop) {
        DragDrop(source, p.X, p.Y);
        return;
    }
    bool accept = true;
    // The message code is converted straight to TDragState. accept starts true, so a handler that
    // does not set it accepts.
    DragOver(source, p.X, p.Y, TDragState(Message.WParam), accept);
    // doDragOver reads this reply: 1 accepts and 0 refuses.
    Message.Result = accept ? 1 : 0;
    // A target that freed itself in its own handler was forgotten by the drag: nothing of
    // it is touched any more.
    if (dragObject && dragObject->FDragTarget == this)
        FDragAccept = accept;
}

namespace {

// A drag of the library's own is going on: the marker that an EndDrag before the start
// leaves (until the next BeginDrag) is none.
bool libraryDragRunning()
{
    return dragControl && dragControl != DragControlMarker();
}

}

void TVclControl::PlatformDragOver(const fmx::TDragObject& Data, const fmx::TPointF& Point, fmx::TDragOperation& Operation)
{
    platformDropTarget = this;
    // Files from the platform are handled only when the library's own drag is not running.
    const bool hasFiles = !libraryDragRunning() && !Data.Files.empty();
    if (hasFiles) {
        auto* windowed = dynamic_cast<TWinControl*>(this);
        // Without a window, or with an unregistered one, Operation is left as it was.
        if (!windowed)
            return;
        const HWND handle = windowed->GetHandle();
        if (!WinDragDrop().IsRegistered(handle))
            return;
        // The reference taken here is released whether the target returns or throws.
        auto* data = new TKWDataObject();
        data->AddRef();
        data->AddFilesHDrop(Data.Files);
        WinDragDrop().InitDrag(handle);
        const rtl::TPoint screen = ClientToScreen(rounded(Point));
        IDropTarget& target = dropTargetOf(*windowed);
        // Each move is sent to the target as DragEnter followed by DragOver, starting from effect
        // 1.
        DWORD effect = 1;
        try {
            target.DragEnter(data, 0, { screen.X, screen.Y }, &effect);
            target.DragOver(0, { screen.X, screen.Y }, &effect);
        } catch (...) {
            data->Release();
            throw;
        }
        data->Release();
        Operation = effect != 0 ? fmx::TDragOperation::Move : fmx::TDragOperation::None;
        // The effect is kept for the drop.
        WinDragDrop().SetDropEffect(int32_t(effect));
        return;
    }
    DragTo(ClientToScreen(rounded(Point)));
    // The control may have freed itself in its drag handler: then the drag forgot it.
    const bool stillTarget = dragObject && dragObject->FDragTarget == this;
    // Move only while this control is still the target and its last DragOver accepted.
    Operation = stillTarget && FDragAccept ? fmx::TDragOperation::Move : fmx::TDragOperation::None;
}

void TVclControl::PlatformDragDrop(const fmx::TDragObject& Data, const fmx::TPointF& Point)
{
    TStyledControlIntermediate::PlatformDragDrop(Data, Point);
    const bool hasFiles = !libraryDragRunning() && !Data.Files.empty();
    if (hasFiles) {
        auto* windowed = dynamic_cast<TWinControl*>(this);
        if (!windowed)
            return;
        const HWND handle = windowed->GetHandle();
        if (!WinDragDrop().IsRegistered(handle))
            return;
        auto* data = new TKWDataObject();
        data->AddRef();
        data->AddFilesHDrop(Data.Files);
        const rtl::TPoint screen = ClientToScreen(rounded(Point));
        // The drop starts from the effect the last DragOver gave.
        DWORD effect = DWORD(WinDragDrop().GetDropEffect());
        try {
            dropTargetOf(*windowed).Drop(data, 0, { screen.X, screen.Y }, &effect);
        } catch (...) {
            data->Release();
            throw;
        }
        data->Release();
        return;
    }
    // The library's drop: this control is the target that dmFindTarget will report.
    platformDropTarget = this;
    DragDone(true);
}

void TVclControl::PlatformDragLeave()
{
    TStyledControlIntermediate::PlatformDragLeave();
    platformDropTarget = nullptr;
    auto* windowed = dynamic_cast<TWinControl*>(this);
    if (!libraryDragRunning() && windowed) {
        const HWND handle = windowed->HandleAllocated() ? windowed->GetHandle() : 0;
        // Only the window that is the current drop target gets DragLeave.
        if (handle && WinDragDrop().IsCurrentTarget(handle)) {
            dropTargetOf(*windowed).DragLeave();
            WinDragDrop().DragLeave();
        }
        return;
    }
    // With platformDropTarget cleared, no target is found, so a started drag sends dmDragLeave to
    // the old target.
    DragTo(cursorPos());
}

}
