#pragma once
// The message log: a bounded list of text rows, each with its colours,
// indent level and time stamp, that long and multi-line texts are split
// into, that drops its oldest row for each new one once a maximum is set, and
// that writes its rows to a log file in batches. TCircularListBoxGeneric is
// the list (also the base of other lists of running output); the module
// routines AddToMessageLog and its kin write to the one message log of the
// program, and QueueMessageLogLine hands a line from any thread to the main
// thread.
//
// Headless, the list keeps the state of the grid it stands for (current row,
// row count, column width, repaints due) so that a front end can draw it.
// Everything but QueueMessageLogLine runs on the main thread.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/IntegerList.hpp"
#include "platform/MessageLoop.hpp"
#include "platform/Timer.hpp"

namespace kx {

// Colours are 0x00BBGGRR; a high byte 0xFF names a system colour.
inline constexpr int32_t clRed = 0x0000FF;
inline constexpr int32_t clOrangeWarning = 0x008CFF;
inline constexpr int32_t clWhite = 0xFFFFFF;
inline constexpr int32_t clNoFill = -1;
// Fill of the rows that a list repeats into its mirror list (pale yellow).
int32_t RelatedMessageColor();

// Minimum width of the list's column, pixels (module setting).
extern int32_t DefaultMinColumnWidth;

class TCircularListBoxGenericRowInfo {
  public:
    TCircularListBoxGenericRowInfo(int32_t theIndentLevel, int32_t theFillColor, int32_t theColor,
                                   double theTimeStamp);
    void SetValues(int32_t theIndentLevel, int32_t theFillColor, int32_t theColor,
                   double theTimeStamp);

    int32_t IndentLevel;
    int32_t FillColor;
    int32_t Color;
    double TimeStamp;  // local days since 1899-12-30
};

// The first row and the rest of a text that is to be added (see Add).
struct SplitText {
    std::string first;
    std::optional<std::string> rest;
};

class TCircularListBoxGeneric {
  public:
    // CreateList: owner is not used headless.
    TCircularListBoxGeneric(void* AOwner, bool tAllowMultiSelect);
    // Writes the rows still pending to the log file (FlushPendingLines).
    virtual ~TCircularListBoxGeneric();
    TCircularListBoxGeneric(const TCircularListBoxGeneric&) = delete;
    TCircularListBoxGeneric& operator=(const TCircularListBoxGeneric&) = delete;

    // Rows ------------------------------------------------------------
    void Add(const std::string& S, bool DoSetFocus);
    void Add(const std::string& S, int32_t tFColor, bool DoSetFocus);
    void Add(const std::string& S, int32_t tFColor, int32_t theFillColor, bool DoSetFocus);
    void AddStrings(const std::vector<std::string>& SL, bool DoSetFocus);
    // Appends S to the last row's text (no splitting); nothing on an empty list.
    void AddToLastLine(const std::string& S, bool DoSetFocus);
    // Every text added is appended to SL (not owned; nullptr stops it).
    void CopyToStringList(std::vector<std::string>* SL);
    void Clear();
    void DoClear();

    int32_t ItemsCount() const { return static_cast<int32_t>(rows_.size()); }
    // "" for an index outside 0..count-1.
    std::string Item(int32_t Index) const;
    const TCircularListBoxGenericRowInfo* RowInfo(int32_t Index) const;
    std::string GetStringWithTimeStamp(int32_t index) const;
    void setCaretPositionAtEnd();
    void setCaretPositionAtPos(int32_t thePos);
    void ReplaceFontColor(int32_t OldFColor, int32_t NewFColor);
    void SetupList();

    // Cuts a text of 255 or more bytes, or one with a CR LF pair, into the
    // first row and the rest.
    static SplitText SplitLogText(const std::string& text);

    // Settings (setters answer true) --------------------------------------
    bool getDisableLogging() const { return !ContinueAdding; }
    bool setDisableLogging(bool theVal);
    int32_t getMaximumEntries() const { return MaxEntries; }
    bool setMaximumEntries(int32_t theVal);
    int32_t getWriteEveryXLines() const { return WriteEveryXLines; }
    bool setWriteEveryXLines(int32_t theVal);
    int32_t getTimerIntervalInSeconds() const;
    bool setTimerIntervalInSeconds(int32_t theVal);
    bool getEnableTimedSaving() const { return savingEnabled_; }
    bool setEnableTimedSaving(bool theVal);
    const std::string& getSaveFileName() const { return SaveFileName; }
    bool setSaveFileName(const std::string& theVal);
    bool getUseTimeStamps() const { return ShowTimeStamp; }
    bool setUseTimeStamps(bool theVal);

