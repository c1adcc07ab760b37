// [lists] The abstract list-control bases.
#include "vlmac/Controls.h"

#include "platform/rtl/SysUtils.h"

namespace vlmac {

// Each of these bodies only calls rtl::AbstractError, so a list control that does not override the
// member raises the abstract error when it is called.
int TCustomListControl::GetItemIndex() { rtl::AbstractError(); }
void TCustomListControl::SetItemIndex(int) { rtl::AbstractError(); }
void TCustomListControl::AddItem(const rtl::String&, rtl::TObject*) { rtl::AbstractError(); }
void TCustomListControl::Clear() { rtl::AbstractError(); }
void TCustomListControl::ClearSelection() { rtl::AbstractError(); }
void TCustomListControl::CopySelection(TCustomListControl*) { rtl::AbstractError(); }
void TCustomListControl::DeleteSelected() { rtl::AbstractError(); }
int TCustomListControl::GetCount() { rtl::AbstractError(); }
void TCustomListControl::SelectAll() { rtl::AbstractError(); }

// Copies first and deletes after, because deleting first would leave no selection to copy; a
// subclass must override both CopySelection and DeleteSelected, or the first call raises the
// abstract error.
void TCustomListControl::MoveSelection(TCustomListControl* Destination)
{
    CopySelection(Destination);
    DeleteSelected();
}

int TCustomMultiSelectListControl::GetSelCount() { rtl::AbstractError(); }
void TCustomMultiSelectListControl::SetMultiSelect(bool) { rtl::AbstractError(); }

}
