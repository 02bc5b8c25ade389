// Every structure of the C interface, in every version that a host may have been built with, through the
// exports that take it. The list of structures is the one that pins their sizes, so none can be added without
// a row here: one that the sweep drives, or one that says why it need not.
#include <set>
#include <string_view>

#include "exports/sweep/Sweep.h"

namespace velkor_test::sweep {
namespace {

using testing::IsEmpty;

constexpr std::string_view kStructures[] = {
#define STRUCTURE(type, bytes) #type,
#include "exports/StructureList.h"
#undef STRUCTURE
};

const std::vector<Row>& AllRows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        for (auto family : {StateRows, AlarmRows, AccessRows, ControlRows, RecordRows, UserRows, SessionRows,
                            EventRows, MediaRows, OtherRows}) {
            for (Row& row : family()) all.push_back(std::move(row));
        }
        return all;
    }();
    return rows;
}

const Row* RowOf(std::string_view structure) {
    const auto& rows = AllRows();
    const auto row = std::ranges::find(rows, structure, &Row::structure);
    return row != rows.end() ? &*row : nullptr;
}

bool Holds(const Layout& parent, const Layout* member) {
    return std::ranges::any_of(parent.members, [&](const MemberLayout& each) {
        return each.nested && (each.nested == member || Holds(*each.nested, member));
    });
}

TEST(StructureVersions, EveryStructureOfTheInterfaceHasOneRow) {
    std::set<std::string_view> listed(std::begin(kStructures), std::end(kStructures));
    EXPECT_EQ(listed.size(), std::size(kStructures)) << "a structure is listed twice";
    std::set<std::string_view> seen;
    for (const Row& row : AllRows()) {
        SCOPED_TRACE(row.structure);
        EXPECT_TRUE(listed.contains(row.structure)) << "has a row but is not in the list of structures";
        EXPECT_TRUE(seen.insert(row.structure).second) << "has two rows";
        EXPECT_NE(row.drives.empty(), row.reason.empty()) << "needs either calls that drive it or a reason";
        if (row.within.empty()) continue;
        EXPECT_TRUE(listed.contains(row.within))
            << "is swept within " << row.within << ", which is not listed";
        if (row.layout && row.withinLayout) {
            EXPECT_TRUE(Holds(*row.withinLayout, row.layout)) << row.within << " holds no " << row.structure;
        }
        if (const Row* parent = RowOf(row.within)) {
            EXPECT_FALSE(parent->drives.empty()) << row.within << " is not swept itself";
        }
    }
    for (const std::string_view structure : kStructures) {
        EXPECT_TRUE(seen.contains(structure)) << structure << " has no row";
    }
}

struct Param {
    const Row* row;
    size_t drive;

    const Drive& Of() const { return row->drives[drive]; }
    friend void PrintTo(const Param& param, std::ostream* out) { *out << param.Of().name; }
};

std::vector<Param> Params(bool refusalsOnly) {
    std::vector<Param> params;
    for (const std::string_view structure : kStructures) {
        const Row* row = RowOf(structure);
        if (!row) continue;
        for (size_t i = 0; i < row->drives.size(); ++i) {
            if (!refusalsOnly || !row->drives[i].refusedMethod.empty()) params.push_back({row, i});
        }
    }
    return params;
}

std::string NameOf(const testing::TestParamInfo<Param>& info) {
    std::string name = info.param.row->structure;
    if (info.param.row->drives.size() > 1) name += "_" + std::to_string(info.param.drive + 1);
    return name;
}

class StructureVersionTest : public DeviceTest, public testing::WithParamInterface<Param> {
protected:
    StructureVersionTest() {
        if (GetParam().Of().teach) GetParam().Of().teach(device);
    }
};

TEST_P(StructureVersionTest, EachVersionWorksWithItsMembersInPlaceOrFails) {
    SCOPED_TRACE(GetParam().Of().name);
    Sweeper sweeper(device, login, *GetParam().row, GetParam().Of());
    ASSERT_NO_FATAL_FAILURE(sweeper.CheckCurrent());
    for (const Form& form : sweeper.Forms()) sweeper.Check(form);
    if (const char* kept = GetParam().Of().keepsObjectsOf) {
        LeavesOnDevice(kept, "the call keeps its object for what goes on after it");
    } else {
        EXPECT_THAT(device.LiveObjects(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Structures, StructureVersionTest, testing::ValuesIn(Params(false)), NameOf);

class StructureRefusalTest : public StructureVersionTest {};

TEST_P(StructureRefusalTest, ARefusalOfTheDeviceFailsWithTheErrorOfItsRequest) {
    SCOPED_TRACE(GetParam().Of().name);
    Sweeper sweeper(device, login, *GetParam().row, GetParam().Of());
    sweeper.CheckRefusal();
    if (const char* kept = GetParam().Of().keepsObjectsOf) {
        LeavesOnDevice(kept, "the call keeps its object for what goes on after it");
    } else {
        EXPECT_THAT(device.LiveObjects(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Structures, StructureRefusalTest, testing::ValuesIn(Params(true)), NameOf);

}  // namespace
}  // namespace velkor_test::sweep
