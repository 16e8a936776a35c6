#include "core/captions/CaptionFile.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"

namespace kx {

namespace {

// ---- binary form ---------------------------------------------------------

int32_t readInt32(TStream& s) {
    return StreamReadInt32(s);
}

// Key strings: UTF-8 with a 4-byte count from version 8 on, 8-bit
// Windows-1252 text with a 2-byte count before.
std::string readKeyString(TStream& s, int32_t version) {
    return StreamReadString(s, version >= 8);
}

// Text strings: UTF-8 with a 4-byte count in every version.
std::string readTextString(TStream& s) {
    return StreamReadUTF8String(s);
}

enum class RecordShape { FieldHeaderDescr, Field, FieldHeader, FieldMaybeHeader };

struct SectionSpec {
    TSGType type;
    int32_t sinceVersion;
    RecordShape shape;
};

// Sections in file order.
constexpr SectionSpec kSections[] = {
    {TSGType::sgtVAR, 0, RecordShape::FieldHeaderDescr},
    {TSGType::sgtLOG, 2, RecordShape::Field},
    {TSGType::sgtMSG, 2, RecordShape::Field},
    {TSGType::sgtPMI, 3, RecordShape::Field},
    {TSGType::sgtBMC, 4, RecordShape::Field},
    {TSGType::sgtMEX, 4, RecordShape::FieldHeader},
    {TSGType::sgtDIS, 5, RecordShape::FieldHeaderDescr},
    {TSGType::sgtCOP, 6, RecordShape::FieldMaybeHeader},
    {TSGType::sgtDOP, 6, RecordShape::FieldMaybeHeader},
};

std::unique_ptr<TVmGeneralEntryCaption> newEntry(TSGType t) {
    switch (t) {
        case TSGType::sgtVAR:
            return std::make_unique<TVmVARCaption>();
        case TSGType::sgtDIS:
            return std::make_unique<TVmDISCaption>();
        case TSGType::sgtLOG:
            return std::make_unique<TVmLOGCaption>();
        case TSGType::sgtMSG:
            return std::make_unique<TVmMSGCaption>();
        case TSGType::sgtPMI:
            return std::make_unique<TVmPMICaption>();
        case TSGType::sgtBMC:
            return std::make_unique<TVmBMCCaption>();
        case TSGType::sgtMEX:
            return std::make_unique<TVmMEXCaption>();
        case TSGType::sgtCOP:
            return std::make_unique<TVmCOPCaption>();
        case TSGType::sgtDOP:
            return std::make_unique<TVmDOPCaption>();
    }
    return nullptr;
}

// Reads the texts of one language part of a record.
void readLanguagePart(TStream& s, RecordShape shape, int32_t version, bool primary,
                      TVmGeneralEntryCaption& e) {
    std::string field = readTextString(s);
    std::string header, descr;
    bool hasHeader = shape == RecordShape::FieldHeaderDescr || shape == RecordShape::FieldHeader ||
                     (shape == RecordShape::FieldMaybeHeader && version >= 7);
    if (hasHeader) header = readTextString(s);
    if (shape == RecordShape::FieldHeaderDescr) descr = readTextString(s);
    if (primary) {
        e.SetField1(std::move(field));
        e.SetHeader1(std::move(header));
        e.SetDescr1(std::move(descr));
    } else {
        e.SetField2(std::move(field));
        e.SetHeader2(std::move(header));
        e.SetDescr2(std::move(descr));
    }
}

int64_t textsPerPart(RecordShape shape, int32_t version) {
    switch (shape) {
        case RecordShape::FieldHeaderDescr:
            return 3;
        case RecordShape::Field:
            return 1;
        case RecordShape::FieldHeader:
            return 2;
        case RecordShape::FieldMaybeHeader:
            return version >= 7 ? 2 : 1;
    }
    return 1;
}

void readSection(TStream& s, const SectionSpec& sec, int32_t version, uint8_t fileType,
                 TVmCaptionList& list) {
    const int32_t count = readInt32(s);
    if (count <= 0) return;
    const bool hasPrimary = fileType == 1 || fileType == 2;
    const bool hasSecondary = fileType == 1 || fileType == 3;
    // The smallest record: two empty keys and empty texts. A count that
    // cannot fit in the bytes left is refused before anything is read.
    const int64_t keyMin = version >= 8 ? 4 : 2;
    const int64_t parts = (hasPrimary ? 1 : 0) + (hasSecondary ? 1 : 0);
    const int64_t recordMin = 2 * keyMin + parts * 4 * textsPerPart(sec.shape, version);
    s.RequireRemaining(static_cast<int64_t>(count) * recordMin, "caption section");

    TVmGeneralEntryCaptionList* target = list.ListByType(sec.type);
    for (int32_t i = 0; i < count; ++i) {
        auto e = newEntry(sec.type);
        e->SetID1(readKeyString(s, version));
        e->SetID2(readKeyString(s, version));
        if (hasPrimary) readLanguagePart(s, sec.shape, version, true, *e);
        if (hasSecondary) readLanguagePart(s, sec.shape, version, false, *e);
        // An entry whose keys are already present is dropped; the first stays.
        target->AddGeneralEntryCaption(e);
    }
}

std::string countsStatus(TVmCaptionList& l) {
    std::ostringstream o;
    o << l.GetVARCapList().Count() << " Case, " << l.GetDISCapList().Count() << " Display, "
      << l.GetCOPCapList().Count() << " COP, " << l.GetDOPCapList().Count() << " DOP, "
      << l.GetLOGCapList().Count() << " LOG, " << l.GetMSGCapList().Count() << " MSG, "
      << l.GetPMICapList().Count() << " PMI, " << l.GetBMCCapList().Count() << " BMC, "
      << l.GetMEXCapList().Count() << " MEX, caption(s) added. ";
    return o.str();
}

// ---- XML form --------------------------------------------------------------

const std::string kXmlMalformed = "ERROR: File is malformed.  ";

// Every line feed of a value read from XML becomes carriage return + line
// feed.
std::string xmlValue(const char* v) {
    std::string out;
    for (const char* p = v; *p; ++p) {
        if (*p == '\n') out.push_back('\r');
        out.push_back(*p);
    }
    return out;
}

bool parseXmlInteger(const char* text, int32_t& out) {
    std::string t = text;
    std::size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= 32)
        --e;
    t = t.substr(b, e - b);
    if (t.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (neg) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    out = static_cast<int32_t>(v);
    return true;
}

struct XmlSectionName {
    const char* name;
    TSGType type;
};

constexpr XmlSectionName kXmlSections[] = {
    {"VariableCaptions", TSGType::sgtVAR},      {"DisplayVariableCaptions", TSGType::sgtDIS},
    {"LogCaptions", TSGType::sgtLOG},           {"MessageCaptions", TSGType::sgtMSG},
    {"PopupCaptions", TSGType::sgtPMI},         {"MiscellaneousCaptions", TSGType::sgtBMC},
    {"ModelExplorerCaptions", TSGType::sgtMEX}, {"CaseObjectCaptions", TSGType::sgtCOP},
    {"DisplayObjectCaptions", TSGType::sgtDOP},
};

// Reads one "Field" element (VAR, DIS) into a new entry; false with status.
bool readXmlField(const pugi::xml_node& n, TSGType type, TVmCaptionList& list,
                  std::string& status) {
    pugi::xml_attribute ot = n.attribute("objectType");
    pugi::xml_attribute var = n.attribute("variable");
    if (!ot || !var) {
        status =
            kXmlMalformed + "\"Field\" tag requires \"objectType\" and \"variable\" attributes.";
        return false;
    }
    auto e = newEntry(type);
    e->SetID1(xmlValue(ot.value()));
    e->SetID2(xmlValue(var.value()));
    for (int part = 0; part < 2; ++part) {
        const char* tag = part == 0 ? "Primary" : "Secondary";
        pugi::xml_node c = n.child(tag);
        if (!c) continue;
        pugi::xml_attribute f = c.attribute("field");
        pugi::xml_attribute h = c.attribute("header");
        if (!f || !h) {
            status =
                kXmlMalformed + "\"" + tag + "\" tag requires \"field\" and \"header\" attributes.";
            return false;
        }
        pugi::xml_attribute d = c.attribute("description");
        std::string descr = xmlValue(d ? d.value() : c.text().get());
        if (part == 0) {
            e->SetField1(xmlValue(f.value()));
            e->SetHeader1(xmlValue(h.value()));
            e->SetDescr1(std::move(descr));
        } else {
            e->SetField2(xmlValue(f.value()));
            e->SetHeader2(xmlValue(h.value()));
            e->SetDescr2(std::move(descr));
        }
    }
    list.ListByType(type)->AddGeneralEntryCaption(e);
    return true;
}

// Reads one "Caption" element into a new entry; false with status.
bool readXmlCaption(const pugi::xml_node& n, TSGType type, TVmCaptionList& list,
                    std::string& status) {
    pugi::xml_attribute unit = n.attribute("unit");
    pugi::xml_attribute id = n.attribute("id");
    if (!unit || !id) {
        status = kXmlMalformed + "\"Caption\" tag requires \"unit\" and \"id\" attributes.";
        return false;
    }
    auto e = newEntry(type);
    e->SetID1(xmlValue(unit.value()));
    e->SetID2(xmlValue(id.value()));
    const bool headerRequired = type == TSGType::sgtMEX;
    const bool headerAllowed = headerRequired || type == TSGType::sgtCOP || type == TSGType::sgtDOP;
    for (int part = 0; part < 2; ++part) {
        const char* tag = part == 0 ? "Primary" : "Secondary";
        pugi::xml_node c = n.child(tag);
        if (!c) continue;
        pugi::xml_attribute h = c.attribute("header");
        if (headerRequired && !h) {
            status = kXmlMalformed + "\"" + tag + "\" tag requires a \"header\" attribute.";
            return false;
        }
        pugi::xml_attribute cap = c.attribute("caption");
        std::string text = xmlValue(cap ? cap.value() : c.text().get());
        std::string header = headerAllowed && h ? xmlValue(h.value()) : std::string();
        if (part == 0) {
            e->SetField1(std::move(text));
            e->SetHeader1(std::move(header));
        } else {
            e->SetField2(std::move(text));
            e->SetHeader2(std::move(header));
        }
    }
    list.ListByType(type)->AddGeneralEntryCaption(e);
    return true;
}

bool readXmlDocument(const pugi::xml_document& doc, TVmCaptionList& list, bool& oneLanguage,
                     std::string& status, int32_t& version) {
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), "VmLangXML") != 0) {
        status = "ERROR: File does not contain valid captions for Velmora Corvane.";
        return false;
    }
    pugi::xml_attribute ver = root.attribute("version");
    if (!ver) {
        status = kXmlMalformed + "\"VmLangXML\" tag contains no \"version\" attribute.";
        return false;
    }
    pugi::xml_attribute type = root.attribute("type");
    if (!type) {
        status = kXmlMalformed + "\"VmLangXML\" tag contains no \"type\" attribute.";
        return false;
    }
    int32_t v = 0;
    if (!parseXmlInteger(ver.value(), v)) {
        status = kXmlMalformed + "\"VmLangXML\" tag, \"version\" attribute is non-integral.";
        return false;
    }
    version = v;
    const std::string typeWord = type.value();
    uint8_t fileType;
    if (typeWord == "both") {
        fileType = 1;
    } else if (typeWord == "primary") {
        fileType = 2;
    } else if (typeWord == "secondary") {
        fileType = 3;
    } else {
        status = kXmlMalformed + "\"VmLangXML\" tag, \"type\" attribute has unexpected value \"" +
                 typeWord + "\".";
        return false;
    }
    oneLanguage = fileType != 1;
    list.SetTheType(fileType);

    for (pugi::xml_node child : root.children()) {
        const char* name = child.name();
        if (child.type() == pugi::node_element && std::strcmp(name, "Language") == 0) {
            if (auto a = child.attribute("primary")) list.SetLangName1(xmlValue(a.value()));
            if (auto a = child.attribute("secondary")) list.SetLangName2(xmlValue(a.value()));
            continue;
        }
        const XmlSectionName* sec = nullptr;
        if (child.type() == pugi::node_element) {
            for (const auto& s : kXmlSections) {
                if (std::strcmp(name, s.name) == 0) sec = &s;
            }
        }
        if (!sec) {
            status = kXmlMalformed + "Unexpected tag \"" + name + "\".";
            return false;
        }
        const bool fields = sec->type == TSGType::sgtVAR || sec->type == TSGType::sgtDIS;
        const char* itemTag = fields ? "Field" : "Caption";
        for (pugi::xml_node item : child.children()) {
            if (item.type() != pugi::node_element || std::strcmp(item.name(), itemTag) != 0) {
                status = kXmlMalformed + "Unexpected tag \"" + item.name() + "\".";
                return false;
            }
            bool ok = fields ? readXmlField(item, sec->type, list, status)
                             : readXmlCaption(item, sec->type, list, status);
            if (!ok) return false;
        }
    }
    return true;
}

