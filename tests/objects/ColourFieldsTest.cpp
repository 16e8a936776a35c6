// Colour fields: the per-field answer of the class descriptor, the colour
// options that mark their fields, and how application objects and option
// rows pass the answer on.
#include "OptionsTestSupport.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

// A class that marks one field, a subclass that marks another, and a class
// whose objects are colourable as a whole.
class TColourBase : public TVmObject {
    KX_VM_CLASS(TColourBase)
};
class TColourDerived : public TColourBase {
    KX_VM_CLASS(TColourDerived)
};
class TColourWhole : public TVmObject {
    KX_VM_CLASS(TColourWhole)
  public:
    bool Colorable() const override { return true; }
    std::string ColorableNoneString() const override { return "Nothing"; }
};
KX_VM_CLASS_DEFINE(TColourBase, TVmObject)
KX_VM_CLASS_DEFINE(TColourDerived, TColourBase)
KX_VM_CLASS_DEFINE(TColourWhole, TVmObject)

void declareColourFixture() {
    static bool done = false;
    if (done) return;
    done = true;
    markColorableFields(TColourBase::Class(), {10});
    // Only location 1 of field 20 is a colour in the subclass.
    FieldDecl& d = TColourDerived::Class().declareField(20);
    d.colorable = [](const TVmObject&, int32_t loc) { return loc == 1; };
    d.colorableNone = [](const TVmObject&, int32_t) { return std::string("Default"); };
}

TEST(ColourFieldsTest, FieldsAnswerOneByOneOnTopOfTheClassAnswer) {
    declareColourFixture();
    TColourBase base;
    TColourDerived derived;
    TColourWhole whole;
    struct Case {
        const TVmObject* obj;
        uint16_t field;
        int32_t loc;
        bool colourable;
    };
    const Case cases[] = {
        {&base, 10, 0, true},     {&base, 10, 5, true},     {&base, 20, 1, false},
        {&base, 11, 0, false},    {&derived, 10, 0, true},  {&derived, 20, 1, true},
        {&derived, 20, 0, false}, {&derived, 11, 0, false}, {&whole, 99, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.obj->classInfo().Colorable(*c.obj, c.field, c.loc), c.colourable)
            << c.obj->classInfo().className() << " " << c.field << ":" << c.loc;

    EXPECT_EQ(derived.classInfo().ColorableNoneString(derived, 20, 1), "Default");
    EXPECT_EQ(derived.classInfo().ColorableNoneString(derived, 10, 0), "None");
    EXPECT_EQ(whole.classInfo().ColorableNoneString(whole, 3, 0), "Nothing");
}

class OptionColourFieldsTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureOptionsRegistered(); }
    // The answer of an option class for a field, asked of a new instance.
    static bool optionColourable(TVmAppType type, uint16_t field, int32_t loc) {
        const TApplicationOptionsClass* c = ApplicationOptionsClassByType(type);
        if (!c) return false;
        VmPtr<TApplicationOptions> o = c->createInstance();
        return o && o->classInfo().Colorable(*o, field, loc);
    }
    TApplicationList list;
};

TEST_F(OptionColourFieldsTest, OptionClassesMarkTheirColourOptions) {
    using A = TVmAppType;
    struct Case {
        A type;
        uint16_t field;
        int32_t loc;
        bool colourable;
    };
    const Case cases[] = {
        // Case-information display options: the colours, not the other options.
        {A::vmaVmCaseInfo, 613, 0, true},
        {A::vmaVmCaseInfo, 797, 0, true},
        {A::vmaVmCaseInfo, 1172, 0, true},
        {A::vmaVmCaseInfo, 2610, 0, true},
        {A::vmaVmCaseInfo, 619, 0, false},
        {A::vmaVmCaseInfo, 488, 0, false},
        {A::vmaVmCaseInfo, 2609, 0, false},
        // Environment options: the blinking colour, not its interval.
        {A::vmaENV, 1584, 0, true},
        {A::vmaENV, 1585, 0, false},
        // Solution options: the message-log colours, not their switches.
        {A::vmaSOL, 1356, 0, true},
        {A::vmaSOL, 1356, 5, true},
        {A::vmaSOL, 1006, 0, false},
        // A tool without colour options.
        {A::vmaScale, 832, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(optionColourable(c.type, c.field, c.loc), c.colourable)
            << static_cast<int>(c.type) << " " << c.field << ":" << c.loc;
    }
}

TEST_F(OptionColourFieldsTest, ApplicationObjectsAndOptionRowsPassTheAnswerOn) {
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaVmCaseInfo);
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->classInfo().Colorable(*app, 876, 0));
    EXPECT_FALSE(app->classInfo().Colorable(*app, 619, 0));

    // The row's "Value" of a colour option is a colour; its other fields
    // and the value of another option are not.
    TApplicationClassOption* colour = app->FindOptionByName("ColorBackground");
    TApplicationClassOption* height = app->FindOptionByName("RowHeight");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(height, nullptr);
    EXPECT_TRUE(colour->classInfo().Colorable(*colour, kOptionRowValue, 0));
    EXPECT_FALSE(colour->classInfo().Colorable(*colour, kOptionRowOption, 0));
    EXPECT_FALSE(height->classInfo().Colorable(*height, kOptionRowValue, 0));

    TApplicationClass* env = CaseModelGetApplication(list, TVmAppType::vmaENV);
    ASSERT_NE(env, nullptr);
    TApplicationClassOption* blink = env->FindOptionByName("OnelineBlinkColor");
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->classInfo().Colorable(*blink, kOptionRowValue, 0));
}

}  // namespace
}  // namespace kx::test
