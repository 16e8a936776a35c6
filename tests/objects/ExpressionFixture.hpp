#pragma once
// A small class of test items for expressions: "Val" (real, field 4911;
// blank while `blank` is set), "Txt" (text, 4912), "Status" (integer, 4913,
// a status field for transient use), "Flow" (real, 4914, valid for
// transient use but no status field). Items belong to a case model and
// count how often "Val" is read.
#include <memory>
#include <string>
#include <vector>

#include "objects/model/CaseDataModel.hpp"
#include "objects/base/VmObject.hpp"

namespace kx::test {

class TExprItem : public TVmObject {
    KX_VM_CLASS(TExprItem)
  public:
    TExprItem() { live().push_back(this); }
    TExprItem(TVmGenericDataModel* dm, std::string n, double v, std::string t = "")
        : model(dm), name(std::move(n)), val(v), txt(std::move(t)) {
        live().push_back(this);
    }
    ~TExprItem() override { std::erase(live(), this); }
    // Every item alive; case models find items here by name.
    static std::vector<TExprItem*>& live();
    TVmGenericDataModel* getDataModel() const override { return model; }
    bool IsValidTransientRASField(uint16_t field, int32_t, bool& depends,
                                  bool& status) const override {
        depends = false;
        status = field == 4913;
        return field == 4913 || field == 4914;
    }

    TVmGenericDataModel* model = nullptr;
    std::string name;
    double val = 0.0;
    bool blank = false;
    std::string txt;
    int status = 1;
    mutable int reads = 0;
};

inline constexpr uint16_t kVal = 4911, kTxt = 4912, kStatus = 4913, kFlow = 4914;

// Registers the object base, the filter and expression classes and
// TExprItem (once).
void ensureExpressionTestClasses();

}  // namespace kx::test
