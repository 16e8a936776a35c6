// Every field row of every registered class, after the program's one
// registration call: the row's number has a row in the global field table,
// its variable name finds it, and where the field can be entered, the text
// it shows written back through the field protocol shows the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RegisterAll.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {
namespace {

// Known faults, open and tracked: these bus field names are held in the
// global field table by other numbers (the island's totals, the QV options'
// limits), so the bus's own numbers have no global row; and the nominal
// shunt fields do not read back the text they show. The test fails when one
// of them is mended, so that the entry goes.
bool knownGap(const ClassInfo& c, const FieldRowBase& r) {
    static const char* const noGlobalRow[][2] = {
        {"TBus", "LoadMW"},       {"TBus", "LoadMvar"},    {"TBus", "ShuntMW"},
        {"TBus", "ShuntMWNom"},   {"TBus", "ShuntMvar"},   {"TBus", "ShuntMvarNom"},
        {"TQVOptions", "qvStepSize"}, {"TQVOptions", "qvMinVolt"}, {"TQVOptions", "qvMaxVolt"},
        {"TPVOptions", "qvMinVolt"},  {"TPVOptions", "qvMaxVolt"}};
    for (const auto& g : noGlobalRow)
        if (c.className() == g[0] && r.name == g[1]) return true;
    return false;
}
bool knownReadBackGap(const ClassInfo& c, const FieldRowBase& r) {
    return c.className() == "TBus" && (r.name == "NomG" || r.name == "NomB");
}

class FieldRowsTest : public ::testing::Test {
  protected:
    void SetUp() override { registerAll(); }
};

// The rows that name a field and location of their class (a row for the
// other locations of a field names none).
template <class F>
void forEachNamedRow(F f) {
    for (const ClassInfo* c : Registry::global().classes())
        for (const auto& row : c->fieldRows())
            if (!row->name.empty() && row->loc != kOtherLocations) f(*c, *row);
}

TEST_F(FieldRowsTest, EveryRowHasAGlobalRowAndItsNameFindsIt) {
    std::size_t rows = 0;
    forEachNamedRow([&rows](const ClassInfo& c, const FieldRowBase& r) {
        SCOPED_TRACE(c.className() + " " + r.name + " (" + std::to_string(r.field) + ":" +
                     std::to_string(r.loc) + ")");
        ++rows;
        if (r.namedInGlobalTable) {
            EXPECT_EQ(globalFieldKnown(r.field), !knownGap(c, r));
        }
        if (!r.namedInClass) return;
        uint16_t field = 0;
        int32_t loc = -1;
        ASSERT_TRUE(FindFieldForClassByVariableName(&c, r.name, field, loc));
        EXPECT_EQ(field, r.field);
        EXPECT_EQ(loc, r.loc);
    });
    EXPECT_GT(rows, 1000u);
}

TEST_F(FieldRowsTest, EnterableRowsReadBackTheTextTheyShow) {
    std::size_t checked = 0;
    for (const ClassInfo* c : Registry::global().classes()) {
        if (!c->canCreate()) continue;
        std::unique_ptr<TVmObject> obj = c->create();
        for (const auto& row : c->fieldRows()) {
            if (row->name.empty() || row->loc == kOtherLocations || !row->isEnterable()) continue;
            SCOPED_TRACE(c->className() + " " + row->name);
            const std::string shown = obj->SGGetField(row->field, row->loc, 0, 8);
            obj->PutData(row->field, row->loc, shown);
            EXPECT_EQ(obj->SGGetField(row->field, row->loc, 0, 8) == shown,
                      !knownReadBackGap(*c, *row));
            ++checked;
        }
        obj->BeforeDestruction();
    }
    EXPECT_GT(checked, 200u);
}

}  // namespace
}  // namespace kx
