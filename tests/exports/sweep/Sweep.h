// One sweep over the structures of the C interface: each is handed, in every version that a host may have,
// to an export that takes it, and the call must either work with the members of that version in their
// places or fail with an error, and change nothing outside the host's memory.
//
// A row names a structure and the calls that drive it. A call asks the case for its host memory, in the
// order in which the export takes it:
//
//   Drive{.name = "VK_QueryState, VK_STATE_DOOR",
//         .teach = [](SimulatedDevice& d) { d.Answer("accessControl.getDoorStatus", ...); },
//         .call = [](Case& c) {
//             auto* door = c.Struct<DoorStatusParam>([](auto& p) { p.channel = 1; });
//             ... return Bool(VK_QueryState(c.login, in, out, kWait));
//         }}
//
// The case gives the structure that is being swept (the subject) in the host's version, and every other one
// in ours. Each version runs twice: once as that host, and once as a host of our version whose members are
// those that the first host has, the rest zero. The two must send the same requests, and the first host
// must find in its memory what the second found in the members that its version shares with ours, and its
// own bytes elsewhere.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <velkor/velkor.h>

#include "exports/sweep/HostShape.h"
#include "foundation/Versioned.h"
#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test::sweep {

struct Outcome {
    bool ok = false;
    int error = VK_OK;
    int64_t value = 0;  // compared between the two runs: the count of a call that returns one
};

Outcome Bool(VK_BOOL succeeded);
// A count of 0 or more.
Outcome Count(int32_t count);
// A handle, which `close` ends again.
Outcome Opened(VK_HANDLE handle, const std::function<void(VK_HANDLE)>& close);

// One version of the subject as a host has it.
struct Form {
    std::string label;
    Shape shape;  // of the structure, or of each element of an array of them
    // Of an array whose call is told fewer bytes than its elements take.
    std::optional<size_t> arrayBytes;
    // Of an array whose elements differ: the dwSize of each, the first of which is shape.dwSize and gives
    // the stride. Empty when all are shape.dwSize.
    std::vector<uint32_t> elementSizes;
    // Of an array whose first element gives a stride that no version has: the call must fail.
    bool noStride = false;
    // Of a structure of ours whose member at this offset, as wide as a pointer and set by the call, is 0: a
    // pointer that the host left null.
    std::optional<size_t> zeroed;
    // As new as ours or newer: it must work wherever ours does.
    bool newer = false;
    // False where the Parts leave the outcome open: only the guard bytes are watched.
    bool compared = true;
};

enum class Role { kHost, kReference };

class Case {
public:
    Case(SimulatedDevice& simulated, VK_HANDLE handle, const Layout* subject, const Rules& rules,
         bool fixedStride, const Form& form, Role role, Partial partial);
    Case(const Case&) = delete;
    Case& operator=(const Case&) = delete;

    // Host memory for a T, filled by `prepare` as a host of our version fills it.
    template <VELKOR::Versioned T>
    T* Struct(const std::function<void(T&)>& prepare = {}) {
        const auto prepared = VELKOR::NewVersioned<T>();
        if (prepare) prepare(*prepared);
        return static_cast<T*>(
            StructMemory(VELKOR::kLayoutOf<T>, reinterpret_cast<std::byte*>(prepared.get())));
    }

    // Host memory for `count` Ts, which lie as far apart as the first one's dwSize says.
    template <VELKOR::Versioned T>
    T* Array(int count, const std::function<void(T&, int)>& prepare = {}) {
        std::vector<std::unique_ptr<T>> prepared;
        std::vector<const std::byte*> images;
        for (int i = 0; i < count; ++i) {
            prepared.push_back(VELKOR::NewVersioned<T>());
            if (prepare) prepare(*prepared.back(), i);
            images.push_back(reinterpret_cast<const std::byte*>(prepared.back().get()));
        }
        return static_cast<T*>(ArrayMemory(VELKOR::kLayoutOf<T>, images));
    }

    // Zeroed host memory that is no versioned structure, such as the arrays that a structure points to. What
    // it holds after the call is compared between the two runs.
    template <class T = std::byte>
    T* Bytes(size_t count) {
        return static_cast<T*>(PlainMemory(count * sizeof(T)));
    }

    // Zeroed host memory whose contents the sweep does not compare, such as a buffer for a reply's text,
    // which carries the request's own id; only its guard bytes are watched.
    template <class T = char>
    T* Buffer(size_t count) {
        return static_cast<T*>(UncomparedMemory(count * sizeof(T)));
    }

    // The bytes of the memory at `memory`, as a call that takes a length is told.
    int32_t LengthOf(const void* memory) const;

    // The subject after the call, for a check of what ours received.
    template <class T>
    T& Subject() {
        return *static_cast<T*>(SubjectMemory());
    }

    SimulatedDevice& device;
    const VK_HANDLE login;

private:
    friend class Sweeper;

    enum class Kind { kSubject, kStructure, kCompared };
    struct Region {
        std::unique_ptr<GuardedBuffer> memory;
        Kind kind = Kind::kStructure;
        size_t count = 1;   // of the subject's elements
        size_t stride = 0;  // between them
        std::vector<std::byte> initial;
    };

