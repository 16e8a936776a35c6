#include <gtest/gtest.h>

#include "ExpressionFixture.hpp"
#include "core/io/Stream.hpp"
#include "objects/expr/Condition.hpp"
#include "objects/expr/CustomExpression.hpp"
#include "objects/expr/ModelExpression.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {
namespace {

using test::kStatus;
using test::kTxt;
using test::kVal;
using test::TExprItem;

class CustomExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureExpressionTestClasses();
        CreateGlobalCustomExpressionLists();
    }
    void TearDown() override { GlobalCustomExpressionList()->ClearAll(); }

    TCustomExpression* add(const std::string& text, uint16_t field, bool blankZero = false) {
        TVariableList vars;
        vars[0] = std::make_unique<TVariable>(field, 0, blankZero, false);
        return GlobalCustomExpressionList()->AddIt(
            makeVm<TCustomExpression>(&TExprItem::Class(), text, std::move(vars), &dm));
    }
    TVmDataModel dm;
};

TEST_F(CustomExpressionTest, EvaluatesOnObjectsOfItsExactClassOnly) {
    TCustomExpression* e = add("x1 * 2", kVal);
    TExprItem a(&dm, "A", 21.0);
    bool valid = false;
    EXPECT_DOUBLE_EQ(e->EvaluateFor(a, valid), 42.0);
    EXPECT_TRUE(valid);
    // The object base reads it as field 436 at location 0.
    EXPECT_DOUBLE_EQ(a.SGGetValue(436, 0, TOutputType::otPresent, valid), 42.0);
    EXPECT_EQ(a.SGGetField(436, 0, 8, 2), "   42.00");

    // A blank value fails, unless blanks count as zero.
    a.blank = true;
    e->EvaluateFor(a, valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(e->PutData(4072, 0, "YES"));
    EXPECT_DOUBLE_EQ(e->EvaluateFor(a, valid), 0.0);
    EXPECT_TRUE(valid);

    // Another class is never evaluated, even one that derives from the root.
    TVmObject other;
    e->EvaluateFor(other, valid);
    EXPECT_FALSE(valid);
}

TEST_F(CustomExpressionTest, ReadingItselfIsACircularReference) {
    TCustomExpression* e = add("x1 + x3", kVal);
    e->SetVariable(3, std::make_unique<TVariable>(436, 0, false, false));
    e->DefineVariablesAndCompile();
    TExprItem a(&dm, "A", 1.0);
    bool valid = true;
    e->EvaluateFor(a, valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(e->GetCircularReferenceFound());
    EXPECT_EQ(a.SGGetField(436, 0, 8, 2), "Circular Reference");
    // With blanks as zero the inner read counts 0.
    e->Variable(3)->BlankIsZero = true;
    EXPECT_DOUBLE_EQ(e->EvaluateFor(a, valid), 1.0);
    EXPECT_TRUE(valid);
}

TEST_F(CustomExpressionTest, CompileErrorsAndStringForms) {
    TCustomExpression* e = add("", kVal);
    EXPECT_FALSE(e->Compiled());
    TExprItem a(&dm, "A", 1.0, "abc");
    bool valid = false;
    EXPECT_EQ(e->EvaluateStringFor(a, valid), "Unable to parse expression: ");
    EXPECT_TRUE(valid);
    e->Expression = "(x1";
    EXPECT_EQ(e->DefineVariablesAndCompile(), "Unexpected end of expression.");
    EXPECT_FALSE(e->Compiled());
    // Variables are defined only for the compile.
    EXPECT_FALSE(IsVariableDefined("x1"));
    // The grid text of a failed run is the program's error message.
    e->Expression = "x1 + (7 mod 0)";
    RecompileAllCustomExpressions();
    EXPECT_EQ(a.SGGetField(436, 0, 8, 2), "Error: Division by zero");
    e->Expression = "x1 + 1";
    RecompileAllCustomExpressions();
    EXPECT_EQ(a.SGGetField(436, 0, 8, 2), "    2.00");

    auto* s = GlobalCustomExpressionStrList()->AddIt(VmPtr<TCustomExpression>(
        new TCustomExpressionStr(&TExprItem::Class(), "x1 + \"!\"", {}, &dm)));
    s->PutVariableText(1, "Txt");
    RecompileAllCustomExpressions();
    EXPECT_EQ(a.SGGetField(3354, 0, 8, 2), "abc!");
    GlobalCustomExpressionStrList()->ClearAll();
}

TEST_F(CustomExpressionTest, FieldProtocolAndFindExpression) {
    TCustomExpression* e = add("x1 + 1", kVal);
    EXPECT_EQ(e->SGGetFieldObj(469, 0, 0, 0), "ExprItem:1");
    EXPECT_TRUE(e->PutData(469, 1, "  Plus One "));
    EXPECT_EQ(e->MyExpName, "Plus One");
    EXPECT_EQ(e->SGGetFieldObj(655, 0, 0, 0), "Val");
    EXPECT_EQ(e->SGGetFieldObj(4072, 0, 0, 0), "NO ");
    EXPECT_EQ(e->SGGetFieldObj(4072, 1, 0, 0), "");  // unbound slot
    TCustomExpressionList& l = *GlobalCustomExpressionList();
    EXPECT_EQ(l.ExpressionGetBusLocFromName(TExprItem::Class(), "plus one"), 0);
    EXPECT_EQ(l.ExpressionGetColHeader(TExprItem::Class(), 0), "Plus One");
    int32_t maxLoc = 0;
    l.ExpressionGetFieldAvail(TExprItem::Class(), 0, maxLoc);
    EXPECT_EQ(maxLoc, 1);

    bool created = false;
    std::string err;
    TCustomExpression* third = l.FindExpression(&dm, "ExprItem: 3", true, created, err);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(l.CountOfType(&TExprItem::Class()), 3);
    EXPECT_EQ(third->SGGetFieldObj(469, 0, 0, 0), "ExprItem:3");
    created = false;
    EXPECT_EQ(l.FindExpression(&dm, "ExprItem:3", true, created, err), third);
    EXPECT_FALSE(created);
    EXPECT_EQ(l.FindExpression(&dm, "Nothing:1", true, created, err), nullptr);
}

TEST_F(CustomExpressionTest, DeletedModelFieldObjectUnbindsTheVariable) {
    auto target = std::make_unique<TExprItem>(&dm, "T", 5.0);
    TCustomExpression* e = add("x1 + x2", kVal);
    e->SetVariable(2, std::make_unique<TVariableObject>(target.get(), "", kVal, 0, false, false));
    e->DefineVariablesAndCompile();
    TExprItem a(&dm, "A", 1.0);
    bool valid = false;
    EXPECT_DOUBLE_EQ(e->EvaluateFor(a, valid), 6.0);
    EXPECT_TRUE(e->RefersToObject(target.get()));
    target.reset();
    EXPECT_EQ(e->Variable(2), nullptr);
    EXPECT_DOUBLE_EQ(e->EvaluateFor(a, valid), 1.0);
    EXPECT_TRUE(valid);
}

TEST_F(CustomExpressionTest, CaseStreamRoundTrip) {
    TCustomExpression* e = add("x1 * 3", kVal, true);
    e->MyExpName = "Triple";
    e->Variable(1)->EvaluateInRef = true;
    TMemoryStream s;
    GlobalCustomExpressionList()->WriteInfo(s, 500);
    s.SetPosition(0);
    TCustomExpressionList back;
    back.ReadInfo(&dm, s, 500);
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(back.Count(), 1);
    TCustomExpression* b = back.Item(0);
    EXPECT_EQ(b->Expression, "x1 * 3");
    EXPECT_EQ(b->MyExpName, "Triple");
    EXPECT_EQ(b->VmObjectClass, &TExprItem::Class());
    ASSERT_NE(b->Variable(1), nullptr);
    EXPECT_TRUE(b->Variable(1)->BlankIsZero);
    EXPECT_TRUE(b->Variable(1)->EvaluateInRef);

    // A truncated stream fails with a read error.
    std::vector<uint8_t> bytes = s.Bytes();
    bytes.resize(bytes.size() - 3);
    TMemoryStream cut(bytes);
    TCustomExpressionList none;
    EXPECT_THROW(none.ReadInfo(&dm, cut, 500), EReadError);
}

// ---------------------------------------------------------------------
// Model expressions

class ModelExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensureExpressionTestClasses(); }
    TCustomExpressionObjectList& list() { return ModelExpressionStore(&dm).Numeric(); }
    TCustomExpressionObject* make(const std::string& name, const std::string& text) {
        bool created = false;
        TCustomExpressionObject* e = list().FindExpression(name, true, created);
        e->Expression = text;
        return e;
    }
    double eval(TCustomExpressionObject* e, bool& valid, std::string& err) {
        e->DefineVariablesAndCompile();
        return e->Evaluate(valid, false, err);
    }
    TVmDataModel dm;
};

