// A folder tree in the temporary folder, made for one test and removed after it.
#pragma once

#include "platform/rtl/String.h"
#include "tests/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lyrimax::test {

class TempTree {
public:
    // The tree's root, without a final "/".
    const std::filesystem::path& Root() const { return FFolder.Path(); }
    rtl::String RootText() const { return FFolder.Text(); }
    // Root + "/" + relative, as the rest of the system spells paths (names that are not
    // UTF-8 included).
    rtl::String Path(const std::string& relative) const { return FFolder.Text(relative); }

    // Writes a file (its folders created as needed).
    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;
    // A symbolic link at `relative` whose target text is `target`.
    void Link(const std::string& relative, const std::string& target) const;
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const;
    // Every regular file below the root, relative and sorted.
    std::vector<std::string> Files(const std::string& under = "") const;

private:
    TempFolder FFolder;
};

}
