// registerAll() in a fresh process holds every class, option set and script
// command that the area registration functions declare, in subsystem order.
//
// The reference comes from a fresh copy of this program started with
// --area-registrations: it calls each area function in subsystem order into
// a registry of its own and prints what each one added. The tests then call
// registerAll() alone and compare.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "RegisterAll.hpp"
#include "case/element/CaseRegistry.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/AppOptions.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/Registry.hpp"
#include "objects/auxfile/ScriptAction.hpp"

namespace kx {
namespace {

constexpr const char* kAreaFlag = "--area-registrations";

// What the area functions register, by area, in the order they did it.
struct Reference {
    std::vector<std::pair<std::string, std::vector<std::string>>> classesByArea;
    std::map<int, std::string> optionClassByType;
    std::vector<std::string> scriptCommands;
    std::vector<std::string> onelineCommands;
    int exitStatus = -1;
};

std::vector<std::string> namesOf(const TScriptActionClassList& list) {
    std::vector<std::string> names;
    for (const TScriptActionClass* c : list)
        names.push_back(c->objectName());
    return names;
}

std::vector<std::string> classNames(const Registry& r, std::size_t from = 0) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < r.classes().size(); ++i)
        names.push_back(r.classes()[i]->className());
    return names;
}

// The child side: the area functions, in subsystem order, into a registry
// of its own. One line per item: "<kind> <text>".
int printAreaRegistrations() {
    Registry own;
    auto area = [&own](const char* name, auto registerArea) {
        const std::size_t before = own.classes().size();
        registerArea();
        std::printf("area %s\n", name);
        for (const std::string& n : classNames(own, before))
            std::printf("class %s\n", n.c_str());
    };
    area("objects", [&own] { registerObjects(own); });
    area("case", [&own] { registerCaseElements(own); });
    area("options", [&own] { registerApplicationOptions(own); });
    area("scripts", [] { registerScriptActions(); });
    for (int t = 0; t < kVmAppTypeCount; ++t)
        if (const auto* c = ApplicationOptionsClassByType(static_cast<TVmAppType>(t)))
            std::printf("option %d %s\n", t, c->info ? c->info->className().c_str() : "");
    for (const std::string& n : namesOf(ScriptActionList()))
        std::printf("script %s\n", n.c_str());
    for (const std::string& n : namesOf(OnelineScriptActionList()))
        std::printf("oneline %s\n", n.c_str());
    return 0;
}

const Reference& reference() {
    static const Reference ref = [] {
        Reference r;
        // This program's own file (the shell that popen starts has its own
        // /proc/self/exe).
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return r;
        self[n] = '\0';
        const std::string command = "'" + std::string(self) + "' " + kAreaFlag;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buf[512];
        while (std::fgets(buf, sizeof buf, pipe)) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            const std::size_t space = line.find(' ');
            const std::string kind = line.substr(0, space);
            const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
            if (kind == "area") {
                r.classesByArea.push_back({text, {}});
            } else if (kind == "class" && !r.classesByArea.empty()) {
                r.classesByArea.back().second.push_back(text);
            } else if (kind == "option") {
                const std::size_t sp = text.find(' ');
                r.optionClassByType[std::stoi(text.substr(0, sp))] =
                    sp == std::string::npos ? "" : text.substr(sp + 1);
            } else if (kind == "script") {
                r.scriptCommands.push_back(text);
            } else if (kind == "oneline") {
                r.onelineCommands.push_back(text);
            }
        }
        r.exitStatus = ::pclose(pipe);
        return r;
    }();
    return ref;
}

class RegisterAllTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken before this process registers anything (a fresh program).
        const Reference& ref = reference();
        ASSERT_EQ(ref.exitStatus, 0);
        ASSERT_EQ(ref.classesByArea.size(), 4u) << "the reference program printed no areas";
        registerAll();
    }
};

TEST_F(RegisterAllTest, HoldsEveryClassOfEveryAreaInSubsystemOrder) {
    const Registry& global = Registry::global();
    std::vector<std::string> expectedOrder;
    for (const auto& [area, names] : reference().classesByArea) {
        if (area != "scripts") {
            EXPECT_FALSE(names.empty()) << area << " registered no class";
        }
        for (const std::string& n : names) {
            const ClassInfo* c = global.findClassByName(n);
            EXPECT_TRUE(c && c->className() == n) << area << " class " << n << " is missing";
            expectedOrder.push_back(n);
        }
    }
    // Nothing more, nothing less, and in the order of the areas.
    EXPECT_EQ(classNames(global), expectedOrder);
}

TEST_F(RegisterAllTest, HoldsEveryOptionSetWithItsClassRegistered) {
    const auto& expected = reference().optionClassByType;
    EXPECT_FALSE(expected.empty());
    for (int t = 0; t < kVmAppTypeCount; ++t) {
        const TApplicationOptionsClass* c =
            ApplicationOptionsClassByType(static_cast<TVmAppType>(t));
        auto it = expected.find(t);
        if (it == expected.end()) {
            EXPECT_EQ(c, nullptr) << "option type " << t << " was not expected";
            continue;
        }
        ASSERT_NE(c, nullptr) << "option type " << t << " (" << it->second << ") is missing";
        ASSERT_NE(c->info, nullptr) << "option type " << t;
        EXPECT_EQ(c->info->className(), it->second) << "option type " << t;
        EXPECT_TRUE(Registry::global().has(*c->info)) << it->second << " is not in the registry";
        EXPECT_TRUE(c->create) << it->second << " cannot be created";
    }
}

TEST_F(RegisterAllTest, HoldsEveryScriptCommandAndCaseModelsOfferThem) {
    EXPECT_FALSE(reference().scriptCommands.empty());
    EXPECT_EQ(namesOf(ScriptActionList()), reference().scriptCommands);
    EXPECT_EQ(namesOf(OnelineScriptActionList()), reference().onelineCommands);

    TVmDataModel model;
    const TScriptActionClassList* offered = GetListOfSupportedScriptActions(&model);
    ASSERT_EQ(offered, &ScriptActionList());
    for (const std::string& keyword : reference().scriptCommands) {
        const TScriptActionClass* c = findScriptActionClass(textutil::upper(keyword), offered);
        ASSERT_NE(c, nullptr) << keyword;
        EXPECT_TRUE(textutil::sameText(c->objectName(), keyword)) << keyword;
    }
}

TEST_F(RegisterAllTest, ASecondCallChangesNothing) {
    const std::vector<std::string> classes = classNames(Registry::global());
    const std::vector<std::string> scripts = namesOf(ScriptActionList());
    std::vector<const TApplicationOptionsClass*> options;
    for (int t = 0; t < kVmAppTypeCount; ++t)
        options.push_back(ApplicationOptionsClassByType(static_cast<TVmAppType>(t)));

    registerAll();

    EXPECT_EQ(classNames(Registry::global()), classes);
    EXPECT_EQ(namesOf(ScriptActionList()), scripts);
    for (int t = 0; t < kVmAppTypeCount; ++t)
        EXPECT_EQ(ApplicationOptionsClassByType(static_cast<TVmAppType>(t)), options[t])
            << "option type " << t;
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == kx::kAreaFlag) return kx::printAreaRegistrations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