TEST_F(ModelExpressionTest, FormulaOverFieldsOfFixedObjects) {
    TExprItem a(&dm, "A", 3.0), b(&dm, "B", 4.0, "text");
    TCustomExpressionObject* e = make("Hyp", "sqrt(x1^2 + x2^2)");
    e->BindVariable(1, &a, kVal, 0);
    e->BindVariable(2, &b, kVal, 0);
    bool valid = false;
    std::string err;
    EXPECT_DOUBLE_EQ(eval(e, valid, err), 5.0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(e->SGGetFieldObj(436, 0, 6, 2), "  5.00");
    EXPECT_EQ(e->SGGetFieldObj(4170, 0, 0, 0), "");
    EXPECT_EQ(e->SGGetFieldObj(908, 0, 0, 0), "Expression");

    // A text field in a numeric formula: not valid unless blanks count as 0.
    e->BindVariable(2, &b, kTxt, 0, false);
    eval(e, valid, err);
    EXPECT_FALSE(valid);
    EXPECT_EQ(err, "ERROR: Expression object not created.  Contact Velmora for assistance.");
    e->Expression = "x1 + 0";
    e->BindVariable(2, &b, kTxt, 0, true);
    EXPECT_DOUBLE_EQ(eval(e, valid, err), 3.0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(list().Evaluate("hyp", valid, false), 3.0);
    list().Evaluate("none", valid, false);
    EXPECT_FALSE(valid);
}

TEST_F(ModelExpressionTest, CircularReferencesAndDeletedObjects) {
    TCustomExpressionObject* a = make("A", "x1 + 1");
    TCustomExpressionObject* b = make("B", "x1 + 1");
    a->BindVariable(1, b, 436, 0, false);
    b->BindVariable(1, a, 436, 0, false);
    RecompileAllCustomExpressions();
    std::string err;
    EXPECT_EQ(a->EvaluateToText(8, 2, err), "");
    EXPECT_EQ(err, "ERROR: Circular reference found");
    a->CheckForCircularReferences();
    EXPECT_TRUE(a->HasCircularReference(false));
    EXPECT_TRUE(b->HasCircularReference(false));

    // A deleted object unbinds its slot; the formula goes on with 0.
    auto item = std::make_unique<TExprItem>(&dm, "I", 7.0);
    TCustomExpressionObject* f = make("F", "x1 + x2 + 1");
    f->BindVariable(1, item.get(), kVal, 0);
    f->BindVariable(2, item.get(), kVal, 0);
    TCustomExpressionObject* lk = make("L", "");
    lk->SetStyle(TCustomExpressionObjectStyle::ceosLookup);
    lk->BindVariable(1, item.get(), kVal, 0);
    bool valid = false;
    EXPECT_DOUBLE_EQ(eval(f, valid, err), 15.0);
    item.reset();
    EXPECT_EQ(f->Variable(1), nullptr);
    // The program stays compiled until the next recompile.
    EXPECT_DOUBLE_EQ(f->Evaluate(valid, false, err), 1.0);
    EXPECT_TRUE(valid);
    eval(lk, valid, err);
    EXPECT_FALSE(valid);
    EXPECT_EQ(err, "ERROR: First lookup variable is undefined");
}

TEST_F(ModelExpressionTest, LookupStyle) {
    TExprItem a(&dm, "A", 15.0), b(&dm, "B", 250.0);
    TCustomExpressionObject* e = make("Look", "");
    e->SetStyle(TCustomExpressionObjectStyle::ceosLookup);
    ASSERT_TRUE(e->Lookup().ReadInFromStringList(
        {"x1x2, 100, 200", "0, 1, 2", "10, 3, 4", "</SUBDATA>"}, ','));
    e->BindVariable(1, &a, kVal, 0);
    bool valid = false;
    std::string err;
    eval(e, valid, err);
    EXPECT_FALSE(valid);
    EXPECT_EQ(err, "ERROR: Second lookup variable is undefined");
    e->BindVariable(2, &b, kVal, 0);
    EXPECT_DOUBLE_EQ(eval(e, valid, err), 4.0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(e->SGGetFieldObj(908, 0, 0, 0), "Lookup");
    // A text that is no number makes the result not valid instead of raising.
    TExprItem words(&dm, "W", 0.0, "abc");
    e->BindVariable(2, &words, kTxt, 0);
    EXPECT_NO_THROW(eval(e, valid, err));
    EXPECT_FALSE(valid);
    EXPECT_EQ(err, "ERROR: 'abc' is not a valid floating point value");
    EXPECT_EQ(e->SGGetFieldObj(4170, 0, 0, 0), err);
    e->BindVariable(2, &b, kVal, 0);
    std::string why;
    EXPECT_EQ(e->GetFieldEnabled(TOutputType::otPresent, 787, 0, why), -1);
    EXPECT_EQ(why, "Style <> ceosExpression");
    // The table goes to auxiliary files as its sub-data.
    std::vector<std::string> lines;
    e->WriteSubObjects(lines, ',', &TLookupTable::Class(), 3);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "   <SUBDATA LookupTable>");
    EXPECT_EQ(lines.back(), "   </SUBDATA>");
}

TEST_F(ModelExpressionTest, OverridesCacheAndReferenceState) {
    TExprItem a(&dm, "A", 2.0);
    TCustomExpressionObject* e = make("E", "sqrt(x1");  // does not compile
    e->BindVariable(1, &a, kVal, 0, false, true);
    bool valid = false;
    std::string err;
    eval(e, valid, err);
    EXPECT_FALSE(valid);
    TModelExpressionStore& st = ModelExpressionStore(&dm);
    st.ModelResultOverride = [e](const TVmObject* o, double& v) {
        v = 9.5;
        return o == e;
    };
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 9.5);
    EXPECT_TRUE(valid);
    EXPECT_EQ(e->SGGetFieldObj(4526, 0, 0, 0), "YES");
    st.ModelResultOverride = nullptr;

    // Within one pass an expression is computed once.
    e->Expression = "x1 * 10";
    e->DefineVariablesAndCompile();
    st.CreateExpressionObjectEvalDict();
    a.reads = 0;
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 20.0);
    a.val = 3.0;
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 20.0);
    EXPECT_EQ(a.reads, 1);
    st.DestroyExpressionObjectEvalDict();
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 30.0);

    // The reference state: values recorded then read back while allowed.
    TVariableObjectKeyValueDictionary& dict = st.CreateCTGReferenceValueDictionary();
    e->Evaluate(valid, false, err);
    dict.ReferenceValuesHaveBeenPopulated = true;
    list().EvaluateAllInReferenceState();
    EXPECT_DOUBLE_EQ(e->ReferenceStateValue, 30.0);
    a.val = 8.0;
    dm.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = true;
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 30.0);
    dm.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = false;
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, false, err), 80.0);
    EXPECT_DOUBLE_EQ(e->Evaluate(valid, true, err), 30.0);
}

