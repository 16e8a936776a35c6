// References to custom expression objects and fields of an object.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

// A model's expression list holding expressions named by the test.
class NamedExpressions : public IModelExpressionObjectList {
  public:
    TVmObject* FindExpression(const std::string& name) const override {
        for (const auto& [n, e] : items)
            if (n == name) return e;
        return nullptr;
    }
    double evaluate(TVmObject*) override { return 3.5; }
    std::vector<std::pair<std::string, TVmObject*>> items;
};

class FieldReferenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        modelExpressionListFactory() = [this](TVmDataModel&, bool text) {
            auto l = std::make_unique<NamedExpressions>();
            if (!text) l->items = {{"E1", &expr}, {"GenMW", &expr}};
            return l;
        };
        model = std::make_unique<TVmDataModel>();
        modelExpressionListFactory() = nullptr;
        gen.mw = 42.0;
    }
    TPlain expr;
    TGen gen{5, "1"};
    std::unique_ptr<TVmDataModel> model;
};

TEST_F(FieldReferenceTest, TagsAndBareNames) {
    struct Case {
        std::string reference;
        bool found;
        uint8_t kind;
        std::string rewritten;
        uint16_t field;
        std::string name;
    };
    const Case cases[] = {
        {"<field> GenNumber ", true, 2, "<Field>GenNumber", 1, "GenNumber"},
        {"<EXPRESSION>E1", true, 1, "<Expression>E1", 0, "E1"},
        {"E1", true, 1, "<Expression>E1", 0, "E1"},
        // A bare name that is both an expression and a field is the expression.
        {"GenMW", true, 1, "<Expression>GenMW", 0, "GenMW"},
        {"<Field>GenMW", true, 2, "<Field>GenMW", 3, "GenMW"},
        {"GenID", true, 2, "<Field>GenID", 2, "GenID"},
        // A tagged name that is not of its kind is not found.
        {"<Expression>GenID", false, 0, "<Expression>GenID", 0, ""},
        {"<Field>E1", false, 0, "<Field>E1", 0, ""},
        {"Nothing", false, 0, "Nothing", 0, ""},
    };
    for (const Case& c : cases) {
        std::string ref = c.reference;
        uint8_t kind = 9;
        uint16_t field = 99;
        int32_t loc = 99;
        TVmObject* expression = nullptr;
        std::string name = "x";
        bool found = ParseExpressionOrFieldReference(&gen, model.get(), ref, kind, field, loc,
                                                     expression, name);
        EXPECT_EQ(found, c.found) << c.reference;
        EXPECT_EQ(kind, c.kind) << c.reference;
        EXPECT_EQ(ref, c.rewritten) << c.reference;
        EXPECT_EQ(field, c.field) << c.reference;
        EXPECT_EQ(name, c.name) << c.reference;
        EXPECT_EQ(expression, c.kind == 1 ? &expr : nullptr) << c.reference;
    }
}

TEST_F(FieldReferenceTest, ValuesOfReferences) {
    std::string ref = "E1";
    EXPECT_EQ(EvaluateExpressionOrFieldReference(&gen, model.get(), ref), 3.5);
    ref = "<Field>GenMW";
    EXPECT_EQ(EvaluateExpressionOrFieldReference(&gen, model.get(), ref), 42.0);
    ref = "Nothing";
    EXPECT_EQ(EvaluateExpressionOrFieldReference(&gen, model.get(), ref), 0.0);
    // Without a case model there are no expressions, fields still resolve.
    ref = "E1";
    EXPECT_EQ(EvaluateExpressionOrFieldReference(&gen, nullptr, ref), 0.0);
    ref = "GenNumber";
    EXPECT_EQ(EvaluateExpressionOrFieldReference(&gen, nullptr, ref), 5.0);
    EXPECT_EQ(ref, "<Field>GenNumber");
}

}  // namespace
}  // namespace kx::test
