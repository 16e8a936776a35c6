#include "platform/MessageBoxGate.hpp"

#include <iostream>
#include <mutex>

#include "platform/MessageLoop.hpp"

namespace kx::platform {

namespace {

struct GateState {
    std::mutex mutex;
    MessageBoxGate::MessagePresenter message;
    MessageBoxGate::InputPresenter input;
    MessageBoxGate::FilePresenter file;
    MessageBoxGate::LogSink sink;
};

GateState& state() {
    static GateState s;
    return s;
}

void writeLog(const std::string& line) {
    MessageBoxGate::LogSink sink;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        sink = state().sink;
    }
    if (sink) {
        sink(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace

TModalResult resultOfButton(TMsgDlgButtons button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbHelp:
            return mrHelp;
        case mbClose:
            return mrClose;
        default:
            return mrNone;
    }
}

TModalResult MessageBoxGate::defaultResultOf(TMsgDlgButtons buttons) {
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    if (buttons & mbRetry) return mrRetry;
    for (int bit = 0; bit < 12; ++bit) {
        TMsgDlgButtons b = static_cast<TMsgDlgButtons>(1u << bit);
        if (buttons & b) return resultOfButton(b);
    }
    return mrNone;
}

TModalResult MessageBoxGate::show(const MessageBoxRequest& request) {
    MessagePresenter presenter;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        presenter = state().message;
    }
    if (!presenter) {
        writeLog((request.caption.empty() ? std::string("Message") : request.caption) + ": " +
                 request.text);
        return request.defaultResult;
    }
    return MessageLoop::main().send([&] { return presenter(request); });
}

bool MessageBoxGate::inputQuery(const std::string& caption, const std::string& prompt,
                                std::string& value) {
    InputPresenter presenter;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        presenter = state().input;
    }
    if (!presenter) {
        writeLog(caption + ": " + prompt + " [" + value + "]");
        return false;
    }
    return MessageLoop::main().send([&] { return presenter(caption, prompt, value); });
}

bool MessageBoxGate::chooseFile(const FileDialogRequest& request, std::string& fileName) {
    FilePresenter presenter;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        presenter = state().file;
    }
    if (!presenter) return false;
    std::string chosen = fileName;
    bool ok = MessageLoop::main().send([&] { return presenter(request, chosen); });
    if (ok) fileName = chosen;
    return ok;
}

void MessageBoxGate::setMessagePresenter(MessagePresenter presenter) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().message = std::move(presenter);
}

void MessageBoxGate::setInputPresenter(InputPresenter presenter) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().input = std::move(presenter);
}

void MessageBoxGate::setFilePresenter(FilePresenter presenter) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().file = std::move(presenter);
}

bool MessageBoxGate::headless() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return !state().message;
}

MessageBoxGate::LogSink MessageBoxGate::setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    LogSink old = std::move(state().sink);
    state().sink = std::move(sink);
    return old;
}

}  // namespace kx::platform
