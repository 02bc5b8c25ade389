// What the rows of the sweep share: the device's answers, and the exports that take a structure by a type
// code.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "exports/sweep/Sweep.h"

namespace velkor_test::sweep {

// Where a member of our version begins, and where it ends: a host whose version ends before it lacks it.
template <class T, class M>
size_t OffsetOf(M T::*member) {
    return VELKOR::versioned_detail::OffsetOf(member);
}

template <class T, class M>
size_t EndOf(M T::*member) {
    return OffsetOf(member) + sizeof(M);
}

using Answers = std::vector<std::pair<std::string, JsonText>>;

// Teaches each method its answer.
Teach Answer(Answers answers);
Teach Both(Teach first, Teach second);

template <size_t N>
void Text(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
}

template <class T>
using Prepare = std::function<void(T&)>;

// VK_QueryState of `type`, with a buffer that holds an Out.
template <VELKOR::Versioned Out>
Call State(int32_t type, Prepare<Out> prepare = {}) {
    return [=](Case& c) {
        Out* buffer = c.Struct<Out>(prepare);
        auto* in = c.Struct<QueryStateInParam>([&](QueryStateInParam& p) { p.type = type; });
        auto* out = c.Struct<QueryStateOutParam>([&](QueryStateOutParam& p) {
            p.buffer = buffer;
            p.bufferLength = c.LengthOf(buffer);
        });
        return Bool(VK_QueryState(c.login, in, out, kWait));
    };
}

// VK_QueryState of a type that takes an In.
template <VELKOR::Versioned Out, VELKOR::Versioned In>
Call StateOf(int32_t type, Prepare<In> prepareIn, Prepare<Out> prepare = {}) {
    return [=](Case& c) {
        In* param = c.Struct<In>(prepareIn);
        Out* buffer = c.Struct<Out>(prepare);
        auto* in = c.Struct<QueryStateInParam>([&](QueryStateInParam& p) {
            p.type = type;
            p.param = param;
        });
        auto* out = c.Struct<QueryStateOutParam>([&](QueryStateOutParam& p) {
            p.buffer = buffer;
            p.bufferLength = c.LengthOf(buffer);
        });
        return Bool(VK_QueryState(c.login, in, out, kWait));
    };
}

// VK_QueryState of a type whose buffer is an array of `count` Entries.
template <VELKOR::Versioned Entry>
Call StateArray(int32_t type, int count) {
    return [=](Case& c) {
        Entry* buffer = c.Array<Entry>(count);
        auto* in = c.Struct<QueryStateInParam>([&](QueryStateInParam& p) { p.type = type; });
        auto* out = c.Struct<QueryStateOutParam>([&](QueryStateOutParam& p) {
            p.buffer = buffer;
            p.bufferLength = c.LengthOf(buffer);
        });
        return Bool(VK_QueryState(c.login, in, out, kWait));
    };
}

// VK_QuerySystemInfo of `type`, with a buffer that holds an Out.
template <VELKOR::Versioned Out>
Call SystemInfo(int32_t type, Prepare<SystemInfoParam> prepareParam = {}) {
    return [=](Case& c) {
        Out* buffer = c.Struct<Out>();
        auto* param = c.Struct<SystemInfoParam>([&](SystemInfoParam& p) {
            p.type = type;
            p.waitMs = kWait;
            if (prepareParam) prepareParam(p);
            p.buffer = buffer;
            p.bufferSize = c.LengthOf(buffer);
        });
        return Bool(VK_QuerySystemInfo(c.login, param));
    };
}

// VK_ControlDevice of `type`, with an In as its data.
template <VELKOR::Versioned In>
Call Control(int32_t type, Prepare<In> prepare = {}) {
    return [=](Case& c) {
        In* data = c.Struct<In>(prepare);
        auto* in = c.Struct<ControlDeviceParam>([&](ControlDeviceParam& p) {
            p.type = type;
            p.data = data;
        });
        auto* out = c.Struct<ControlDeviceResult>();
        return Bool(VK_ControlDevice(c.login, in, out, kWait));
    };
}

}  // namespace velkor_test::sweep
