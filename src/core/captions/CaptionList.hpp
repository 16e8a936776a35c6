#pragma once
// The in-memory table of translated captions: one entry class per caption
// category, one hash-keyed list per category and the container that holds
// the nine lists. Keys are normalised on every write (blanks and control
// characters around them removed, ASCII letters upper-cased), so lookups are
// blind to ASCII case and surrounding blanks and exact otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ObjectHashTable.hpp"

namespace kx {

// Caption categories, in the order of their stored values.
enum class TSGType : uint8_t {
    sgtVAR,
    sgtDIS,
    sgtLOG,
    sgtMSG,
    sgtPMI,
    sgtBMC,
    sgtMEX,
    sgtCOP,
    sgtDOP
};

// Sort orders of TVmGeneralEntryCaptionList::GetSortedList (ascending before
// descending in each pair).
enum class TFieldSortCol : uint8_t {
    fsKeysAsc,
    fsKeysDesc,
    fsID1Asc,
    fsID1Desc,
    fsID2Asc,
    fsID2Desc,
    fsFld1Asc,
    fsFld1Desc,
    fsFld2Asc,
    fsFld2Desc,
    fsHdr1Asc,
    fsHdr1Desc,
    fsHdr2Asc,
    fsHdr2Desc,
    fsDsc1Asc,
    fsDsc1Desc,
    fsDsc2Asc,
    fsDsc2Desc
};

// Removes leading and trailing characters of code 32 or below and maps the
// letters a..z onto A..Z; every other character is kept.
std::string NormalizeCaptionKey(std::string_view key);

// Base of every caption entry: two keys and two texts. Header and
// description texts exist only in the entry classes that carry them; here
// they read empty and writes are ignored.
class TVmGeneralEntryCaption : public IHashable {
  public:
    TVmGeneralEntryCaption() = default;
    virtual ~TVmGeneralEntryCaption() = default;
    TVmGeneralEntryCaption(const TVmGeneralEntryCaption&) = delete;
    TVmGeneralEntryCaption& operator=(const TVmGeneralEntryCaption&) = delete;

    const std::string& ID1() const { return FID1; }
    const std::string& ID2() const { return FID2; }
    void SetID1(std::string_view v) { FID1 = NormalizeCaptionKey(v); }
    void SetID2(std::string_view v) { FID2 = NormalizeCaptionKey(v); }

    const std::string& Field1() const { return FField1; }
    const std::string& Field2() const { return FField2; }
    void SetField1(std::string v) { FField1 = std::move(v); }
    void SetField2(std::string v) { FField2 = std::move(v); }

    virtual std::string Header1() const { return {}; }
    virtual void SetHeader1(std::string) {}
    virtual std::string Header2() const { return {}; }
    virtual void SetHeader2(std::string) {}
    virtual std::string Descr1() const { return {}; }
    virtual void SetDescr1(std::string) {}
    virtual std::string Descr2() const { return {}; }
    virtual void SetDescr2(std::string) {}

    // U+0001, ID1, U+0002, ID2.
    std::string HashKey() const override;
    static std::string MakeHashKey(std::string_view normalizedID1, std::string_view normalizedID2);

  private:
    std::string FID1, FID2, FField1, FField2;
};

// Entries keyed by the caller's unit name and a message key.
class TVmGeneralOneEntryCaption : public TVmGeneralEntryCaption {
  public:
    const std::string& InUnit() const { return ID1(); }
    void SetInUnit(std::string_view v) { SetID1(v); }
    const std::string& ID() const { return ID2(); }
    void SetID(std::string_view v) { SetID2(v); }
};

class TVmLOGCaption : public TVmGeneralOneEntryCaption {};
class TVmMSGCaption : public TVmGeneralOneEntryCaption {};
class TVmPMICaption : public TVmGeneralOneEntryCaption {};
class TVmBMCCaption : public TVmGeneralOneEntryCaption {};

// Unit-keyed entries that also carry a header text in both languages.
class TVmGeneralTwoEntryCaption : public TVmGeneralOneEntryCaption {
  public:
    std::string Header1() const override { return FHeader1; }
    void SetHeader1(std::string v) override { FHeader1 = std::move(v); }
    std::string Header2() const override { return FHeader2; }
    void SetHeader2(std::string v) override { FHeader2 = std::move(v); }

  private:
    std::string FHeader1, FHeader2;
};

class TVmCOPCaption : public TVmGeneralTwoEntryCaption {};
class TVmDOPCaption : public TVmGeneralTwoEntryCaption {};
class TVmMEXCaption : public TVmGeneralTwoEntryCaption {};

// Entries keyed by an object type and a variable name, with field, header
// and description texts in both languages.
class TVmGeneralThreeEntryCaption : public TVmGeneralEntryCaption {
  public:
    const std::string& ObjectType() const { return ID1(); }
    void SetObjectType(std::string_view v) { SetID1(v); }
    const std::string& Variable() const { return ID2(); }
    void SetVariable(std::string_view v) { SetID2(v); }