// ---- process-wide state ------------------------------------------------------

struct CaptionState {
    std::mutex mutex;  // guards the texts below
    std::string directory;
    std::string fileName;
    std::string lastStatus;
    std::atomic<int32_t> selector{1};
    std::once_flag once;
    std::unique_ptr<TVmCaptionList> list;
};

CaptionState& state() {
    static CaptionState s;
    return s;
}

std::string programDirectory() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    std::filesystem::path p(std::string(buf.data(), static_cast<std::size_t>(n)));
    return p.parent_path().string();
}

}  // namespace

bool ReadCaptionBinaryStream(TStream& S, TVmCaptionList& TheList, bool& oneLanguage,
                             std::string& status, int32_t& version) {
    version = 0;
    oneLanguage = false;
    TheList.ClearLists();
    try {
        if (readInt32(S) != kCaptionFileMagic) {
            status = "ERROR: File does not contain valid captions for Velmora Corvane!";
            return false;
        }
        version = readInt32(S);
        if (version > kCaptionFileMaxVersion) {
            status = "File written with a newer version. Contact Velmora Corp.";
            return false;
        }
        // Only the low byte of the 4-byte type of version 1 counts.
        const uint8_t fileType =
            version == 1 ? static_cast<uint8_t>(readInt32(S) & 0xFF) : StreamReadByte(S);
        oneLanguage = fileType != 1;
        TheList.SetTheType(fileType);
        if (fileType == 1 || fileType == 2) TheList.SetLangName1(readKeyString(S, version));
        if (fileType == 1 || fileType == 3) TheList.SetLangName2(readKeyString(S, version));
        for (const auto& sec : kSections) {
            if (version >= sec.sinceVersion) readSection(S, sec, version, fileType, TheList);
        }
    } catch (const EReadError& e) {
        status = std::string("ERROR: Caption file is truncated or damaged (") + e.what() + ").";
        return false;
    }
    status = countsStatus(TheList);
    return true;
}

