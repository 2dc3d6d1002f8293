#pragma once
// Answers every message box while it lives and keeps what each one showed; the boxes of
// before come back when it goes.
#include "docview/MessageBox.h"

#include <functional>
#include <vector>

class MessageRecorder {
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer(answer)
    {
        previous_ = docview::SetMessageHook([this](const docview::MessageRequest& request) {
            requests.push_back(request);
            texts.push_back(request.text);
            icons.push_back(request.icon);
            if (whileOpen)
                whileOpen(request);
            return this->answer;
        });
    }
    ~MessageRecorder() { docview::SetMessageHook(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void clear()
    {
        requests.clear();
        texts.clear();
        icons.clear();
    }

    // The button every box is answered with.
    QMessageBox::StandardButton answer;
    // Runs while a box is open, as the user reading it: events may be processed meanwhile.
    std::function<void(const docview::MessageRequest&)> whileOpen;

    // Every box so far, whole and by its parts.
    std::vector<docview::MessageRequest> requests;
    std::vector<QString> texts;
    std::vector<docview::MessageIcon> icons;

private:
    docview::MessageHook previous_;
};