    std::string Header1() const override { return FHeader1; }
    void SetHeader1(std::string v) override { FHeader1 = std::move(v); }
    std::string Header2() const override { return FHeader2; }
    void SetHeader2(std::string v) override { FHeader2 = std::move(v); }
    std::string Descr1() const override { return FDescr1; }
    void SetDescr1(std::string v) override { FDescr1 = std::move(v); }
    std::string Descr2() const override { return FDescr2; }
    void SetDescr2(std::string v) override { FDescr2 = std::move(v); }

  private:
    std::string FHeader1, FHeader2, FDescr1, FDescr2;
};

class TVmVARCaption : public TVmGeneralThreeEntryCaption {};
class TVmDISCaption : public TVmGeneralThreeEntryCaption {};

// A hash-keyed list of caption entries that owns its entries (512 buckets
// to start, load limit 0.75).
class TVmGeneralEntryCaptionList : public TObjectHashTable {
  public:
    TVmGeneralEntryCaptionList();
    ~TVmGeneralEntryCaptionList() override;

    // False and nothing added when an entry with the same keys exists (the
    // entry is then handed back through theECap, still the caller's);
    // otherwise the list takes the entry and the result is true.
    bool AddGeneralEntryCaption(std::unique_ptr<TVmGeneralEntryCaption>& theECap);
    // Copies Field1 then Field2 of theECap, each only when non-empty, onto
    // the entry with the same keys; false when there is none.
    bool UpdateGeneralEntryCaption(const TVmGeneralEntryCaption& theECap);
    // The entry whose keys equal the normalised arguments, or null.
    TVmGeneralEntryCaption* FindGeneralEntryCaption(std::string_view tID1,
                                                    std::string_view tID2) const;
    // Fills TheList (emptied first) with every entry, not owned, sorted by
    // SortBy.
    void GetSortedList(std::vector<TVmGeneralEntryCaption*>& TheList, TFieldSortCol SortBy) const;

    // Every entry in the table's own order.
    template <typename F>
    void ForEach(F&& f) const {
        auto en = GetEnumerator();
        while (en.MoveNext()) f(*static_cast<TVmGeneralEntryCaption*>(en.Current()));
    }
};

class TVmGeneralOneEntryCaptionList : public TVmGeneralEntryCaptionList {};
class TVmGeneralTwoEntryCaptionList : public TVmGeneralEntryCaptionList {
  public:
    // Copies Field1, Header1, Field2, Header2 (each only when non-empty).
    bool UpdateTwoEntryCaption(const TVmGeneralEntryCaption& theECap);
};
class TVmGeneralThreeEntryCaptionList : public TVmGeneralEntryCaptionList {
  public:
    // Copies Field1, Header1, Descr1, Field2, Header2, Descr2 (each only
    // when non-empty).
    bool UpdateThreeEntryCaption(const TVmGeneralEntryCaption& theECap);
};

// Typed lists: thin forwarders named after their category.
#define KX_ONE_ENTRY_CAPTION_LIST(CAT)                                                   \
    class TVm##CAT##CaptionList : public TVmGeneralOneEntryCaptionList {                 \
      public:                                                                            \
        bool Add##CAT##Caption(std::unique_ptr<TVm##CAT##Caption>& c) {                  \
            std::unique_ptr<TVmGeneralEntryCaption> g(c.release());                      \
            bool ok = AddGeneralEntryCaption(g);                                         \
            c.reset(static_cast<TVm##CAT##Caption*>(g.release()));                       \
            return ok;                                                                   \
        }                                                                                \
        TVm##CAT##Caption* Find##CAT##Caption(std::string_view tID1,                     \
                                              std::string_view tID2) const {             \
            return static_cast<TVm##CAT##Caption*>(FindGeneralEntryCaption(tID1, tID2)); \
        }                                                                                \
        bool Update##CAT##Caption(const TVm##CAT##Caption& c) {                          \
            return UpdateGeneralEntryCaption(c);                                         \
        }                                                                                \
    };

#define KX_TWO_ENTRY_CAPTION_LIST(CAT)                                                             \
    class TVm##CAT##CaptionList : public TVmGeneralTwoEntryCaptionList {                           \
      public:                                                                                      \
        bool Add##CAT##Caption(std::unique_ptr<TVm##CAT##Caption>& c) {                            \
            std::unique_ptr<TVmGeneralEntryCaption> g(c.release());                                \
            bool ok = AddGeneralEntryCaption(g);                                                   \
            c.reset(static_cast<TVm##CAT##Caption*>(g.release()));                                 \
            return ok;                                                                             \
        }                                                                                          \
        TVm##CAT##Caption* Find##CAT##Caption(std::string_view tID1,                               \
                                              std::string_view tID2) const {                       \
            return static_cast<TVm##CAT##Caption*>(FindGeneralEntryCaption(tID1, tID2));           \
        }                                                                                          \
        bool Update##CAT##Caption(const TVm##CAT##Caption& c) { return UpdateTwoEntryCaption(c); } \
    };

