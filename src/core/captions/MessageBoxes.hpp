#pragma once
// The gate through which the whole system shows message boxes, the small
// input box, a bounded list of texts that keeps the newest first, and the
// texts recorded for the automation client. While an automation client keeps
// the user interface hidden no box may block: the wrappers then show
// nothing, record the text when the caller asks for it and answer with the
// caller's default. Otherwise the box goes to the platform's message-box
// gate (headless: it logs the text and answers the default as well).
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBoxGate.hpp"

namespace kx {

using platform::TModalResult;
using platform::TMsgDlgButtons;
using platform::TMsgDlgType;

// A list of texts, each with an attached object reference (not owned), whose
// line 0 is always the newest. Once it holds fMaxCount lines, each insert
// first drops the last (oldest) line.
class TVmGeneralMessageList {
  public:
    explicit TVmGeneralMessageList(int32_t theMaxCount);
    virtual ~TVmGeneralMessageList() = default;

    int32_t getMaxCount() const { return fMaxCount; }
    // Does not shorten the list.
    void setMaxCount(int32_t val) { fMaxCount = val; }

    // Insert at 0; returns 0, the new line's index.
    int32_t Add(const std::string& S);
    int32_t AddObject(const std::string& S, void* AObject);
    // Raises kx::Exception for an index outside 0..Count.
    void Insert(int32_t Index, const std::string& S);
    void InsertObject(int32_t Index, const std::string& S, void* AObject);

    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    // Raise kx::Exception for an index outside 0..Count-1.
    const std::string& Strings(int32_t Index) const;
    void* Objects(int32_t Index) const;
    void Delete(int32_t Index);
    void Clear() { lines_.clear(); }

  protected:
    int32_t fMaxCount;

  private:
    std::vector<std::pair<std::string, void*>> lines_;
};

class TVmTandrilMessageList : public TVmGeneralMessageList {
  public:
    using TVmGeneralMessageList::TVmGeneralMessageList;
    // Line 0, or "" when empty; with ClearList the list is emptied after.
    std::string retrieveLastMessage(bool ClearList);
};

// True while the automation client keeps the user interface hidden.
extern std::atomic<bool> TandrilUIHidden;
// The texts recorded for the automation client, newest first, at most 10.
extern TVmTandrilMessageList TandrilMessageList;
// The window that gets the keyboard focus after ShowMessageDlg (not owned).
extern void* DialogFocusWindow;

void* GetDialogFocusWindow();
void* GetLastOnelineWindow();
void SetLastOnelineWindow(void* form);

// Hidden interface: records the text when record is set and answers
// defaultResult. Otherwise the standard message dialog, centred.
TModalResult ShowMessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                            int32_t helpContext, uint16_t defaultResult, bool record);
// As ShowMessageDlg, without the refocusing.
TModalResult ShowMessageDlgPlain(const std::string& text, TMsgDlgType dlgType,
                                 TMsgDlgButtons buttons, int32_t helpContext,
                                 uint16_t defaultResult, bool record);
// A plain box with an OK button; hidden: records the text when asked.
void ShowMessageOrLog(const std::string& text, bool record);
// Hidden: nothing shown or recorded, answers 0.
TModalResult ShowMessageBoxOK(const std::string& text, const std::string& caption);
TModalResult ShowMessageBoxOKTopMost(const std::string& text, const std::string& caption);
// Hidden: nothing shown or recorded.
void ShowOKMessage(const std::string& text);

// These always go to the gate. Without a caller's default the answer of a
// box nobody sees is the button Enter would press.
// kind: 0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore; 3 Yes, No, Cancel;
// 4 Yes, No; 5 Retry, Cancel; other kinds no buttons.
TModalResult MessageBoxDialog(const std::string& text, const std::string& caption, int32_t kind);
TModalResult ShowMessageDlgPos(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                               int32_t helpContext, int32_t X, int32_t Y);
TModalResult ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType,
                                    TMsgDlgButtons buttons, int32_t helpContext);
// True with the edited value when the user confirmed; else the value stays.
bool InputQueryDialog(const std::string& caption, const std::string& prompt, std::string& value);
// The edited text when confirmed, else Default.
std::string InputStringBox(const std::string& Caption, const std::string& Prompt,
                           const std::string& Default);

// The buttons that MessageBoxDialog offers for a kind.
TMsgDlgButtons MessageBoxDialogButtons(int32_t kind);

}  // namespace kx
