#pragma once
// Fixture of the auxiliary-file and scripting tests: a small keyed class of
// objects ("AuxPart": number and identifier as primary keys, name as
// secondary key, a real value, notes that accept blanks, and a list of
// points carried as SUBDATA), registered through the object base's
// registration API, and a data model holding such objects that offers the
// case script commands. Also temporary folders and file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ObjectTestSupport.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/DataObject.hpp"
#include "objects/base/Registry.hpp"
#include "objects/auxfile/ScriptAction.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"

namespace kx::auxtest {

class TAuxPartPoint : public TVmObject {
  public:
    static ClassInfo& Class() {
        static ClassInfo info("TAuxPartPoint", &TVmObject::Class());
        return info;
    }
    const ClassInfo& classInfo() const override { return Class(); }
};

class TAuxPart : public TVmDataObject {
  public:
    static ClassInfo& Class() {
        static ClassInfo info("TAuxPart", &TVmDataObject::Class());
        return info;
    }
    const ClassInfo& classInfo() const override { return Class(); }

    int32_t number = 0;
    std::string id;
    double mw = 0.0;
    std::string name;
    std::string notes;
    std::vector<std::pair<double, double>> points;
    int afterUpdates = 0;
    TVmGenericDataModel* dm = nullptr;

    TVmGenericDataModel* getDataModel() const override { return dm; }
    void DoAfterUpdate() override { ++afterUpdates; }
    int32_t sgGetFieldPadSpacesForAUX(uint16_t field, int32_t) const override {
        return field == 1 ? 6 : 0;
    }
    bool ReadSubObjects(TAuxLineReader& reader, char, const ClassInfo* cls) override {
        if (cls != &TAuxPartPoint::Class()) return false;
        points.clear();
        std::string line;
        while (reader.readLine(line)) {
            std::string t = textutil::trim(line);
            if (textutil::upper(t).compare(0, 10, "</SUBDATA>") == 0) return true;
            if (AuxLineIsComment(t)) continue;
            std::istringstream in(t);
            double x = 0, y = 0;
            if (!(in >> x >> y)) return false;
            points.emplace_back(x, y);
        }
        return false;
    }
    void WriteSubObjects(std::vector<std::string>& lines, char, const ClassInfo* cls,
                         int indent) const override {
        if (cls != &TAuxPartPoint::Class()) return;
        std::string pad(static_cast<std::size_t>(indent), ' ');
        lines.push_back(pad + "<SUBDATA " + cls->objectName() + ">");
        for (const auto& p : points)
            lines.push_back(pad + "   " + textutil::formatFixed(p.first, 0, 2) + " " +
                            textutil::formatFixed(p.second, 0, 2));
        lines.push_back(pad + "</SUBDATA>");
    }
};

class TAuxTestModelClass : public DataModelClass {
  public:
    TAuxTestModelClass() : DataModelClass("TAuxTestModel", &genericDataModelClass()) {}
    // Edit mode.
    int32_t GetAuthorityLevel() const override { return kLevelEdit; }
};

inline TAuxTestModelClass& auxTestModelClass() {
    static TAuxTestModelClass c;
    return c;
}

class TAuxTestModel : public TVmGenericDataModel {
  public:
    TAuxTestModel() : TVmGenericDataModel(auxTestModelClass()) {}
    ~TAuxTestModel() override {
        for (auto& p : parts)
            p->dm = nullptr;
    }
    TAuxPart* add(int32_t number, const std::string& id, const std::string& name = "",
                  double mw = 0) {
        parts.push_back(makeVm<TAuxPart>());
        TAuxPart* p = parts.back().get();
        p->number = number;
        p->id = id;
        p->name = name;
        p->mw = mw;
        p->dm = this;
        return p;
    }
    TAuxPart* find(int32_t number, const std::string& id) {
        for (auto& p : parts)
            if (p->number == number && p->id == id) return p.get();
        return nullptr;
    }
    int starts = 0;
    int finishes = 0;
    void OnStartChanges(const ClassInfo*, TChangeType) override { ++starts; }
    void FinishOffChanges(const ClassInfo*, std::vector<std::string>*) override { ++finishes; }
    std::vector<VmPtr<TAuxPart>> parts;
};

namespace detail {

inline TAuxPart& part(TVmObject& o) {
    return static_cast<TAuxPart&>(o);
}
inline const TAuxPart& part(const TVmObject& o) {
    return static_cast<const TAuxPart&>(o);
}

inline void declareText(ClassInfo& c, uint16_t f, const char* caption,
                        std::string TAuxPart::*member, bool blanks) {
    FieldDecl& d = c.declareField(f);
    d.avail = [caption](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        return loc == 0 ? std::string("Part\\") + caption : std::string();
    };
    d.header = [caption](const ClassInfo&, int32_t, TVmGenericDataModel*) {
        return std::string(caption);
    };
    d.text = [member](const TVmObject& o, const FieldTextArgs&) { return part(o).*member; };
    d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    d.put = [member](TVmObject& o, int32_t, const std::string& t, std::string&) {
        part(o).*member = t;
        return true;
    };
    if (blanks) d.allowBlanks = [](const ClassInfo&) { return true; };
}

inline void registerClasses() {
    kx::test::ensureRegistered();
    Registry& r = Registry::global();
    ClassInfo& c = TAuxPart::Class();
    if (c.sealed()) return;
    r.addClass(c);
    r.addClass(TAuxPartPoint::Class());
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(1, 0);
        k.add(2, 0);
        return k;
    };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(4, 0);
        return k;
    };
    c.hooks().alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) {
        return true;
    };
    c.hooks().subObjectClasses = [](const ClassInfo&) {
        return std::vector<const ClassInfo*>{&TAuxPartPoint::Class()};
    };
    c.hooks().subObjectClassKind = [](const ClassInfo&, const ClassInfo*) {
        return TSubObjectClassKind::socRequired;
    };
    c.declareVariableName(
        VarNameDecl{"PartNumber", TSGFieldTypeRec{1, 0}, TSGFieldTypeType::SGFieldTypeInteger, ""});
    c.declareVariableName(
        VarNameDecl{"PartID", TSGFieldTypeRec{2, 0}, TSGFieldTypeType::SGFieldTypeString, ""});
    c.declareVariableName(
        VarNameDecl{"PartMW", TSGFieldTypeRec{3, 0}, TSGFieldTypeType::SGFieldTypeSingle, "MW"});
    c.declareVariableName(
        VarNameDecl{"PartName", TSGFieldTypeRec{4, 0}, TSGFieldTypeType::SGFieldTypeString, ""});
    c.declareVariableName(
        VarNameDecl{"PartNotes", TSGFieldTypeRec{5, 0}, TSGFieldTypeType::SGFieldTypeString, ""});

    FieldDecl& n = c.declareField(1);
    n.avail = [](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        return loc == 0 ? std::string("Part\\Number") : std::string();
    };
    n.header = [](const ClassInfo&, int32_t, TVmGenericDataModel*) {
        return std::string("Number");
    };
    n.text = [](const TVmObject& o, const FieldTextArgs&) {
        return std::to_string(part(o).number);
    };
    n.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    n.put = [](TVmObject& o, int32_t, const std::string& t, std::string&) {
        int32_t v = 0;
        if (textutil::tryParseInt(t, v)) part(o).number = v;
        return true;
    };
    declareText(c, 2, "ID", &TAuxPart::id, false);
    FieldDecl& mw = c.declareField(3);
    mw.avail = [](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        return loc == 0 ? std::string("Part\\MW") : std::string();
    };
    mw.header = [](const ClassInfo&, int32_t, TVmGenericDataModel*) {
        return std::string("MW, total");
    };
    mw.text = [](const TVmObject& o, const FieldTextArgs& a) {
        return textutil::formatFixed(part(o).mw, a.digits, a.decimals);
    };
    mw.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    // Values above a million are refused with a message.
    mw.put = [](TVmObject& o, int32_t, const std::string& t, std::string& message) {
        double v = 0;
        if (!textutil::tryParseReal(t, v)) return true;
        if (v > 1.0e6) {
            message = "MW " + textutil::trim(t) + " is out of range.";
            return true;
        }
        part(o).mw = v;
        return true;
    };
    declareText(c, 4, "Name", &TAuxPart::name, false);
    declareText(c, 5, "Notes", &TAuxPart::notes, true);
    c.seal();

    TGenericClassRegistration reg;
    reg.handlers.cls = &c;
    reg.handlers.createAuthorityLevel = 1000;
    reg.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                              KeyLookup& a) -> TVmObject* {
        auto* m = dynamic_cast<TAuxTestModel*>(&model);
        if (!m) return nullptr;
        if (a.keyType == TAuxDataKeyTypes::adktSecondary) {
            std::string name = textutil::trim(a.keyText(0));
            for (auto& p : m->parts)
                if (p->name == name) return p.get();
            return nullptr;
        }
        int32_t number = 0;
        if (!textutil::tryParseInt(a.keyText(0), number)) return nullptr;
        std::string id = textutil::trim(a.keyText(1));
        if (TAuxPart* p = m->find(number, id)) return p;
        if (!model.MakeANewOne(a)) return nullptr;
        a.newOneCreated = true;
        return m->add(number, id);
    };
    reg.handlers.getListOf = [](TVmGenericDataModel& model, const ClassInfo*,
                                TAuxDataFilterMethod how, const TVmObject* filter) {
        std::vector<TVmObject*> v;
        if (auto* m = dynamic_cast<TAuxTestModel*>(&model))
            for (auto& p : m->parts)
                if (TVmGenericDataModel::MeetsAuxFilter(p.get(), how, filter)) v.push_back(p.get());
        return v;
    };
    reg.handlers.deleteObject = [](TVmGenericDataModel& model, TVmObject* obj) {
        auto* m = dynamic_cast<TAuxTestModel*>(&model);
        if (!m) return false;
        for (auto it = m->parts.begin(); it != m->parts.end(); ++it)
            if (it->get() == obj) {
                m->parts.erase(it);
                return true;
            }
        return false;
    };
    reg.Register();
}

}  // namespace detail