TEST_F(ModelExpressionTest, SortedNamesAndRenaming) {
    for (const char* n : {"e", "a", "c"})
        make(n, "1");
    int pos = -1;
    struct Case {
        const char* name;
        int pos;
        bool found;
    } cases[] = {{"d", 2, false}, {"f", 3, false}, {"0", 0, false}, {"C", 1, true}, {"a", 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(list().FindSortedCustomExpressionObject(c.name, pos) != nullptr, c.found)
            << c.name;
        EXPECT_EQ(pos, c.pos) << c.name;
    }
    // A duplicate name is not added.
    EXPECT_EQ(
        list().AddIt(VmPtr<TCustomExpression>(new TCustomExpressionObject("2", {}, " A ", &dm))),
        nullptr);
    EXPECT_EQ(list().Count(), 3);

    TCustomExpressionObject* c = list().FindExpression("c");
    std::string oldName, newName;
    setModelExpressionRenameListener([&](const std::string& o, const std::string& n) {
        oldName = o;
        newName = n;
    });
    objectSwitches().PutDataShowMessages = true;
    EXPECT_TRUE(c->PutData(469, 0, "a"));  // held by another: refused
    EXPECT_EQ(c->GetName(), "c");
    EXPECT_TRUE(c->PutData(469, 0, " z "));
    objectSwitches().PutDataShowMessages = false;
    EXPECT_EQ(c->GetName(), "z");
    EXPECT_EQ(oldName, "c");
    EXPECT_EQ(newName, "z");
    setModelExpressionRenameListener(nullptr);
}

TEST_F(ModelExpressionTest, ConditionComparesWithAModelExpression) {
    TExprItem a(&dm, "A", 5.0), b(&dm, "B", 50.0);
    TCustomExpressionObject* e = make("Limit", "x1 * 4");
    e->BindVariable(1, &a, kVal, 0);
    RecompileAllCustomExpressions();
    TCondition c(nullptr, 1, kVal, 0, TConditionType::condGreater, 0, 0, "Limit", "", 0, 0, 0, 0,
                 0);
    c.common().ValueType = TConditionValueType::condvaluetypeExpression;
    EXPECT_TRUE(c.MeetsCriteria(b));   // 50 > 20
    EXPECT_FALSE(c.MeetsCriteria(a));  // 5 > 20
    c.common().str = "Missing";
    EXPECT_FALSE(c.MeetsCriteria(b));
}

TEST_F(ModelExpressionTest, CaseStreamWithForwardReference) {
    TExprItem a(&dm, "A", 2.0);
    TCustomExpressionObject* first = make("First", "x1 + 1");
    TCustomExpressionObject* second = make("Second", "x1 * 2");
    first->BindVariable(1, second, 436, 0);  // "Second" is stored after "First"
    second->BindVariable(1, &a, kVal, 0, false, true);
    second->TheMemo = "memo";
    TMemoryStream s;
    ModelExpressionStore(&dm).WriteModelExpressions(s, 500);

    TVmDataModel other;
    s.SetPosition(0);
    // Objects are found by their full identifier; the item is not in the
    // other model, so its slot keeps the identifier text.
    ModelExpressionStore(&other).ReadModelExpressions(s, 500);
    EXPECT_EQ(s.Remaining(), 0);
    TCustomExpressionObjectList& l = ModelExpressionStore(&other).Numeric();
    ASSERT_EQ(l.Count(), 2);
    TCustomExpressionObject* f = l.FindExpression("First");
    TCustomExpressionObject* sec = l.FindExpression("Second");
    ASSERT_TRUE(f && sec);
    ASSERT_NE(f->VariableObject(1), nullptr);
    EXPECT_EQ(f->VariableObject(1)->vmobject(), sec);
    EXPECT_EQ(sec->TheMemo, "memo");
    ASSERT_NE(sec->VariableObject(1), nullptr);
    EXPECT_EQ(sec->VariableObject(1)->vmobject(), nullptr);
    EXPECT_TRUE(sec->VariableObject(1)->EvaluateInRef);
    EXPECT_FALSE(sec->VariableObject(1)->BlankIsZero);

    // Damaged streams fail with a read error.
    for (std::size_t cut : {std::size_t(3), std::size_t(20), s.Bytes().size() - 2}) {
        std::vector<uint8_t> bytes(s.Bytes().begin(), s.Bytes().begin() + static_cast<long>(cut));
        TMemoryStream damaged(bytes);
        TVmDataModel third;
        EXPECT_THROW(ModelExpressionStore(&third).ReadModelExpressions(damaged, 500), EReadError)
            << cut;
    }
    std::vector<uint8_t> huge = {0xff, 0xff, 0xff, 0x7f};
    TMemoryStream big(huge);
    TVmDataModel fourth;
    EXPECT_THROW(ModelExpressionStore(&fourth).ReadModelExpressions(big, 500), EReadError);
}

TEST_F(ModelExpressionTest, TransientAndIteratedLinearChecks) {
    TExprItem a(&dm, "A", 1.0);
    TCustomExpressionObject* e = make("T", "x1 + x2");
    using EV = TTSRASEvaluationType;
    struct Case {
        uint16_t field;
        EV every;
        bool inRef;
        bool answer;
        TRASToTxValidType state;
        const char* comment;
    } cases[] = {
        {test::kFlow, EV::tsrasetYes, false, false, TRASToTxValidType::rastxFullTS, ""},
        {test::kFlow, EV::tsrasetNo, false, true, TRASToTxValidType::rastxSomeComponentsNotEvalInTS,
         "ModelExpression 'T'||VarObjNotEvalTransTime"},
        {kStatus, EV::tsrasetNo, false, false, TRASToTxValidType::rastxFullTS, ""},
        {kVal, EV::tsrasetYes, false, true, TRASToTxValidType::rastxSomeComponentsNotEvalInTS,
         "ModelExpression 'T'||InvalidField: Val"},
        {test::kFlow, EV::tsrasetYes, true, true, TRASToTxValidType::rastxSomeComponentsNotEvalInTS,
         "ModelExpression 'T'||VarObjEvaluateInRef"},
    };
    for (const Case& c : cases) {
        e->ClearVariables();
        e->BindVariable(1, &a, c.field, 0, true, c.inRef, c.every);
        e->DefineVariablesAndCompile();
        TRASToTxScratchPadObject pad;
        std::string comment;
        bool nonStatus = false;
        EXPECT_EQ(e->CheckEvaluateInRefForRASTx(pad, &dm, comment, nullptr, nonStatus), c.answer)
            << c.field;
        EXPECT_EQ(e->TSValid, c.state) << c.field;
        EXPECT_EQ(comment, c.comment) << c.field;
        // A second call answers from the pad.
        std::string again;
        EXPECT_EQ(e->CheckEvaluateInRefForRASTx(pad, &dm, again, nullptr, nonStatus), c.answer);
        EXPECT_EQ(again, comment);
    }
    // A model result override is evaluated in the reference state.
    ModelExpressionStore(&dm).ModelResultOverride = [](const TVmObject*, double& v) {
        v = 1;
        return true;
    };
    TRASToTxScratchPadObject pad;
    std::string comment;
    bool nonStatus = false;
    EXPECT_TRUE(e->CheckEvaluateInRefForRASTx(pad, &dm, comment, nullptr, nonStatus));
    EXPECT_EQ(comment, "ModelExpression 'T'||ModelResultOverride");
    EXPECT_EQ(e->SGGetFieldObj(2257, 0, 0, 0), "Model Result Override");
    ModelExpressionStore(&dm).ModelResultOverride = nullptr;

    // Iterated linear: every bound field not read in the reference state is asked.
    e->ClearVariables();
    e->BindVariable(1, &a, kVal, 0);
    e->BindVariable(2, &a, kStatus, 0, true, true);
    TCTGSearchedObjectDict dict;
    TCTGFoundFieldList found;
    int calls = 0;
    TCTGValidFieldFunc fn = [&](const TVmObject* o, TVmGenericDataModel*, uint16_t f, int32_t l,
                                TCTGSearchedObjectDict&, std::vector<const TVmObject*>*,
                                TCTGFoundFieldList& ff) {
        ++calls;
        ff.push_back({o, f, l});
        return TCTGIteratedLinearSearchedObjectType::ctgsotValidNeedIterated;
    };
    using ST = TCTGIteratedLinearSearchedObjectType;
    EXPECT_EQ(e->ValidForCTGIteratedLinear(nullptr, &dm, dict, fn, nullptr, found),
              ST::ctgsotValidNeedIterated);
    EXPECT_EQ(calls, 1);
    TCTGFoundFieldList again;
    EXPECT_EQ(e->ValidForCTGIteratedLinear(nullptr, &dm, dict, fn, nullptr, again),
              ST::ctgsotValidNeedIterated);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(again, found);
}

TEST_F(ModelExpressionTest, TransientCheckAsksTheExpressionsItReads) {
    using EV = TTSRASEvaluationType;
    using RV = TRASToTxValidType;
    TExprItem a(&dm, "A", 1.0);
    TCustomExpressionObject* inner = make("B", "x1");
    TCustomExpressionObject* outer = make("A", "x1 * 2");
    outer->BindVariable(1, inner, 436, 0, true, false, EV::tsrasetYes);
    auto check = [&](TCustomExpressionObject* e, std::string& comment, bool& nonStatus) {
        RecompileAllCustomExpressions();
        TRASToTxScratchPadObject pad;
        return e->CheckEvaluateInRefForRASTx(pad, &dm, comment, nullptr, nonStatus);
    };
    std::string comment;
    bool nonStatus = false;

    // The inner expression follows a non-status field at each time step.
    inner->BindVariable(1, &a, test::kFlow, 0, true, false, EV::tsrasetYes);
    EXPECT_FALSE(check(outer, comment, nonStatus));
    EXPECT_TRUE(nonStatus);
    EXPECT_EQ(outer->TSValid, RV::rastxFullTS);
    EXPECT_EQ(comment, "");

    // Evaluated once in the reference state, it makes the outer component an
    // initial condition, and its comment is carried along.
    inner->BindVariable(1, &a, test::kFlow, 0, true, false, EV::tsrasetNo);
    EXPECT_TRUE(check(outer, comment, nonStatus));
    EXPECT_FALSE(nonStatus);
    EXPECT_EQ(outer->TSValid, RV::rastxSomeComponentsNotEvalInTS);
    EXPECT_EQ(outer->VariableTSValid(1), RV::rastxInitialCondition);
    EXPECT_EQ(comment, "ModelExpression 'A'||ModelExpression 'B'||VarObjNotEvalTransTime");

    // A cycle is found before anything else.
    inner->BindVariable(1, outer, 436, 0, true, false, EV::tsrasetYes);
    EXPECT_TRUE(check(outer, comment, nonStatus));
    EXPECT_EQ(outer->TSValid, RV::rastxCircularReference);
    EXPECT_EQ(comment, "ModelExpression 'A'||CircularReference");

    // A string model expression is always evaluated in the reference state.
    bool created = false;
    TCustomExpressionObject* text =
        ModelExpressionStore(&dm).Strings().FindExpression("S", true, created);
    text->BindVariable(1, &a, test::kFlow, 0, true, false, EV::tsrasetYes);
    EXPECT_TRUE(check(text, comment, nonStatus));
    bool depends = true, status = true;
    EXPECT_FALSE(text->IsValidTransientRASField(436, 0, depends, status));
}

}  // namespace
}  // namespace kx
