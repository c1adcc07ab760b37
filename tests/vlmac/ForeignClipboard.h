// Another program on the clipboard: a second connection to the test's display, with a
// GTK clipboard of its own. Kept in a unit of its own: GLib's TRUE and FALSE macros would
// clash with the Windows-style layer's constants.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TForeignClipboard {
public:
    // Opens the second connection; Valid() tells whether that worked.
    TForeignClipboard();
    ~TForeignClipboard();
    TForeignClipboard(const TForeignClipboard&) = delete;
    TForeignClipboard& operator=(const TForeignClipboard&) = delete;
    bool Valid() const { return FDisplay != nullptr; }

    // Takes the CLIPBOARD selection, offering the text (when not empty) under GTK's text
    // targets and each (target, bytes) pair. True when it became the owner.
    bool Own(const std::string& utf8Text, const std::vector<std::pair<std::string, std::string>>& data);
    // True while this connection still owns the selection.
    bool Owns() const;
    // What the current owner offers as text, asked over X (UTF-8); False when nothing.
    bool ReadText(std::string& utf8);
    // The bytes of a target, asked over X.
    bool ReadData(const std::string& target, std::string& bytes);

private:
    void* FDisplay = nullptr;   // GdkDisplay
};

}
