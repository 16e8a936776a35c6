#include "core/captions/MessageLog.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/captions/Captions.hpp"
#include "core/text/DateTimeText.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/Clock.hpp"
#include "platform/MessageBoxGate.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

namespace {

constexpr const char* kUnit = "CirListBoxUnit";
// Rows cut from long texts hold at most this many bytes.
constexpr std::size_t kMaxRowBytes = 255;
// Pending rows kept while the log file cannot be written.
constexpr std::size_t kMaxPendingLines = 100000;
constexpr uint32_t kDefaultSaveIntervalMs = 10000;

bool isBlankText(const std::string& s) {
    for (unsigned char c : s) {
        if (c > ' ') return false;
    }
    return true;
}

}  // namespace

int32_t RelatedMessageColor() {
    return 0xC0FFFF;
}

int32_t DefaultMinColumnWidth = 50;

std::string LogTimeStampText(double dateTime) {
    DateTimeParts t;
    if (!DecodeDateTime(dateTime, t)) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", t.month, t.day, t.year);
    std::string text = buf;
    if (t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0) return text;
    int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::snprintf(buf, sizeof buf, " %d:%02d:%02d %s", h12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return text + buf;
}

// ---------------------------------------------------------------------------
// Row info

TCircularListBoxGenericRowInfo::TCircularListBoxGenericRowInfo(int32_t theIndentLevel,
                                                               int32_t theFillColor,
                                                               int32_t theColor,
                                                               double theTimeStamp)
    : IndentLevel(theIndentLevel),
      FillColor(theFillColor),
      Color(theColor),
      TimeStamp(theTimeStamp) {}

void TCircularListBoxGenericRowInfo::SetValues(int32_t theIndentLevel, int32_t theFillColor,
                                               int32_t theColor, double theTimeStamp) {
    IndentLevel = theIndentLevel;
    FillColor = theFillColor;
    Color = theColor;
    TimeStamp = theTimeStamp;
}

// ---------------------------------------------------------------------------
// The list

TCircularListBoxGeneric::TCircularListBoxGeneric(void* /*AOwner*/, bool tAllowMultiSelect)
    : PROTECTED_TheMinColWidth(DefaultMinColumnWidth),
      MultiSelect(tAllowMultiSelect),
      ATimer(platform::MessageLoop::main()) {
    ResetColumnWidthToDefault();
    ATimer.setInterval(kDefaultSaveIntervalMs);
    ATimer.setOnTimer([this] { DoSaveTimer(); });
    SaveFileName.clear();
    SetupList();
}

TCircularListBoxGeneric::~TCircularListBoxGeneric() {
    FlushPendingLines();
}

void TCircularListBoxGeneric::FlushPendingLines() {
    // No dialog at this point: without a file name the rows stay unwritten.
    if (!savingEnabled_ || pending_.empty()) return;
    if (ExpandSaveFileName(SaveFileName, true).empty()) return;
    bool wasReported = failureReported_;
    failureReported_ = true;  // no report rows while flushing
    try {
        WritePendingLines();
    } catch (const std::exception& e) {
        lastSaveError_ = e.what();
    }
    failureReported_ = wasReported;
}

SplitText TCircularListBoxGeneric::SplitLogText(const std::string& text) {
    SplitText out;
    std::size_t crlf = text.find("\r\n");
    if (crlf != std::string::npos && crlf < kMaxRowBytes - 1) {
        out.first = text.substr(0, crlf);
        if (crlf + 2 < text.size()) out.rest = text.substr(crlf + 2);
        return out;
    }
    if (text.size() < kMaxRowBytes) {
        out.first = text;
        return out;
    }
    // The last blank at byte position 254 (from 1) or before ends the row.
    std::size_t cut = 0;
    for (std::size_t i = 0; i < kMaxRowBytes - 1; ++i) {
        if (text[i] == ' ') cut = i + 1;
    }
    if (cut == 0) {
        cut = kMaxRowBytes;
        // Never cut inside the bytes of one UTF-8 character.
        while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    out.first = text.substr(0, cut);
    if (cut < text.size()) out.rest = text.substr(cut);
    return out;
}

void TCircularListBoxGeneric::Add(const std::string& S, bool DoSetFocus) {
    Add(S, theFColor, clNoFill, DoSetFocus);
}

void TCircularListBoxGeneric::Add(const std::string& S, int32_t tFColor, bool DoSetFocus) {
    Add(S, tFColor, clNoFill, DoSetFocus);
}

void TCircularListBoxGeneric::Add(const std::string& S, int32_t tFColor, int32_t theFillColor,
                                  bool DoSetFocus) {
    if (!ContinueAdding) return;
    if (StringListCopy) StringListCopy->push_back(S);
    // A chain of mirror lists that leads back to a list already repeating
    // this text ends there.
    static std::vector<const TCircularListBoxGeneric*> repeatChain;
    TCircularListBoxGeneric* mirror = RepeatAllAddCallsInThisGrid;
    if (mirror && std::find(repeatChain.begin(), repeatChain.end(), mirror) == repeatChain.end()) {
        repeatChain.push_back(this);
        try {
            mirror->Add(S, tFColor, RelatedMessageColor(), false);
        } catch (...) {
            repeatChain.pop_back();
            throw;
        }
        repeatChain.pop_back();
    }
    SplitText part = SplitLogText(S);
    for (;;) {
        addOneRow(part.first, tFColor, theFillColor, DoSetFocus);
        if (!part.rest) break;
        part = SplitLogText(*part.rest);
    }
}

void TCircularListBoxGeneric::addOneRow(const std::string& text, int32_t tFColor,
                                        int32_t theFillColor, bool DoSetFocus) {
    double now = platform::localNowAsDateTime();
    bool repaintDue = false;
    if (MaxEntries > 0 && ItemsCount() >= MaxEntries) {
        // The oldest row's record carries the new row: a full log allocates
        // no records.
        std::unique_ptr<TCircularListBoxGenericRowInfo> info = std::move(rows_.front().info);
        info->SetValues(PresentIndentLevel, theFillColor, tFColor, now);
        rows_.pop_front();
        rows_.push_back(Row{text, std::move(info)});
        RefreshCount = (RefreshCount + 1) % 10;
        repaintDue = RefreshCount == 0;
    } else {
        rows_.push_back(Row{text, std::make_unique<TCircularListBoxGenericRowInfo>(
                                      PresentIndentLevel, theFillColor, tFColor, now)});
    }
    if (gridRowCount_ < ItemsCount()) {
        gridRowCount_ = ItemsCount() + 10;
        repaintDue = true;
    }
    if (HasWindow()) {
        int32_t w = TextWidth(text) + 15;
        if (PROTECTED_TheMinColWidth < w) PROTECTED_TheMinColWidth = w;
        if (columnWidth_ < PROTECTED_TheMinColWidth) {
            columnWidth_ = w;
        } else if (columnWidth_ > PROTECTED_TheMinColWidth && columnWidth_ != TheClientWidth()) {
            columnWidth_ = TheClientWidth();
        }
    }
    if (AlwaysForceSetFocusOnAdd || (DoSetFocus && !NeverSetFocusOnAdd)) {
        setCaretPositionAtEnd();
        if (repaintDue) Invalidate();
    }
    lastRowPending_ = false;
    if (savingEnabled_) {
        pending_.push_back(PendingLine{text, now});
        lastRowPending_ = true;
        while (pending_.size() > kMaxPendingLines) {
            pending_.pop_front();
            ++droppedPending_;
        }
        if (WriteEveryXLines > 0 && LineNumber() % WriteEveryXLines == 0) tryWritePendingLines();
    }
}

void TCircularListBoxGeneric::AddStrings(const std::vector<std::string>& SL, bool DoSetFocus) {
    for (const std::string& s : SL)
        Add(s, DoSetFocus);
}

void TCircularListBoxGeneric::AddToLastLine(const std::string& S, bool DoSetFocus) {
    if (!ContinueAdding) return;
    if (rows_.empty()) {
        // Nothing to append to: the text becomes a row of its own.
        Add(S, DoSetFocus);
        return;
    }
    if (StringListCopy) StringListCopy->push_back(S);
    rows_.back().text += S;
    if (lastRowPending_ && !pending_.empty()) pending_.back().text += S;
    if (AlwaysForceSetFocusOnAdd || (DoSetFocus && !NeverSetFocusOnAdd)) setCaretPositionAtEnd();
}

void TCircularListBoxGeneric::CopyToStringList(std::vector<std::string>* SL) {
    StringListCopy = SL;
}

void TCircularListBoxGeneric::Clear() {
    rows_.clear();
    if (MultiSelect) TheSelection.RemoveAll();
    lastRowPending_ = false;
    gridRowCount_ = 1;
    currentRow_ = 0;
    ResetColumnWidthToDefault();
    ResizeSG();
}

void TCircularListBoxGeneric::DoClear() {
    Clear();
    Invalidate();
}

std::string TCircularListBoxGeneric::Item(int32_t Index) const {
    if (Index < 0 || Index >= ItemsCount()) return {};
    return rows_[static_cast<std::size_t>(Index)].text;
}

const TCircularListBoxGenericRowInfo* TCircularListBoxGeneric::RowInfo(int32_t Index) const {
    if (Index < 0 || Index >= ItemsCount()) return nullptr;
    return rows_[static_cast<std::size_t>(Index)].info.get();
}

std::string TCircularListBoxGeneric::GetStringWithTimeStamp(int32_t index) const {
    if (index < 0 || index >= ItemsCount()) return {};
    const Row& r = rows_[static_cast<std::size_t>(index)];
    if (ShowTimeStamp && !isBlankText(r.text)) {
        return LogTimeStampText(r.info->TimeStamp) + " " + r.text;
    }
    return r.text;
}

void TCircularListBoxGeneric::setCaretPositionAtEnd() {
    if (!rows_.empty()) currentRow_ = ItemsCount() - 1;
}

void TCircularListBoxGeneric::setCaretPositionAtPos(int32_t thePos) {
    if (thePos >= 0 && thePos < ItemsCount()) currentRow_ = thePos;
}

void TCircularListBoxGeneric::ReplaceFontColor(int32_t OldFColor, int32_t NewFColor) {
    for (Row& r : rows_) {
        if (r.info->Color == OldFColor) r.info->Color = NewFColor;
    }
}

void TCircularListBoxGeneric::SetupList() {
    Clear();
}

// ---------------------------------------------------------------------------
// Settings

bool TCircularListBoxGeneric::setDisableLogging(bool theVal) {
    ContinueAdding = !theVal;
    return true;
}

bool TCircularListBoxGeneric::setMaximumEntries(int32_t theVal) {
    MaxEntries = theVal;
    return true;
}

bool TCircularListBoxGeneric::setWriteEveryXLines(int32_t theVal) {
    WriteEveryXLines = theVal;
    return true;
}

int32_t TCircularListBoxGeneric::getTimerIntervalInSeconds() const {
    return static_cast<int32_t>(std::lround(ATimer.interval() / 1000.0));
}

bool TCircularListBoxGeneric::setTimerIntervalInSeconds(int32_t theVal) {
    // An interval of 0 or below stops the timed writes.
    ATimer.setInterval(theVal > 0 ? static_cast<uint32_t>(theVal) * 1000u : 0u);
    return true;
}

bool TCircularListBoxGeneric::setEnableTimedSaving(bool theVal) {
    if (savingEnabled_ && !theVal) tryWritePendingLines();
    savingEnabled_ = theVal;
    return true;
}

bool TCircularListBoxGeneric::setSaveFileName(const std::string& theVal) {
    SaveFileName = theVal;
    return true;
}

bool TCircularListBoxGeneric::setUseTimeStamps(bool theVal) {
    ShowTimeStamp = theVal;
    Invalidate();
    return true;
}

// ---------------------------------------------------------------------------
// The log file

std::string TCircularListBoxGeneric::ExpandSaveFileName(const std::string& text, bool /*flag*/) {
    return text;
}

std::string TCircularListBoxGeneric::rowTextForFile(const PendingLine& line) const {
    if (ShowTimeStamp && !isBlankText(line.text)) {
        return platform::utf8ToWindows1252(LogTimeStampText(line.timeStamp) + " " + line.text);
    }
    return platform::utf8ToWindows1252(line.text);
}

void TCircularListBoxGeneric::WritePendingLines() {
    std::string name = ExpandSaveFileName(SaveFileName, true);
    if (name.empty()) {
        DoDefineSaveFile();
        return;
    }
    std::string text;
    for (const PendingLine& line : pending_) {
        text += rowTextForFile(line);
        text += "\r\n";
    }
    std::FILE* f = std::fopen(name.c_str(), "ab");
    if (!f) {
        throw EWriteError("Cannot open the log file " + name + ": " + std::strerror(errno));
    }
    std::size_t written = std::fwrite(text.data(), 1, text.size(), f);
    int err = written == text.size() ? 0 : errno;
    if (std::fflush(f) != 0 && err == 0) err = errno;
    if (std::fclose(f) != 0 && err == 0) err = errno;
    if (err != 0 || written != text.size()) {
        throw EWriteError("Cannot write the log file " + name + ": " +
                          std::strerror(err != 0 ? err : EIO));
    }
    pending_.clear();
    lastRowPending_ = false;
    lastSaveError_.clear();
    failureReported_ = false;
}

bool TCircularListBoxGeneric::tryWritePendingLines() {
    if (writing_) return false;
    writing_ = true;
    bool ok = true;
    try {
        WritePendingLines();
    } catch (const std::exception& e) {
        ok = false;
        lastSaveError_ = e.what();
        if (!failureReported_) {
            // Reported once per run of failures, in the log itself; the rows
            // stay pending and are written when the file can be written again.
            failureReported_ = true;
            try {
                Add(lastSaveError_, clRed, clNoFill, false);
            } catch (...) {
            }
        }
    }
    writing_ = false;
    return ok;
}

void TCircularListBoxGeneric::DoSaveTimer() {
    if (savingEnabled_ && LineNumber() > 0) tryWritePendingLines();
}

// ---------------------------------------------------------------------------
// Menu commands

void TCircularListBoxGeneric::DoDefineSaveFile() {
    platform::FileDialogRequest r;
    r.open = false;
    r.defaultExtension = ".log";
    r.filter = "Corvane Log Files (*.log)|*.log";
    r.initialName = SaveFileName;
    std::string chosen = SaveFileName;
    if (platform::MessageBoxGate::chooseFile(r, chosen)) {
        SaveFileName = chosen;
        savingEnabled_ = true;
    }
}

void TCircularListBoxGeneric::DoEnableSaving() {
    if (SaveFileName.empty() && !savingEnabled_) {
        DoDefineSaveFile();
        return;
    }
    setEnableTimedSaving(!savingEnabled_);
    pending_.clear();
    lastRowPending_ = false;
}

void TCircularListBoxGeneric::DoDisableSaving() {
    setEnableTimedSaving(!savingEnabled_);
}

void TCircularListBoxGeneric::DoToggleContinueAdding() {
    ContinueAdding = !ContinueAdding;
}

void TCircularListBoxGeneric::DoToggleTimeStamp() {
    ShowTimeStamp = !ShowTimeStamp;
    Invalidate();
}

bool TCircularListBoxGeneric::askInteger(const std::string& key, int32_t present,
                                         bool showInvalidBox, int32_t minimum, int32_t& value) {
    std::string caption = GetMSGCaption(kUnit, key + ":1");
    std::string prompt = GetMSGCaption(kUnit, key + ":2");
    for (;;) {
        std::string answer = InputStringBox(caption, prompt, std::to_string(present));
        if (StringClass::isInteger(answer, value) && value >= minimum) return true;
        if (showInvalidBox) {
            ShowMessageDlg(GetMSGCaption(kUnit, "VmS_Msg_InvalidIntegerPleaseenteranothervalue"),
                           platform::mtInformation, platform::mbOK, 0, platform::mrOk, false);
        }
        // Cancelling answers the present value; when even that is refused
        // there is nothing better to offer, so the value stays.
        if (answer == std::to_string(present)) return false;
    }
}

void TCircularListBoxGeneric::DoDefineSaveInterval() {
    int32_t seconds = 0;
    if (askInteger("VmS_Msg_DefineTimeIntervalWriteLogToFileAfterEveryXSeconds",
                   getTimerIntervalInSeconds(), false, 0, seconds)) {
        setTimerIntervalInSeconds(seconds);
    }
}

void TCircularListBoxGeneric::DoDefineSaveLines() {
    int32_t lines = 0;
    if (askInteger("VmS_Msg_DefineWriteEveryXLinesWriteLogToFileAfterEveryXLin", WriteEveryXLines,
                   false, 0, lines)) {
        WriteEveryXLines = lines;
    }
}

void TCircularListBoxGeneric::DoChangeMaxEntries() {
    int32_t maximum = 0;
    if (askInteger("VmS_Msg_ChangeMaximumLinesPleaseenteravalueforthemaximumnu", MaxEntries, true,
                   INT32_MIN, maximum)) {
        MaxEntries = maximum;
    }
}

// ---------------------------------------------------------------------------
// Font

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = (p >= 0) == (c > 0) ? (std::llabs(p) + std::abs(c) / 2) / std::abs(c)
                                    : -((std::llabs(p) + std::abs(c) / 2) / std::abs(c));
    return static_cast<int32_t>(q);
}

}  // namespace

