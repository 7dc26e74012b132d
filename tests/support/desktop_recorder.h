#pragma once
// Recorders in place of the message boxes and the default browser (core/desktop.h) for window
// tests. Any thread may show a box, so everything recorded is kept under a lock.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/desktop.h"

namespace yz::test {

struct ShownMessage {
    MessageKind kind;
    std::string text;
};

// Installs itself on construction and leaves the default (no boxes, questions answered No)
// behind on destruction, so nothing reaches a recorder that is gone.
class DesktopRecorder {
  public:
    DesktopRecorder();
    ~DesktopRecorder();
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    std::vector<ShownMessage> Messages() const;
    std::vector<std::string> MessageTexts() const;
    void ClearMessages();
    std::vector<std::string> OpenedAddresses() const;

    // The answer to questions once the queued answers are used up (No until set).
    void AnswerQuestionsWith(bool yes);
    // Answers for the next questions, in order; replaces what is still queued.
    void AnswerNextQuestions(std::deque<bool> answers);
    // Runs inside each box after it is recorded, on the thread that shows it: lets a test look
    // at a window while the box is up, or hold the box open.
    void OnMessage(std::function<void(const std::string& text)> onMessage);

  private:
    bool Show(MessageKind kind, const std::string& text);

    mutable std::mutex m_mutex;
    std::vector<ShownMessage> m_messages;
    std::vector<std::string> m_opened;
    std::deque<bool> m_answers;
    bool m_answerYes = false;
    std::function<void(const std::string&)> m_onMessage;
};

}  // namespace yz::test
