#include "platform/Library.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform {

Library Library::Load(const std::string& name, std::string* reason) {
    Library library;
    // To dlopen, the empty name means the host program itself.
    if (!name.empty()) library.handle_.reset(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library && reason) {
        const char* error = name.empty() ? nullptr : dlerror();
        *reason = error ? error : "no library named";
    }
    return library;
}

Library Library::Own() {
    Library library;
    Dl_info info{};
    // Without RTLD_NOLOAD the name could load a second copy, should the file have been replaced.
    if (dladdr(reinterpret_cast<void*>(&OwnDirectory), &info) && info.dli_fname) {
        library.handle_.reset(dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD));
    }
    return library;
}

void* Library::GetSymbol(const char* name) const { return handle_ ? dlsym(handle_.get(), name) : nullptr; }

void Library::Unloader::operator()(void* handle) const { dlclose(handle); }

std::string OwnDirectory() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnDirectory), &info) || !info.dli_fname) return {};
    // The loader keeps the name that the program was started by, which may be relative.
    std::error_code unknown;
    return std::filesystem::absolute(info.dli_fname, unknown).lexically_normal().parent_path();
}

}  // namespace platform
