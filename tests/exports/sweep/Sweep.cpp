#include "exports/sweep/Sweep.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iomanip>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

constexpr size_t kSizeWord = sizeof(uint32_t);

size_t Covered(uint32_t dwSize) { return dwSize > INT32_MAX ? 0 : dwSize; }

std::string ErrorText(int error) {
    std::ostringstream text;
    text << "error " << std::hex << std::showbase << error;
    return text.str();
}

// What the library sends for the device; not what it sends to keep the link or to learn the device.
std::vector<Json::Value> RequestsOf(SimulatedDevice& device) {
    std::vector<Json::Value> requests;
    for (const ReceivedRequest& request : device.Requests()) {
        const std::string& method = request.method;
        if (method == "global.keepAlive" || method == "Security.getEncryptInfo" || method == "test.settle" ||
            method.ends_with(".listMethod"))
            continue;
        Json::Value sent;
        sent["method"] = method;
        sent["params"] = request.params;
        if (!request.sealed) {
            for (const std::string& name : request.body.getMemberNames()) {
                if (name != "id" && name != "session" && name != "object" && name != "params" &&
                    name != "method")
                    sent[name] = request.body[name];
            }
        }
        // A login's digest answers the session's own challenge.
        if (method == "global.login") sent.removeMember("params");
        // A notification's number is the request's own id.
        sent.removeMember("proc");
        if (sent["params"].isObject()) sent["params"].removeMember("proc");
        requests.push_back(std::move(sent));
    }
    return requests;
}

// How the requests of a host differ from those of a host of ours: empty when they do not.
std::string CompareRequests(const std::vector<Json::Value>& mine, const std::vector<Json::Value>& ours) {
    std::ostringstream difference;
    if (mine.size() != ours.size()) {
        difference << "sends " << mine.size() << " requests where ours sends " << ours.size();
        for (const auto& request : mine) difference << "\n  " << ToJsonText(request);
        difference << "\nwhere ours sends";
        for (const auto& request : ours) difference << "\n  " << ToJsonText(request);
        return difference.str();
    }
    for (size_t i = 0; i < mine.size(); ++i) {
        if (!SameJson(mine[i], ours[i])) {
            difference << "sends " << ToJsonText(mine[i]) << "\nwhere ours sends " << ToJsonText(ours[i]);
            return difference.str();
        }
    }
    return {};
}

Form Labelled(std::string label, Shape shape, bool newer) {
    return {.label = std::move(label), .shape = std::move(shape), .newer = newer};
}

Shape Sized(uint32_t dwSize, size_t bytes, std::map<size_t, Shape> inner = {}) {
    return {.dwSize = dwSize, .bytes = bytes, .inner = std::move(inner)};
}

bool IsList(const MemberLayout& member) { return member.nested && member.size > member.elementSize; }

// Whether an element of some host's version can be `size` bytes long: each version begins with its 32-bit
// dwSize, and is a whole number of the widest alignment among the members that it holds.
bool IsElementSize(const Layout& layout, uint32_t size) {
    if (size < kSizeWord || size > INT32_MAX) return false;
    size_t alignment = kSizeWord;
    for (const MemberLayout& member : layout.members) {
        if (member.offset + member.size > size) break;
        alignment = std::max(alignment, member.alignment);
    }
    return size % alignment == 0;
}

// The dwSize of element `index` of the form's array.
uint32_t ElementSize(const Form& form, size_t index) {
    if (form.elementSizes.empty()) return form.shape.dwSize;
    return form.elementSizes[std::min(index, form.elementSizes.size() - 1)];
}

