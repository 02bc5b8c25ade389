#pragma once

#include <memory>
#include <string>

namespace platform {

// A shared library loaded at run time. It is unloaded with this object; its symbols are valid until then.
class Library {
public:
    Library() = default;

    // A name without "/" is sought where the system looks for libraries. The library's symbols stay out of
    // the host's global scope. On failure the result is empty and `reason`, if given, says why.
    static Library Load(const std::string& name, std::string* reason = nullptr);

    // A further reference to the library that this code was loaded from: while it is held, unloading by the
    // host leaves the library mapped. Empty when the code is not in a library of its own.
    static Library Own();

    explicit operator bool() const { return handle_ != nullptr; }
    // The system's handle, for log lines; null when not loaded.
    const void* Handle() const { return handle_.get(); }

    // Null when the library is not loaded or lacks the symbol.
    void* GetSymbol(const char* name) const;

    // Points `function` at the entry point of that name, or at nothing.
    template <class Function>
    bool Bind(const char* name, Function*& function) const {
        function = reinterpret_cast<Function*>(GetSymbol(name));
        return function != nullptr;
    }

    void Free() { handle_.reset(); }

private:
    struct Unloader {
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Unloader> handle_;
};

// The directory of the file that this code was loaded from, without a final "/". Empty when unknown.
std::string OwnDirectory();

}  // namespace platform
