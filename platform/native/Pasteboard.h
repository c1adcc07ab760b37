// The general pasteboard on the X CLIPBOARD selection.
//
// Types are the owner's targets, with the meta targets (TARGETS, TIMESTAMP, MULTIPLE,
// SAVE_TARGETS) dropped and every text target folded into one string type at the place
// of the first. Writing makes the program the selection's owner with a table of its own;
// reads while it owns the selection come from that table, reads from another program
// wait for its answer in a nested main loop (timers and idle work go on meanwhile).
// Main thread only; the window system must be open (native::Initialize).
#pragma once

#include "platform/rtl/String.h"

#include <string>
#include <vector>

namespace native {

// The type that stands for every text target.
inline constexpr const char* kPasteboardTypeString = "NSStringPboardType";
// A PNG image.
inline constexpr const char* kPasteboardTypePNG = "image/png";
// A list of file URIs, one a line.
inline constexpr const char* kPasteboardTypeFileNames = "text/uri-list";

class TPasteboard {
public:
    // The types on offer, in the owner's order. Asked of another owner once, then kept
    // until Refresh or until our own write.
    const std::vector<std::string>& Types();
    bool HasType(const std::string& type);
    // Forgets the kept list, so the next Types asks the owner again.
    void Refresh();

    // The text on offer (UTF-8 turned into UTF-16, invalid bytes replaced); False when
    // there is none.
    bool ReadString(rtl::String& text);
    // The bytes of a type; False when the type is not on offer or the owner gave nothing.
    bool ReadData(const std::string& type, std::string& bytes);

    // Takes the selection with nothing on offer.
    void Clear();
    // Offers the text under every text target (replacing text offered before).
    void WriteString(rtl::StringView text);
    // Offers the bytes under the type (replacing what the type held).
    void WriteData(const std::string& type, std::string bytes);

    // True while the program owns the selection with its table.
    bool Owned() const;
    // Hands what the program offers to a clipboard manager, so that it outlives the
    // program; nothing when the program does not own the selection or no manager runs.
    void Store();
};

// The pasteboard of the default display.
TPasteboard& GeneralPasteboard();

}
