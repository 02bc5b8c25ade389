// Works out, at compile time, where the members of a C structure lie, so that no structure has to list them.
// This is the machinery behind Versioned.h; nothing else needs it.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

namespace VELKOR {

// A structure that begins with its own size.
template <class T>
concept Versioned = std::same_as<decltype(T::dwSize), uint32_t>;

struct Layout;

// One member. An array, of any rank, is a run of elements; anything else is a single one.
struct MemberLayout {
    size_t offset = 0;
    size_t size = 0;
    size_t elementSize = 0;
    size_t alignment = 0;
    bool isText = false;             // each element is a char[N]
    bool isArray = false;            // even of one element
    const Layout* nested = nullptr;  // each element is a versioned structure
};

struct Layout {
    size_t size = 0;
    std::span<const MemberLayout> members;  // those behind dwSize
};

namespace layout_detail {

struct Anything {
    template <class T>
    operator T() const;  // NOLINT(google-explicit-constructor)
};

// Each inner pair of braces initialises exactly one member, be it a number, an array or a structure.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-braces"
template <class T, size_t... I>
constexpr bool HasMembers(std::index_sequence<I...>) {
    return requires { T{{(void(I), Anything{})}...}; };
}
#pragma GCC diagnostic pop

template <class T, size_t AtLeast = 1>
constexpr size_t CountMembers() {
    if constexpr (HasMembers<T>(std::make_index_sequence<AtLeast + 1>{})) {
        return CountMembers<T, AtLeast + 1>();
    } else {
        return AtLeast;
    }
}

template <class... Members>
struct TypeList {};

template <class... Members>
TypeList<Members...> TypesOf(Members&...) {
    return {};
}

// A structured binding names every member, but there is no variadic one: hence a case per count.
// clang-format off
#define VELKOR_CASE(count, ...)                \
    if constexpr (kCount == (count)) {         \
        auto& [__VA_ARGS__] = structure;       \
        return TypesOf(__VA_ARGS__);           \
    }
#define VELKOR_EIGHT(p) p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8
#define VELKOR_EIGHT_CASES(before, p, ...)                                           \
    VELKOR_CASE((before) + 1, __VA_ARGS__, p##1)                                     \
    VELKOR_CASE((before) + 2, __VA_ARGS__, p##1, p##2)                               \
    VELKOR_CASE((before) + 3, __VA_ARGS__, p##1, p##2, p##3)                         \
    VELKOR_CASE((before) + 4, __VA_ARGS__, p##1, p##2, p##3, p##4)                   \
    VELKOR_CASE((before) + 5, __VA_ARGS__, p##1, p##2, p##3, p##4, p##5)             \
    VELKOR_CASE((before) + 6, __VA_ARGS__, p##1, p##2, p##3, p##4, p##5, p##6)       \
    VELKOR_CASE((before) + 7, __VA_ARGS__, p##1, p##2, p##3, p##4, p##5, p##6, p##7) \
    VELKOR_CASE((before) + 8, __VA_ARGS__, VELKOR_EIGHT(p))

template <class T>
auto MemberTypes(T& structure) {
    constexpr size_t kCount = CountMembers<T>();
    static_assert(kCount <= 49, "add a row of cases below");
    VELKOR_CASE(1, size)
    VELKOR_EIGHT_CASES(1, a, size)
    VELKOR_EIGHT_CASES(9, b, size, VELKOR_EIGHT(a))
    VELKOR_EIGHT_CASES(17, c, size, VELKOR_EIGHT(a), VELKOR_EIGHT(b))
    VELKOR_EIGHT_CASES(25, d, size, VELKOR_EIGHT(a), VELKOR_EIGHT(b), VELKOR_EIGHT(c))
    VELKOR_EIGHT_CASES(33, e, size, VELKOR_EIGHT(a), VELKOR_EIGHT(b), VELKOR_EIGHT(c), VELKOR_EIGHT(d))
    VELKOR_EIGHT_CASES(41, f, size, VELKOR_EIGHT(a), VELKOR_EIGHT(b), VELKOR_EIGHT(c), VELKOR_EIGHT(d),
                       VELKOR_EIGHT(e))
}
#undef VELKOR_EIGHT_CASES
#undef VELKOR_EIGHT
#undef VELKOR_CASE
// clang-format on

template <Versioned T>
struct LayoutOf;

constexpr size_t AlignUp(size_t offset, size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// Describes a member of type M that follows members ending at `end`, and moves `end` behind it.
template <class M>
constexpr MemberLayout PlaceMember(size_t& end) {
    using Element = std::remove_all_extents_t<M>;
    // M may be a pointer member, whose own size is the one wanted.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    MemberLayout member{.offset = AlignUp(end, alignof(M)),
                        .size = sizeof(M),
                        .elementSize = sizeof(M),
                        .alignment = alignof(M),
                        .isArray = std::is_array_v<M>};
    // NOLINTEND(bugprone-sizeof-expression)
    if constexpr (std::is_array_v<M> && std::same_as<Element, char>) {
        member.isText = true;
        member.elementSize = std::extent_v<M, std::rank_v<M> - 1>;
    } else if constexpr (Versioned<Element>) {
        member.nested = &LayoutOf<Element>::kLayout;
        member.elementSize = sizeof(Element);
    }
    end = member.offset + member.size;
    return member;
}

template <class... Members>
constexpr auto PlaceMembers(TypeList<uint32_t, Members...>) {
    [[maybe_unused]] size_t end = sizeof(uint32_t);
    return std::array<MemberLayout, sizeof...(Members)>{PlaceMember<Members>(end)...};
}

template <Versioned T>
struct LayoutOf {
    static constexpr auto kMembers = PlaceMembers(decltype(MemberTypes(std::declval<T&>())){});
    static constexpr Layout kLayout{sizeof(T), kMembers};

    static_assert(offsetof(T, dwSize) == 0, "dwSize comes first");
    static_assert(kMembers.empty() ||
                      AlignUp(kMembers.back().offset + kMembers.back().size, alignof(T)) == sizeof(T),
                  "the members must lie at their natural alignment");
};

}  // namespace layout_detail

template <Versioned T>
inline constexpr const Layout& kLayoutOf = layout_detail::LayoutOf<T>::kLayout;

}  // namespace VELKOR