// Versions of a structure that differ from ours inside it: in a nested structure, or in the entries of a
// list, one member at a time. Members that travel whole have no versions of their own.
std::vector<Form> InnerForms(const Layout& layout, const std::set<size_t>& wholeMembers = {}) {
    std::vector<Form> forms;
    const auto size = static_cast<uint32_t>(layout.size);
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& member = layout.members[i];
        if (!member.nested || wholeMembers.contains(member.offset)) continue;
        const Layout& nested = *member.nested;
        const std::string name = "member " + std::to_string(i + 1);
        const auto nestedSize = static_cast<uint32_t>(nested.size);
        if (!IsList(member)) {
            for (const uint32_t k : BoundarySizes(nested)) {
                if (k >= nestedSize) continue;
                const auto end = static_cast<uint32_t>(member.offset + k);
                forms.push_back(
                    Labelled(name + " of " + std::to_string(k) + " bytes, where the structure ends",
                             Sized(end, end, {{i, Sized(k, k)}}), false));
                forms.push_back(Labelled(name + " of " + std::to_string(k) + " bytes",
                                         Sized(size, size, {{i, Sized(k, k)}}), false));
            }
            forms.push_back(
                Labelled(name + " without a dwSize", Sized(size, size, {{i, Sized(0, 0)}}), false));
            const uint32_t larger = nestedSize + 64;
            forms.push_back(Labelled(name + " 64 bytes larger than ours, in a structure of ours",
                                     Sized(size, size, {{i, Sized(larger, larger)}}), false));
            forms.push_back(Labelled(name + " and the structure 64 bytes larger than ours",
                                     Sized(size + 64, size + 64, {{i, Sized(larger, larger)}}), true));
            continue;
        }
        std::vector<Form> entries;
        for (const uint32_t k : BoundarySizes(nested)) {
            if (k != nestedSize)
                entries.push_back(Labelled(std::to_string(k) + " bytes", Sized(k, k), k > nestedSize));
        }
        for (Form& inner : InnerForms(nested)) {
            inner.label = "of ours but for " + inner.label;
            entries.push_back(std::move(inner));
        }
        for (const Form& entry : entries) {
            Shape shape = Sized(0, 0, {{i, entry.shape}});
            const auto full = static_cast<uint32_t>(FullSize(layout, shape));
            shape.dwSize = full;
            shape.bytes = full;
            forms.push_back(Labelled("entries of " + name + " " + entry.label, shape, entry.newer));
            shape.dwSize = full - 1;
            shape.bytes = full - 1;
            forms.push_back(
                Labelled("entries of " + name + " " + entry.label + ", one byte short", shape, false));
        }
    }
    return forms;
}

}  // namespace

Outcome Bool(VK_BOOL succeeded) {
    return {.ok = succeeded != VK_FALSE, .error = succeeded ? VK_OK : VK_GetLastError(), .value = 0};
}

Outcome Count(int32_t count) {
    return {.ok = count >= 0, .error = count >= 0 ? VK_OK : VK_GetLastError(), .value = count};
}

Outcome Opened(VK_HANDLE handle, const std::function<void(VK_HANDLE)>& close) {
    const Outcome outcome{.ok = handle != nullptr, .error = handle ? VK_OK : VK_GetLastError(), .value = 0};
    if (handle) close(handle);
    return outcome;
}

Row Unswept(std::string name, std::string reason) {
    return {.structure = std::move(name), .reason = std::move(reason)};
}

Case::Case(SimulatedDevice& simulated, VK_HANDLE handle, const Layout* subject, const Rules& rules,
           bool fixedStride, const Form& form, Role role, Partial partial)
    : device(simulated),
      login(handle),
      subject_(subject),
      rules_(rules),
      fixedStride_(fixedStride),
      form_(form),
      role_(role),
      partial_(partial) {}

Case::Region& Case::Add(size_t bytes, Kind kind, size_t reach) {
    Region& region = regions_.emplace_back();
    // Guard bytes as far as a dwSize that the library trusts may take it, so that such a write shows rather
    // than ruins the heap.
    region.memory = std::make_unique<GuardedBuffer>(bytes, reach);
    region.kind = kind;
    return region;
}

void* Case::StructMemory(const Layout& layout, const std::byte* prepared) {
    if (!IsSubject(layout)) {
        Region& region = Add(layout.size, Kind::kStructure, layout.size);
        std::memcpy(region.memory->data(), prepared, layout.size);
        return region.memory->data();
    }
    subjectGiven_ = true;
    subjectPrepared_.assign(prepared, prepared + layout.size);
    const Shape ours = CurrentShape(layout);
    // What the host has, and behind a buffer that ends before its dwSize says, the rest of what it claims.
    Shape claimed = form_.shape;
    claimed.bytes = std::max(form_.shape.bytes, std::min<size_t>(Covered(form_.shape.dwSize), layout.size));
    std::vector<std::byte> host(claimed.bytes);
    SetSizes(layout, host.data(), claimed);
    Fill(layout, rules_, prepared, host.data(), claimed);
    if (form_.zeroed) std::memset(host.data() + *form_.zeroed, 0, sizeof(void*));

    Region& region = Add(role_ == Role::kHost ? form_.shape.bytes : layout.size, Kind::kSubject,
                         std::max<size_t>(form_.shape.dwSize, layout.size));
    auto* memory = reinterpret_cast<std::byte*>(region.memory->data());
    if (role_ == Role::kHost) {
        std::memcpy(memory, host.data(), form_.shape.bytes);
        region.memory->PlaceBehind(host.data() + form_.shape.bytes, host.size() - form_.shape.bytes);
    } else {
        SetSizes(layout, memory, ours);
        Copy(layout, rules_, host.data(), form_.shape, memory, ours, partial_);
        ApplyPresets(rules_, memory, std::min(Covered(form_.shape.dwSize), form_.shape.bytes));
    }
    region.stride = region.memory->size();
    region.initial.assign(memory, memory + region.memory->size());
    return memory;
}