bool ReadCaptionBinaryFile(const std::string& fileName, TVmCaptionList& TheList, bool& oneLanguage,
                           std::string& status, int32_t& version) {
    version = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        status = "ERROR: Caption file \"" + fileName + "\" not found.";
        return false;
    }
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(fileName, std::ios::binary);
        if (!in) {
            status =
                "ERROR: Cannot open caption file \"" + fileName + "\": " + std::strerror(errno);
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            status = "ERROR: Cannot read caption file \"" + fileName + "\".";
            return false;
        }
    }
    TMemoryStream ms(std::move(bytes));
    return ReadCaptionBinaryStream(ms, TheList, oneLanguage, status, version);
}

bool ReadCaptionXMLText(const std::string& xmlText, TVmCaptionList& TheList, bool& oneLanguage,
                        std::string& status, int32_t& version) {
    version = 0;
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!r) {
        status = std::string("ERROR: File is not well-formed XML: ") + r.description() +
                 " at offset " + std::to_string(r.offset) + ".";
        return false;
    }
    return readXmlDocument(doc, TheList, oneLanguage, status, version);
}

bool ReadCaptionXMLFile(const std::string& fileName, TVmCaptionList& TheList, bool& oneLanguage,
                        std::string& status, int32_t& version) {
    version = 0;
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(fileName.c_str());
    if (r.status == pugi::status_file_not_found || r.status == pugi::status_io_error) {
        status = "ERROR: Cannot open caption file \"" + fileName + "\".";
        return false;
    }
    if (!r) {
        status = std::string("ERROR: File is not well-formed XML: ") + r.description() +
                 " at offset " + std::to_string(r.offset) + ".";
        return false;
    }
    return readXmlDocument(doc, TheList, oneLanguage, status, version);
}