void TCircularListBoxGeneric::SetFont(int32_t FontSize, const std::string& FontName_,
                                      int32_t FontColor, bool FontBold_, bool FontItal) {
    FontHeight = -mulDiv(FontSize, 96, 72);
    FontName = FontName_;
    FontBold = FontBold_;
    FontItalic = FontItal;
    theFColor = FontColor;
}

void TCircularListBoxGeneric::GetFont(int32_t& FontSize, std::string& FontName_, int32_t& FontColor,
                                      bool& FontBold_, bool& FontItal) const {
    FontSize = -mulDiv(FontHeight, 72, 96);
    FontName_ = FontName;
    FontColor = theFColor;
    FontBold_ = FontBold;
    FontItal = FontItalic;
}

void TCircularListBoxGeneric::DoFontChange(int32_t FontSize, const std::string& FontName_,
                                           int32_t FontColor, bool FontBold_, bool FontItal) {
    TheOldFColor = theFColor;
    SetFont(FontSize, FontName_, FontColor, FontBold_, FontItal);
    FontWasChanged();
}

void TCircularListBoxGeneric::FontWasChanged() {
    ReplaceFontColor(TheOldFColor, theFColor);
    Invalidate();
    SetRowHeightAccordingToFontHeight();
    ReComputeMinimumColumnWidth();
    ResizeSG();
}

