// The main of every test program. Each test process gets a home folder of its own, with
// its own XDG config, data, cache, state and runtime folders and its own Documents folder,
// made before anything (GLib above all, which reads them once) looks at the environment.
// Tests that run side by side then never share settings or documents, and every run
// starts clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace {

class TestHome {
public:
    TestHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyrimax-home-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make the test's home folder under " + pattern);
        FHome = pattern;

        setFolder("HOME", "");
        setFolder("XDG_CONFIG_HOME", ".config");
        setFolder("XDG_DATA_HOME", ".local/share");
        setFolder("XDG_STATE_HOME", ".local/state");
        setFolder("XDG_CACHE_HOME", ".cache");
        setFolder("XDG_RUNTIME_DIR", "runtime");
        std::filesystem::permissions(FHome / "runtime", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(FHome / "Documents");
        // The documents folder as a desktop session names it, for readers of user-dirs.dirs.
        std::ofstream(FHome / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
        // GTK's settings (the file chooser's among them) stay in memory: no session's
        // settings are read and none are written.
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
    }
    ~TestHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FHome, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

private:
    void setFolder(const char* variable, const char* relative)
    {
        std::filesystem::path folder = *relative ? FHome / relative : FHome;
        std::filesystem::create_directories(folder);
        ::setenv(variable, folder.string().c_str(), 1);
    }

    std::filesystem::path FHome;
};

}

int main(int argc, char** argv)
{
    TestHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
