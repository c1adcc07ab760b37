// Named resources of the program: bytes kept in GResource bundles that are compiled into
// the program (lyrimax_resources in CMake), found by module instance, type and name as
// the run-time library's resource functions find them. Types and names compare without
// regard to case; the instance is the program's own module, whatever its value.
#pragma once

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rtl {

// Resource types, as the folders of a bundle name them.
inline constexpr StringView RT_CURSOR = u"CURSOR";
inline constexpr StringView RT_BITMAP = u"BITMAP";
inline constexpr StringView RT_RCDATA = u"RCDATA";
inline constexpr StringView RT_PNG = u"PNG";

// Where the compiled bundles keep their resources: <root><TYPE>/<NAME>.
inline constexpr char ResourceRoot[] = "/lyrimax/resources/";

RTL_EXCEPTION_CLASS(EResNotFound, Exception);

// The bytes of the resource, or nothing when no registered bundle has it.
std::optional<std::string> FindResource(uintptr_t instance, StringView name, StringView type);
// The bytes at a path of the registered bundles (a module's private files), or nothing.
std::optional<std::string> ResourceData(const std::string& path);
// True when a registered bundle has the resource.
bool ResourceExists(uintptr_t instance, StringView name, StringView type);

// A read-only stream over a resource's bytes. Raises EResNotFound "Resource %s not
// found" (the name) when there is none.
class TResourceStream : public TMemoryStream {
    RTL_CLASS(TResourceStream)
public:
    TResourceStream(uintptr_t instance, StringView resName, StringView resType);
};

}
