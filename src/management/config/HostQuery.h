// What the dispatchers of state and capability queries share: a table from type code to handler, and the
// ways of writing into a host's buffer.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

#include <velkor/errors.h>

#include "foundation/Text.h"
#include "foundation/Versioned.h"

namespace VELKOR {

class CDevice;

// One question of a host, as its handler gets it.
struct HostQuery {
    CDevice& device;
    const void* input;  // of the types that take one
    void* buffer;
    int32_t length;
    int waitMs;
    int32_t returnedLength = 0;  // reaches the host after a success

    // The dwSize of the structure in the buffer; negative unless the buffer holds all of that structure.
    int32_t StructureSize() const {
        int32_t size = -1;
        if (length >= static_cast<int32_t>(sizeof size)) std::memcpy(&size, buffer, sizeof size);
        return size <= length ? size : -1;
    }

    // Calls an operation with the buffer, and the input if it takes one, as the types that it asks for.
    template <class Out>
    int Call(int (*operation)(CDevice&, Out*, int)) const {
        return operation(device, static_cast<Out*>(buffer), waitMs);
    }
    template <class Out>
    int Call(int (*operation)(CDevice&, Out&, int)) const {
        return operation(device, *static_cast<Out*>(buffer), waitMs);
    }
    template <class In, class Out>
    int Call(int (*operation)(CDevice&, const In*, Out*, int)) const {
        return operation(device, static_cast<const In*>(input), static_cast<Out*>(buffer), waitMs);
    }
};

// What a type's handler finds in the host's buffer.
enum class BufferHolds {
    kStructure,  // a versioned structure, or an array of them: its dwSize must not reach beyond the buffer
    kValue,      // a value without a dwSize, which the handler measures against the length
};

struct QueryRow {
    int32_t type;
    int (*handler)(HostQuery&);
    BufferHolds holds = BufferHolds::kStructure;
};

using QueryTable = std::initializer_list<QueryRow>;

// Null for an unknown type.
inline const QueryRow* FindRow(QueryTable table, int32_t type) {
    const QueryRow* row = std::ranges::find(table, type, &QueryRow::type);
    return row != table.end() ? row : nullptr;
}

// Runs the row's handler, but only on a buffer that holds what the row says is in it: every handler may then
// trust the dwSize at the start of the buffer as far as the host's structure goes.
inline int HandOver(const QueryRow& row, HostQuery& query) {
    if (row.holds == BufferHolds::kStructure && !BufferHoldsStructure(query.buffer, query.length))
        return VK_ERROR_INVALID_PARAM;
    return row.handler(query);
}

// The handler for an operation that checks the host's structures itself.
template <auto Operation>
int Forward(HostQuery& query) {
    return query.Call(Operation);
}

// Zero-fills the buffer behind the text, or leaves it untouched: a JSON text that is cut is of no use.
inline int StoreReplyText(std::string_view text, char* buffer, int32_t size) {
    if (std::ssize(text) >= size) return VK_ERROR_BUFFER_TOO_SMALL;
    CopyText(text, std::span(buffer, size));
    return VK_OK;
}

}  // namespace VELKOR