void TCircularListBoxGeneric::SetRowHeightAccordingToFontHeight() {
    DefaultRowHeight = std::abs(FontHeight) + 1;
}

void TCircularListBox::FontWasChanged() {
    if (SaveFontChangesInCirListFontFields) {
        GetFont(MessageLogFontSize, MessageLogFontName, MessageLogFontColor, MessageLogFontBold,
                MessageLogFontItalic);
    } else {
        SaveFontsGlobally();
    }
    TCircularListBoxGeneric::FontWasChanged();
}

// ---------------------------------------------------------------------------
// Selection, find and copy

bool TCircularListBoxGeneric::IsRowSelected(int32_t row) const {
    if (row < 0 || row >= ItemsCount()) return false;
    if (MultiSelect) return TheSelection.FindInt(row) >= 0;
    return row == currentRow_;
}

void TCircularListBoxGeneric::DoSelectAll() {
    if (!MultiSelect) return;
    TheSelection.RemoveAll();
    if (ItemsCount() > 0) TheSelection.AddRange(0, ItemsCount() - 1, true);
    Invalidate();
}

void TCircularListBoxGeneric::DoUnselectAll() {
    if (MultiSelect) ClearSelected();
}

void TCircularListBoxGeneric::ClearSelected() {
    TheSelection.RemoveAll();
    Invalidate();
}