#define KX_THREE_ENTRY_CAPTION_LIST(CAT)                                                     \
    class TVm##CAT##CaptionList : public TVmGeneralThreeEntryCaptionList {                   \
      public:                                                                                \
        bool Add##CAT##Caption(std::unique_ptr<TVm##CAT##Caption>& c) {                      \
            std::unique_ptr<TVmGeneralEntryCaption> g(c.release());                          \
            bool ok = AddGeneralEntryCaption(g);                                             \
            c.reset(static_cast<TVm##CAT##Caption*>(g.release()));                           \
            return ok;                                                                       \
        }                                                                                    \
        TVm##CAT##Caption* Find##CAT##Caption(std::string_view tObjType,                     \
                                              std::string_view tVar) const {                 \
            return static_cast<TVm##CAT##Caption*>(FindGeneralEntryCaption(tObjType, tVar)); \
        }                                                                                    \
        bool Update##CAT##Caption(const TVm##CAT##Caption& c) {                              \
            return UpdateThreeEntryCaption(c);                                               \
        }                                                                                    \
    };

KX_ONE_ENTRY_CAPTION_LIST(LOG)
KX_ONE_ENTRY_CAPTION_LIST(MSG)
KX_ONE_ENTRY_CAPTION_LIST(PMI)
KX_ONE_ENTRY_CAPTION_LIST(BMC)
KX_TWO_ENTRY_CAPTION_LIST(COP)
KX_TWO_ENTRY_CAPTION_LIST(DOP)
KX_TWO_ENTRY_CAPTION_LIST(MEX)
KX_THREE_ENTRY_CAPTION_LIST(VAR)
KX_THREE_ENTRY_CAPTION_LIST(DIS)

#undef KX_ONE_ENTRY_CAPTION_LIST
#undef KX_TWO_ENTRY_CAPTION_LIST
#undef KX_THREE_ENTRY_CAPTION_LIST

// The nine caption lists with the language names of the caption file.
class TVmCaptionList {
  public:
    TVmCaptionList();
    ~TVmCaptionList();
    TVmCaptionList(const TVmCaptionList&) = delete;
    TVmCaptionList& operator=(const TVmCaptionList&) = delete;

    TVmVARCaptionList& GetVARCapList() { return *VARCapList; }
    TVmDISCaptionList& GetDISCapList() { return *DISCapList; }
    TVmCOPCaptionList& GetCOPCapList() { return *COPCapList; }
    TVmDOPCaptionList& GetDOPCapList() { return *DOPCapList; }
    TVmLOGCaptionList& GetLOGCapList() { return *LOGCapList; }
    TVmMSGCaptionList& GetMSGCapList() { return *MSGCapList; }
    TVmPMICaptionList& GetPMICapList() { return *PMICapList; }
    TVmBMCCaptionList& GetBMCCapList() { return *BMCCapList; }
    TVmMEXCaptionList& GetMEXCapList() { return *MEXCapList; }

    // Empties the nine lists (entries freed).
    void ClearLists();
    // The list of a category; null for a value outside the enumeration.
    TVmGeneralEntryCaptionList* ListByType(TSGType TheType);

    // 1 both languages, 2 primary only, 3 secondary only.
    uint8_t TheType() const { return fTheType; }
    void SetTheType(uint8_t v) { fTheType = v; }
    const std::string& LangName1() const { return fLangName1; }
    void SetLangName1(std::string v) { fLangName1 = std::move(v); }
    const std::string& LangName2() const { return fLangName2; }
    void SetLangName2(std::string v) { fLangName2 = std::move(v); }

  private:
    std::unique_ptr<TVmVARCaptionList> VARCapList;
    std::unique_ptr<TVmDISCaptionList> DISCapList;
    std::unique_ptr<TVmCOPCaptionList> COPCapList;
    std::unique_ptr<TVmDOPCaptionList> DOPCapList;
    std::unique_ptr<TVmLOGCaptionList> LOGCapList;
    std::unique_ptr<TVmMSGCaptionList> MSGCapList;
    std::unique_ptr<TVmPMICaptionList> PMICapList;
    std::unique_ptr<TVmBMCCaptionList> BMCCapList;
    std::unique_ptr<TVmMEXCaptionList> MEXCapList;
    std::string fLangName1 = "English";
    std::string fLangName2;
    uint8_t fTheType = 1;
};

}  // namespace kx
