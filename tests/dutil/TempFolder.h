// A fresh folder under the temporary folder for one test, removed with everything in it.
#pragma once

#include "platform/rtl/String.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lyrimax-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            FPath = made;
        EXPECT_FALSE(FPath.empty()) << "mkdtemp failed";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without trailing "/".
    const std::string& path() const { return FPath; }
    // A path inside the folder, as the system's text type.
    rtl::String operator/(const std::string& name) const { return rtl::FromUtf8(FPath + "/" + name); }

private:
    std::string FPath;
};
