#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/captions/CaptionFile.hpp"
#include "core/io/Stream.hpp"

namespace kx {
namespace {

// Writes binary caption files the way the format lays them out.
class CapFile {
  public:
    CapFile(int32_t version, uint8_t type) : version_(version), type_(type) {
        i32(1302007);
        i32(version);
        if (version == 1) {
            i32(type);
        } else {
            u8(type);
        }
    }
    void i32(int32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
    }
    void u8(uint8_t v) { bytes.push_back(v); }
    // Keys: 4-byte count + UTF-8 from version 8, 2-byte count + 8-bit bytes
    // before (the caller passes the 8-bit bytes).
    void key(const std::string& s) {
        if (version_ >= 8) {
            i32(static_cast<int32_t>(s.size()));
        } else {
            bytes.push_back(static_cast<uint8_t>(s.size()));
            bytes.push_back(static_cast<uint8_t>(s.size() >> 8));
        }
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void text(const std::string& s) {
        i32(static_cast<int32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    bool primary() const { return type_ == 1 || type_ == 2; }
    bool secondary() const { return type_ == 1 || type_ == 3; }
    // One record: keys, then per language the given texts with a suffix.
    void record(const std::string& k1, const std::string& k2, int texts) {
        key(k1);
        key(k2);
        for (int lang = 1; lang <= 2; ++lang) {
            if ((lang == 1 && !primary()) || (lang == 2 && !secondary())) continue;
            const char* names[] = {"F", "H", "D"};
            for (int t = 0; t < texts; ++t)
                text(std::string(names[t]) + std::to_string(lang));
        }
    }
    int32_t version_;
    uint8_t type_;
    std::vector<uint8_t> bytes;
};

// A complete file with one record in every section the version carries.
std::vector<uint8_t> fullFile(int32_t version, uint8_t type) {
    CapFile f(version, type);
    if (f.primary()) f.key("Eng");
    if (f.secondary()) f.key("Deu");
    f.i32(1);
    f.record("Bus", "BusNum", 3);
    if (version >= 2) {
        f.i32(1);
        f.record("UnitA", "VmS_Log_A", 1);
        f.i32(1);
        f.record("UnitA", "VmS_Msg_A", 1);
    }
    if (version >= 3) {
        f.i32(1);
        f.record("UnitA", "VmS_PMI_A", 1);
    }
    if (version >= 4) {
        f.i32(1);
        f.record("UnitA", "VmS_BMC_A", 1);
        f.i32(1);
        f.record("ModelExplorerGUINodes", "Node", 2);
    }
    if (version >= 5) {
        f.i32(1);
        f.record("Display", "Var", 3);
    }
    if (version >= 6) {
        const int copTexts = version >= 7 ? 2 : 1;
        f.i32(1);
        f.record("CaseObjectNamePretty", "Bus", copTexts);
        f.i32(1);
        f.record("DisplayObjectNamePretty", "Text", copTexts);
    }
    return f.bytes;
}

struct ReadResult {
    bool ok;
    bool oneLanguage;
    std::string status;
    int32_t version;
};

ReadResult readBytes(const std::vector<uint8_t>& bytes, TVmCaptionList& list) {
    TMemoryStream ms(bytes);
    ReadResult r{};
    r.ok = ReadCaptionBinaryStream(ms, list, r.oneLanguage, r.status, r.version);
    return r;
}

TEST(CaptionBinaryFile, EveryVersionReadsItsSections) {
    struct Case {
        int32_t version;
        int var, log, msg, pmi, bmc, mex, dis, cop, dop;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {3, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {4, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {5, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {6, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {7, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {8, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TVmCaptionList list;
        ReadResult r = readBytes(fullFile(c.version, 1), list);
        ASSERT_TRUE(r.ok) << r.status;
        EXPECT_EQ(r.version, c.version);
        EXPECT_FALSE(r.oneLanguage);
        EXPECT_EQ(list.LangName1(), "Eng");
        EXPECT_EQ(list.LangName2(), "Deu");
        EXPECT_EQ(list.GetVARCapList().Count(), c.var);
        EXPECT_EQ(list.GetLOGCapList().Count(), c.log);
        EXPECT_EQ(list.GetMSGCapList().Count(), c.msg);
        EXPECT_EQ(list.GetPMICapList().Count(), c.pmi);
        EXPECT_EQ(list.GetBMCCapList().Count(), c.bmc);
        EXPECT_EQ(list.GetMEXCapList().Count(), c.mex);
        EXPECT_EQ(list.GetDISCapList().Count(), c.dis);
        EXPECT_EQ(list.GetCOPCapList().Count(), c.cop);
        EXPECT_EQ(list.GetDOPCapList().Count(), c.dop);
        const TVmVARCaption* v = list.GetVARCapList().FindVARCaption("bus", "busnum");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Field1(), "F1");
        EXPECT_EQ(v->Header1(), "H1");
        EXPECT_EQ(v->Descr1(), "D1");
        EXPECT_EQ(v->Field2(), "F2");
        EXPECT_EQ(v->Descr2(), "D2");
    }
}

TEST(CaptionBinaryFile, CaseObjectHeadersFromVersion7AndMexHeaders) {
    TVmCaptionList l6, l7;
    ASSERT_TRUE(readBytes(fullFile(6, 1), l6).ok);
    ASSERT_TRUE(readBytes(fullFile(7, 1), l7).ok);
    const auto* c6 = l6.GetCOPCapList().FindCOPCaption("CaseObjectNamePretty", "Bus");
    const auto* c7 = l7.GetCOPCapList().FindCOPCaption("CaseObjectNamePretty", "Bus");
    ASSERT_TRUE(c6 && c7);
    EXPECT_EQ(c6->Field2(), "F2");
    EXPECT_EQ(c6->Header1(), "");
    EXPECT_EQ(c7->Header1(), "H1");
    EXPECT_EQ(c7->Header2(), "H2");
    const auto* m = l7.GetMEXCapList().FindMEXCaption("ModelExplorerGUINodes", "node");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Header2(), "H2");
}

TEST(CaptionBinaryFile, KeyStringFormsBeforeAndFromVersion8) {
    // Version 7: 2-byte counts and Windows-1252 bytes; version 8: 4-byte
    // counts and UTF-8. Both give the same key.
    CapFile v7(7, 2);
    v7.key("Eng");
    v7.i32(1);
    v7.record("Gr\xFC\x80", "x", 3);  // u-umlaut, euro sign
    CapFile v8(8, 2);
    v8.key("Eng");
    v8.i32(1);
    v8.record("Gr\xC3\xBC\xE2\x82\xAC", "x", 3);
    for (auto* f : {&v7, &v8}) {
        for (int s = 0; s < 8; ++s)
            f->i32(0);  // the remaining sections, empty
        TVmCaptionList list;
        ReadResult r = readBytes(f->bytes, list);
        ASSERT_TRUE(r.ok) << r.status;
        ASSERT_EQ(list.GetVARCapList().Count(), 1);
        EXPECT_NE(list.GetVARCapList().FindVARCaption("GR\xC3\xBC\xE2\x82\xAC", "X"), nullptr);
    }
}

TEST(CaptionBinaryFile, OneLanguageFilesAndOtherTypes) {
    TVmCaptionList l2;
    ReadResult r2 = readBytes(fullFile(8, 2), l2);
    ASSERT_TRUE(r2.ok) << r2.status;
    EXPECT_TRUE(r2.oneLanguage);
    EXPECT_EQ(l2.TheType(), 2);
    EXPECT_EQ(l2.LangName1(), "Eng");
    const auto* v = l2.GetVARCapList().FindVARCaption("Bus", "BusNum");
    EXPECT_EQ(v->Field1(), "F1");
    EXPECT_EQ(v->Field2(), "");
    EXPECT_EQ(v->Header2(), "");

    TVmCaptionList l3;
    ReadResult r3 = readBytes(fullFile(8, 3), l3);
    ASSERT_TRUE(r3.ok) << r3.status;
    EXPECT_EQ(l3.LangName1(), "English");
    EXPECT_EQ(l3.LangName2(), "Deu");
    EXPECT_EQ(l3.GetLOGCapList().FindLOGCaption("UnitA", "VmS_Log_A")->Field2(), "F2");
    EXPECT_EQ(l3.GetLOGCapList().FindLOGCaption("UnitA", "VmS_Log_A")->Field1(), "");

    // Type 7 carries no language names and no texts: keys alone.
    CapFile f(8, 7);
    f.i32(1);
    f.key("K1");
    f.key("K2");
    f.i32(2);
    f.key("U");
    f.key("A");
    f.key("U");
    f.key("B");
    for (int s = 0; s < 7; ++s)
        f.i32(-5);  // counts of 0 or less mean no records
    TVmCaptionList l7;
    ReadResult r7 = readBytes(f.bytes, l7);
    ASSERT_TRUE(r7.ok) << r7.status;
    EXPECT_TRUE(r7.oneLanguage);
    EXPECT_EQ(l7.GetVARCapList().Count(), 1);
    EXPECT_EQ(l7.GetLOGCapList().Count(), 2);
}

TEST(CaptionBinaryFile, VersionOneTypeUsesOnlyTheLowByte) {
    CapFile f(1, 0);
    f.bytes.resize(8);
    f.i32(0x7700 | 2);  // type 2 in the low byte
    f.key("Eng");
    f.i32(0);
    TVmCaptionList list;
    ReadResult r = readBytes(f.bytes, list);
    ASSERT_TRUE(r.ok) << r.status;
    EXPECT_EQ(list.TheType(), 2);
    EXPECT_EQ(list.LangName1(), "Eng");
}

TEST(CaptionBinaryFile, DuplicatesKeepTheFirstAndStatusCounts) {
    CapFile f(8, 2);
    f.key("Eng");
    f.i32(2);
    f.key("Bus");
    f.key("BusNum");
    f.text("first");
    f.text("h");
    f.text("d");
    f.key(" bus ");
    f.key("BUSNUM");
    f.text("second");
    f.text("h");
    f.text("d");
    for (int s = 0; s < 8; ++s)
        f.i32(0);
    TVmCaptionList list;
    ReadResult r = readBytes(f.bytes, list);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(list.GetVARCapList().FindVARCaption("Bus", "BusNum")->Field1(), "first");
    EXPECT_EQ(r.status,
              "1 Case, 0 Display, 0 COP, 0 DOP, 0 LOG, 0 MSG, 0 PMI, 0 BMC, 0 MEX, "
              "caption(s) added. ");
}

TEST(CaptionBinaryFile, RefusesBadMagicAndNewerVersionWithEmptyLists) {
    TVmCaptionList list;
    auto e = std::make_unique<TVmLOGCaption>();
    e->SetInUnit("old");
    ASSERT_TRUE(list.GetLOGCapList().AddLOGCaption(e));

    std::vector<uint8_t> bad = fullFile(8, 1);
    bad[0] ^= 1;
    ReadResult r = readBytes(bad, list);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, "ERROR: File does not contain valid captions for Velmora Corvane!");
    EXPECT_EQ(list.GetLOGCapList().Count(), 0);  // cleared before reading

    std::vector<uint8_t> newer = fullFile(8, 1);
    newer[4] = 9;
    r = readBytes(newer, list);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.version, 9);
    EXPECT_EQ(r.status, "File written with a newer version. Contact Velmora Corp.");
    EXPECT_EQ(list.GetVARCapList().Count(), 0);
}

TEST(CaptionBinaryFile, EveryTruncationFailsCleanly) {
    const std::vector<uint8_t> full = fullFile(8, 1);
    for (std::size_t n = 0; n < full.size(); ++n) {
        TVmCaptionList list;
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        ReadResult r = readBytes(cut, list);
        EXPECT_FALSE(r.ok) << "prefix of " << n << " bytes";
        EXPECT_FALSE(r.status.empty());
    }
}

TEST(CaptionBinaryFile, LyingCountsFailWithoutHugeAllocation) {
    // A record count far beyond the bytes that follow.
    CapFile f(8, 1);
    f.key("Eng");
    f.key("Deu");
    f.i32(0x7FFFFFFF);
    f.key("Bus");
    TVmCaptionList list;
    ReadResult r = readBytes(f.bytes, list);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.status.find("ERROR"), std::string::npos);

    // A string length of 4 GiB - 1 in a short file.
    CapFile g(8, 2);
    g.i32(-1);
    g.bytes.insert(g.bytes.end(), 16, 'x');
    r = readBytes(g.bytes, list);
    EXPECT_FALSE(r.ok);

    // A text length that overruns the file in the middle of a record keeps
    // the records before it.
    CapFile h(8, 2);
    h.key("Eng");
    h.i32(2);
    h.record("A", "B", 3);
    h.key("C");
    h.key("D");
    h.i32(1000);
    h.text("short");
    TVmCaptionList partial;
    r = readBytes(h.bytes, partial);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(partial.GetVARCapList().Count(), 1);
}

class CaptionFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kx_captions_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& content) {
        std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    std::filesystem::path dir_;
};

const char* kGoodXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<VmLangXML version="3" type="both">
  <Language primary="English" secondary="Deutsch"/>
  <VariableCaptions>
    <Field objectType="Bus" variable="BusNum">
      <Primary field="Number" header="Bus Number">Line one
line two</Primary>
      <Secondary field="Nummer" header="Busnummer" description="Beschreibung">ignored</Secondary>
    </Field>
  </VariableCaptions>
  <LogCaptions>
    <Caption unit="UnitA" id="VmS_Log_X">
      <Primary caption="B">A</Primary>
      <Primary caption="C"/>
      <Secondary>Zwei</Secondary>
    </Caption>
  </LogCaptions>
  <ModelExplorerCaptions>
    <Caption unit="ModelExplorerGUINodes" id="Node"><Primary header="Tab">Node</Primary></Caption>
  </ModelExplorerCaptions>
  <CaseObjectCaptions>
    <Caption unit="CaseObjectNamePretty" id="Bus"><Primary>Bus</Primary></Caption>
  </CaseObjectCaptions>
  <MessageCaptions/><PopupCaptions/><MiscellaneousCaptions/>
  <DisplayVariableCaptions/><DisplayObjectCaptions/>
</VmLangXML>
)";

TEST_F(CaptionFiles, XmlReaderFillsTheLists) {
    TVmCaptionList list;
    bool one = true;
    std::string status = "untouched";
    int32_t version = 0;
    ASSERT_TRUE(ReadCaptionXMLFile(write("c.xml", kGoodXml), list, one, status, version)) << status;
    EXPECT_EQ(status, "untouched");
    EXPECT_EQ(version, 3);
    EXPECT_FALSE(one);
    EXPECT_EQ(list.LangName2(), "Deutsch");
    const auto* v = list.GetVARCapList().FindVARCaption("BUS", "busnum");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Header1(), "Bus Number");
    EXPECT_EQ(v->Descr1(), "Line one\r\nline two");
    EXPECT_EQ(v->Descr2(), "Beschreibung");
    const auto* l = list.GetLOGCapList().FindLOGCaption("unita", "vms_log_x");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Field1(), "B");  // the attribute wins; the second Primary is ignored
    EXPECT_EQ(l->Field2(), "Zwei");
    EXPECT_EQ(list.GetMEXCapList().FindMEXCaption("ModelExplorerGUINodes", "Node")->Header1(),
              "Tab");
    EXPECT_EQ(list.GetCOPCapList().FindCOPCaption("CaseObjectNamePretty", "Bus")->Field1(), "Bus");
}

TEST(CaptionXml, MalformedFilesReportTheirStatusText) {
    const std::string m = "ERROR: File is malformed.  ";
    struct Case {
        const char* xml;
        std::string status;
    };
    const Case cases[] = {
        {R"(<Other version="1" type="both"/>)",
         "ERROR: File does not contain valid captions for Velmora Corvane."},
        {R"(<VmLangXML type="both"/>)", m + "\"VmLangXML\" tag contains no \"version\" attribute."},
        {R"(<VmLangXML version="1"/>)", m + "\"VmLangXML\" tag contains no \"type\" attribute."},
        {R"(<VmLangXML version="1.5" type="both"/>)",
         m + "\"VmLangXML\" tag, \"version\" attribute is non-integral."},
        {R"(<VmLangXML version="1" type="Both"/>)",
         m + "\"VmLangXML\" tag, \"type\" attribute has unexpected value \"Both\"."},
        {R"(<VmLangXML version="1" type="both"><Junk/></VmLangXML>)",
         m + "Unexpected tag \"Junk\"."},
        {R"(<VmLangXML version="1" type="both"><LogCaptions><Field/></LogCaptions></VmLangXML>)",
         m + "Unexpected tag \"Field\"."},
        {R"(<VmLangXML version="1" type="both"><VariableCaptions><Field variable="x"/></VariableCaptions></VmLangXML>)",
         m + "\"Field\" tag requires \"objectType\" and \"variable\" attributes."},
        {R"(<VmLangXML version="1" type="both"><PopupCaptions><Caption unit="u"/></PopupCaptions></VmLangXML>)",
         m + "\"Caption\" tag requires \"unit\" and \"id\" attributes."},
        {R"(<VmLangXML version="1" type="both"><VariableCaptions><Field objectType="a" variable="b"><Secondary field="f"/></Field></VariableCaptions></VmLangXML>)",
         m + "\"Secondary\" tag requires \"field\" and \"header\" attributes."},
        {R"(<VmLangXML version="1" type="both"><ModelExplorerCaptions><Caption unit="u" id="i"><Primary>x</Primary></Caption></ModelExplorerCaptions></VmLangXML>)",
         m + "\"Primary\" tag requires a \"header\" attribute."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TVmCaptionList list;
        bool one;
        std::string status;
        int32_t version;
        EXPECT_FALSE(ReadCaptionXMLText(c.xml, list, one, status, version));
        EXPECT_EQ(status, c.status);
    }

    // Not well formed at all.
    TVmCaptionList list;
    bool one;
    std::string status;
    int32_t version;
    EXPECT_FALSE(ReadCaptionXMLText("<VmLangXML version=", list, one, status, version));
    EXPECT_FALSE(status.empty());
}

TEST(CaptionXml, AnErrorKeepsEarlierEntriesAndTheListsAreNotCleared) {
    TVmCaptionList list;
    auto pre = std::make_unique<TVmLOGCaption>();
    pre->SetInUnit("kept");
    ASSERT_TRUE(list.GetLOGCapList().AddLOGCaption(pre));
    const char* xml = R"(<VmLangXML version="1" type="primary"><VariableCaptions>
        <Field objectType="Bus" variable="A"><Primary field="a" header="ha"/></Field>
        <Field objectType="Bus" variable="B"><Primary field="b"/></Field>
        <Field objectType="Bus" variable="C"><Primary field="c" header="hc"/></Field>
      </VariableCaptions></VmLangXML>)";
    bool one = false;
    std::string status;
    int32_t version;
    EXPECT_FALSE(ReadCaptionXMLText(xml, list, one, status, version));
    EXPECT_TRUE(one);
    EXPECT_EQ(status,
              "ERROR: File is malformed.  \"Primary\" tag requires \"field\" and \"header\" "
              "attributes.");
    EXPECT_EQ(list.GetVARCapList().Count(), 1);
    EXPECT_NE(list.GetVARCapList().FindVARCaption("Bus", "A"), nullptr);
    EXPECT_EQ(list.GetLOGCapList().Count(), 1);
}

TEST_F(CaptionFiles, LoadPrefersTheBinaryFileThenTheXmlFile) {
    const std::string bin = (dir_ / "VmLang_EN.BIN").string();
    TVmCaptionList list;
    std::string status;
    EXPECT_FALSE(LoadCaptionFileFrom(bin, list, status));  // neither file: nothing, no error
    EXPECT_EQ(status, "");

    write("VmLang_EN.xml", kGoodXml);
    EXPECT_TRUE(LoadCaptionFileFrom(bin, list, status));
    EXPECT_EQ(list.GetVARCapList().Count(), 1);

    std::vector<uint8_t> b = fullFile(8, 1);
    write("VmLang_EN.BIN", std::string(b.begin(), b.end()));
    TVmCaptionList fromBin;
    EXPECT_TRUE(LoadCaptionFileFrom(bin, fromBin, status)) << status;
    EXPECT_EQ(fromBin.LangName2(), "Deu");  // the binary file was read

    bool one;
    int32_t version = -1;
    EXPECT_FALSE(
        ReadCaptionBinaryFile((dir_ / "missing.BIN").string(), fromBin, one, status, version));
    EXPECT_EQ(version, 0);
}

TEST(CaptionFileName, LiesBesideTheProgram) {
    InitCaptionFileName();
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    std::filesystem::path exe(std::string(buf, static_cast<std::size_t>(n)));
    EXPECT_EQ(GetCaptionFileName(), exe.parent_path().string() + "/VmLang_EN.BIN");
    EXPECT_EQ(GetCaptionLanguageSelector(), 1);

    const std::string before = GetCaptionFileDirectory();
    SetCaptionFileDirectory("/no/such/directory/at/all");
    EXPECT_EQ(GetCaptionFileDirectory(), before);
}

}  // namespace
}  // namespace kx
