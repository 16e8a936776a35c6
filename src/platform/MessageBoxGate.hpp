#pragma once
// The one place where message boxes, input boxes and file dialogs meet the
// screen. A front end installs presenters that show real windows; without
// them (headless) nothing is shown: the text is written to the headless log
// and the answer is the default one, so no box ever blocks a server.
//
// The dialog encodings are those of the standard message dialog: dialog
// types, a 16-bit set of buttons and the modal results.
#include <cstdint>
#include <functional>
#include <string>

namespace kx::platform {

enum TMsgDlgType : uint8_t {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4,
};

using TMsgDlgButtons = uint16_t;
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;
inline constexpr TMsgDlgButtons mbOK = 1u << 2;
inline constexpr TMsgDlgButtons mbCancel = 1u << 3;
inline constexpr TMsgDlgButtons mbAbort = 1u << 4;
inline constexpr TMsgDlgButtons mbRetry = 1u << 5;
inline constexpr TMsgDlgButtons mbIgnore = 1u << 6;
inline constexpr TMsgDlgButtons mbAll = 1u << 7;
inline constexpr TMsgDlgButtons mbNoToAll = 1u << 8;
inline constexpr TMsgDlgButtons mbYesToAll = 1u << 9;
inline constexpr TMsgDlgButtons mbHelp = 1u << 10;
inline constexpr TMsgDlgButtons mbClose = 1u << 11;

using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrHelp = 9;
inline constexpr TModalResult mrTryAgain = 10;
inline constexpr TModalResult mrContinue = 11;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

// The modal result of one button (mrNone for a set of several or none).
TModalResult resultOfButton(TMsgDlgButtons button);

struct MessageBoxRequest {
    std::string text;
    std::string caption;  // empty: the application's title
    TMsgDlgType type = mtCustom;
    TMsgDlgButtons buttons = mbOK;
    int32_t helpContext = 0;
    // Position of the left and top edges; negative: centred on the screen.
    int32_t x = -1;
    int32_t y = -1;
    // The answer given without asking anybody.
    TModalResult defaultResult = mrOk;
};

struct FileDialogRequest {
    bool open = true;  // false: a save dialog
    std::string title;
    std::string defaultExtension;
    std::string filter;  // "Description (*.ext)|*.ext" pairs
    std::string initialName;
    bool confirmOverwrite = false;
};

class MessageBoxGate {
  public:
    using MessagePresenter = std::function<TModalResult(const MessageBoxRequest&)>;
    // Returns true when the user confirmed; the value holds the edited text.
    using InputPresenter = std::function<bool(const std::string& caption, const std::string& prompt,
                                              std::string& value)>;
    // Returns true with the chosen name when the user confirmed.
    using FilePresenter = std::function<bool(const FileDialogRequest&, std::string& fileName)>;
    using LogSink = std::function<void(const std::string& line)>;

    // The answer a user gets by pressing Enter: OK when offered, else Yes,
    // else Retry, else the first button of the set; mrNone for no buttons.
    static TModalResult defaultResultOf(TMsgDlgButtons buttons);

    // Shows the box (on the main thread; a call from another thread waits
    // for it) and returns the answer. Headless: writes "caption: text" to
    // the headless log and returns request.defaultResult.
    static TModalResult show(const MessageBoxRequest& request);
    // Headless: the value stays and the answer is false.
    static bool inputQuery(const std::string& caption, const std::string& prompt,
                           std::string& value);
    // Headless: the answer is false and the name is left alone.
    static bool chooseFile(const FileDialogRequest& request, std::string& fileName);

    // Installing an empty function returns to headless operation.
    static void setMessagePresenter(MessagePresenter presenter);
    static void setInputPresenter(InputPresenter presenter);
    static void setFilePresenter(FilePresenter presenter);
    static bool headless();
    // Where headless boxes write their texts (standard error by default);
    // returns the sink that was installed before.
    static LogSink setLogSink(LogSink sink);
};

}  // namespace kx::platform