    void* StructMemory(const Layout& layout, const std::byte* prepared);
    void* ArrayMemory(const Layout& layout, const std::vector<const std::byte*>& prepared);
    void* PlainMemory(size_t bytes);
    void* UncomparedMemory(size_t bytes);
    void* SubjectMemory();
    Region& Add(size_t bytes, Kind kind, size_t reach);
    bool IsSubject(const Layout& layout) const { return &layout == subject_ && !subjectGiven_; }

    const Layout* subject_;
    const Rules& rules_;
    const bool fixedStride_;
    const Form& form_;
    const Role role_;
    const Partial partial_;
    bool subjectGiven_ = false;
    bool subjectArray_ = false;
    std::vector<std::byte> subjectPrepared_;  // as a host of ours fills it
    std::vector<Region> regions_;
};

using Call = std::function<Outcome(Case&)>;
using Teach = std::function<void(SimulatedDevice&)>;

// One export that takes the structure, with what the device answers.
struct Drive {
    std::string name;
    Teach teach;
    Call call;
    Rules rules;
    // The call is told the length of the subject's memory, which may be less than its dwSize says.
    bool lengthBound = false;
    // As elements of an array, they lie sizeof apart, whatever their dwSize says.
    bool fixedStride = false;
    // As elements of an array, a first dwSize of 0 stands for this version's elements.
    bool unsizedElementsAreOurs = false;
    // A host whose version ends before this fails, with `requiredError` unless that is 0.
    size_t required = 0;
    int requiredError = 0;
    // What a host of our version meets; a drive that shows how a failure is told apart fails here.
    int currentError = VK_OK;
    // When the device refuses this method, the call fails with `refusalError`.
    std::string refusedMethod;
    int refusalError = VK_OK;
    // Checks what a host of our version received, so that no sweep passes on a call that does nothing.
    std::function<void(Case&)> expect;
    // The component whose device object the call leaves for later calls, as a playing speaker does.
    const char* keepsObjectsOf = nullptr;
    // False where the requests depend on timing, as those of a login task that is stopped.
    bool requestsCompared = true;
};

struct Row {
    std::string structure;
    const Layout* layout = nullptr;  // null for one without a dwSize
    std::vector<Drive> drives;
    // Why the sweep does not drive it itself; empty when it does.
    std::string reason;
    // The structure in which it is swept, when it is only ever a member of another.
    std::string within;
    const Layout* withinLayout = nullptr;
};

template <VELKOR::Versioned T>
Row Swept(std::string name, std::vector<Drive> drives) {
    return {.structure = std::move(name), .layout = &VELKOR::kLayoutOf<T>, .drives = std::move(drives)};
}

// Swept as a member of Parent: a versioned one through the versions of it inside Parent's, the others with
// Parent's own versions.
template <class T, class Parent>
Row Within(std::string name, std::string parent, std::string reason) {
    Row row{.structure = std::move(name), .reason = std::move(reason), .within = std::move(parent)};
    if constexpr (VELKOR::Versioned<T>) row.layout = &VELKOR::kLayoutOf<T>;
    if constexpr (VELKOR::Versioned<Parent>) row.withinLayout = &VELKOR::kLayoutOf<Parent>;
    return row;
}

Row Unswept(std::string name, std::string reason);

#define SWEPT(type, ...) ::velkor_test::sweep::Swept<type>(#type, __VA_ARGS__)
#define WITHIN(type, parent, reason) ::velkor_test::sweep::Within<type, parent>(#type, #parent, reason)
#define UNSWEPT(type, reason) ::velkor_test::sweep::Unswept(#type, reason)

// Runs one drive of a row over every version of its structure.
class Sweeper {
public:
    Sweeper(SimulatedDevice& device, VK_HANDLE login, const Row& row, const Drive& drive);

    std::vector<Form> Forms() const;
    // Our own version must work, and receive what `expect` says.
    void CheckCurrent();
    void Check(const Form& form);
    void CheckRefusal();

private:
    struct Run;
    Run Once(const Form& form, Role role, Partial partial);
    std::vector<Form> StructureForms() const;
    std::vector<Form> ArrayForms() const;
    std::string Compare(const Form& form, const Run& host, const Run& reference, Partial partial) const;

    SimulatedDevice& device_;
    const VK_HANDLE login_;
    const Row& row_;
    const Drive& drive_;
    bool asArray_ = false;
    std::vector<std::byte> prepared_;  // the subject, as the call fills it for a host of ours
};

// The rows of each family, and of them all.
std::vector<Row> StateRows();
std::vector<Row> AlarmRows();
std::vector<Row> AccessRows();
std::vector<Row> ControlRows();
std::vector<Row> RecordRows();
std::vector<Row> UserRows();
std::vector<Row> SessionRows();
std::vector<Row> EventRows();
std::vector<Row> MediaRows();
std::vector<Row> OtherRows();

}  // namespace velkor_test::sweep
