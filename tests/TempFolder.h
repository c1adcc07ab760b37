// A fresh folder under the temporary folder for one test, removed with everything in it.
#pragma once

#include "platform/rtl/String.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <vector>

namespace lyrimax::test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lyrimax-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a final "/".
    const std::filesystem::path& Path() const { return FPath; }
    // The folder, or a path inside it, as the system's text type.
    rtl::String Text(const std::string& relative = "") const
    {
        return rtl::FromSystemPath(relative.empty() ? FPath.string() : FPath.string() + "/" + relative);
    }
    // Writes a file inside the folder and returns its name.
    rtl::String Write(const std::string& relative, std::string_view bytes) const
    {
        std::ofstream(FPath / relative, std::ios::binary) << bytes;
        return Text(relative);
    }
    // Names of everything in the folder or in one of its folders (not below), sorted.
    std::vector<std::string> Names(const std::string& relative = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FPath / relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path FPath;
};

}