    // The log file ----------------------------------------------------------
    // Rows added since the last write.
    int32_t LineNumber() const { return static_cast<int32_t>(pending_.size()); }
    // Writes the pending rows; raises kx::EWriteError when the file cannot
    // be written, and then keeps them pending.
    void WritePendingLines();
    // The timer's tick: writes pending rows while saving is on.
    void DoSaveTimer();
    // Writes the pending rows when saving is on and a file is named, without
    // raising and without asking for a file. The destructor calls it; a
    // descendant whose ExpandSaveFileName differs calls it in its own
    // destructor, while its expansion still runs.
    void FlushPendingLines();
    // The text of the last failed write of the log file ("" after a success).
    const std::string& LastSaveError() const { return lastSaveError_; }
    // Pending rows given up because too many piled up while the file could
    // not be written.
    int64_t DroppedPendingLines() const { return droppedPending_; }
    virtual std::string ExpandSaveFileName(const std::string& text, bool flag);

    // Menu commands without a window ---------------------------------------
    void DoDefineSaveFile();
    void DoEnableSaving();
    void DoDisableSaving();
    void DoToggleContinueAdding();
    void DoToggleTimeStamp();
    // Ask through the input box; a text that is not an integer (or below
    // the least sensible value) is asked for again, cancelling keeps the
    // present value.
    void DoDefineSaveInterval();
    void DoDefineSaveLines();
    void DoChangeMaxEntries();

    // Font ------------------------------------------------------------------
    // Size in points (stored as a pixel height at 96 dots per inch); the
    // colour becomes the default text colour of new rows.
    void SetFont(int32_t FontSize, const std::string& FontName, int32_t FontColor, bool FontBold,
                 bool FontItal);
    void GetFont(int32_t& FontSize, std::string& FontName, int32_t& FontColor, bool& FontBold,
                 bool& FontItal) const;
    // What the font dialog does on OK: the chosen font becomes the list's,
    // rows of the old default colour take the new one.
    void DoFontChange(int32_t FontSize, const std::string& FontName, int32_t FontColor,
                      bool FontBold, bool FontItal);
    virtual void FontWasChanged();
    virtual void SaveFontsGlobally() {}
    // Default row height: the font's pixel height plus 1.
    void SetRowHeightAccordingToFontHeight();

    // Selection, find and copy -------------------------------------------
    // Multi-select: the rows in TheSelection; otherwise the current row.
    bool IsRowSelected(int32_t row) const;
    // Multi-select only.
    void DoSelectAll();
    void DoUnselectAll();
    void ClearSelected();
    // Lowest selected row, -1 when none (single-select: the current row).
    int32_t FirstSelected() const;
    // Searches from the row after (down) or before the first selected row,
    // without wrapping, for a row whose text holds the search text (ASCII
    // case ignored unless matchCase). A match becomes the selection and the
    // current row; without one a box says so and the answer is false.
    virtual bool FindNext(const std::string& findText, bool down, bool matchCase);
    // The selected rows, or every row when nothing is selected, as shown
    // (with time stamps when on), each followed by CR LF: what copying to
    // the clipboard takes.
    std::string CopyText() const;
    // Mouse selection on a row (multi-select): a plain click selects the
    // row alone, Ctrl toggles it, Shift selects the range from the anchor,
    // Ctrl+Shift adds or removes the range as the anchor is.
    void ExtendSelectionByMouse(int32_t row, bool ctrl, bool shift);
    // A left press on a row: selection as above, then the row is current.
    void LeftClickRow(int32_t row, bool ctrl, bool shift);
    // A right press: an unselected row becomes the selection.
    void RightClickRow(int32_t row);

    // Column width (needs a window: a front end supplies text widths) ------
    int32_t GetColumnWidth() const { return columnWidth_; }
    void SetColumnWidth(int32_t thewidth) { columnWidth_ = thewidth; }
    int32_t GetMinimumColumnWidth() const { return PROTECTED_TheMinColWidth; }
    void SetMinimumColumnWidth(int32_t how) { PROTECTED_TheMinColWidth = how; }
    void ResetColumnWidthToDefault();
    void ReComputeMinimumColumnWidth();
    int32_t TheClientWidth() const;
    void FitColumnWidth(int32_t thewidth);
    void ResizeSG();

    // Grid state for a front end --------------------------------------------
    int32_t CurrentRow() const { return currentRow_; }
    int32_t GridRowCount() const { return gridRowCount_; }
    int64_t RepaintCount() const { return repaints_; }
    // Whether a window shows the list; headless lists have none.
    virtual bool HasWindow() const { return false; }
    // Width in pixels of a text in the list's font; headless 0.
    virtual int32_t TextWidth(const std::string&) const { return 0; }