int32_t TCircularListBoxGeneric::FirstSelected() const {
    if (!MultiSelect) return rows_.empty() ? -1 : currentRow_;
    return TheSelection.Count() == 0 ? -1 : TheSelection.Minimum();
}

bool TCircularListBoxGeneric::FindNext(const std::string& findText, bool down, bool matchCase) {
    auto shape = [matchCase](const std::string& s) { return matchCase ? s : textutil::upper(s); };
    const std::string wanted = shape(findText);
    int32_t first = FirstSelected();
    int32_t row = down ? first + 1 : first - 1;
    row = std::max(std::min(row, ItemsCount() - 1), 0);
    for (; row >= 0 && row < ItemsCount(); row += down ? 1 : -1) {
        if (shape(Item(row)).find(wanted) == std::string::npos) continue;
        if (MultiSelect) {
            TheSelection.RemoveAll();
            TheSelection.AddRange(row, row, true);
        }
        currentRow_ = row;
        Invalidate();
        return true;
    }
    ShowMessageBoxOKTopMost(
        GetMSGCaption(kUnit, "VmS_Msg_SearchstringFindDlgFindTextnotfoundInformation:1"),
        GetMSGCaption(kUnit, "VmS_Msg_SearchstringFindDlgFindTextnotfoundInformation:2"));
    return false;
}