void* Case::ArrayMemory(const Layout& layout, const std::vector<const std::byte*>& prepared) {
    const size_t count = prepared.size();
    if (!IsSubject(layout)) {
        Region& region = Add(std::max(count * layout.size, kSizeWord), Kind::kCompared, layout.size);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(region.memory->data() + i * layout.size, prepared[i], layout.size);
        return region.memory->data();
    }
    subjectGiven_ = true;
    subjectArray_ = true;
    const Shape ours = CurrentShape(layout);
    // Elements whose first dwSize covers nothing lie where a host of ours has them.
    const size_t stride =
        fixedStride_ || Covered(form_.shape.dwSize) < kSizeWord ? layout.size : form_.shape.dwSize;
    const size_t bytes = form_.arrayBytes.value_or(count * stride);
    // All of the host's elements; an array that the call is told is shorter has the rest behind its end.
    std::vector<std::byte> host(std::max(count * stride, kSizeWord));
    for (size_t i = 0; i < count; ++i) {
        Shape element = form_.shape;
        element.dwSize = ElementSize(form_, i);
        element.bytes = stride;
        std::byte* at = host.data() + i * stride;
        SetSizes(layout, at, element);
        Fill(layout, rules_, prepared[i], at, element);
    }
    Region* region = nullptr;
    if (role_ == Role::kHost) {
        const size_t held = std::min(bytes, host.size());
        region = &Add(std::max(held, kSizeWord), Kind::kSubject,
                      count * std::max(Covered(form_.shape.dwSize), layout.size));
        std::memcpy(region->memory->data(), host.data(), held);
        region->memory->PlaceBehind(host.data() + held, host.size() - held);
        region->count = (held + stride - 1) / stride;
        region->stride = stride;
    } else {
        // As many of ours as the host's array holds whole.
        const size_t whole = form_.arrayBytes ? std::min(count, bytes / stride) : count;
        region = &Add(std::max(whole * layout.size, kSizeWord), Kind::kSubject, layout.size);
        for (size_t i = 0; i < whole; ++i) {
            auto* at = reinterpret_cast<std::byte*>(region->memory->data()) + i * layout.size;
            Shape element = form_.shape;
            element.dwSize = ElementSize(form_, i);
            element.bytes = stride;
            SetSizes(layout, at, ours);
            Copy(layout, rules_, host.data() + i * stride, element, at, ours, partial_);
            ApplyPresets(rules_, at, std::min<size_t>(Covered(element.dwSize), stride));
        }
        region->count = whole;
        region->stride = layout.size;
    }
    auto* memory = reinterpret_cast<std::byte*>(region->memory->data());
    region->initial.assign(memory, memory + region->memory->size());
    return memory;
}

void* Case::PlainMemory(size_t bytes) {
    return Add(std::max(bytes, size_t{1}), Kind::kCompared, bytes).memory->data();
}

void* Case::UncomparedMemory(size_t bytes) {
    return Add(std::max(bytes, size_t{1}), Kind::kStructure, bytes).memory->data();
}

void* Case::SubjectMemory() {
    for (Region& region : regions_)
        if (region.kind == Kind::kSubject) return region.memory->data();
    return nullptr;
}

int32_t Case::LengthOf(const void* memory) const {
    for (const Region& region : regions_)
        if (region.memory->data() == memory) return static_cast<int32_t>(region.memory->size());
    ADD_FAILURE() << "LengthOf memory that the case did not give";
    return 0;
}

