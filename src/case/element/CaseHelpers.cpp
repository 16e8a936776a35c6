#include "case/element/CaseHelpers.hpp"

#include <array>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Connection.hpp"
#include "core/captions/Captions.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

std::array<std::string, kCaseOutputFileCount>& outputFiles() {
    static std::array<std::string, kCaseOutputFileCount> files;
    return files;
}

std::string logLine(const char* key, const char* fallback) {
    std::string t = GetLOGCaption("Globals", key);
    return t.empty() ? std::string(fallback) : t;
}

}  // namespace

// Closes the output files and writes the closing log line.
void closeOutputFiles(bool halt);

void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool beep,
                                bool halt, int level) {
    if (level < 0 && !halt) return;
    (void)beep;  // no system sound on a server
    ShowMessageBoxOKTopMost(text, caption);
    if (!halt) return;
    AddToMessageLog(caption.empty() ? text : caption + ": " + text, false);
    closeOutputFiles(true);
    throw EHaltRequested(text);
}

std::string& CaseOutputFileSlot(int index) {
    return outputFiles().at(static_cast<std::size_t>(index));
}

void CloseOutputFilesAndHalt(bool halt) {
    closeOutputFiles(halt);
    if (halt) throw EHaltRequested("Halt requested");
}

void closeOutputFiles(bool halt) {
    for (std::string& f : outputFiles())
        f.clear();
    AddToMessageLog(halt ? logLine("VmS_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:1",
                                   "Closing output files (halt requested)")
                         : logLine("VmS_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:2",
                                   "Closing output files"),
                    true);
}

bool CircuitIDMarksEquivalent(const std::string& first, const std::string& second) {
    const std::string a = first.substr(0, 2), b = second.substr(0, 2);
    if (a == "99" || a == "98" || a == "97" || a == b) return true;
    return textutil::upper(a) == "EQ";
}

TBus* GetBusForBusView(const TVmObject* element) {
    if (!element) return nullptr;
    if (auto* b = dynamic_cast<const TBus*>(element)) return const_cast<TBus*>(b);
    if (auto* g = dynamic_cast<const TGen*>(element)) return g->pBus;
    if (auto* l = dynamic_cast<const TBusLoad*>(element)) return l->pBus;
    if (auto* s = dynamic_cast<const TSwitchedSHunt*>(element)) return s->pBus;
    if (auto* t = dynamic_cast<const TTRLine*>(element)) return t->pfbs;
    return nullptr;
}

int CompareBusesByNumber(const TBus* a, const TBus* b) {
    if (!a || !b) return 0;
    return a->fnum < b->fnum ? -1 : a->fnum > b->fnum ? 1 : 0;
}

void InitYBusEntry(TYBusEntry& entry, int32_t colBusPos, double first, double second,
                   TYBusEntry* next) {
    entry.col = colBusPos;
    entry.g = first;
    entry.b = second;
    entry.extra1 = entry.extra2 = entry.extra3 = 0.0;
    entry.next = next;
    entry.last = 0;
}

void InitBFacSwrEntry(TBFacSwr& rec, double a, double b, double c, double d) {
    rec = {a, b, c, d};
}

void InitJacobianBlock(TJacobianBlock& rec, float a, float b, float c, float d) {
    rec.v11 = a;
    rec.v12 = c;
    rec.v21 = b;
    rec.v22 = d;
}

}  // namespace kx
