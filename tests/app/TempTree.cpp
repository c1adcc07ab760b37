/*
 * Gives a test a throwaway folder tree reached by relative paths. Writers create missing parent
 * folders first; Read and Files return empty results for paths that don't exist rather than
 * raising; Files sorts its list so assertions don't depend on the order the file system lists
 * entries in.
 */
#include "TempTree.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lyrimax::test {

namespace fs = std::filesystem;

void TempTree::Write(const std::string& relative, const std::string& bytes) const
{
    fs::path path = Root() / relative;
    // Parents first, so a deep relative path such as "a/b/c.xml" can be written into an empty
    // tree.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A stream that failed to open also lands here, since nothing could be written.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void TempTree::MakeFolder(const std::string& relative) const
{
    fs::create_directories(Root() / relative);
}

void TempTree::Link(const std::string& relative, const std::string& target) const
{
    fs::path path = Root() / relative;
    fs::create_directories(path.parent_path());
    // The target text is stored as given, not resolved, so it may point outside the tree or
    // nowhere; create_symlink throws if something already exists at the path.
    fs::create_symlink(target, path);
}

bool TempTree::Exists(const std::string& relative) const
{
    return fs::exists(Root() / relative);
}

std::string TempTree::Read(const std::string& relative) const
{
    std::ifstream in(Root() / relative, std::ios::binary);
    // A missing file gives an unopened stream and so an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TempTree::Files(const std::string& under) const
{
    std::vector<std::string> files;
    fs::path base = Root() / under;
    // A missing folder gives an empty list instead of the iterator's exception.
    if (!fs::exists(base))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(base))
        if (entry.is_regular_file() && !entry.is_symlink())
            files.push_back(fs::relative(entry.path(), base).string());
    std::sort(files.begin(), files.end());
    return files;
}

}