// Registers the fixture classes and the script commands (once).
inline void ensureAuxRegistered() {
    static std::once_flag once;
    std::call_once(once, [] {
        detail::registerClasses();
        SetSupportedScriptActions(auxTestModelClass(), &ScriptActionList());
    });
}

// A fresh temporary folder, removed with its content at the end; the
// script folder points at it while the fixture lives.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx_aux_XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
        saved_ = ScriptCurrentDirectory();
        SetScriptCurrentDirectory(path_);
    }
    ~TempDir() {
        SetScriptCurrentDirectory(saved_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

  private:
    std::string path_;
    std::string saved_;
};

// The rows of a message list.
inline std::vector<std::string> rows(const TCircularListBoxGeneric& list) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < list.ItemsCount(); ++i)
        r.push_back(list.Item(i));
    return r;
}

inline bool anyRowContains(const TCircularListBoxGeneric& list, const std::string& text) {
    for (int32_t i = 0; i < list.ItemsCount(); ++i)
        if (list.Item(i).find(text) != std::string::npos) return true;
    return false;
}

// Base of the tests: registration, a model and a temporary folder; the
// script state is reset before and after.
class AuxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureAuxRegistered();
        SetScriptStopState(0);
    }
    void TearDown() override { SetScriptStopState(0); }
    TAuxTestModel model;
    TempDir dir;
    TCircularListBoxGeneric log{nullptr, false};
};

}  // namespace kx::auxtest
