#include "core/captions/CaptionList.hpp"

#include <algorithm>

#include "core/text/TextUtil.hpp"

namespace kx {

std::string NormalizeCaptionKey(std::string_view key) {
    // Bytes of 32 or below are ASCII blanks and controls; UTF-8 sequences
    // only use bytes of 128 and above, so trimming bytes is trimming
    // characters.
    return textutil::upperTrim(key);
}

std::string TVmGeneralEntryCaption::MakeHashKey(std::string_view id1, std::string_view id2) {
    std::string k;
    k.reserve(id1.size() + id2.size() + 2);
    k.push_back('\x01');
    k.append(id1);
    k.push_back('\x02');
    k.append(id2);
    return k;
}

std::string TVmGeneralEntryCaption::HashKey() const {
    return MakeHashKey(FID1, FID2);
}

TVmGeneralEntryCaptionList::TVmGeneralEntryCaptionList() : TObjectHashTable(9, 0.75f, true) {}
TVmGeneralEntryCaptionList::~TVmGeneralEntryCaptionList() = default;

bool TVmGeneralEntryCaptionList::AddGeneralEntryCaption(
    std::unique_ptr<TVmGeneralEntryCaption>& theECap) {
    if (!theECap) return false;
    if (ValueOf(theECap->HashKey()) != nullptr) return false;
    Add(theECap.release());
    return true;
}

bool TVmGeneralEntryCaptionList::UpdateGeneralEntryCaption(const TVmGeneralEntryCaption& c) {
    TVmGeneralEntryCaption* e = FindGeneralEntryCaption(c.ID1(), c.ID2());
    if (!e) return false;
    if (!c.Field1().empty()) e->SetField1(c.Field1());
    if (!c.Field2().empty()) e->SetField2(c.Field2());
    return true;
}

bool TVmGeneralTwoEntryCaptionList::UpdateTwoEntryCaption(const TVmGeneralEntryCaption& c) {
    TVmGeneralEntryCaption* e = FindGeneralEntryCaption(c.ID1(), c.ID2());
    if (!e) return false;
    if (!c.Field1().empty()) e->SetField1(c.Field1());
    if (!c.Header1().empty()) e->SetHeader1(c.Header1());
    if (!c.Field2().empty()) e->SetField2(c.Field2());
    if (!c.Header2().empty()) e->SetHeader2(c.Header2());
    return true;
}

bool TVmGeneralThreeEntryCaptionList::UpdateThreeEntryCaption(const TVmGeneralEntryCaption& c) {
    TVmGeneralEntryCaption* e = FindGeneralEntryCaption(c.ID1(), c.ID2());
    if (!e) return false;
    if (!c.Field1().empty()) e->SetField1(c.Field1());
    if (!c.Header1().empty()) e->SetHeader1(c.Header1());
    if (!c.Descr1().empty()) e->SetDescr1(c.Descr1());
    if (!c.Field2().empty()) e->SetField2(c.Field2());
    if (!c.Header2().empty()) e->SetHeader2(c.Header2());
    if (!c.Descr2().empty()) e->SetDescr2(c.Descr2());
    return true;
}

TVmGeneralEntryCaption* TVmGeneralEntryCaptionList::FindGeneralEntryCaption(
    std::string_view tID1, std::string_view tID2) const {
    // Every object filed here is a caption entry.
    return static_cast<TVmGeneralEntryCaption*>(ValueOf(
        TVmGeneralEntryCaption::MakeHashKey(NormalizeCaptionKey(tID1), NormalizeCaptionKey(tID2))));
}

namespace {

// Next code point of UTF-8 text mapped onto the order of UTF-16 code units:
// characters above U+FFFF are stored as surrogates (0xD800..0xDFFF), which
// sort below U+E000..U+FFFF.
uint32_t nextUtf16OrderKey(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else if (c >= 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if (c >= 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    if (cp >= 0x10000) {
        // Compare by the high surrogate first, then the low one; a single
        // key keeps both in order.
        uint32_t v = cp - 0x10000;
        return ((0xD800 + (v >> 10)) << 16) | (0xDC00 + (v & 0x3FF));
    }
    return cp << 16;
}

int compareOrdinal(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        uint32_t x = nextUtf16OrderKey(a, i);
        uint32_t y = nextUtf16OrderKey(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int compareBy(const TVmGeneralEntryCaption& a, const TVmGeneralEntryCaption& b, TFieldSortCol col) {
    switch (col) {
        case TFieldSortCol::fsKeysAsc:
        case TFieldSortCol::fsKeysDesc: {
            int r = compareOrdinal(a.ID1(), b.ID1());
            if (r == 0 && !a.ID2().empty() && !b.ID2().empty())
                r = compareOrdinal(a.ID2(), b.ID2());
            return r;
        }
        case TFieldSortCol::fsID1Asc:
        case TFieldSortCol::fsID1Desc:
            return compareOrdinal(a.ID1(), b.ID1());
        case TFieldSortCol::fsID2Asc:
        case TFieldSortCol::fsID2Desc:
            return compareOrdinal(a.ID2(), b.ID2());
        case TFieldSortCol::fsFld1Asc:
        case TFieldSortCol::fsFld1Desc:
            return compareOrdinal(a.Field1(), b.Field1());
        case TFieldSortCol::fsFld2Asc:
        case TFieldSortCol::fsFld2Desc:
            return compareOrdinal(a.Field2(), b.Field2());
        case TFieldSortCol::fsHdr1Asc:
        case TFieldSortCol::fsHdr1Desc:
            return compareOrdinal(a.Header1(), b.Header1());
        case TFieldSortCol::fsHdr2Asc:
        case TFieldSortCol::fsHdr2Desc:
            return compareOrdinal(a.Header2(), b.Header2());
        case TFieldSortCol::fsDsc1Asc:
        case TFieldSortCol::fsDsc1Desc:
            return compareOrdinal(a.Descr1(), b.Descr1());
        case TFieldSortCol::fsDsc2Asc:
        case TFieldSortCol::fsDsc2Desc:
            return compareOrdinal(a.Descr2(), b.Descr2());
    }
    return 0;
}

}  // namespace

void TVmGeneralEntryCaptionList::GetSortedList(std::vector<TVmGeneralEntryCaption*>& TheList,
                                               TFieldSortCol SortBy) const {
    TheList.clear();
    TheList.reserve(static_cast<std::size_t>(Count()));
    ForEach([&TheList](TVmGeneralEntryCaption& e) { TheList.push_back(&e); });
    // Descending orders are the odd values of the enumeration.
    const bool descending = (static_cast<int>(SortBy) % 2) == 1;
    std::sort(
        TheList.begin(), TheList.end(),
        [SortBy, descending](const TVmGeneralEntryCaption* x, const TVmGeneralEntryCaption* y) {
            int r = compareBy(*x, *y, SortBy);
            return descending ? r > 0 : r < 0;
        });
}

TVmCaptionList::TVmCaptionList()
    : VARCapList(std::make_unique<TVmVARCaptionList>()),
      DISCapList(std::make_unique<TVmDISCaptionList>()),
      COPCapList(std::make_unique<TVmCOPCaptionList>()),
      DOPCapList(std::make_unique<TVmDOPCaptionList>()),
      LOGCapList(std::make_unique<TVmLOGCaptionList>()),
      MSGCapList(std::make_unique<TVmMSGCaptionList>()),
      PMICapList(std::make_unique<TVmPMICaptionList>()),
      BMCCapList(std::make_unique<TVmBMCCaptionList>()),
      MEXCapList(std::make_unique<TVmMEXCaptionList>()) {}

TVmCaptionList::~TVmCaptionList() {
    // Free the lists in field order.
    VARCapList.reset();
    DISCapList.reset();
    COPCapList.reset();
    DOPCapList.reset();
    LOGCapList.reset();
    MSGCapList.reset();
    PMICapList.reset();
    BMCCapList.reset();
    MEXCapList.reset();
}

void TVmCaptionList::ClearLists() {
    VARCapList->Clear();
    DISCapList->Clear();
    COPCapList->Clear();
    DOPCapList->Clear();
    LOGCapList->Clear();
    MSGCapList->Clear();
    PMICapList->Clear();
    BMCCapList->Clear();
    MEXCapList->Clear();
}

TVmGeneralEntryCaptionList* TVmCaptionList::ListByType(TSGType TheType) {
    switch (TheType) {
        case TSGType::sgtVAR:
            return VARCapList.get();
        case TSGType::sgtDIS:
            return DISCapList.get();
        case TSGType::sgtLOG:
            return LOGCapList.get();
        case TSGType::sgtMSG:
            return MSGCapList.get();
        case TSGType::sgtPMI:
            return PMICapList.get();
        case TSGType::sgtBMC:
            return BMCCapList.get();
        case TSGType::sgtMEX:
            return MEXCapList.get();
        case TSGType::sgtCOP:
            return COPCapList.get();
        case TSGType::sgtDOP:
            return DOPCapList.get();
    }
    return nullptr;
}

}  // namespace kx