struct Sweeper::Run {
    Outcome outcome;
    std::vector<Json::Value> requests;
    std::unique_ptr<Case> memory;
    bool intact = true;
};

Sweeper::Sweeper(SimulatedDevice& device, VK_HANDLE login, const Row& row, const Drive& drive)
    : device_(device), login_(login), row_(row), drive_(drive) {}

Sweeper::Run Sweeper::Once(const Form& form, Role role, Partial partial) {
    device_.Forget();
    Run run;
    run.memory = std::make_unique<Case>(device_, login_, row_.layout, drive_.rules, drive_.fixedStride, form,
                                        role, partial);
    run.outcome = drive_.call(*run.memory);
    SettleLink(login_);
    run.requests = RequestsOf(device_);
    for (const Case::Region& region : run.memory->regions_)
        run.intact = run.intact && region.memory->Intact();
    if (role == Role::kHost && run.memory->subjectGiven_) {
        asArray_ = run.memory->subjectArray_;
        prepared_ = run.memory->subjectPrepared_;
    }
    return run;
}

std::string Sweeper::Compare(const Form& form, const Run& host, const Run& reference, Partial partial) const {
    std::ostringstream difference;
    if (!reference.outcome.ok) {
        difference << "works where a host of ours with the same members fails ("
                   << ErrorText(reference.outcome.error) << ")";
        return difference.str();
    }
    if (host.outcome.value != reference.outcome.value) {
        difference << "returns " << host.outcome.value << " where ours returns " << reference.outcome.value;
        return difference.str();
    }
    if (drive_.requestsCompared) {
        if (std::string requests = CompareRequests(host.requests, reference.requests); !requests.empty())
            return requests;
    }

    const auto& hostRegions = host.memory->regions_;
    const auto& ourRegions = reference.memory->regions_;
    if (hostRegions.size() != ourRegions.size()) return "asks for other memory than ours";
    // Pointers into the reference's memory stand for the same places in the host's.
    const auto relocate = [&](std::vector<std::byte> image) {
        for (size_t at = 0; at + sizeof(uintptr_t) <= image.size(); at += sizeof(uintptr_t)) {
            uintptr_t value = 0;
            std::memcpy(&value, image.data() + at, sizeof value);
            for (size_t r = 0; r < ourRegions.size(); ++r) {
                const auto base = reinterpret_cast<uintptr_t>(ourRegions[r].memory->data());
                if (value < base || value > base + ourRegions[r].memory->size()) continue;
                value = reinterpret_cast<uintptr_t>(hostRegions[r].memory->data()) + (value - base);
                std::memcpy(image.data() + at, &value, sizeof value);
                break;
            }
        }
        return image;
    };
    const auto bytesOf = [](const Case::Region& region) {
        const auto* data = reinterpret_cast<const std::byte*>(region.memory->data());
        return std::vector<std::byte>(data, data + region.memory->size());
    };

    const Layout& layout = *row_.layout;
    for (size_t r = 0; r < hostRegions.size(); ++r) {
        const Case::Region& mine = hostRegions[r];
        const Case::Region& ours = ourRegions[r];
        if (mine.kind == Case::Kind::kStructure) continue;
        const std::vector<std::byte> actual = bytesOf(mine);
        std::vector<std::byte> expected;
        if (mine.kind == Case::Kind::kCompared) {
            expected = relocate(bytesOf(ours));
        } else {
            expected = mine.initial;
            const std::vector<std::byte> result = relocate(bytesOf(ours));
            const Shape current = CurrentShape(layout);
            for (size_t i = 0; i < std::min(mine.count, ours.count); ++i) {
                Shape shape = form.shape;
                shape.dwSize = ElementSize(form, i);
                shape.bytes = std::min(mine.stride, expected.size() - i * mine.stride);
                Copy(layout, drive_.rules, result.data() + i * ours.stride, current,
                     expected.data() + i * mine.stride, shape, partial);
            }
            // What is written whole may bring its own dwSize.
            if (drive_.rules.whole)
                std::memcpy(expected.data(), actual.data(), std::min(kSizeWord, actual.size()));
        }
        if (expected.size() != actual.size()) return "memory of another size than ours";
        const auto [wrong, right] = std::ranges::mismatch(actual, expected);
        if (wrong == actual.end()) continue;
        const size_t at = static_cast<size_t>(wrong - actual.begin());
        difference << "has " << std::hex << std::setfill('0') << std::setw(2) << static_cast<int>(*wrong)
                   << " where ours has " << std::setw(2) << static_cast<int>(*right) << std::dec
                   << " at byte " << at;
        if (mine.kind == Case::Kind::kSubject) {
            const size_t stride = std::max<size_t>(mine.stride, 1);
            if (mine.count > 1) difference << " (element " << at / stride << ")";
            difference << ", in " << DescribeOffset(layout, form.shape, at % stride);
        } else {
            difference << " of the memory that it points to (the " << r + 1 << "th the call asks for)";
        }
        return difference.str();
    }
    return {};
}

