#include "TempTree.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lyrimax::test {

namespace fs = std::filesystem;

TempTree::TempTree()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyrimax-app-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FRoot = pattern;
}

TempTree::~TempTree()
{
    std::error_code ignored;
    fs::remove_all(FRoot, ignored);
}

void TempTree::Write(const std::string& relative, const std::string& bytes) const
{
    fs::path path = FRoot / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void TempTree::MakeFolder(const std::string& relative) const
{
    fs::create_directories(FRoot / relative);
}

void TempTree::Link(const std::string& relative, const std::string& target) const
{
    fs::path path = FRoot / relative;
    fs::create_directories(path.parent_path());
    fs::create_symlink(target, path);
}

bool TempTree::Exists(const std::string& relative) const
{
    return fs::exists(FRoot / relative);
}

std::string TempTree::Read(const std::string& relative) const
{
    std::ifstream in(FRoot / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TempTree::Files(const std::string& under) const
{
    std::vector<std::string> files;
    fs::path base = FRoot / under;
    if (!fs::exists(base))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(base))
        if (entry.is_regular_file() && !entry.is_symlink())
            files.push_back(fs::relative(entry.path(), base).string());
    std::sort(files.begin(), files.end());
    return files;
}

}