void SetCaptionFileDirectory(const std::string& directory) {
    std::error_code ec;
    if (directory.empty() || !std::filesystem::is_directory(directory, ec)) return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.directory = directory;
    if (s.directory.back() != '/') s.directory.push_back('/');
}

std::string GetCaptionFileDirectory() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.directory;
}

std::string GetCaptionFileName() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.fileName;
}

void InitCaptionFileName() {
    SetCaptionFileDirectory(programDirectory());
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.fileName = s.directory + "VmLang_" + "EN.BIN";
    }
    s.selector = 1;
}

bool LoadCaptionFileFrom(const std::string& binaryFileName, TVmCaptionList& TheList,
                         std::string& status) {
    bool oneLanguage = false;
    int32_t version = 0;
    status.clear();
    std::error_code ec;
    if (!binaryFileName.empty() && std::filesystem::is_regular_file(binaryFileName, ec)) {
        return ReadCaptionBinaryFile(binaryFileName, TheList, oneLanguage, status, version);
    }
    std::string xml = binaryFileName;
    if (xml.size() < 3 || xml.compare(xml.size() - 3, 3, "BIN") != 0) return false;
    xml.replace(xml.size() - 3, 3, "xml");
    if (!std::filesystem::is_regular_file(xml, ec)) return false;
    return ReadCaptionXMLFile(xml, TheList, oneLanguage, status, version);
}

void LoadCaptionFile() {
    auto& s = state();
    if (!s.list) {
        // The first request of the list builds and loads it.
        GetCaptionList();
        return;
    }
    std::string status;
    LoadCaptionFileFrom(GetCaptionFileName(), *s.list, status);
    std::lock_guard lock(s.mutex);
    s.lastStatus = status;
}

std::string GetLastCaptionLoadStatus() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lastStatus;
}

TVmCaptionList& GetCaptionList() {
    auto& s = state();
    std::call_once(s.once, [&s] {
        s.list = std::make_unique<TVmCaptionList>();
        InitCaptionFileName();
        LoadCaptionFile();
    });
    return *s.list;
}

int32_t GetCaptionLanguageSelector() {
    return state().selector.load();
}
void SetCaptionLanguageSelector(int32_t selector) {
    state().selector = selector;
}

}  // namespace kx
