// VLMac.FileCtrl: the folder chooser (SelectDirectory) and the option types of the
// VCL interface that come with it.
#pragma once

#include "platform/rtl/String.h"

#include <cstdint>
#include <initializer_list>

namespace vlmac {

class TWinControl;

enum TSelectDirExtOpt : uint8_t { sdNewFolder, sdShowEdit, sdShowShares, sdNewUI, sdShowFiles, sdValidateDir };

// A set of TSelectDirExtOpt in one byte: bit n for the option of ordinal n.
struct TSelectDirExtOpts {
    constexpr TSelectDirExtOpts() = default;
    constexpr TSelectDirExtOpts(std::initializer_list<TSelectDirExtOpt> options)
    {
        for (TSelectDirExtOpt option : options)
            Mask |= uint8_t(1u << option);
    }
    constexpr bool Contains(TSelectDirExtOpt option) const { return Mask & (1u << option); }
    uint8_t Mask = 0;
};
static_assert(sizeof(TSelectDirExtOpts) == 1);

// Declared for the interface; no operation uses them.
enum TSelectDirOpt : uint8_t { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = uint8_t;   // bit n for the option of ordinal n
enum TFileAttr : uint8_t { ftReadOnly, ftHidden, ftSystem, ftVolumeID, ftDirectory, ftArchive, ftNormal };
using TFileType = uint8_t;        // bit n for the attribute of ordinal n

// Lets the user choose one folder. It starts in Directory when that is not empty (a
// folder that does not exist: wherever the chooser starts), Caption is its title when
// not empty, and it offers to create folders exactly with sdNewFolder. True when a
// folder was chosen: Directory is its absolute path without a trailing "/" ("/" for the
// root). False on Cancel, Directory unchanged. Root and Parent are not used.
bool SelectDirectory(const rtl::String& Caption, const rtl::String& Root, rtl::String& Directory,
                     TSelectDirExtOpts Options = { sdNewUI }, TWinControl* Parent = nullptr);

}