std::string TCircularListBoxGeneric::CopyText() const {
    std::string text;
    bool all = TheSelection.Count() == 0;
    for (int32_t r = 0; r < ItemsCount(); ++r) {
        if (!all && TheSelection.FindInt(r) < 0) continue;
        text += GetStringWithTimeStamp(r);
        text += "\r\n";
    }
    return text;
}

void TCircularListBoxGeneric::ExtendSelectionByMouse(int32_t row, bool ctrl, bool shift) {
    if (!MultiSelect) return;
    if (!ctrl) TheSelection.RemoveAll();
    if (shift) {
        int32_t anchor = StartAddingtoSelection;
        if (!ctrl && anchor >= 0) TheSelection.AddRange(anchor, anchor, true);
        if (anchor >= 0) {
            int32_t lo = std::min(anchor, row), hi = std::max(anchor, row);
            if (TheSelection.FindInt(anchor) >= 0) {
                TheSelection.AddRange(lo, hi, true);
            } else if (row != anchor) {
                TheSelection.DeleteRange(lo, hi);
            }
        }
    } else {
        StartAddingtoSelection = row;
        DoingAnAdd = TheSelection.FindInt(row) < 0;
        if (DoingAnAdd) {
            TheSelection.AddRange(row, row, true);
        } else {
            TheSelection.DeleteRange(row, row);
        }
    }
    StopAddingtoSelection = row;
    Invalidate();
}

