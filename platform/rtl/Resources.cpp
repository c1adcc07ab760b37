/*
 * Finds resources in the registered GResource bundles by walking two folder levels under
 * ResourceRoot: the type first, then the name, each matched without regard to case. FindResource
 * finds the bundle's own spelling of each level before it looks up the data, and ResourceExists
 * and TResourceStream both rest on it.
 */
#include "platform/rtl/Resources.h"

#include <gio/gio.h>

namespace rtl {

namespace {

// The child of a bundle folder whose name equals `wanted` without regard to case; the
// folder's own spelling, or nothing. Children of folders end with "/".
std::optional<std::string> childNamed(const std::string& folder, StringView wanted, bool isFolder)
{
    char** children = g_resources_enumerate_children(folder.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!children)
        return std::nullopt;
    std::optional<std::string> result;
    // The loop stops at the first matching child, so of two spellings that differ only in case,
    // the one enumerated first wins.
    for (char** child = children; *child && !result; ++child) {
        std::string_view name = *child;
        const bool childIsFolder = !name.empty() && name.back() == '/';
        if (childIsFolder != isFolder)
            continue;
        // Folder children end with a slash, which is dropped only for the comparison; the result
        // keeps it so it joins straight onto a path.
        if (childIsFolder)
            name.remove_suffix(1);
        if (AnsiUpperCase(FromUtf8(name)) == AnsiUpperCase(wanted))
            result = std::string(*child);
    }
    g_strfreev(children);
    return result;
}

}

std::optional<std::string> FindResource(uintptr_t, StringView name, StringView type)
{
    if (name.empty() || type.empty())
        return std::nullopt;
    const std::string root = ResourceRoot;
    std::optional<std::string> typeFolder = childNamed(root, type, true);
    if (!typeFolder)
        return std::nullopt;
    // For name "logo" and type "png": the folder is "/lyrimax/resources/PNG/", the entry is
    // "LOGO", and the data path is "/lyrimax/resources/PNG/LOGO".
    const std::string folder = root + *typeFolder;
    std::optional<std::string> entry = childNamed(folder, name, false);
    if (!entry)
        return std::nullopt;
    return ResourceData(folder + *entry);
}

std::optional<std::string> ResourceData(const std::string& path)
{
    GBytes* bytes = g_resources_lookup_data(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes)
        return std::nullopt;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // A null data pointer gives an empty string rather than a copy from null.
    std::string result(data ? data : "", data ? size : 0);
    g_bytes_unref(bytes);
    return result;
}

bool ResourceExists(uintptr_t instance, StringView name, StringView type)
{
    return FindResource(instance, name, type).has_value();
}

TResourceStream::TResourceStream(uintptr_t instance, StringView resName, StringView resType)
{
    std::optional<std::string> bytes = FindResource(instance, resName, resType);
    if (!bytes)
        throw EResNotFound(Format(u"Resource %s not found", { String(resName) }));
    // The bytes are written in, then the position is rewound so that reading starts at the first
    // byte.
    Write(bytes->data(), static_cast<int64_t>(bytes->size()));
    Seek(0, TSeekOrigin::soBeginning);
}

}
