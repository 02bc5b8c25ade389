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

void* Library::GetSymbol(const char* name) const { return handle_ ? dlsym(handle_.get(), name) : nullptr; }

void Library::Unloader::operator()(void* handle) const { dlclose(handle); }

std::string OwnDirectory() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnDirectory), &info) || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace platform