void Sweeper::CheckCurrent() {
    const Form ours = Labelled("ours", CurrentShape(*row_.layout), true);
    const Run run = Once(ours, Role::kHost, Partial::kEntries);
    ASSERT_TRUE(run.memory->subjectGiven_) << "the call never asks for a " << row_.structure;
    EXPECT_TRUE(run.intact) << "wrote past the host's memory";
    if (drive_.currentError != VK_OK) {
        ASSERT_FALSE(run.outcome.ok) << "a host of our version works";
        ASSERT_EQ(run.outcome.error, drive_.currentError) << ErrorText(run.outcome.error);
        return;
    }
    ASSERT_TRUE(run.outcome.ok) << "a host of our version fails with " << ErrorText(run.outcome.error);
    if (drive_.expect) drive_.expect(*run.memory);
}

void Sweeper::CheckRefusal() {
    device_.Refuse(drive_.refusedMethod);
    const Form ours = Labelled("ours", CurrentShape(*row_.layout), true);
    const Run run = Once(ours, Role::kHost, Partial::kEntries);
    EXPECT_TRUE(run.intact) << "wrote past the host's memory";
    EXPECT_FALSE(run.outcome.ok) << "succeeds although the device refuses " << drive_.refusedMethod;
    EXPECT_EQ(run.outcome.error, drive_.refusalError)
        << "where the device refuses " << drive_.refusedMethod << ": " << ErrorText(run.outcome.error)
        << ", not " << ErrorText(drive_.refusalError);
}

void Sweeper::Check(const Form& form) {
    SCOPED_TRACE(form.label);
    const Run host = Once(form, Role::kHost, Partial::kEntries);
    EXPECT_TRUE(host.intact) << "wrote past the host's memory";
    if (form.noStride) {
        EXPECT_FALSE(host.outcome.ok) << "works with an array whose first dwSize is the size of no version";
        return;
    }
    if (!form.compared) return;

    const size_t reach =
        std::min(Covered(form.shape.dwSize), asArray_ ? form.shape.dwSize : form.shape.bytes);
    if (drive_.required > 0 && !drive_.rules.whole && reach < drive_.required) {
        EXPECT_FALSE(host.outcome.ok) << "works for a host whose version lacks a member that it needs";
        if (drive_.requiredError != VK_OK && !host.outcome.ok) {
            EXPECT_EQ(host.outcome.error, drive_.requiredError)
                << ErrorText(host.outcome.error) << ", not " << ErrorText(drive_.requiredError);
        }
        return;
    }
    if (!host.outcome.ok && !form.newer) return;

    std::vector<Partial> choices{Partial::kEntries};
    if (!asArray_ && HasPartialList(*row_.layout, form.shape)) choices.push_back(Partial::kNone);
    std::string first;
    for (const Partial partial : choices) {
        const Run reference = Once(form, Role::kReference, partial);
        std::string difference;
        if (!host.outcome.ok) {
            if (!reference.outcome.ok) return;
            difference = "fails with " + ErrorText(host.outcome.error) + " where a host of ours works";
        } else {
            difference = Compare(form, host, reference, partial);
            if (difference.empty()) return;
        }
        if (first.empty()) first = difference;
    }
    ADD_FAILURE() << first;
}

