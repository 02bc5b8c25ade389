#include "exports/sweep/Rows.h"
namespace velkor_test::sweep {
std::vector<Row> ControlRows() { return {}; }
std::vector<Row> RecordRows() { return {}; }
std::vector<Row> UserRows() { return {}; }
std::vector<Row> SessionRows() { return {}; }
std::vector<Row> OtherRows() { return {}; }
}