    // Public state, as callers and descendants use it ------------------------
    int32_t PROTECTED_TheMinColWidth;
    bool MultiSelect;
    int32_t StartAddingtoSelection = -1;
    int32_t StopAddingtoSelection = -1;
    bool DoingAnAdd = false;
    int32_t TheOldFColor = 0;
    int32_t theFColor = 0;
    int32_t PresentIndentLevel = 0;
    bool ShowTimeStamp = false;
    int32_t RefreshCount = 0;
    bool ContinueAdding = true;
    int32_t WriteEveryXLines = 10;
    std::string SaveFileName;
    TCircularListBoxGeneric* RepeatAllAddCallsInThisGrid = nullptr;
    bool AlwaysForceSetFocusOnAdd = false;
    bool NeverSetFocusOnAdd = false;
    int32_t MaxEntries = 0;
    int32_t MouseDownItem = -1;
    int32_t LastClickedItem = -1;
    bool SaveFontChangesInCirListFontFields = false;
    TIntegerRangeList TheSelection;
    int32_t FontHeight = -13;  // pixels; negative: character height
    std::string FontName;
    bool FontBold = false;
    bool FontItalic = false;
    // Client area of the control, pixels (set by a front end).
    int32_t ControlWidth = 0;
    int32_t ControlHeight = 0;
    int32_t DefaultRowHeight = 16;
    bool SingleBorder = true;

  protected:
    virtual void Invalidate() { ++repaints_; }

  private:
    struct Row {
        std::string text;
        std::unique_ptr<TCircularListBoxGenericRowInfo> info;
    };
    struct PendingLine {
        std::string text;
        double timeStamp;
    };

    void addOneRow(const std::string& text, int32_t tFColor, int32_t theFillColor, bool DoSetFocus);
    // Writes without raising; reports the first failure of a run of them
    // in the log itself.
    bool tryWritePendingLines();
    std::string rowTextForFile(const PendingLine& line) const;
    bool askInteger(const std::string& key, int32_t present, bool showInvalidBox, int32_t minimum,
                    int32_t& value);

    std::deque<Row> rows_;
    std::deque<PendingLine> pending_;
    std::vector<std::string>* StringListCopy = nullptr;
    platform::Timer ATimer;
    bool savingEnabled_ = false;
    int32_t columnWidth_ = 0;
    int32_t currentRow_ = 0;
    int32_t gridRowCount_ = 1;
    int64_t repaints_ = 0;
    bool writing_ = false;
    // The last row is also the last pending line.
    bool lastRowPending_ = false;
    bool failureReported_ = false;
    std::string lastSaveError_;
    int64_t droppedPending_ = 0;
};

// The list of the message log window.
class TCircularListBox : public TCircularListBoxGeneric {
  public:
    using TCircularListBoxGeneric::TCircularListBoxGeneric;
    // With SaveFontChangesInCirListFontFields the module's message-log font
    // settings take the list's font.
    void FontWasChanged() override;
};

// The message log window: holds the list; on closing it asks the main window
// to hide the log (window message 1147) when created to do so.
class TCircularListForm {
  public:
    static constexpr uint32_t kShowMessageLogMessage = 1147;

    TCircularListForm(void* AOwner, bool AutoDeclareList, bool tSendMsgToMainFormOnClose);
    virtual ~TCircularListForm();

    virtual void CreateListBox();
    void FormClose();
    // The largest text width of the first Number rows.
    int32_t TheWidth(int32_t Number) const;
    void SetTheDimensions(int32_t theTop, int32_t theLeft, int32_t theHeight, int32_t theWidth);

    std::unique_ptr<TCircularListBox> List;
    bool SendMsgToMainFormOnClose = false;
    int32_t Top = 0, Left = 0, Height = 0, Width = 0;
    std::string Caption = "Message Log";
};

// The message log window of the program (not owned); nullptr until the main
// window creates it. Main thread only.
extern TCircularListForm* MessageLogForm;

// Module font settings shared by every message-log list.
extern int32_t MessageLogFontSize;
extern std::string MessageLogFontName;
extern bool MessageLogFontBold;
extern bool MessageLogFontItalic;
extern int32_t MessageLogFontColor;

// Entry points: each does nothing while there is no message log window.
void AddToMessageLog(const std::string& S, bool DoSetFocus = true);
void AddToMessageLogColored(const std::string& S, int32_t tFColor, bool DoSetFocus = true);
void AddToMessageLogColoredFill(const std::string& S, int32_t tFColor, int32_t theFillColor,
                                bool DoSetFocus = true);
void IncreaseMessageLogIndent();
void DecreaseMessageLogIndent();
// From any thread: the line is added on the main thread as by
// AddToMessageLog, in the order queued; on the main thread it is added at once.
void QueueMessageLogLine(const std::string& S, bool SetFocus = true);

// Time stamp text of rows: short date, a blank and the long time; the time
// is left out at exactly midnight.
std::string LogTimeStampText(double dateTime);

}  // namespace kx