std::vector<Form> Sweeper::StructureForms() const {
    const Layout& layout = *row_.layout;
    const auto ours = static_cast<uint32_t>(layout.size);
    std::vector<Form> forms;
    for (const uint32_t size : BoundarySizes(layout)) {
        if (size == ours) continue;
        const size_t bytes = drive_.rules.whole ? std::max<size_t>(size, layout.size) : size;
        forms.push_back(Labelled("dwSize " + std::to_string(size), Sized(size, bytes), size > ours));
    }
    if (drive_.lengthBound) {
        const size_t firstEnd =
            layout.members.empty() ? kSizeWord : layout.members.front().offset + layout.members.front().size;
        for (const size_t bytes : {kSizeWord, firstEnd, layout.size - 1}) {
            if (bytes >= layout.size) continue;
            forms.push_back(
                Labelled("dwSize " + std::to_string(ours) + " in " + std::to_string(bytes) + " bytes",
                         Sized(ours, bytes), false));
        }
    }
    if (!drive_.rules.whole && !drive_.rules.block) {
        for (Form& form : InnerForms(layout, drive_.rules.wholeMembers)) forms.push_back(std::move(form));
    }
    // Each pointer that the call sets, left null: the call may work or fail, as long as it touches nothing
    // that the host does not own.
    for (size_t i = 0; i < layout.members.size() && prepared_.size() == layout.size; ++i) {
        const MemberLayout& member = layout.members[i];
        if (member.size != sizeof(void*) || member.alignment != alignof(void*) || member.nested) continue;
        const auto* value = prepared_.data() + member.offset;
        if (std::all_of(value, value + member.size, [](std::byte b) { return b == std::byte{0}; })) continue;
        Form form = Labelled("member " + std::to_string(i + 1) + " null", CurrentShape(layout), false);
        form.zeroed = member.offset;
        form.compared = false;
        forms.push_back(std::move(form));
    }
    return forms;
}

std::vector<Form> Sweeper::ArrayForms() const {
    const Layout& layout = *row_.layout;
    const auto ours = static_cast<uint32_t>(layout.size);
    std::vector<Form> forms;
    for (const uint32_t size : BoundarySizes(layout)) {
        if (size == ours) continue;
        Form form =
            Labelled("elements of " + std::to_string(size) + " bytes", Sized(size, size), size > ours);
        form.noStride = !drive_.fixedStride && !IsElementSize(layout, size);
        forms.push_back(std::move(form));
    }
    if (!drive_.fixedStride && !drive_.rules.whole) {
        for (Form& form : InnerForms(layout, drive_.rules.wholeMembers)) {
            form.label = "elements with " + form.label;
            form.noStride = !IsElementSize(layout, form.shape.dwSize);
            forms.push_back(std::move(form));
        }
    }
    // Elements whose first dwSize covers nothing, and elements of different versions side by side.
    for (const uint32_t first : {0U, 0x80000000U}) {
        if (first == 0 && drive_.unsizedElementsAreOurs) continue;
        Form form = Labelled("elements whose first dwSize is " + std::to_string(first),
                             Sized(first, layout.size), false);
        form.noStride = !drive_.fixedStride;
        forms.push_back(std::move(form));
    }
    const uint32_t larger = ours + 64;
    std::vector<uint32_t> older;
    for (const uint32_t size : BoundarySizes(layout)) {
        if (size > kSizeWord && size < ours && IsElementSize(layout, size)) older.push_back(size);
    }
    std::vector<std::pair<std::string, std::vector<uint32_t>>> mixed = {
        {"the first element of ours, a later one without a dwSize", {ours, 0, ours}},
        {"the first element of ours, a later one with dwSize 0x80000000", {ours, 0x80000000U, ours}},
        {"the first element 64 bytes larger than ours, later ones of ours", {larger, ours}}};
    if (!older.empty()) {
        mixed.push_back({"the first element of " + std::to_string(larger) + " bytes, later ones of " +
                             std::to_string(older.front()),
                         {larger, older.front()}});
        mixed.push_back(
            {"the first element of " + std::to_string(older.back()) + " bytes, later ones of ours",
             {older.back(), ours}});
    }
    for (auto& [label, sizes] : mixed) {
        Form form = Labelled(label, Sized(sizes.front(), sizes.front()), false);
        form.elementSizes = std::move(sizes);
        forms.push_back(std::move(form));
    }
    if (drive_.lengthBound) {
        for (const size_t bytes : {kSizeWord, layout.size - 1, layout.size + layout.size / 2}) {
            Form form =
                Labelled("an array of " + std::to_string(bytes) + " bytes", CurrentShape(layout), false);
            form.arrayBytes = bytes;
            forms.push_back(std::move(form));
        }
    }
    return forms;
}

std::vector<Form> Sweeper::Forms() const { return asArray_ ? ArrayForms() : StructureForms(); }

}  // namespace velkor_test::sweep
