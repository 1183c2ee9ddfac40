#include "tests/system/build_tools.hpp"

#include <windows.h>

#include <filesystem>

#include "platform/os/windows/names.hpp"
#include "tests/kit/files.hpp"

namespace fravel::system_tests {

std::string name_for_build_tools(const std::string& name) {
    // Wine gives the name of a file in the file system beneath it; elsewhere the tools are the
    // system's own, and take its names.
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_name == nullptr) return name;
    // Wine knows the name of a folder that exists, which the tools would make.
    std::filesystem::create_directories(kit::path_of(name));
    char* const found = unix_name(platform::windows::wide(name).c_str());
    if (found == nullptr) return name;
    std::string result = found;
    ::HeapFree(::GetProcessHeap(), 0, found);
    return result;
}

}  // namespace fravel::system_tests
