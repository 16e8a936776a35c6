#include "core/captions/MessageBoxes.hpp"

#include "platform/Exception.hpp"

namespace kx {

using namespace platform;

std::atomic<bool> TandrilUIHidden{false};
TVmTandrilMessageList TandrilMessageList(10);
void* DialogFocusWindow = nullptr;

namespace {

void* gLastOnelineWindow = nullptr;

TModalResult showThroughGate(const std::string& text, const std::string& caption,
                             TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpContext,
                             TModalResult defaultResult, int32_t x = -1, int32_t y = -1) {
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption;
    r.type = dlgType;
    r.buttons = buttons;
    r.helpContext = helpContext;
    r.x = x;
    r.y = y;
    r.defaultResult = defaultResult;
    return MessageBoxGate::show(r);
}

}  // namespace

TVmGeneralMessageList::TVmGeneralMessageList(int32_t theMaxCount) : fMaxCount(theMaxCount) {}

int32_t TVmGeneralMessageList::Add(const std::string& S) {
    Insert(0, S);
    return 0;
}

int32_t TVmGeneralMessageList::AddObject(const std::string& S, void* AObject) {
    InsertObject(0, S, AObject);
    return 0;
}

void TVmGeneralMessageList::Insert(int32_t Index, const std::string& S) {
    InsertObject(Index, S, nullptr);
}

void TVmGeneralMessageList::InsertObject(int32_t Index, const std::string& S, void* AObject) {
    if (Index < 0 || Index > Count()) {
        throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
    }
    // A list that already holds its maximum (or more, after the maximum was
    // lowered) drops its oldest line, so it never grows past its count.
    if (fMaxCount > 0 && Count() >= fMaxCount) {
        lines_.pop_back();
        if (Index > Count()) Index = Count();
    }
    lines_.insert(lines_.begin() + Index, {S, AObject});
}

const std::string& TVmGeneralMessageList::Strings(int32_t Index) const {
    if (Index < 0 || Index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
    }
    return lines_[static_cast<std::size_t>(Index)].first;
}

void* TVmGeneralMessageList::Objects(int32_t Index) const {
    if (Index < 0 || Index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
    }
    return lines_[static_cast<std::size_t>(Index)].second;
}

void TVmGeneralMessageList::Delete(int32_t Index) {
    if (Index < 0 || Index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
    }
    lines_.erase(lines_.begin() + Index);
}

std::string TVmTandrilMessageList::retrieveLastMessage(bool ClearList) {
    if (Count() == 0) return {};
    std::string s = Strings(0);
    if (ClearList) Clear();
    return s;
}

void* GetDialogFocusWindow() {
    return DialogFocusWindow;
}
void* GetLastOnelineWindow() {
    return gLastOnelineWindow;
}
void SetLastOnelineWindow(void* form) {
    gLastOnelineWindow = form;
}

TModalResult ShowMessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                            int32_t helpContext, uint16_t defaultResult, bool record) {
    if (TandrilUIHidden) {
        if (record) TandrilMessageList.Add(text);
        return defaultResult;
    }
    // Top-most windows and the refocusing after the dialog belong to the
    // windowing front end, which the gate's presenter stands for.
    return showThroughGate(text, {}, dlgType, buttons, helpContext, defaultResult);
}

TModalResult ShowMessageDlgPlain(const std::string& text, TMsgDlgType dlgType,
                                 TMsgDlgButtons buttons, int32_t helpContext,
                                 uint16_t defaultResult, bool record) {
    if (TandrilUIHidden) {
        if (record) TandrilMessageList.Add(text);
        return defaultResult;
    }
    return showThroughGate(text, {}, dlgType, buttons, helpContext, defaultResult);
}

void ShowMessageOrLog(const std::string& text, bool record) {
    if (TandrilUIHidden) {
        if (record) TandrilMessageList.Add(text);
        return;
    }
    showThroughGate(text, {}, mtCustom, mbOK, 0, mrOk);
}

TModalResult ShowMessageBoxOK(const std::string& text, const std::string& caption) {
    if (TandrilUIHidden) return mrNone;
    return MessageBoxDialog(text, caption, 0);
}

TModalResult ShowMessageBoxOKTopMost(const std::string& text, const std::string& caption) {
    return ShowMessageBoxOK(text, caption);
}

void ShowOKMessage(const std::string& text) {
    if (TandrilUIHidden) return;
    ShowMessageDlg(text, mtCustom, mbOK, 0, mrOk, false);
}

TMsgDlgButtons MessageBoxDialogButtons(int32_t kind) {
    switch (kind) {
        case 0:
            return mbOK;
        case 1:
            return mbOK | mbCancel;
        case 2:
            return mbAbort | mbRetry | mbIgnore;
        case 3:
            return mbYes | mbNo | mbCancel;
        case 4:
            return mbYes | mbNo;
        case 5:
            return mbRetry | mbCancel;
        default:
            return 0;
    }
}

TModalResult MessageBoxDialog(const std::string& text, const std::string& caption, int32_t kind) {
    TMsgDlgButtons buttons = MessageBoxDialogButtons(kind);
    return showThroughGate(text, caption, mtCustom, buttons, 0,
                           MessageBoxGate::defaultResultOf(buttons));
}

TModalResult ShowMessageDlgPos(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                               int32_t helpContext, int32_t X, int32_t Y) {
    return showThroughGate(text, {}, dlgType, buttons, helpContext,
                           MessageBoxGate::defaultResultOf(buttons), X, Y);
}

TModalResult ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType,
                                    TMsgDlgButtons buttons, int32_t helpContext) {
    return ShowMessageDlgPos(text, dlgType, buttons, helpContext, -1, -1);
}

bool InputQueryDialog(const std::string& caption, const std::string& prompt, std::string& value) {
    return MessageBoxGate::inputQuery(caption, prompt, value);
}

std::string InputStringBox(const std::string& Caption, const std::string& Prompt,
                           const std::string& Default) {
    std::string value = Default;
    return MessageBoxGate::inputQuery(Caption, Prompt, value) ? value : Default;
}

}  // namespace kx