void TCircularListBoxGeneric::LeftClickRow(int32_t row, bool ctrl, bool shift) {
    bool onRow = row >= 0 && row < ItemsCount();
    MouseDownItem = LastClickedItem = onRow ? row : -1;
    if (!onRow) return;
    ExtendSelectionByMouse(row, ctrl, shift);
    currentRow_ = row;
}

void TCircularListBoxGeneric::RightClickRow(int32_t row) {
    bool onRow = row >= 0 && row < ItemsCount();
    LastClickedItem = onRow ? row : -1;
    MouseDownItem = -1;
    if (onRow && !IsRowSelected(row)) {
        if (MultiSelect) {
            TheSelection.RemoveAll();
            TheSelection.AddRange(row, row, true);
        } else {
            currentRow_ = row;
        }
    }
    Invalidate();
}

// ---------------------------------------------------------------------------
// Column width

void TCircularListBoxGeneric::ResetColumnWidthToDefault() {
    PROTECTED_TheMinColWidth = DefaultMinColumnWidth;
    columnWidth_ = DefaultMinColumnWidth;
}

void TCircularListBoxGeneric::ReComputeMinimumColumnWidth() {
    int32_t widest = 0;
    for (const Row& r : rows_)
        widest = std::max(widest, TextWidth(r.text));
    PROTECTED_TheMinColWidth = rows_.empty() ? 0 : widest + 15;
}

int32_t TCircularListBoxGeneric::TheClientWidth() const {
    int32_t w = ControlWidth;
    if (SingleBorder) w -= 4;
    if (static_cast<int64_t>(ItemsCount()) * DefaultRowHeight > ControlHeight) w -= 17;
    return w;
}

void TCircularListBoxGeneric::FitColumnWidth(int32_t thewidth) {
    if (thewidth < 1) return;
    if (thewidth < PROTECTED_TheMinColWidth) thewidth = PROTECTED_TheMinColWidth;
    if (thewidth != columnWidth_) columnWidth_ = thewidth;
}

void TCircularListBoxGeneric::ResizeSG() {
    FitColumnWidth(TheClientWidth());
    Invalidate();
}

// ---------------------------------------------------------------------------
// The message log window and the entry points

TCircularListForm* MessageLogForm = nullptr;
int32_t MessageLogFontSize = 0;
std::string MessageLogFontName;
bool MessageLogFontBold = false;
bool MessageLogFontItalic = false;
int32_t MessageLogFontColor = 0;

TCircularListForm::TCircularListForm(void* /*AOwner*/, bool AutoDeclareList,
                                     bool tSendMsgToMainFormOnClose) {
    if (AutoDeclareList) CreateListBox();
    SendMsgToMainFormOnClose = tSendMsgToMainFormOnClose;
    if (List) {
        List->SetFont(MessageLogFontSize, MessageLogFontName, MessageLogFontColor,
                      MessageLogFontBold, MessageLogFontItalic);
        List->SetRowHeightAccordingToFontHeight();
    }
}

TCircularListForm::~TCircularListForm() {
    if (MessageLogForm == this) MessageLogForm = nullptr;
}

void TCircularListForm::CreateListBox() {
    List = std::make_unique<TCircularListBox>(this, true);
}

void TCircularListForm::FormClose() {
    if (!SendMsgToMainFormOnClose) return;
    platform::MessageLoop& loop = platform::MessageLoop::main();
    platform::WindowHandle mainWindow = loop.mainWindow();
    if (mainWindow != 0) loop.sendMessage(mainWindow, kShowMessageLogMessage, 0, 0);
}

int32_t TCircularListForm::TheWidth(int32_t Number) const {
    if (!List) return 0;
    int32_t widest = 0;
    int32_t n = std::min(Number, List->ItemsCount());
    for (int32_t i = 0; i < n; ++i)
        widest = std::max(widest, List->TextWidth(List->Item(i)));
    return widest;
}

void TCircularListForm::SetTheDimensions(int32_t theTop, int32_t theLeft, int32_t theHeight,
                                         int32_t theWidth) {
    Top = theTop;
    Left = theLeft;
    Height = theHeight;
    Width = theWidth;
}

namespace {

TCircularListBox* logList() {
    return MessageLogForm ? MessageLogForm->List.get() : nullptr;
}

}  // namespace

void AddToMessageLog(const std::string& S, bool DoSetFocus) {
    if (TCircularListBox* l = logList()) l->Add(S, DoSetFocus);
}

void AddToMessageLogColored(const std::string& S, int32_t tFColor, bool DoSetFocus) {
    if (TCircularListBox* l = logList()) l->Add(S, tFColor, DoSetFocus);
}

void AddToMessageLogColoredFill(const std::string& S, int32_t tFColor, int32_t theFillColor,
                                bool DoSetFocus) {
    if (TCircularListBox* l = logList()) l->Add(S, tFColor, theFillColor, DoSetFocus);
}

void IncreaseMessageLogIndent() {
    if (TCircularListBox* l = logList()) ++l->PresentIndentLevel;
}

void DecreaseMessageLogIndent() {
    if (TCircularListBox* l = logList()) --l->PresentIndentLevel;
}

void QueueMessageLogLine(const std::string& S, bool SetFocus) {
    // The window is looked up when the line arrives on the main thread: a
    // line that arrives after the window is gone is dropped.
    platform::MessageLoop::main().queueCall([S, SetFocus] { AddToMessageLog(S, SetFocus); });
}

}  // namespace kx
